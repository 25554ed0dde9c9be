/*
 * Checks the order and lookups that an index chosen with setIndexFieldNames gives a table. Each
 * test builds films.dbf through the films helper and reads a column through column(), which
 * follows the current index order. Text keys sort in Czech alphabetical order, and number keys
 * sort numerically with empty values first. Equal keys keep record order. findKey needs an exact
 * key, while findNearest stands on the first key not less than the one given. The tests also check
 * that post and deleteRecord keep every index built so far up to date.
 */
#include "TestTables.h"

#include <QRandomGenerator>

namespace dbase::test {
namespace {

class IndexTest : public TableTest
{
protected:
    // Each row gives the text of CISLO, JMENO and ZBYTEK in that order, and rows are added in the
    // order given.
    std::unique_ptr<Table> films(const QVector<QStringList> &rows)
    {
        auto table =
            make(QStringLiteral("films.dbf"), {FieldDef::number(QStringLiteral("CISLO")),
                                               FieldDef::text(QStringLiteral("JMENO"), 40),
                                               FieldDef::number(QStringLiteral("ZBYTEK"))});
        addRows(*table, rows);
        return table;
    }
};

TEST_F(IndexTest, TextOrdersInCzechAlphabeticalOrder)
{
    // Empty comes first and digits before letters. A lowercase word precedes its uppercase form,
    // which precedes the accented one (abel, Abel, Ábel). Č follows every c word, and ch follows h
    // (hrad, then chata).
    const QStringList expected = {
        "",    "1984",  "abel", "Abel", "Ábel",   "Cibule",  "cukr",
        "Čáp", "čočka", "Hora", "hrad", "chata",  "Chrudim", "Iva",
        "Rak", "Řada",  "Sova", "Šíp",  "Zdeněk", "zebra",   "Žába",
    };
    QVector<QStringList> rows;
    QStringList shuffled = expected;
    // Shuffling means the record order cannot match the expected list by chance, so only the index
    // can produce it.
    std::shuffle(shuffled.begin(), shuffled.end(), *QRandomGenerator::global());
    // CISLO holds the shuffled position and ZBYTEK stays empty.
    for (int i = 0; i < shuffled.size(); ++i)
        rows << QStringList{QString::number(i), shuffled[i], QString()};
    auto table = films(rows);
    table->setIndexFieldNames(QStringLiteral("JMENO"));
    EXPECT_EQ(column(*table, QStringLiteral("JMENO")), expected);
}

TEST_F(IndexTest, NumbersOrderNumericallyWithEmptyFirstAndTiesInRecordOrder)
{
    // Numeric order, not textual: the empties b and h come first, then -1, then the tied 2s c and
    // g in record order, then 2.5, 10 and 100, even though "100" < "2" as text.
    auto table = films({{"10", "a", ""},
                        {"", "b", ""},
                        {"2", "c", ""},
                        {"-1", "d", ""},
                        {"2.5", "e", ""},
                        {"100", "f", ""},
                        {"2", "g", ""},
                        {"", "h", ""}});
    table->setIndexFieldNames(QStringLiteral("CISLO"));
    EXPECT_EQ(column(*table, QStringLiteral("JMENO")),
              QStringList({"b", "h", "d", "c", "g", "e", "a", "f"}));
}

TEST_F(IndexTest, ExactKeyComparesTheTextExactlyAndNearestTakesTheFirstNotLess)
{
    auto table = films({{"1", "Matrix", ""},
                        {"2", "matrix", ""},
                        {"3", "Matrix", ""},
                        {"4", "Alien", ""},
                        {"5", "Čelisti", ""}});
    table->setIndexFieldNames(QStringLiteral("JMENO"));
    struct Case
    {
        const char *key;
        bool found;
        const char *cislo; // the row the table stands on afterwards
    };
    // The JMENO order is Alien(4), Čelisti(5), matrix(2), Matrix(1), Matrix(3). Each case starts
    // with last(), which stands on row 3, so a failed findKey leaves "3".
    const Case exact[] = {
        {"Matrix", true, "1"},   // first of two equal keys in record order
        {"matrix", true, "2"},   // case matters
        {"Matrix  ", true, "1"}, // trailing blanks are trimmed
        {"Matri", false, "3"},   // no partial match; the table stays where it was
        {"Celisti", false, "3"}, // accents matter
    };
    for (const Case &c : exact) {
        SCOPED_TRACE(c.key);
        table->last();
        EXPECT_EQ(table->findKey(QString::fromUtf8(c.key)), c.found);
        EXPECT_EQ(table->fieldByName(QStringLiteral("CISLO")).asString(),
                  QString::fromLatin1(c.cislo));
    }
    // These cases run on from the table's position after the exact cases. "Matri" stops at
    // matrix(2) because matri < matrix. "B" stops at Čelisti(5) because B < Č. "" stops at
    // Alien(4). "Zorro" is past every key.
    const Case nearest[] = {
        {"Matri", true, "2"}, {"Matrix", true, "1"}, {"B", true, "5"},
        {"", true, "4"},      {"Zorro", true, "3"},
    };
    for (const Case &c : nearest) {
        SCOPED_TRACE(c.key);
        table->findNearest(QString::fromUtf8(c.key));
        EXPECT_EQ(table->fieldByName(QStringLiteral("CISLO")).asString(),
                  QString::fromLatin1(c.cislo));
    }
    EXPECT_TRUE(table->eof()); // "Zorro" is past every key: the last row, with the end flag
}

TEST_F(IndexTest, NumberKeysAreConvertedFromText)
{
    // ZBYTEK holds 30, 120, empty and 5. findNearest("31") reaches 120 (row b) numerically,
    // whereas as text "120" < "31" < "5".
    auto table = films({{"7", "a", "30"}, {"12", "b", "120"}, {"", "c", ""}, {"12.5", "d", "5"}});
    table->setIndexFieldNames(QStringLiteral("CISLO"));
    EXPECT_TRUE(table->findKey(QStringLiteral("12")));
    EXPECT_EQ(table->fieldByName(QStringLiteral("JMENO")).asString(), QStringLiteral("b"));
    EXPECT_TRUE(table->findKey(QStringLiteral("12.5")));
    EXPECT_EQ(table->fieldByName(QStringLiteral("JMENO")).asString(), QStringLiteral("d"));
    EXPECT_TRUE(table->findKey(QString())); // the empty number is a key too
    EXPECT_EQ(table->fieldByName(QStringLiteral("JMENO")).asString(), QStringLiteral("c"));
    // Key text that is not a number throws instead of matching nothing.
    EXPECT_THROW(table->findKey(QStringLiteral("x")), Error);

    table->setIndexFieldNames(QStringLiteral("ZBYTEK"));
    table->findNearest(QStringLiteral("31"));
    EXPECT_EQ(table->fieldByName(QStringLiteral("JMENO")).asString(), QStringLiteral("b"));
}

TEST_F(IndexTest, ChoosingAnIndexKeepsTheCurrentRow)
{
    // findKey("2") stands on Matrix. Under JMENO the order becomes Alien, Matrix, Zorro, so the
    // row stays on Matrix and next() gives Zorro. A failed switch leaves JMENO chosen.
    auto table = films({{"3", "Alien", ""}, {"1", "Zorro", ""}, {"2", "Matrix", ""}});
    table->setIndexFieldNames(QStringLiteral("CISLO"));
    table->findKey(QStringLiteral("2"));
    table->setIndexFieldNames(QStringLiteral("JMENO"));
    EXPECT_EQ(table->fieldByName(QStringLiteral("JMENO")).asString(), QStringLiteral("Matrix"));
    table->next();
    EXPECT_EQ(table->fieldByName(QStringLiteral("JMENO")).asString(), QStringLiteral("Zorro"));
    EXPECT_THROW(table->setIndexFieldNames(QStringLiteral("NEEXISTUJE")), Error);
    EXPECT_EQ(table->indexFieldNames(), QStringLiteral("JMENO"));
}

TEST_F(IndexTest, PostAndDeleteKeepEveryBuiltIndexCurrent)
{
    auto table = films({{"3", "Alien", ""}, {"1", "Zorro", ""}, {"2", "Matrix", ""}});
    // Choosing JMENO before CISLO builds both indexes. The JMENO column read at the end shows that
    // the first index followed the post and the delete as well.
    table->setIndexFieldNames(QStringLiteral("JMENO"));
    table->setIndexFieldNames(QStringLiteral("CISLO"));
    // a changed key moves its row; the table stays on it
    table->findKey(QStringLiteral("1"));
    table->edit();
    table->fieldByName(QStringLiteral("CISLO")).setAsString(QStringLiteral("9"));
    table->fieldByName(QStringLiteral("JMENO")).setAsString(QStringLiteral("Čelisti"));
    table->post();
    EXPECT_EQ(table->fieldByName(QStringLiteral("CISLO")).asString(), QStringLiteral("9"));
    EXPECT_EQ(column(*table, QStringLiteral("CISLO")), QStringList({"2", "3", "9"}));
    addRows(*table, {{"0", "Babe", ""}});
    table->findKey(QStringLiteral("3"));
    // Deleting row 3 leaves the table on the next row in CISLO order, which is 9.
    table->deleteRecord();
    EXPECT_EQ(table->fieldByName(QStringLiteral("CISLO")).asString(), QStringLiteral("9"));
    EXPECT_EQ(column(*table, QStringLiteral("CISLO")), QStringList({"0", "2", "9"}));
    table->setIndexFieldNames(QStringLiteral("JMENO"));
    EXPECT_EQ(column(*table, QStringLiteral("JMENO")), QStringList({"Babe", "Čelisti", "Matrix"}));
}

TEST_F(IndexTest, ManyPostsKeepTheOrderOfAFreshBuild)
{
    auto table = films({});
    table->setIndexFieldNames(QStringLiteral("JMENO"));
    QRandomGenerator random(7);
    // Every iteration with i % 7 == 3 deletes the row nearest a random key, so the order is kept
    // through both inserts and deletes. The recordCount check confirms that each delete reached
    // the file.
    for (int i = 0; i < 3000; ++i) {
        table->insert();
        table->field(0).setAsInteger(i);
        table->field(1).setAsString(QString::number(random.bounded(500)) + u'č');
        table->post();
        if (i % 7 == 3) {
            table->findNearest(QString::number(random.bounded(500)));
            table->deleteRecord();
        }
    }
    const QStringList maintained = column(*table, QStringLiteral("CISLO"));
    table->close();
    // Reopening with JMENO builds the index from scratch, which the maintained order must match.
    auto fresh = openTable(QStringLiteral("films.dbf"), QStringLiteral("JMENO"));
    EXPECT_EQ(column(*fresh, QStringLiteral("CISLO")), maintained);
    EXPECT_EQ(fresh->recordCount(), maintained.size());
}

} // namespace
} // namespace dbase::test
