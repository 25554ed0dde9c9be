/*
 * Compares the field layouts declared in layout:: with the expected tables from ExpectedLayouts.h,
 * then checks the template tables that a layOut writes to Data/Zaloha against the same
 * expectations. expectLayout performs the comparison in both cases. Its 'declared' flag stops the
 * small-integer check for tables read back from files. TemplateFiles also requires each template
 * to be empty, to use code page 1250 and to exist as exactly two files.
 */
#include "ExpectedLayouts.h"
#include "LaidOutFolder.h"

#include "core/Layouts.h"
#include "dbase/Table.h"

#include <QRegularExpression>

namespace {

// Compares a declared or a file's layout with the expected one, field by
// field: name, type, width, and for numbers the engine's number widths. A
// file does not say which numbers the program reads as small integers.
void expectLayout(const QVector<dbase::FieldDef> &actual, const QVector<ExpectedField> &expected,
                  const char *what, bool declared = true)
{
    SCOPED_TRACE(what);
    // ASSERT ends the comparison on a count mismatch, so the loop never reads past either list.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        const dbase::FieldDef &a = actual.at(i);
        const ExpectedField &e = expected.at(i);
        // The trace numbers fields from 1, so index 0 shows as field 1.
        SCOPED_TRACE(qPrintable(QStringLiteral("field %1 %2").arg(i + 1).arg(e.name)));
        EXPECT_EQ(a.name, e.name);
        switch (e.type) {
        case 'C':
            EXPECT_EQ(a.type, dbase::FieldType::Character);
            EXPECT_EQ(a.width, e.width);
            break;
        case 'N':
            EXPECT_EQ(a.type, dbase::FieldType::Numeric);
            // 'N' and 'S' both expect Numeric; only smallInt and the widths tell them apart. A
            // declared 'N' must not be smallInt, while for a file (declared false) the flag is not
            // judged.
            EXPECT_FALSE(a.smallInt && declared);
            EXPECT_EQ(a.width, dbase::NumberWidth);
            EXPECT_EQ(a.decimals, dbase::NumberDecimals);
            break;
        case 'S':
            EXPECT_EQ(a.type, dbase::FieldType::Numeric);
            // A declared 'S' must be smallInt; for a file any flag passes.
            EXPECT_TRUE(a.smallInt || !declared);
            EXPECT_EQ(a.width, dbase::SmallNumberWidth);
            EXPECT_EQ(a.decimals, 0);
            break;
        // Logical, memo and date fields are checked by type only. A type letter outside these six
        // leaves only the name checked.
        case 'L':
            EXPECT_EQ(a.type, dbase::FieldType::Logical);
            break;
        case 'M':
            EXPECT_EQ(a.type, dbase::FieldType::Memo);
            break;
        case 'D':
            EXPECT_EQ(a.type, dbase::FieldType::Date);
            break;
        }
    }
}

TEST(Layouts, DeclareEveryFieldAsDocumented)
{
    expectLayout(layout::cassette(), expectedCassette(), "cassette");
    expectLayout(layout::version4(), expectedVersion4(), "version 4.0");
    expectLayout(layout::version3(), expectedVersion3(), "version 3.0");
    expectLayout(layout::loan(), expectedLoan(), "loan card");
    expectLayout(layout::addressBook(), expectedAddressBook(), "address book");
    expectLayout(layout::auxiliary(), expectedAuxiliary(), "auxiliary film");
    expectLayout(layout::tips(), expectedTips(), "tips");
}

TEST(Layouts, TheCassetteRecordHas96FieldsWithTheVersion4RecordFirst)
{
    const QVector<ExpectedField> cassette = expectedCassette();
    // The count is asserted first so the at() calls stay in range. Indexes count from 0, so DATUM
    // is the 37th field.
    ASSERT_EQ(cassette.size(), 96);
    EXPECT_EQ(cassette.at(36).name, "DATUM");
    EXPECT_EQ(cassette.at(62).name, "DELKA");
    EXPECT_EQ(cassette.at(87).name, "ZBYTEK");
    EXPECT_EQ(cassette.at(89).name, "ROLEA1");
}

class TemplateFiles : public LaidOutFolderTest
{
};

TEST_F(TemplateFiles, HoldTheLayoutsColumnForColumn)
{
    layOut();
    struct Case
    {
        const char *base;
        QVector<ExpectedField> fields;
    };
    // Four bases share the cassette layout; VideoI has the auxiliary film layout.
    const Case cases[] = {{"VideoS", expectedCassette()},
                          {"Video1", expectedCassette()},
                          {"Video2", expectedCassette()},
                          {"Video3", expectedCassette()},
                          {"VideoI", expectedAuxiliary()}};
    for (const Case &c : cases) {
        dbase::Table table;
        table.setDatabaseName(path("Data/Zaloha"));
        table.setTableName(QLatin1String(c.base) + ".dbf");
        ASSERT_NO_THROW(table.open()) << c.base;
        EXPECT_TRUE(table.isEmpty());
        EXPECT_EQ(table.codePage(), 1250);
        // declared is false because a file does not record which numbers are small integers.
        expectLayout(table.fileFieldDefs(), c.fields, c.base, false);
        // The pattern is anchored at the start and ends with an escaped dot, so it counts only
        // names made of this base and an extension, whatever case the extension has.
        EXPECT_EQ(
            entries("Data/Zaloha")
                .filter(QRegularExpression(QLatin1String("^") + c.base + QLatin1String("\\.")))
                .size(),
            2)
            << c.base;
    }
    // The VideoS memo must exist with exactly this spelling of its extension.
    EXPECT_TRUE(QFile::exists(path("Data/Zaloha/VideoS.Dbt")));
}

} // namespace
