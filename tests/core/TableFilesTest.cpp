#include "LaidOutFolder.h"

#include "data/Data.h"
#include "data/Layouts.h"

#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

class TableFilesTest : public LaidOutFolderTest
{
protected:
    void SetUp() override
    {
        LaidOutFolderTest::SetUp();
        layOut();
    }

    // Rows of a table in Data, opened by a name in any letter case.
    int rows(const QString &fileName)
    {
        dbase::Table table;
        table.setDatabaseName(path("Data"));
        table.setTableName(fileName);
        table.open();
        return table.recordCount();
    }

    // Puts a row with a memo into a catalogue in Data.
    void addRow(const QString &fileName)
    {
        dbase::Table table;
        table.setDatabaseName(path("Data"));
        table.setTableName(fileName);
        table.setFieldDefs(layout::cassette());
        table.open();
        table.append();
        table.fieldByName("CISLO").setAsInteger(5);
        table.fieldByName("POZNAMKA1").setAsString(QString(3000, QLatin1Char('x')));
        table.post();
    }
};

TEST_F(TableFilesTest, CopyCreatesAMissingTable)
{
    ASSERT_TRUE(CopyTableTemplate("Video2"));
    EXPECT_TRUE(entries("Data").contains("Video2.dbf"));
    EXPECT_TRUE(entries("Data").contains("Video2.dbt"));
    EXPECT_EQ(rows("Video2.dbf"), 0);
    EXPECT_EQ(readFile("Data/Video2.dbf"), readFile("Data/Zaloha/Video2.dbf"));
    EXPECT_EQ(readFile("Data/Video2.dbt"), readFile("Data/Zaloha/Video2.Dbt"));
}

TEST_F(TableFilesTest, CopyEmptiesAnExistingTableAndItsMemos)
{
    addRow("VideoS.dbf");
    ASSERT_EQ(rows("VideoS.dbf"), 1);
    ASSERT_GT(readFile("Data/VideoS.dbt").size(), readFile("Data/Zaloha/VideoS.Dbt").size());
    ASSERT_TRUE(CopyTableTemplate("VideoS"));
    EXPECT_EQ(rows("VideoS.dbf"), 0);
    EXPECT_EQ(readFile("Data/VideoS.dbt"), readFile("Data/Zaloha/VideoS.Dbt"));
}

TEST_F(TableFilesTest, CopyKeepsTheSpellingThereAndLeavesNoSecondVariant)
{
    // A table copied from Windows in capitals, and an extra spelling of its
    // memo file beside it.
    ASSERT_TRUE(CopyTableTemplate("Video1"));
    addRow("Video1.dbf");
    QFile::rename(path("Data/Video1.dbf"), path("Data/VIDEO1.DBF"));
    QFile::copy(path("Data/Video1.dbt"), path("Data/VIDEO1.DBT"));
    QFile::rename(path("Data/Video1.dbt"), path("Data/video1.dbt"));

    ASSERT_TRUE(CopyTableTemplate("Video1"));
    const QStringList files = entries("Data").filter("video1", Qt::CaseInsensitive);
    EXPECT_EQ(files.size(), 2) << qPrintable(files.join(' '));
    EXPECT_TRUE(files.contains("VIDEO1.DBF"));
    EXPECT_EQ(rows("Video1.dbf"), 0);
}

TEST_F(TableFilesTest, CopyRemovesAStaleIndexThatHasNoTemplate)
{
    writeFile("Data/VideoI.MDX", "old index");
    ASSERT_TRUE(CopyTableTemplate("VideoI"));
    EXPECT_FALSE(entries("Data").contains("VideoI.MDX"));
    // An index template, when there is one, is copied like the others.
    writeFile("Data/Zaloha/VideoI.Mdx", "index");
    ASSERT_TRUE(CopyTableTemplate("VideoI"));
    EXPECT_EQ(readFile("Data/VideoI.mdx"), "index");
}

TEST_F(TableFilesTest, CopyWithoutATemplateFailsAndLeavesTheTableAlone)
{
    ASSERT_TRUE(CopyTableTemplate("Video3"));
    addRow("Video3.dbf");
    const QByteArray before = readFile("Data/Video3.dbf");
    QFile::remove(path("Data/Zaloha/Video3.dbf"));
    EXPECT_FALSE(CopyTableTemplate("Video3"));
    EXPECT_EQ(readFile("Data/Video3.dbf"), before);

    // A template whose memo file is missing is damaged too.
    ASSERT_TRUE(QFile::remove(path("Data/Zaloha/Video2.Dbt")));
    EXPECT_FALSE(CopyTableTemplate("Video2"));
    EXPECT_FALSE(entries("Data").contains("Video2.dbf"));
}

TEST_F(TableFilesTest, CopyNeverChangesTheCurrentFolder)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(CopyTableTemplate("VideoI"));
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(TableFilesTest, DeleteRemovesEveryLetterCaseOfTheThreeFilesOnly)
{
    ASSERT_TRUE(CopyTableTemplate("Video3"));
    writeFile("Data/VIDEO3.DBF", "x");
    writeFile("Data/video3.MDX", "x");
    writeFile("Data/Video3.txt", "keep");
    writeFile("Data/Video31.dbf", "keep");
    ASSERT_TRUE(DeleteTableFiles("Video3"));
    EXPECT_EQ(entries("Data").filter("video3", Qt::CaseInsensitive),
              (QStringList{"Video3.txt", "Video31.dbf"}));
    EXPECT_TRUE(entries("Data").contains("VideoS.dbf"));
    // Nothing left to delete is no failure.
    EXPECT_TRUE(DeleteTableFiles("Video3"));
}

TEST_F(TableFilesTest, ATableTheDataModuleHoldsOpenIsNeitherCopiedOverNorDeleted)
{
    ASSERT_TRUE(CopyTableTemplate("VideoS"));
    addRow("VideoS.dbf");
    const QByteArray before = readFile("Data/VideoS.dbf");
    TDataModule1 module;
    module.Table1->open();
    for (const auto &step : {std::function<bool(QString *)>(
                                 [](QString *why) { return CopyTableTemplate("VideoS", why); }),
                             std::function<bool(QString *)>(
                                 [](QString *why) { return DeleteTableFiles("videos", why); })}) {
        QString why;
        EXPECT_FALSE(step(&why));
        EXPECT_TRUE(why.contains("VideoS.dbf")) << qPrintable(why);
        EXPECT_EQ(readFile("Data/VideoS.dbf"), before);
    }
    module.Table1->close();
    EXPECT_TRUE(CopyTableTemplate("VideoS"));
}

TEST_F(TableFilesTest, AFailedCopyNamesTheFileAndLeavesNoTemporaries)
{
    ASSERT_TRUE(CopyTableTemplate("Video2"));
    addRow("Video2.dbf");
    const QByteArray dbf = readFile("Data/Video2.dbf");
    const QByteArray dbt = readFile("Data/Video2.dbt");
    QFile::remove(path("Data/Zaloha/Video2.Dbt"));
    QString why;
    EXPECT_FALSE(CopyTableTemplate("Video2", &why));
    EXPECT_TRUE(why.contains("Video2")) << qPrintable(why);
    EXPECT_EQ(readFile("Data/Video2.dbf"), dbf);
    EXPECT_EQ(readFile("Data/Video2.dbt"), dbt);
    EXPECT_TRUE(QDir(path("Data"))
                    .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
                    .filter(".sablona")
                    .isEmpty());
}

// Two tables replaced in one step, with the system's rename failing at one
// rename after another: wherever it fails, every rename before it is taken
// back and no temporary stays.
class MoveTablesTest : public TableFilesTest
{
protected:
    void SetUp() override
    {
        TableFilesTest::SetUp();
        for (const char *base : {"VideoS", "Video1"}) {
            ASSERT_TRUE(CopyTableTemplate(base));
            addRow(QStringLiteral("%1.dbf").arg(base));
        }
        // a stale index beside the first table, which the new one has none of
        writeFile("Data/VideoS.mdx", "index");
    }
    void TearDown() override
    {
        SetRenameForTesting({});
        TableFilesTest::TearDown();
    }

    // Every file and folder under Data but the templates, with its bytes.
    QMap<QString, QByteArray> data() const { return tree(path("Data"), "/Zaloha"); }

    // Runs the replacement from a fresh folder of new files, the renames
    // numbered in 'failing' (from 1, the renames back included) refused.
    bool replace(QList<int> failing, QString *why, bool *unchanged, int *renames = nullptr)
    {
        QTemporaryDir staging(path("Data/.nove-XXXXXX"));
        for (const char *base : {"VideoS", "Video1"})
            EXPECT_TRUE(CopyTemplateInto(base, staging.path(), why));
        int count = 0;
        SetRenameForTesting([&](const QString &from, const QString &to) {
            if (failing.contains(++count))
                return false;
            return std::rename(QFile::encodeName(from).constData(),
                               QFile::encodeName(to).constData()) == 0;
        });
        const bool done = MoveTablesInto({"VideoS", "Video1"}, staging.path(), why, unchanged);
        SetRenameForTesting({});
        if (renames)
            *renames = count;
        return done;
    }
};

TEST_F(MoveTablesTest, ARenameFailingAnywhereLeavesBothTablesAsTheyWere)
{
    const auto before = data();
    // VideoS.dbt, .mdx, .dbf and Video1.dbt, .dbf go aside, then four new
    // files come in: nine renames.
    for (int failing = 1; failing <= 9; ++failing) {
        SCOPED_TRACE(failing);
        QString why;
        bool unchanged = false;
        EXPECT_FALSE(replace({failing}, &why, &unchanged));
        EXPECT_TRUE(unchanged);
        EXPECT_TRUE(why.contains("nelze nahradit")) << qPrintable(why);
        EXPECT_EQ(data(), before);
    }
    QString why;
    int renames = 0;
    ASSERT_TRUE(replace({}, &why, nullptr, &renames)) << qPrintable(why);
    EXPECT_EQ(renames, 9);
    EXPECT_EQ(rows("VideoS.dbf"), 0);
    EXPECT_EQ(rows("Video1.dbf"), 0);
    EXPECT_EQ(entries("Data"), (QStringList{"Pujcovna.dbf", "TIPYX.DBF", "Video1.dbf", "Video1.dbt",
                                            "VideoS.dbf", "VideoS.dbt"}));
}

TEST_F(MoveTablesTest, WhatCannotGoBackIsNamedAndTheOldFilesKept)
{
    const auto before = data();
    // The ninth rename (Video1.dbf coming in) fails, and then a rename back.
    // Going back, the renames run in reverse from the eighth (the new
    // Video1.dbt) to the fourth (the old Video1.dbt put aside).
    {
        SCOPED_TRACE("a new file that cannot go back is removed");
        QString why;
        bool unchanged = false;
        EXPECT_FALSE(replace({9, 10}, &why, &unchanged));
        EXPECT_TRUE(unchanged);
        EXPECT_EQ(data(), before);
    }
    {
        SCOPED_TRACE("an old file that cannot go back stays put aside");
        QString why;
        bool unchanged = true;
        EXPECT_FALSE(replace({9, 14}, &why, &unchanged));
        EXPECT_FALSE(unchanged);
        const QStringList kept =
            QDir(path("Data")).entryList({".puvodni-*"}, QDir::Dirs | QDir::Hidden);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(why.contains(kept.first())) << qPrintable(why);
        EXPECT_TRUE(why.contains("Video1.dbt")) << qPrintable(why);
        const QString oldMemo = "Data/" + kept.first() + "/Video1.dbt";
        EXPECT_EQ(readFile(oldMemo), before.value(path("Data/Video1.dbt")));
        // every other file went back
        QFile::rename(path(oldMemo), path("Data/Video1.dbt"));
        QDir(path("Data/" + kept.first())).removeRecursively();
        EXPECT_EQ(data(), before);
    }
}

} // namespace
