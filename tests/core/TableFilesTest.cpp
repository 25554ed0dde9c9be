#include "../ForkedChild.h"
#include "AnotherCopysLock.h"
#include "LaidOutFolder.h"
#include "PausedChild.h"

#include "Journaling.h"

#include "core/Data.h"
#include "core/FileLock.h"
#include "core/FileMoves.h"
#include "core/IniFile.h"
#include "core/Layouts.h"
#include "dbase/FileCalls.h"
#include "dbase/TableLocks.h"
#include "dbase/Transaction.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <functional>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A folder that refuses the copies' temporary folder is called a folder.
TEST_F(TableFilesTest, AFolderThatRefusesTheTemporaryFolderIsNamedAsAFolder)
{
    QString why;
    dbase::filecalls::arm(1, dbase::filecalls::Fault::Fail, EACCES);
    const bool done = CopyTableTemplate("Video2", &why);
    dbase::filecalls::disarm();
    EXPECT_FALSE(done);
    EXPECT_EQ(why.toStdString(),
              QStringLiteral("Ve složce %1 nelze vytvořit dočasnou složku: nemáte právo do "
                             "složky zapisovat; požádejte o ně správce počítače nebo "
                             "přesuňte složku programu tam, kam zapisovat smíte.")
                  .arg(QDir::toNativeSeparators(path("Data")))
                  .toStdString());
}

// A replacement whose ini change another copy keeps waiting is taken back
// whole with that copy's message; once the settings are free it is made.
TEST_F(TableFilesTest, AReplacementWhoseIniChangeMustWaitIsTakenBackWithTheReason)
{
    addRow("VideoS.dbf");
    const QByteArray dbf = readFile("Data/VideoS.dbf");
    const QByteArray dbt = readFile("Data/VideoS.dbt");
    const IniChange change{"Volitelne", "Data2", "Céčko"};
    const QString before = IniFile::product().readString("Volitelne", "Data2");
    {
        // Another copy's change of the settings: its lock, held by an open
        // file description of its own.
        AnotherCopysLock other(path(".Kazetovna2000.ini.lock"));
        ASSERT_TRUE(other.held());
        QString why;
        const bool done = CopyTableTemplate("VideoS", &why, &change);
        other.release();
        EXPECT_FALSE(done);
        EXPECT_TRUE(why.contains("právě mění jiná spuštěná kopie programu")) << qPrintable(why);
    }
    EXPECT_EQ(readFile("Data/VideoS.dbf"), dbf);
    EXPECT_EQ(readFile("Data/VideoS.dbt"), dbt);
    EXPECT_EQ(IniFile::product().readString("Volitelne", "Data2"), before);
    EXPECT_TRUE(QDir(path("Data"))
                    .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
                    .filter(QRegularExpression("^\\."))
                    .isEmpty());

    QString why;
    EXPECT_TRUE(CopyTableTemplate("VideoS", &why, &change)) << qPrintable(why);
    EXPECT_EQ(rows("VideoS.dbf"), 0);
    EXPECT_EQ(IniFile::product().readString("Volitelne", "Data2"), "Céčko");
}

// Two tables replaced in one step, with the file calls failing from one
// call after another on: wherever it fails, everything before it is taken
// back, and what cannot be is kept for the next start.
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
        before = data();
    }
    void TearDown() override
    {
        dbase::filecalls::disarm();
        TableFilesTest::TearDown();
    }

    // Every file and folder under Data but the templates, with its bytes.
    QMap<QString, QByteArray> data() const { return tree(path("Data"), "/Zaloha"); }

    // Puts Data back as it was before the first replacement.
    void restore()
    {
        for (const QString &entry :
             QDir(path("Data")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (entry != "Zaloha" && !QFile::remove(path("Data/" + entry)))
                QDir(path("Data/" + entry)).removeRecursively();
        }
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            QFile file(it.key());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(it.value());
        }
        ASSERT_EQ(data(), before);
    }

    // Runs the replacement from a fresh folder of new files with the file
    // calls failing from the nth on, 'calls' of them. False in reached when
    // the replacement made fewer calls than that.
    bool replace(long nth, long calls, QString *why, bool *unchanged, bool *reached)
    {
        QTemporaryDir staging(path("Data/.sablona-XXXXXX"));
        for (const char *base : {"VideoS", "Video1"})
            EXPECT_TRUE(CopyTemplateInto(base, staging.path(), why));
        dbase::filecalls::arm(nth, dbase::filecalls::Fault::Fail, ENOSPC, calls);
        *unchanged = true;
        const bool done = MoveTablesInto({"VideoS", "Video1"}, staging.path(), why, unchanged);
        *reached = dbase::filecalls::count() >= nth;
        dbase::filecalls::disarm();
        if (!*unchanged)
            staging.setAutoRemove(false); // as the program's own callers do
        return done;
    }

    // Runs the piece in a process of its own, killed at its nth file call.
    static void runKilledAt(long nth, const std::function<void()> &piece)
    {
        forkedchild::RunKilledAt(nth, [&] {
            piece();
            return true;
        });
    }

    // The rollback journals in Data.
    QStringList journals() const
    {
        QStringList named = QDir(path("Data")).entryList({".zurnal-*"}, QDir::Files | QDir::Hidden);
        named.removeIf([](const QString &name) { return !dbase::IsRollbackJournalName(name); });
        return named;
    }

    // Leaves a save of VideoS killed once the table has changed, with its
    // rollback journal: what a copy killed inside a save leaves.
    bool leaveAHalfDoneSave()
    {
        const QByteArray table = readFile("Data/VideoS.dbf");
        for (long n = 1; n < 60; ++n) {
            runKilledAt(n, [this] { addRow("VideoS.dbf"); });
            if (!journals().isEmpty() && readFile("Data/VideoS.dbf") != table)
                return true;
            restore();
        }
        return false;
    }

    // A copy of the template killed once its memo file is in Data, its
    // table file not yet.
    bool copyKilledHalfWay(const QString &base)
    {
        const QByteArray templateMemo = readFile("Data/Zaloha/" + base + ".Dbt");
        for (long n = 1; n < 100; ++n) {
            restore();
            runKilledAt(n, [base] { CopyTableTemplate(base); });
            if (!QFile::exists(path("Data/" + base + ".dbf")) &&
                readFile("Data/" + base + ".dbt") == templateMemo)
                return true;
        }
        return false;
    }

    void expectNewTables()
    {
        EXPECT_EQ(rows("VideoS.dbf"), 0);
        EXPECT_EQ(rows("Video1.dbf"), 0);
        EXPECT_EQ(entries("Data"), (QStringList{"Pujcovna.dbf", "TIPYX.DBF", "Video1.dbf",
                                                "Video1.dbt", "VideoS.dbf", "VideoS.dbt"}));
    }

    QMap<QString, QByteArray> before;
};

TEST_F(MoveTablesTest, ACallFailingAnywhereLeavesBothTablesAsTheyWere)
{
    const QString full = dbase::filecalls::reason(ENOSPC);
    for (long nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        QString why;
        bool unchanged = false, reached = false;
        const bool done = replace(nth, 1, &why, &unchanged, &reached);
        if (!reached) {
            ASSERT_TRUE(done) << qPrintable(why);
            expectNewTables();
            EXPECT_GT(nth, 10);
            break;
        }
        EXPECT_TRUE(unchanged);
        if (!done) {
            EXPECT_TRUE(why.contains(full) && why.contains(path("Data"))) << qPrintable(why);
            EXPECT_EQ(data(), before);
            continue;
        }
        // Only removing the old files failed: the rest goes at the next start.
        EXPECT_TRUE(SettleInterruptedSwaps(path("Data")).isEmpty());
        expectNewTables();
        EXPECT_EQ(data().keys().filter("/."), QStringList());
        restore();
    }
}

// A disk that stops taking changes at any point: the old files that could
// not go back are named with the folder that keeps them, and the next start
// puts every one back.
TEST_F(MoveTablesTest, WhatCannotGoBackIsNamedKeptAndPutBackByTheNextStart)
{
    int stuck = 0;
    for (long nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        QString why;
        bool unchanged = true, reached = false;
        const bool done =
            replace(nth, std::numeric_limits<long>::max(), &why, &unchanged, &reached);
        if (!reached)
            break;
        if (!unchanged) {
            ++stuck;
            const QStringList kept =
                QDir(path("Data")).entryList({".puvodni-*"}, QDir::Dirs | QDir::Hidden);
            ASSERT_EQ(kept.size(), 1);
            EXPECT_TRUE(why.contains(kept.first())) << qPrintable(why);
            EXPECT_TRUE(why.contains("nelze vrátit na místo")) << qPrintable(why);
        }
        EXPECT_TRUE(SettleInterruptedSwaps(path("Data")).isEmpty());
        if (done) {
            expectNewTables();
            EXPECT_EQ(data().keys().filter("/."), QStringList());
            restore();
        } else {
            EXPECT_EQ(data(), before);
        }
    }
    // Files stay behind when the disk stops at one of the nine renames but
    // the first, at the two syncs of the folders between the old files'
    // renames and the new ones', at the two after them, or at the journal's
    // removal that ends the swap.
    EXPECT_EQ(stuck, 13);
}

// A swap's folders are as open to others as Data: a copy of another user
// that shares the program folder must find an interrupted swap to settle it.
TEST(TemporaryFolderTest, IsAsOpenToOthersAsTheFolderItIsIn)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QByteArray name = QFile::encodeName(parent.path());
    for (const mode_t mode : {mode_t(0700), mode_t(0770), mode_t(0775), mode_t(0777)}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(name.constData(), mode), 0);
        filemoves::TemporaryFolder folder(parent.filePath(".puvodni-XXXXXX"));
        ASSERT_TRUE(folder.isValid());
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(folder.path()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode);
    }
}

// The trace of the file seam tells what each of the program's moves does to
// files and to folders, the renamed file's new name and a write's bytes
// with it, enough to replay the moves on a copy of the folder.
TEST(FileMovesTraceTest, EachMoveIsTracedAsWhatItDoesToFilesAndFolders)
{
    using dbase::filecalls::Call;
    using dbase::filecalls::Place;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir top(dir.path());
    // One call: its kind, what it was made on, the relative path (a random
    // suffix as XXXXXX), and what it covers.
    const auto describe = [&](const dbase::filecalls::Traced &c) {
        static const QRegularExpression suffix(QStringLiteral("-[A-Za-z0-9]{6}"));
        const auto relative = [&](const QString &path) {
            return top.relativeFilePath(path).replace(suffix, QStringLiteral("-XXXXXX"));
        };
        static const char *const kinds[] = {"write", "truncate", "sync",  "rename",
                                            "lock",  "remove",   "create"};
        QString line =
            QLatin1String(kinds[int(c.call)]) +
            (c.place == Place::Folder ? QStringLiteral(" folder ") : QStringLiteral(" "));
        line += relative(c.file);
        if (c.call == Call::Rename)
            line += QStringLiteral(" to ") + relative(c.target);
        if (c.call == Call::Write)
            line += QStringLiteral(" at %1: %2 bytes '%3'")
                        .arg(c.offset)
                        .arg(c.size)
                        .arg(QString::fromLatin1(c.bytes));
        return line;
    };
    struct Case
    {
        const char *name;
        std::function<void()> run;
        QStringList calls;
        bool withBytes = true;
    } cases[] = {
        {"a new file",
         [&] { EXPECT_EQ(filemoves::WriteNew(top.filePath("a"), "abc"), 0); },
         {"create a", "write a at 0: 3 bytes 'abc'", "sync a"}},
        {"a rename",
         [&] { EXPECT_EQ(filemoves::Rename(top.filePath("a"), top.filePath("b")), 0); },
         {"rename a to b"}},
        {"a file replaced in one step",
         [&] { EXPECT_EQ(filemoves::Replace(top.filePath("b"), "de", std::nullopt), 0); },
         {"create .b.zapis-XXXXXX", "write .b.zapis-XXXXXX at 0: 2 bytes 'de'",
          "sync .b.zapis-XXXXXX", "rename .b.zapis-XXXXXX to b", "sync folder ."}},
        {"a removal", [&] { EXPECT_EQ(filemoves::Remove(top.filePath("b")), 0); }, {"remove b"}},
        {"a temporary folder with a file",
         [&] {
             filemoves::TemporaryFolder folder(top.filePath(".t-XXXXXX"));
             EXPECT_EQ(filemoves::WriteNew(folder.filePath("c"), "f"), 0);
             EXPECT_EQ(filemoves::Sync(folder.path()), 0);
         },
         {"create folder .t-XXXXXX", "create .t-XXXXXX/c", "write .t-XXXXXX/c at 0: 1 bytes 'f'",
          "sync .t-XXXXXX/c", "sync folder .t-XXXXXX", "remove .t-XXXXXX/c",
          "remove folder .t-XXXXXX"}},
        {"a trace that keeps no bytes",
         [&] { EXPECT_EQ(filemoves::WriteNew(top.filePath("d"), "xyz"), 0); },
         {"create d", "write d at 0: 3 bytes ''", "sync d"},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dbase::filecalls::startTrace(c.withBytes);
        c.run();
        QStringList calls;
        for (const dbase::filecalls::Traced &call : dbase::filecalls::endTrace())
            calls << describe(call);
        EXPECT_EQ(calls.join(QLatin1Char('\n')).toStdString(),
                  c.calls.join(QLatin1Char('\n')).toStdString());
    }
}

} // namespace

namespace {

// Wherever the file calls fail while a swap takes its renames back (from
// one call after another on, two or three of them), the tables in Data are
// each old or new, never a table file of one with a memo file of the other;
// the next start puts every one back.
TEST_F(MoveTablesTest, ATableTakenBackIsNeverHalfOldHalfNew)
{
    const QMap<QString, QByteArray> fresh{{"VideoS.dbf", readFile("Data/Zaloha/VideoS.dbf")},
                                          {"VideoS.dbt", readFile("Data/Zaloha/VideoS.Dbt")},
                                          {"Video1.dbf", readFile("Data/Zaloha/Video1.dbf")},
                                          {"Video1.dbt", readFile("Data/Zaloha/Video1.Dbt")}};
    // What a table's file in Data is: "old", "new" or "none".
    const auto version = [&](const QString &name) {
        const QString file = path("Data/" + name);
        if (!QFile::exists(file))
            return QString("none");
        const QByteArray bytes = readFile("Data/" + name);
        if (bytes == before.value(file))
            return QString("old");
        return bytes == fresh.value(name) ? QString("new") : QString("other");
    };
    int mixedChances = 0;
    for (const long calls : {2L, 3L}) {
        for (long nth = 1;; ++nth) {
            SCOPED_TRACE(nth);
            SCOPED_TRACE(calls);
            QString why;
            bool unchanged = true, reached = false;
            const bool done = replace(nth, calls, &why, &unchanged, &reached);
            if (!reached) {
                restore();
                break;
            }
            for (const char *base : {"VideoS", "Video1"}) {
                const QString dbf = version(QString(base) + ".dbf");
                const QString dbt = version(QString(base) + ".dbt");
                EXPECT_NE(dbf, "other");
                EXPECT_NE(dbt, "other");
                if (dbf != "none" && dbt != "none") {
                    EXPECT_EQ(dbf, dbt) << base;
                }
            }
            if (!unchanged)
                ++mixedChances;
            EXPECT_TRUE(SettleInterruptedSwaps(path("Data")).isEmpty());
            if (done) {
                expectNewTables();
                restore();
            } else {
                EXPECT_EQ(data(), before);
            }
        }
    }
    EXPECT_GT(mixedChances, 0);
}

// A new file takes the mode of the working file it replaces, and a table
// new to Data the write bits Data gives others: a table another user of a
// shared program folder could write stays writable to them.
TEST_F(TableFilesTest, ANewTableKeepsTheModeOfTheOneItReplaces)
{
    const mode_t umask = ::umask(022);
    ASSERT_EQ(::chmod(QFile::encodeName(path("Data")).constData(), 0775), 0);
    ASSERT_TRUE(CopyTableTemplate("VideoS"));
    ASSERT_EQ(::chmod(QFile::encodeName(path("Data/VideoS.dbf")).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("Data/VideoS.dbt")).constData(), 0640), 0);
    const auto mode = [&](const QString &relative) {
        struct stat st;
        return ::stat(QFile::encodeName(path(relative)).constData(), &st) == 0 ? st.st_mode & 07777
                                                                               : mode_t(0);
    };
    QString why;
    EXPECT_TRUE(CopyTableTemplate("VideoS", &why)) << qPrintable(why);
    EXPECT_TRUE(CopyTableTemplate("Video2", &why)) << qPrintable(why);
    ::umask(umask);
    EXPECT_EQ(mode("Data/VideoS.dbf"), mode_t(0666));
    EXPECT_EQ(mode("Data/VideoS.dbt"), mode_t(0640));
    EXPECT_EQ(mode("Data/Video2.dbf"), mode_t(0664));
    EXPECT_EQ(mode("Data/Video2.dbt"), mode_t(0664));
}

// A file that appeared in Data after the swap was planned, say a table
// another copy made meanwhile, is never replaced by an incoming one.
TEST_F(TableFilesTest, AnIncomingFileNeverReplacesOneThatAppeared)
{
    writeFile("Data/Video2.dbf", "made by another copy");
    QTemporaryDir staging(path("Data/.sablona-XXXXXX"));
    ASSERT_TRUE(staging.isValid());
    QString why;
    ASSERT_TRUE(CopyTemplateInto("Video2", staging.path(), &why)) << qPrintable(why);
    TableSwap swap(path("Data"));
    swap.BringIn(QDir(staging.path()).filePath("Video2.dbf"), "Video2.dbf");
    EXPECT_FALSE(swap.Run(&why));
    EXPECT_TRUE(why.contains(path("Data/Video2.dbf"))) << qPrintable(why);
    EXPECT_EQ(readFile("Data/Video2.dbf"), "made by another copy");
    EXPECT_EQ(QDir(path("Data")).entryList({".puvodni-*"}, QDir::Dirs | QDir::Hidden),
              QStringList());
}

} // namespace

// A save another copy left half done in a table about to be replaced goes
// back into the old files before they go aside: played back later, its old
// bytes would land in the new table.
TEST_F(MoveTablesTest, ASaveLeftHalfDoneGoesBackBeforeItsTableIsReplaced)
{
    ASSERT_TRUE(leaveAHalfDoneSave());
    QString why;
    bool unchanged = true;
    bool reached = false;
    ASSERT_TRUE(replace(std::numeric_limits<long>::max(), 1, &why, &unchanged, &reached))
        << why.toStdString();
    EXPECT_TRUE(journals().isEmpty());
    const QByteArray replaced = readFile("Data/VideoS.dbf");
    EXPECT_TRUE(dbase::RollBackAbandonedJournals(path("Data")).isEmpty());
    EXPECT_EQ(readFile("Data/VideoS.dbf"), replaced);
    expectNewTables();
}

namespace {

// Another copy holds VideoS open, and a save a third copy left half done
// waits in its rollback journal. A swap of VideoS is refused by the other
// copy's lock before it touches anything: the journal is played back only
// by a swap that holds the table, so that no copy's change of it begins
// between the playback and the renames.
TEST_F(MoveTablesTest, ASwapAnotherCopyKeepsOutLeavesTheTableAndItsJournalAlone)
{
    ASSERT_TRUE(leaveAHalfDoneSave());
    const QMap<QString, QByteArray> left = data();
    const QString table = path("Data/VideoS.dbf");
    {
        PausedChild other([&] {
            const int fd = ::open(QFile::encodeName(table).constData(), O_RDWR | O_CLOEXEC);
            return fd >= 0 &&
                           filelock::TakeByte(fd, table, dbase::tablelocks::kInUse,
                                              filelock::Kind::Shared) == filelock::Outcome::Locked
                       ? 'y'
                       : 'n';
        });
        ASSERT_EQ(other.Answer(), 'y');
        QString why;
        bool unchanged = false, reached = false;
        EXPECT_FALSE(replace(std::numeric_limits<long>::max(), 1, &why, &unchanged, &reached));
        EXPECT_TRUE(unchanged);
        EXPECT_TRUE(why.contains(table)) << qPrintable(why);
        EXPECT_EQ(data(), left);
    }
    // Once the other copy let go, the swap plays the journal back and goes.
    QString why;
    bool unchanged = true, reached = false;
    ASSERT_TRUE(replace(std::numeric_limits<long>::max(), 1, &why, &unchanged, &reached))
        << qPrintable(why);
    EXPECT_TRUE(journals().isEmpty());
    expectNewTables();
}

// A clear (or a new table's copy) killed once the template's memo file is
// in Data, its table file not yet; the user then puts files of their own at
// the table's names. The settling takes back only the very file the swap
// brought in: the user's files stay and are named, the table file with its
// memo file, until the user moves them away; then the originals come back.
// A file of the user's of the brought-in file's very length and time, its
// bytes the same but one, is no more the swap's than any other.
TEST_F(MoveTablesTest, AFileTheUserPutWhereAClearBroughtOneInIsKeptAndNamed)
{
    struct Case
    {
        const char *name;
        QString base;       // VideoS cleared, or Video2 made anew
        bool movedIn;       // a new file at the name, else the same written over
        bool withTable;     // a table file of the user's beside it
        bool alike = false; // of the brought-in file's length and time
    };
    for (const Case &c :
         {Case{"moved in with a table file", "VideoS", true, true},
          Case{"copied over in place", "VideoS", false, false},
          Case{"moved in alone", "VideoS", true, false},
          Case{"a new table's, with a table file", "Video2", true, true},
          Case{"moved in, of its length and time", "VideoS", true, false, true},
          Case{"copied over in place, of its length and time", "VideoS", false, false, true},
          Case{"a new table's, of its length and time", "Video2", true, true, true}}) {
        SCOPED_TRACE(c.name);
        const QString dbf = "Data/" + c.base + ".dbf", dbt = "Data/" + c.base + ".dbt";
        ASSERT_TRUE(copyKilledHalfWay(c.base));
        QByteArray notes = "the user's notes";
        struct stat brought;
        ASSERT_EQ(::stat(QFile::encodeName(path(dbt)).constData(), &brought), 0);
        if (c.alike) {
            notes = readFile(dbt);
            ASSERT_FALSE(notes.isEmpty());
            notes[notes.size() / 2] = char(notes.at(notes.size() / 2) ^ 0x55);
        }
        if (c.movedIn) {
            writeFile("Data/moje.dbt", notes);
            ASSERT_EQ(::rename(QFile::encodeName(path("Data/moje.dbt")).constData(),
                               QFile::encodeName(path(dbt)).constData()),
                      0);
        } else {
            writeFile(dbt, notes);
        }
        if (c.alike) {
            const struct timespec times[2] = {brought.st_atim, brought.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path(dbt)).constData(), times, 0), 0);
            struct stat now;
            ASSERT_EQ(::stat(QFile::encodeName(path(dbt)).constData(), &now), 0);
            ASSERT_EQ(now.st_size, brought.st_size);
            ASSERT_EQ(now.st_mtim.tv_sec, brought.st_mtim.tv_sec);
            ASSERT_EQ(now.st_mtim.tv_nsec, brought.st_mtim.tv_nsec);
        }
        if (c.withTable)
            writeFile(dbf, "the user's table");

        QStringList problems = SettleInterruptedSwaps(path("Data"));
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems.first().contains(path(dbt))) << qPrintable(problems.first());
        EXPECT_EQ(problems.first().contains(path(dbf)), c.withTable)
            << qPrintable(problems.first());
        EXPECT_EQ(readFile(dbt), notes);
        if (c.withTable) {
            EXPECT_EQ(readFile(dbf), "the user's table");
            // moved away as the message advises: the memo file is still
            // the user's, and still named
            ASSERT_TRUE(QFile::remove(path(dbf)));
            problems = SettleInterruptedSwaps(path("Data"));
            ASSERT_EQ(problems.size(), 1);
            EXPECT_TRUE(problems.first().contains(path(dbt))) << qPrintable(problems.first());
            EXPECT_EQ(readFile(dbt), notes);
        }
        ASSERT_TRUE(QFile::remove(path(dbt)));
        EXPECT_EQ(SettleInterruptedSwaps(path("Data")), QStringList());
        EXPECT_EQ(data(), before);
    }
}

// A file the swap brought in is told by its bytes where its inode cannot
// tell it, and a journal without them settles by the names: one an earlier
// version of the program wrote, by names alone or with the device, inode,
// time in nanoseconds and checksum of all the bytes of the file, also where
// the file system was numbered anew since (mounted again after a restart,
// every file of Data with another device); and Data laid out anew from a
// copy, where every file has another inode and time.
TEST_F(MoveTablesTest, AJournalSettlesWhereTheFilesInodesCannotTell)
{
    // the journal's line of the file brought in: new, from, to, length,
    // seconds and nanoseconds of its time, checksum of a sample
    using Line = std::function<QByteArray(const QList<QByteArray> &parts, const QByteArray &file,
                                          const struct stat &st)>;
    struct Case
    {
        const char *name;
        Line line;
        bool laidOutAnew = false;
    };
    const auto earlier = [](quint64 deviceAdded) {
        return [deviceAdded](const QList<QByteArray> &parts, const QByteArray &file,
                             const struct stat &st) {
            const qint64 time = parts[4].toLongLong() * 1000000000 + parts[5].toLongLong();
            return (parts.mid(0, 3) +
                    QList<QByteArray>{
                        QByteArray::number(quint64(st.st_dev) + deviceAdded),
                        QByteArray::number(quint64(st.st_ino)), parts[3], QByteArray::number(time),
                        QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex()})
                .join('\t');
        };
    };
    const Line asWritten = [](const QList<QByteArray> &parts, const QByteArray &,
                              const struct stat &) { return parts.join('\t'); };
    const Case cases[] = {
        {"an earlier version's", [](const QList<QByteArray> &parts, const QByteArray &,
                                    const struct stat &) { return parts.mid(0, 3).join('\t'); }},
        {"an earlier version's, with the checksum of all bytes", earlier(0)},
        {"an earlier version's, on a file system numbered anew", earlier(12345)},
        {"an earlier version's, laid out anew", earlier(0), true},
        {"as written", asWritten},
        {"laid out anew", asWritten, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(copyKilledHalfWay("VideoS"));
        const QStringList folders =
            QDir(path("Data")).entryList({".puvodni-*"}, QDir::Dirs | QDir::Hidden);
        ASSERT_EQ(folders.size(), 1);
        const QString journal = "Data/" + folders.first() + "/denik";
        QList<QByteArray> lines = readFile(journal).split('\n');
        bool identified = false;
        for (QByteArray &line : lines) {
            const QList<QByteArray> parts = line.split('\t');
            if (parts.size() == 7) {
                identified = true;
                // brought in, or still in its folder
                QString file = "Data/" + QString::fromUtf8(parts[2]);
                if (!QFile::exists(path(file)))
                    file = "Data/" + QString::fromUtf8(parts[1]);
                struct stat st;
                ASSERT_EQ(::stat(QFile::encodeName(path(file)).constData(), &st), 0);
                line = c.line(parts, readFile(file), st);
            }
        }
        ASSERT_TRUE(identified);
        writeFile(journal, lines.join('\n'));
        if (c.laidOutAnew) {
            const QByteArray memo = readFile("Data/VideoS.dbt");
            ASSERT_TRUE(QFile::remove(path("Data/VideoS.dbt")));
            writeFile("Data/VideoS.dbt", memo);
        }
        EXPECT_EQ(SettleInterruptedSwaps(path("Data")), QStringList());
        EXPECT_EQ(data(), before);
    }
}

// A file's time is kept to the nanosecond, however far from 1970: a swap
// brings in files of a time past the year 2262, where no count of
// nanoseconds reaches, or before 1970, and killed half-way, the settling
// still tells them as its own and takes them back.
TEST_F(MoveTablesTest, ABroughtInFileIsToldWhateverItsTime)
{
    struct Case
    {
        const char *name;
        struct timespec time;
    };
    // 1 January 2300, and 1 January 1960, each and a little
    const Case cases[] = {{"past the year 2262", {10413792000, 123456789}},
                          {"before 1970", {-315619200, 987654321}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool halfWay = false;
        for (long n = 1; n < 100 && !halfWay; ++n) {
            restore();
            QTemporaryDir staging(path("Data/.sablona-XXXXXX"));
            staging.setAutoRemove(false);
            QString why;
            ASSERT_TRUE(CopyTemplateInto("VideoS", staging.path(), &why)) << qPrintable(why);
            for (const char *file : {"/VideoS.dbf", "/VideoS.dbt"}) {
                const struct timespec times[2] = {c.time, c.time};
                ASSERT_EQ(::utimensat(AT_FDCWD,
                                      QFile::encodeName(staging.path() + file).constData(), times,
                                      0),
                          0);
            }
            runKilledAt(n, [&] { MoveTablesInto({"VideoS"}, staging.path(), nullptr); });
            // its journal still there, and a new file in Data
            const QStringList journals =
                QDir(path("Data")).entryList({".puvodni-*"}, QDir::Dirs | QDir::Hidden);
            struct stat st;
            halfWay = journals.size() == 1 &&
                      QFile::exists(path("Data/" + journals.first() + "/denik")) &&
                      ::stat(QFile::encodeName(path("Data/VideoS.dbt")).constData(), &st) == 0 &&
                      st.st_mtim.tv_sec == c.time.tv_sec && st.st_mtim.tv_nsec == c.time.tv_nsec;
        }
        ASSERT_TRUE(halfWay);
        EXPECT_EQ(SettleInterruptedSwaps(path("Data")), QStringList());
        EXPECT_EQ(data(), before);
    }
}

// A copy about to use a table whose swap another copy is still running
// waits for it as a change waits for another copy's: the same wait, under
// the busy cursor, given up when the copies' wait is over, and the swap
// settled once its writer ends meanwhile.
TEST_F(MoveTablesTest, ARunningSwapIsWaitedForAsAChangeIsUnderTheBusyCursor)
{
    ASSERT_TRUE(copyKilledHalfWay("VideoS"));
    const QStringList folders =
        QDir(path("Data")).entryList({".puvodni-*"}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(folders.size(), 1);
    const QString journal = path("Data/" + folders.first() + "/denik");
    const QMap<QString, QByteArray> held = data();
    QList<bool> told;
    int tries = 0;
    {
        AnotherCopysLock writer(journal); // the copies' wait: none
        ASSERT_TRUE(writer.held());
        dbase::Transaction::setLockWaitNotifier([&](bool waiting) { told << waiting; });
        const QString refusal = SettleSwapsBeforeUse(path("Data"), {"VideoS"});
        EXPECT_TRUE(refusal.contains("jiná spuštěná kopie")) << qPrintable(refusal);
        EXPECT_EQ(told, (QList<bool>{true, false}));
        EXPECT_EQ(data(), held);

        // The writer ends while the settler waits, after its first try.
        told.clear();
        dbase::detail::setLockWaitForTesting(24 * 3600 * 1000);
        SetSettleStepForTesting([&](SettleStep step) {
            if (step == SettleStep::BeforeLock && ++tries == 2)
                writer.release();
        });
        EXPECT_EQ(SettleSwapsBeforeUse(path("Data"), {"VideoS"}), QString());
    }
    SetSettleStepForTesting({});
    dbase::Transaction::setLockWaitNotifier({});
    dbase::detail::setLockWaitForTesting(3000);
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(told, (QList<bool>{true, false}));
    EXPECT_EQ(SettleInterruptedSwaps(path("Data")), QStringList());
    EXPECT_EQ(data(), before);
}

} // namespace

namespace {

// A swap's journal is made as every journal of the program is: a new draft,
// locked before a byte of it is written (no copy finds it unlocked while its
// writer runs), written and synced, then given its name, and that name
// synced with its folder before the first table file moves.
TEST_F(TableFilesTest, ASwapsJournalIsLockedBeforeItIsWrittenAndNamedOnlyWhole)
{
    using dbase::filecalls::Call;
    dbase::filecalls::startTrace();
    QString why;
    ASSERT_TRUE(CopyTableTemplate("VideoS", &why)) << qPrintable(why);
    const std::vector<dbase::filecalls::Traced> calls = dbase::filecalls::endTrace();
    QStringList draft;
    QString folder;
    std::optional<std::size_t> named;
    bool folderSynced = false;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const dbase::filecalls::Traced &call = calls[i];
        if (call.file.endsWith("/denik.zapis")) {
            static const char *const kinds[] = {"write", "truncate", "sync",  "rename",
                                                "lock",  "remove",   "create"};
            draft << kinds[int(call.call)];
            if (call.call == Call::Rename) {
                EXPECT_TRUE(call.target.endsWith("/denik")) << qPrintable(call.target);
                named = i;
                folder = QFileInfo(call.file).path();
            }
        } else if (named && call.call == Call::Sync && QDir::cleanPath(call.file) == folder) {
            folderSynced = true;
        } else if (named && call.call == Call::Rename && !folderSynced) {
            ADD_FAILURE() << "a table file moved before the journal's name was synced: "
                          << qPrintable(call.file);
        }
    }
    EXPECT_EQ(draft.join(' ').toStdString(), "create lock write sync rename");
    EXPECT_TRUE(folderSynced);
}

} // namespace
