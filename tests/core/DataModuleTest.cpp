/*
 * Checks the data module against the expected layouts and the laid-out folder. It checks that the
 * module registers itself as DataModule1 and that its nine working tables, data sources, field
 * components and eight batch moves are named and wired as listed. It also checks that running the
 * moves on files laid out like the old versions appends their rows to the current catalogues.
 * Every test starts from a laid-out folder with a freshly built module, and BatchMoveTest adds
 * source files in folders of their own before a move runs.
 */
#include "ExpectedLayouts.h"
#include "LaidOutFolder.h"

#include "core/Data.h"

#include <memory>

namespace {

class DataModuleTest : public LaidOutFolderTest
{
protected:
    void SetUp() override
    {
        LaidOutFolderTest::SetUp();
        // The folder is laid out before the module is constructed, so the tables it creates can
        // name the folder's Data directory, as the table test expects.
        layOut();
        m_module = std::make_unique<TDataModule1>();
    }
    void TearDown() override
    {
        // Destroying the module first means its tables, which some tests open, are gone before the
        // base fixture's teardown runs.
        m_module.reset();
        LaidOutFolderTest::TearDown();
    }
    TDataModule1 &dm() { return *m_module; }

private:
    std::unique_ptr<TDataModule1> m_module;
};

TEST_F(DataModuleTest, IsDataModule1WhileItLives)
{
    EXPECT_EQ(DataModule1, &dm());
    EXPECT_EQ(dm().objectName(), "DataModule1");
    TDataModule1 second;
    EXPECT_EQ(DataModule1, &dm()); // the first one stays the one
}

TEST_F(DataModuleTest, WorkingTablesLiveInDataAndStandOnTheirDesignIndex)
{
    struct Case
    {
        dbase::Table *table;
        const char *name, *file, *index;
        dbase::DataSource *source;
    };
    // Table6 has an empty index name and so stands on no index. The rows must stay in table number
    // order because n pairs each one with DataSource1 to DataSource9.
    const Case cases[] = {
        {dm().Table1, "Table1", "VideoS.dbf", "CISLO", dm().DataSource1},
        {dm().Table2, "Table2", "Video1.dbf", "CISLO", dm().DataSource2},
        {dm().Table3, "Table3", "Video2.dbf", "CISLO", dm().DataSource3},
        {dm().Table4, "Table4", "Video3.dbf", "CISLO", dm().DataSource4},
        {dm().Table5, "Table5", "VideoI.dbf", "CISLO", dm().DataSource5},
        {dm().Table6, "Table6", "TIPYX.DBF", "", dm().DataSource6},
        {dm().Table7, "Table7", "Pujcovna.dbf", "ID", dm().DataSource7},
        {dm().Table8, "Table8", "Adresar1.DBF", "PRIJMENI", dm().DataSource8},
        {dm().Table9, "Table9", "Adresar2.DBF", "PRIJMENI", dm().DataSource9},
    };
    int n = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dm().findChild<dbase::Table *>(c.name), c.table);
        EXPECT_EQ(c.table->tableName(), c.file);
        EXPECT_EQ(QDir(c.table->databaseName()), QDir(path("Data")));
        EXPECT_EQ(c.table->indexFieldNames(), c.index);
        // Construction leaves every table closed; the tests below open them themselves.
        EXPECT_FALSE(c.table->isActive());
        EXPECT_EQ(c.source->dataSet(), c.table);
        EXPECT_EQ(dm().findChild<dbase::DataSource *>(QStringLiteral("DataSource%1").arg(n++)),
                  c.source);
    }
}

TEST_F(DataModuleTest, FieldComponentsAreTheTablesFieldsByName)
{
    // Every field of every table has its component; a few by name.
    EXPECT_EQ(dm().Table1->fieldCount(), 96);
    // 96 is the full layout of expectedCassette, and 37 is its first 37 fields, which is the
    // version 4 layout ending at DATUM. 11 is CISLO with FILM1..5 and TYP1..5 of version 3. 9, 10
    // and 7 equal the counts of the auxiliary, loan and address book layouts.
    EXPECT_EQ(dm().Table4->fieldCount(), 96);
    EXPECT_EQ(dm().Table5->fieldCount(), 9);
    EXPECT_EQ(dm().Table7->fieldCount(), 10);
    EXPECT_EQ(dm().Table9->fieldCount(), 7);
    EXPECT_EQ(dm().T2Verze4->fieldCount(), 37);
    EXPECT_EQ(dm().T3Verze3->fieldCount(), 11);
    // Each pair compares pointers, so a component must be the very field object its table hands
    // out by name, not another one with equal content.
    const std::pair<dbase::Field *, dbase::Field *> named[] = {
        {dm().Table1CISLO, &dm().Table1->fieldByName("CISLO")},
        {dm().Table3ROLEA7, &dm().Table3->fieldByName("ROLEA7")},
        {dm().Table4POZNAMKA6, &dm().Table4->fieldByName("POZNAMKA6")},
        {dm().Table5JMENO, &dm().Table5->fieldByName("JMENO")},
        {dm().Table6TIPDNE, &dm().Table6->fieldByName("TIPDNE")},
        {dm().Table7PRIJMENI, &dm().Table7->fieldByName("PRIJMENI")},
        {dm().Table8X1, &dm().Table8->fieldByName("X1")},
        {dm().Table9X4, &dm().Table9->fieldByName("X4")},
        {dm().T1Verze4DATUM, &dm().T1Verze4->fieldByName("DATUM")},
        {dm().T4Verze3TYP5, &dm().T4Verze3->fieldByName("TYP5")},
    };
    for (const auto &[component, field] : named)
        EXPECT_EQ(component, field) << qPrintable(field->fieldName());
}

TEST_F(DataModuleTest, OldVersionTablesAndBatchMovesAreWiredByNumber)
{
    struct Case
    {
        dbase::BatchMove *move;
        dbase::Table *source, *destination;
        const char *file;
    };
    // Moves 1 to 4 read the version 4 files and moves 5 to 8 the version 3 ones, each pair feeding
    // the same numbered current table. All four version 3 sources share one file name, so only
    // their folders tell them apart.
    const Case cases[] = {
        {dm().BatchMove1, dm().T1Verze4, dm().Table1, "Standard.dbf"},
        {dm().BatchMove2, dm().T2Verze4, dm().Table2, "Data1.dbf"},
        {dm().BatchMove3, dm().T3Verze4, dm().Table3, "Data2.dbf"},
        {dm().BatchMove4, dm().T4Verze4, dm().Table4, "Data3.dbf"},
        {dm().BatchMove5, dm().T1Verze3, dm().Table1, "VIDEO.DBF"},
        {dm().BatchMove6, dm().T2Verze3, dm().Table2, "VIDEO.DBF"},
        {dm().BatchMove7, dm().T3Verze3, dm().Table3, "VIDEO.DBF"},
        {dm().BatchMove8, dm().T4Verze3, dm().Table4, "VIDEO.DBF"},
    };
    int n = 1;
    for (const Case &c : cases) {
        const QString name = QStringLiteral("BatchMove%1").arg(n++);
        SCOPED_TRACE(qPrintable(name));
        EXPECT_EQ(dm().findChild<dbase::BatchMove *>(name), c.move);
        EXPECT_EQ(c.move->source(), c.source);
        EXPECT_EQ(c.move->destination(), c.destination);
        EXPECT_EQ(c.source->tableName(), c.file);
        // Unlike the working tables, none of the old-version sources names index fields.
        EXPECT_EQ(c.source->indexFieldNames(), "");
    }
}

// Batch moves from files laid out as versions 4.0 and 3.0 made them.
class BatchMoveTest : public DataModuleTest
{
protected:
    // Creates an old-version table in a folder of its own and points the
    // source table at it.
    void makeSource(dbase::Table *source, const QString &folder,
                    const QVector<ExpectedField> &fields)
    {
        // mkpath creates every missing parent, so nested names such as "Kazetovna_4_0/Data" work
        // in one call.
        QDir().mkpath(path(folder));
        dbase::Table::create(QDir(path(folder)).filePath(source->tableName()), toDefs(fields));
        // The database name is set after the file is created and before open, so open finds the
        // new file under the table's own name in that folder.
        source->setDatabaseName(path(folder));
        source->open();
    }
    static void set(dbase::Table *table, const char *field, const QString &value)
    {
        // Every call in these tests follows append, so it fills the row being added.
        table->fieldByName(QLatin1String(field)).setAsString(value);
    }
};

TEST_F(BatchMoveTest, AVersion4RowFillsFields1To37AndKeepsTheRowsThere)
{
    ASSERT_TRUE(CopyTableTemplate("VideoS"));
    dm().Table1->open();
    // Row 1 with ZBYTEK 30 is in place before the move, so the test can later see that the move
    // appended beside it instead of replacing the table.
    dm().Table1->append();
    set(dm().Table1, "CISLO", "1");
    set(dm().Table1, "ZBYTEK", "30");
    dm().Table1->post();

    makeSource(dm().T1Verze4, "Kazetovna_4_0/Data", expectedVersion4());
    dbase::Table *old = dm().T1Verze4;
    old->append();
    set(old, "CISLO", "12");
    set(old, "FILM1", "Pelíšky");
    set(old, "FILM5", "Kolja");
    set(old, "DRUH1", "Komedie");
    set(old, "REZIE2", "Jan Hřebejk");
    set(old, "ROLE5", "Zdeněk Svěrák");
    set(old, "DELKA3", "115");
    // The logical field is set through its boolean setter rather than as text.
    old->fieldByName("RYCHLOST4").setAsBoolean(true);
    set(old, "POZNAMKA5", "Poznámka\nna dva řádky");
    set(old, "DATUM", "24.12.1999");
    old->post();

    dm().BatchMove1->execute();
    // Closing and reopening makes the count and lookups read the table as the move left it. The 2
    // is the row added above plus the one moved.
    dm().Table1->close();
    dm().Table1->open();
    ASSERT_EQ(dm().Table1->recordCount(), 2);
    ASSERT_TRUE(dm().Table1->findKey("12"));
    EXPECT_EQ(dm().Table1FILM1->asString(), "Pelíšky");
    EXPECT_EQ(dm().Table1FILM5->asString(), "Kolja");
    EXPECT_EQ(dm().Table1DRUH1->asString(), "Komedie");
    EXPECT_EQ(dm().Table1REZIE2->asString(), "Jan Hřebejk");
    EXPECT_EQ(dm().Table1ROLE5->asString(), "Zdeněk Svěrák");
    EXPECT_EQ(dm().Table1DELKA3->asInteger(), 115);
    EXPECT_TRUE(dm().Table1RYCHLOST4->asBoolean());
    EXPECT_FALSE(dm().Table1RYCHLOST1->asBoolean()); // empty reads as LP
    EXPECT_EQ(dm().Table1POZNAMKA5->asString(), "Poznámka\nna dva řádky");
    EXPECT_EQ(dm().Table1DATUM->asString(), "24.12.1999");
    // These fields lie past the 37 that a version 4 row has, so nothing fills them.
    for (dbase::Field *empty :
         {dm().Table1Z1, dm().Table1K5, dm().Table1ZVUK1, dm().Table1ROK1, dm().Table1DELKA,
          dm().Table1FILM6, dm().Table1ZBYTEK, dm().Table1PUJCENO, dm().Table1ROLEA1})
        EXPECT_TRUE(empty->asString().isEmpty()) << qPrintable(empty->fieldName());
    ASSERT_TRUE(dm().Table1->findKey("1"));
    EXPECT_EQ(dm().Table1ZBYTEK->asInteger(), 30);
}

TEST_F(BatchMoveTest, AVersion3RowPutsItsTypesIntoTheGenres)
{
    ASSERT_TRUE(CopyTableTemplate("VideoS"));
    dm().Table1->open();
    makeSource(dm().T1Verze3, "Kazetovna_3_0/Data", expectedVersion3());
    dbase::Table *old = dm().T1Verze3;
    old->append();
    set(old, "CISLO", "7");
    // Each version 3 row carries five films and five TYPn values. The checks below expect each
    // TYPn in DRUHn, and REZIEn left empty since version 3 has no such field.
    for (int n = 1; n <= 5; ++n) {
        set(old, qPrintable(QStringLiteral("FILM%1").arg(n)), QStringLiteral("Film %1").arg(n));
        set(old, qPrintable(QStringLiteral("TYP%1").arg(n)), QStringLiteral("Druh %1").arg(n));
    }
    old->post();

    dm().BatchMove5->execute();
    // Table1 gets no row of its own here, so the moved row is the only one; the template copy
    // starts empty, as the count of 2 in the previous test also shows.
    ASSERT_EQ(dm().Table1->recordCount(), 1);
    dm().Table1->first();
    EXPECT_EQ(dm().Table1CISLO->asInteger(), 7);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(dm().Table1->fieldByName(QStringLiteral("FILM%1").arg(n)).asString(),
                  QStringLiteral("Film %1").arg(n));
        EXPECT_EQ(dm().Table1->fieldByName(QStringLiteral("DRUH%1").arg(n)).asString(),
                  QStringLiteral("Druh %1").arg(n));
        EXPECT_TRUE(
            dm().Table1->fieldByName(QStringLiteral("REZIE%1").arg(n)).asString().isEmpty());
    }
    // The version 3 layout stops at TYP5, so these stay empty.
    for (dbase::Field *empty : {dm().Table1FILM6, dm().Table1FILM7, dm().Table1DRUH6,
                                dm().Table1DATUM, dm().Table1ZBYTEK, dm().Table1PUJCENO})
        EXPECT_TRUE(empty->asString().isEmpty()) << qPrintable(empty->fieldName());
}

TEST_F(BatchMoveTest, EachOfTheEightMovesAppendsItsSourceToItsCatalogue)
{
    struct Case
    {
        dbase::BatchMove *move;
        const char *folder;
        QVector<ExpectedField> layout;
        const char *base;
        dbase::Table *destination;
    };
    const Case cases[] = {
        {dm().BatchMove1, "v4/Standard", expectedVersion4(), "VideoS", dm().Table1},
        {dm().BatchMove2, "v4/Data1", expectedVersion4(), "Video1", dm().Table2},
        {dm().BatchMove3, "v4/Data2", expectedVersion4(), "Video2", dm().Table3},
        {dm().BatchMove4, "v4/Data3", expectedVersion4(), "Video3", dm().Table4},
        {dm().BatchMove5, "v3/Standard", expectedVersion3(), "VideoS", dm().Table1},
        {dm().BatchMove6, "v3/Volitelna1", expectedVersion3(), "Video1", dm().Table2},
        {dm().BatchMove7, "v3/Volitelna2", expectedVersion3(), "Video2", dm().Table3},
        {dm().BatchMove8, "v3/Volitelna3", expectedVersion3(), "Video3", dm().Table4},
    };
    // All templates are copied before any destination opens; each base appears twice, once for
    // each version's move.
    for (const Case &c : cases)
        ASSERT_TRUE(CopyTableTemplate(QLatin1String(c.base)));
    // number rises over all cases, so keys never repeat: the first move writes 101 and 102, the
    // last 115 and 116. findKey then looks up the second key of each pair.
    int number = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        makeSource(c.move->source(), QLatin1String(c.folder), c.layout);
        for (int row = 0; row < 2; ++row) {
            c.move->source()->append();
            set(c.move->source(), "CISLO", QString::number(++number));
            set(c.move->source(), "FILM1", QLatin1String(c.folder));
            c.move->source()->post();
        }
        c.destination->open();
        // before is counted rather than assumed, because moves 5 to 8 write to tables that moves 1
        // to 4 already filled.
        const int before = c.destination->recordCount();
        c.move->execute();
        EXPECT_EQ(c.destination->recordCount(), before + 2);
        ASSERT_TRUE(c.destination->findKey(QString::number(number)));
        // FILM1 holds the folder name, which shows the row came from this case's own source.
        EXPECT_EQ(c.destination->fieldByName("FILM1").asString(), c.folder);
        c.move->source()->close();
    }
}

} // namespace
