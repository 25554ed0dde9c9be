/*
 * Tests that a table's filter, given either as text of the form FIELD = 'literal' or as a code
 * predicate, hides non-matching rows from navigation, record counts and key lookups. Any other
 * filter text is rejected with an error that quotes it. Each test builds the same five-row table
 * from people() and toggles setFiltered around setFilter so that each text is applied fresh.
 */
#include "TestTables.h"

namespace dbase::test {
namespace {

class FilterTest : public TableTest
{
protected:
    // The surnames differ only by case, by a leading or trailing blank, or by an apostrophe, and
    // two postcodes are empty, so each filter case separates exactly one of these variants.
    std::unique_ptr<Table> people()
    {
        auto table =
            make(QStringLiteral("people.dbf"), {FieldDef::text(QStringLiteral("PRIJMENI"), 30),
                                                FieldDef::text(QStringLiteral("JMENO"), 20),
                                                FieldDef::number(QStringLiteral("PSC"))});
        addRows(*table, {{"Novák", "Jan", "11000"},
                         {"O'Brien", "Pat", ""},
                         {"novák", "Eva", "60200"},
                         {"Novák ", "Petr", "11000"},
                         {" Novák", "Ida", ""}});
        return table;
    }
};

TEST_F(FilterTest, FieldEqualsLiteralIsExactAndCaseSensitive)
{
    struct Case
    {
        const char *filter;
        QStringList names;
    };
    const Case cases[] = {
        {"PRIJMENI = 'Novák'", {"Jan", "Petr"}}, // trailing blanks ignored, leading ones not
        {"PRIJMENI='Novák  '", {"Jan", "Petr"}},
        {"prijmeni = 'Novák'", {"Jan", "Petr"}}, // field names in any case
        {"PRIJMENI = 'novák'", {"Eva"}},
        {"PRIJMENI = 'O''Brien'", {"Pat"}}, // an apostrophe doubled
        {"PRIJMENI = 'Nov'", {}},
        {"PRIJMENI = 'Ærø'", {}}, // a character the file cannot hold matches nothing
        {"PSC = '11000'", {"Jan", "Petr"}},
        {"PSC = ''", {"Pat", "Ida"}},
        {"", {"Jan", "Pat", "Eva", "Petr", "Ida"}},
    };
    auto table = people();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        // Filtering is switched off before the text changes, so the text is checked when filtering
        // is switched on rather than in setFilter, which throws while filtering is active.
        table->setFiltered(false);
        table->setFilter(QString::fromUtf8(c.filter));
        table->setFiltered(true);
        EXPECT_EQ(column(*table, QStringLiteral("JMENO")), c.names);
        // The record count follows the filter. For example, 'Novák' matches Jan and Petr, so the
        // count is 2, and it returns to 5 once filtering is off.
        EXPECT_EQ(table->recordCount(), c.names.size());
    }
    table->setFiltered(false);
    EXPECT_EQ(table->recordCount(), 5);
}

TEST_F(FilterTest, AnyOtherFilterTextFailsClearly)
{
    const char *invalid[] = {
        "PRIJMENI <> 'Novák'",  "PRIJMENI = Novák",
        "PRIJMENI = 'Novák",    "PRIJMENI = 'A' AND JMENO = 'B'",
        "PRIJMENI = 'O'Brien'", "= 'Novák'",
        "PRIJMENI = \"Novák\"",
    };
    auto table = people();
    for (const char *text : invalid) {
        SCOPED_TRACE(text);
        table->setFiltered(false);
        table->setFilter(QString::fromUtf8(text));
        try {
            table->setFiltered(true);
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            // The error message must contain the rejected text itself, so a user can see which
            // filter failed.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(text))) << e.message().toStdString();
        }
        // A failed switch-on leaves filtering off instead of half applied.
        EXPECT_FALSE(table->isFiltered());
    }
    table->setFilter(QStringLiteral("NEEXISTUJE = 'x'"));
    // An unknown field name is only detected when filtering is switched on.
    EXPECT_THROW(table->setFiltered(true), Error);
    // a bad text set while filtering is on fails and leaves the filter as it was
    table->setFilter(QStringLiteral("JMENO = 'Eva'"));
    table->setFiltered(true);
    EXPECT_THROW(table->setFilter(QStringLiteral("JMENO ~ 'x'")), Error);
    EXPECT_EQ(column(*table, QStringLiteral("JMENO")), QStringList({"Eva"}));
}

TEST_F(FilterTest, ChangingTheFilterGoesToTheFirstRowAndWorksWithAnIndex)
{
    auto table = people();
    table->setIndexFieldNames(QStringLiteral("JMENO"));
    table->setFiltered(true);
    // Changing the text while filtering is on reapplies it at once and moves to the first visible
    // row in index order, so Jan comes before Petr under the JMENO index.
    table->setFilter(QStringLiteral("PSC = '11000'"));
    EXPECT_EQ(table->fieldByName(QStringLiteral("JMENO")).asString(), QStringLiteral("Jan"));
    EXPECT_TRUE(table->bof());
    table->last();
    EXPECT_EQ(table->fieldByName(QStringLiteral("JMENO")).asString(), QStringLiteral("Petr"));
    EXPECT_TRUE(table->findKey(QStringLiteral("Petr")));
    // findKey searches only visible rows. Eva exists, but her PSC is 60200.
    EXPECT_FALSE(table->findKey(QStringLiteral("Eva"))); // filtered out
}

TEST_F(FilterTest, PredicateFiltersByTheCodesOwnCondition)
{
    auto table = people();
    const QString surname = QStringLiteral("Novák");
    table->setFilterPredicate([surname](const RowView &row) {
        return row.asString(QStringLiteral("PRIJMENI")) == surname;
    });
    table->setFiltered(true);
    EXPECT_EQ(column(*table, QStringLiteral("JMENO")), QStringList({"Jan", "Petr"}));
    // combined with a filter text, both must hold
    table->setFilter(QStringLiteral("PSC = '11000'"));
    table->edit();
    // After the post, Jan's new postcode fails the text filter, so his row drops out immediately.
    table->fieldByName(QStringLiteral("PSC")).setAsString(QStringLiteral("12000"));
    table->post();
    EXPECT_EQ(column(*table, QStringLiteral("JMENO")), QStringList({"Petr"}));
}

} // namespace
} // namespace dbase::test
