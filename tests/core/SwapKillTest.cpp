// The commands that replace or remove table files, stopped at each of their
// file calls in turn: killed there, after which the next start alone on the
// program folder must leave every catalogue whole, old or new, with its name
// to match and nothing temporary behind; or failed there, which must leave
// everything old at once, with a message naming the file and the reason.
#include "../ForkedChild.h"
#include "LaidOutFolder.h"
#include "PausedChild.h"

#include "core/Conversion.h"
#include "core/Data.h"
#include "core/FileMoves.h"
#include "core/FolderUse.h"
#include "core/IniFile.h"
#include "core/Layouts.h"
#include "core/OldData.h"
#include "core/SingleInstance.h"
#include "core/StartMarks.h"
#include "dbase/FileCalls.h"
#include "dbase/TableLocks.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char *const kCatalogues[] = {"VideoS", "Video1", "Video2", "Video3"};
const QString kVersion4 = "home/.wine/drive_c/Program Files/Lomar Studio/Kazetovna_4_0/Data";
const QString kVersion3 = "home/.wine/drive_c/Program Files/Lomar Studio/Kazetovna_3_0/Data";

// A table's files in Data, by their endings in lower case.
using Files = QMap<QString, QByteArray>;

struct Command
{
    const char *name;
    std::function<void()> arrange;
    // Runs the command; false with the reason when it failed.
    std::function<bool(QString *why)> run;
};

class SwapKillTest : public OldInstallationTest
{
protected:
    void SetUp() override
    {
        OldInstallationTest::SetUp();
        // A copy that finds a swap still written waits for it no longer:
        // the tests hold the writer for as long as they need.
        SetWaitForWriterForTesting(0);
        TSingleInstance::SetLockPath(path("display.lock"));
        IniFile ini = IniFile::product();
        ini.writeString("Volitelne", "Data1", "Jedna");
        ini.writeString("Volitelne", "Data2", "Dvě");
        ini.writeString("Volitelne", "Data3", "Tři");
        for (int n = 0; n < 4; ++n) {
            ASSERT_TRUE(CopyTableTemplate(kCatalogues[n]));
            fill(path("Data"), QStringLiteral("%1.dbf").arg(kCatalogues[n]), layout::cassette(),
                 100 + n);
        }
        const QStringList folders4 = {"", "/Data1", "/Data2", "/Data3"};
        const QStringList folders3 = {"", "/Databaze1", "/Databaze2", "/Databaze3"};
        const QStringList tables4 = {"Standard.dbf", "Data1.dbf", "Data2.dbf", "Data3.dbf"};
        for (int n = 0; n < 4; ++n) {
            makeOld(old(kVersion4 + folders4[n]), tables4[n], layout::version4(), 10 + n);
            makeOld(old(kVersion3 + folders3[n]), "VIDEO.DBF", layout::version3(), 20 + n);
        }
    }
    void TearDown() override
    {
        dbase::filecalls::disarm();
        SetWaitForWriterForTesting(3000);
        TSingleInstance::SetLockPath(QString());
        OldInstallationTest::TearDown();
    }

    // Two cassettes numbered from 'first', the first one with a note long
    // enough to need the memo file.
    static void fill(const QString &folder, const QString &file,
                     const QVector<dbase::FieldDef> &layout, int first)
    {
        dbase::Table table;
        table.setDatabaseName(folder);
        table.setTableName(file);
        table.setFieldDefs(layout);
        table.open();
        for (int number : {first, first + 100}) {
            table.append();
            table.fieldByName("CISLO").setAsInteger(number);
            table.fieldByName("FILM1").setAsString(QStringLiteral("Film %1").arg(number));
            if (table.findField("POZNAMKA1") && number == first)
                table.fieldByName("POZNAMKA1").setAsString(QString(700, QLatin1Char('p')));
            table.post();
        }
    }
    static void makeOld(const QString &folder, const QString &file,
                        const QVector<dbase::FieldDef> &layout, int first)
    {
        QDir().mkpath(folder);
        dbase::Table::create(QDir(folder).filePath(file), layout);
        fill(folder, file, layout, first);
    }

    Files files(const QString &base) const
    {
        Files found;
        for (const QString &name : QDir(path("Data")).entryList(QDir::Files)) {
            if (QFileInfo(name).completeBaseName().compare(base, Qt::CaseInsensitive) == 0)
                found.insert(QFileInfo(name).suffix().toLower(), readFile("Data/" + name));
        }
        return found;
    }

    // What the commands may change: each catalogue's files and the ini.
    struct State
    {
        QMap<QString, Files> catalogues;
        QByteArray ini;
        QMap<QString, QByteArray> rest; // every other file of the program folder
    };
    State state() const
    {
        State s;
        for (const char *base : kCatalogues)
            s.catalogues.insert(base, files(base));
        s.ini = readFile("Kazetovna2000.ini");
        const QString top = path("");
        for (auto [file, bytes] : tree(top, "/Zaloha").asKeyValueRange()) {
            const QString name = QFileInfo(file).fileName();
            if (name.endsWith(".lock") || name == "Kazetovna2000.ini" || QFileInfo(file).isDir() ||
                std::any_of(std::begin(kCatalogues), std::end(kCatalogues), [&](const char *b) {
                    return QFileInfo(name).completeBaseName().compare(b, Qt::CaseInsensitive) == 0;
                }))
                continue;
            s.rest.insert(QDir(top).relativeFilePath(file), bytes);
        }
        return s;
    }

    // Puts the program folder back to the state.
    void restore(const State &s)
    {
        for (const QString &entry :
             QDir(path("Data")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (entry != "Zaloha" && !QFile::remove(path("Data/" + entry)))
                QDir(path("Data/" + entry)).removeRecursively();
        }
        for (const QString &entry : QDir(path("")).entryList({"*.ini.*", "*.INI.*"}, QDir::Files))
            QFile::remove(path(entry));
        for (auto [base, found] : s.catalogues.asKeyValueRange())
            for (auto [ending, bytes] : found.asKeyValueRange())
                writeFile("Data/" + base + "." + ending, bytes);
        writeFile("Kazetovna2000.ini", s.ini);
        for (auto [file, bytes] : s.rest.asKeyValueRange())
            writeFile(file, bytes);
    }

    // What a start alone on the program folder finds to do.
    QStringList startAlone()
    {
        TSingleInstance display;
        TFolderUse folder;
        QStringList problems;
        EXPECT_TRUE(StartAsFirstCopy(display, folder, &problems));
        return problems;
    }

    // The hidden folders in Data and the ini writer's temporaries.
    QStringList leftovers() const
    {
        QStringList found =
            QDir(path("Data")).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        found.removeAll("Zaloha");
        found += QDir(path("")).entryList({"*.ini.*", "*.INI.*"}, QDir::Files);
        return found;
    }

    // Each catalogue as it was or as the command makes it, never anything in
    // between; the optional databases' names go with their files (a name,
    // however old, with a table file; the default name without one);
    // everything else as it was. The state found.
    State expectWholeOldOrNew(const State &before, const State &after)
    {
        State now = state();
        for (const char *base : kCatalogues) {
            const Files &files = now.catalogues[base];
            EXPECT_TRUE(files == before.catalogues[base] || files == after.catalogues[base])
                << base << ": " << qPrintable(QStringList(files.keys()).join(' '));
        }
        for (int k = 1; k <= 3; ++k) {
            const QString name =
                IniFile::product().readString("Volitelne", QStringLiteral("Data%1").arg(k));
            EXPECT_EQ(name == OptionalDatabaseDefaultName,
                      !now.catalogues[kCatalogues[k]].contains("dbf"))
                << kCatalogues[k] << " named " << qPrintable(name);
        }
        EXPECT_EQ(now.rest, before.rest);
        return now;
    }

    // Both states read by our engine and by python3-dbfread, row for row.
    // The same files read the same: each set of them is read once a run.
    void expectReadable(const State &s)
    {
        static QSet<QByteArray> read;
        QCryptographicHash files(QCryptographicHash::Sha256);
        for (auto [base, found] : s.catalogues.asKeyValueRange())
            for (auto [ending, bytes] : found.asKeyValueRange()) {
                for (const QByteArray &part : {base.toUtf8(), ending.toUtf8(), bytes})
                    files.addData(QByteArray::number(part.size()) + ':' + part);
            }
        if (read.contains(files.result()))
            return;
        read.insert(files.result());
        // per table: its name, then the length of each row's first note
        QStringList ours, tables;
        for (const char *base : kCatalogues) {
            if (!s.catalogues[base].contains("dbf"))
                continue;
            dbase::Table table;
            table.setReadOnly(true);
            table.setDatabaseName(path("Data"));
            table.setTableName(QStringLiteral("%1.dbf").arg(base));
            table.open();
            ours << base;
            for (table.first(); !table.eof(); table.next())
                ours << QString::number(table.fieldByName("POZNAMKA1").asString().size());
            tables << path(QStringLiteral("Data/%1.dbf").arg(base));
        }
        QProcess python;
        python.start(QStringLiteral(KAZETOVNA_PYTHON3),
                     QStringList{"-c", "import os, sys\nfrom dbfread import DBF\n"
                                       "for t in sys.argv[1:]:\n"
                                       "    print(os.path.basename(t)[:-4])\n"
                                       "    for r in DBF(t, char_decode_errors='strict'):\n"
                                       "        print(len(r['POZNAMKA1'] or ''))"} +
                         tables);
        ASSERT_TRUE(python.waitForFinished(60000));
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                  ours);
    }

    // The commands under test, each from the state SetUp made (and its own
    // arrangement).
    QList<Command> commands()
    {
        const auto convert = [](int version) {
            return [version](QString *why) {
                conversion::Request request;
                request.version = version;
                request.drive = 'C';
                request.catalogues = {1, 2, 3, 4};
                *why = conversion::Convert(request, [](int) {});
                return why->isEmpty();
            };
        };
        const IniChange cancelled{"Volitelne", "Data2", OptionalDatabaseDefaultName};
        const IniChange created{"Volitelne", "Data2", "Nová"};
        return {
            {"clear", {}, [](QString *why) { return CopyTableTemplate("VideoS", why); }},
            {"convert 4.0", {}, convert(4)},
            {"convert 3.0", {}, convert(3)},
            {"cancel",
             {},
             [cancelled](QString *why) { return DeleteTableFiles("Video2", why, &cancelled); }},
            {"create",
             [cancelled] {
                 ASSERT_TRUE(DeleteTableFiles("Video2", nullptr, &cancelled));
                 // a stray memo file, which the new table replaces
                 QFile stray(GetPath() + "Data/VIDEO2.DBT");
                 ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
                 stray.write("stray");
             },
             [created](QString *why) { return CopyTableTemplate("Video2", why, &created); }},
        };
    }

    // The state before and after an undisturbed run of the command, the
    // program folder left as before.
    std::pair<State, State> beforeAndAfter(const Command &command)
    {
        if (command.arrange)
            command.arrange();
        const State before = state();
        QString why;
        EXPECT_TRUE(command.run(&why)) << qPrintable(why);
        const State after = state();
        EXPECT_TRUE(leftovers().isEmpty()) << qPrintable(leftovers().join(' '));
        expectReadable(after);
        restore(before);
        expectReadable(before);
        return {before, after};
    }

    // Runs the command in a process of its own that is killed just before
    // its nth file call; the process's wait status.
    static forkedchild::End runKilledAt(const Command &command, long nth)
    {
        return forkedchild::RunKilledAt(nth, [&] {
            QString why;
            return command.run(&why);
        });
    }

    // Kills the command at each file call in turn, from the state before,
    // until what it leaves behind satisfies the predicate; the call's number,
    // or 0 when no kill does.
    long killUntil(const Command &command, const State &before, const std::function<bool()> &left)
    {
        for (long nth = 1; nth < 200; ++nth) {
            restore(before);
            if (runKilledAt(command, nth) != forkedchild::End::Killed)
                return 0;
            if (left())
                return nth;
        }
        return 0;
    }

    QString swapFolder() const
    {
        const QStringList found = leftovers().filter(".puvodni-");
        return found.size() == 1 ? found.first() : QString();
    }

    // The program folder, every file with its bytes and rights.
    struct Entry
    {
        bool folder = false;
        QByteArray bytes;
        QFileDevice::Permissions permissions;
    };
    using Snapshot = QMap<QString, Entry>;
    Snapshot snapshot() const
    {
        Snapshot found;
        const QDir top(path(""));
        QDirIterator it(top.path(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file = it.nextFileInfo();
            Entry entry{file.isDir(), {}, file.permissions()};
            if (!entry.folder)
                entry.bytes = readFile(top.relativeFilePath(file.filePath()));
            found.insert(top.relativeFilePath(file.filePath()), entry);
        }
        return found;
    }
    // Lays the program folder out as the snapshot has it, and nothing else.
    void layOutAgain(const Snapshot &snapshot) const
    {
        const QDir top(path(""));
        for (const QString &entry :
             top.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (!QFile::remove(top.filePath(entry)))
                QDir(top.filePath(entry)).removeRecursively();
        }
        for (auto [name, entry] : snapshot.asKeyValueRange()) {
            if (entry.folder)
                ASSERT_TRUE(top.mkpath(name));
            else
                writeFile(name, entry.bytes);
        }
        // folders last, the deepest first: a closed folder takes no file
        for (auto it = snapshot.keyValueEnd(); it != snapshot.keyValueBegin();) {
            --it;
            QFile::setPermissions(top.filePath(it->first), it->second.permissions);
        }
    }

    // What a command leaves when killed at its first file call after which
    // the predicate holds: the states before and after it whole, and the
    // call's number (0 when no kill leaves that). Built once for the suite
    // under its key, then laid out anew for each test that asks for it.
    struct Killed
    {
        State before;
        State after;
        long nth = 0;
    };
    const Killed &killedBy(const std::string &key, const Command &command,
                           const std::function<bool(const State &after)> &left)
    {
        static std::map<std::string, std::pair<Killed, Snapshot>> built;
        const auto found = built.find(key);
        if (found != built.end()) {
            layOutAgain(found->second.second);
            return found->second.first;
        }
        Killed killed;
        std::tie(killed.before, killed.after) = beforeAndAfter(command);
        killed.nth = killUntil(command, killed.before, [&] { return left(killed.after); });
        return built.emplace(key, std::make_pair(killed, snapshot())).first->second.first;
    }
    // The clear killed once the standard database's files are aside.
    const Killed &clearKilledAside()
    {
        return killedBy("clear, VideoS.dbf aside", commands().first(),
                        [this](const State &) { return !files("VideoS").contains("dbf"); });
    }
    // The command killed once every catalogue is new, its journal not yet
    // gone.
    const Killed &killedDone(const Command &command)
    {
        return killedBy(std::string(command.name) + ", done, its journal left", command,
                        [this](const State &after) {
                            return state().catalogues == after.catalogues &&
                                   !swapFolder().isEmpty();
                        });
    }

    // Opens a catalogue through the data module, as a copy of the program
    // does: the failure's message, or an empty string.
    static QString openCatalogue(dbase::Table *table)
    {
        try {
            table->open();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    static QList<int> numbers(dbase::Table *table)
    {
        QList<int> found;
        for (table->first(); !table->eof(); table->next())
            found << table->fieldByName("CISLO").asInteger();
        return found;
    }
};

// Each command, a test of its own: the kills and failures at every file
// call are most of the suite's work, and the tests spread over processes.
class EveryCommand : public SwapKillTest, public ::testing::WithParamInterface<int>
{
};
const char *const kCommandNames[] = {"Clear", "Convert40", "Convert30", "Cancel", "Create"};

TEST_P(EveryCommand, AKillAtAnyFileCallIsSettledByTheNextStart)
{
    const QList<Command> all = commands();
    ASSERT_EQ(all.size(), qsizetype(std::size(kCommandNames)));
    const Command &command = all.at(GetParam());
    const auto [before, after] = beforeAndAfter(command);
    int kills = 0, newAfterKill = 0;
    for (long nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        restore(before);
        const forkedchild::End end = runKilledAt(command, nth);
        if (end != forkedchild::End::Killed) {
            // The command ran to its end before the nth call.
            EXPECT_EQ(end, forkedchild::End::Done);
            break;
        }
        ++kills;
        EXPECT_EQ(startAlone(), QStringList());
        EXPECT_EQ(leftovers(), QStringList());
        if (expectWholeOldOrNew(before, after).catalogues == after.catalogues)
            ++newAfterKill;
    }
    // Every command changes files in more than a few steps, and the
    // kills after its last rename leave it done.
    EXPECT_GT(kills, 5);
    EXPECT_GT(newAfterKill, 0);
    EXPECT_LT(newAfterKill, kills);
}

TEST_P(EveryCommand, AFailureAtAnyFileCallLeavesEverythingOldAndSaysWhy)
{
    const QString reason = dbase::filecalls::reason(ENOSPC);
    const QList<Command> all = commands();
    ASSERT_EQ(all.size(), qsizetype(std::size(kCommandNames)));
    const Command &command = all.at(GetParam());
    const auto [before, after] = beforeAndAfter(command);
    int failures = 0;
    for (long nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        restore(before);
        dbase::filecalls::arm(nth, dbase::filecalls::Fault::Fail, ENOSPC);
        QString why;
        const bool done = command.run(&why);
        const bool reached = dbase::filecalls::count() >= nth;
        dbase::filecalls::disarm();
        if (!reached) {
            EXPECT_TRUE(done) << qPrintable(why);
            break;
        }
        if (done) {
            // Only the clearing away after the last step failed: the
            // command is done, and the next start removes the rest.
            EXPECT_EQ(state().catalogues, after.catalogues);
            EXPECT_EQ(startAlone(), QStringList());
        } else {
            ++failures;
            EXPECT_TRUE(why.contains(reason)) << qPrintable(why);
            EXPECT_TRUE(why.contains(path(""))) << qPrintable(why);
            EXPECT_FALSE(why.contains("/.")) << qPrintable(why); // no temporary named
            const State now = state();
            EXPECT_EQ(now.catalogues, before.catalogues);
            EXPECT_EQ(now.ini, before.ini);
            EXPECT_EQ(now.rest, before.rest);
        }
        EXPECT_EQ(leftovers(), QStringList());
    }
    EXPECT_GT(failures, 5);
}

INSTANTIATE_TEST_SUITE_P(SwapKillTest, EveryCommand, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(kCommandNames[info.param]);
                         });

// A start that cannot settle an interrupted swap (a rename back fails) says
// so, naming the folder that keeps the old files, and keeps it while it
// clears the rest away; the next start settles it.
TEST_F(SwapKillTest, ASwapTheStartCannotSettleIsKeptForTheNextStart)
{
    // the first kill that leaves the standard database without its files
    const auto &[before, after, nth] = clearKilledAside();
    ASSERT_GT(nth, 0);
    SCOPED_TRACE(nth);
    const QStringList left = leftovers();
    ASSERT_EQ(left.filter(".puvodni-").size(), 1);

    // the first file call of the start is the first rename back
    dbase::filecalls::arm(1, dbase::filecalls::Fault::Fail, EROFS);
    const QStringList problems = startAlone();
    dbase::filecalls::disarm();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().contains(left.filter(".puvodni-").first()))
        << qPrintable(problems.first());
    EXPECT_TRUE(problems.first().contains(dbase::filecalls::reason(EROFS)))
        << qPrintable(problems.first());
    EXPECT_EQ(leftovers(), left);

    EXPECT_EQ(startAlone(), QStringList());
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_EQ(state().catalogues, before.catalogues);

    // A journal that cannot be read is never acted on: its folder stays.
    writeFile("Data/.puvodni-Ab12Cd/denik", "Kazetovna 2000: presun souboru\n?\nkonec\n");
    writeFile("Data/.puvodni-Ab12Cd/VideoS.dbf", "old");
    writeFile("Data/.sablona-Ef34Gh/VideoS.dbf", "new");
    const QStringList damaged = startAlone();
    ASSERT_EQ(damaged.size(), 1);
    EXPECT_TRUE(damaged.first().contains(".puvodni-Ab12Cd/denik")) << qPrintable(damaged.first());
    EXPECT_EQ(leftovers(), QStringList{".puvodni-Ab12Cd"});
}

} // namespace

namespace {

// A backup the user copied into Data after an interrupted clear left the
// catalogue's place empty: the files aside hold the newest rows. Neither is
// given up; the start says where both are, and settles once the user has
// chosen.
TEST_F(SwapKillTest, AFileWhereTheJournalExpectsNoneKeepsBothAndSaysSo)
{
    const auto &[before, after, nth] = clearKilledAside();
    ASSERT_GT(nth, 0);
    const QString aside = swapFolder();
    ASSERT_FALSE(aside.isEmpty());
    writeFile("Data/VideoS.dbf", "an older backup");

    const QStringList problems = startAlone();
    ASSERT_EQ(problems.size(), 1);
    for (const QString &named : {path("Data/VideoS.dbf"), path("Data/" + aside)})
        EXPECT_TRUE(problems.first().contains(named)) << qPrintable(problems.first());
    EXPECT_EQ(swapFolder(), aside);
    EXPECT_EQ(readFile("Data/VideoS.dbf"), "an older backup");
    EXPECT_EQ(readFile("Data/" + aside + "/VideoS.dbf"), before.catalogues["VideoS"]["dbf"]);

    // A copy that opens the catalogue meanwhile is told why it cannot.
    TDataModule1 module;
    const QString refusal = openCatalogue(module.Table1);
    EXPECT_EQ(refusal, problems.first());
    EXPECT_FALSE(module.Table1->isActive());

    // The user keeps the newest rows: the next start puts them back.
    QFile::remove(path("Data/VideoS.dbf"));
    EXPECT_EQ(startAlone(), QStringList());
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_EQ(state().catalogues, before.catalogues);
}

// Copy A is killed inside a conversion after its last rename; copy C opens
// the catalogue while another copy keeps the program folder from being
// settled at its start. C settles A's swap itself before it reads the files,
// so the cassette it saves is still there after the next start alone.
TEST_F(SwapKillTest, ASaveInAnotherCopyOutlivesTheSwapItFoundWaiting)
{
    ASSERT_GT(killedDone(commands().at(1)).nth, 0);
    {
        TDataModule1 module;
        ASSERT_EQ(openCatalogue(module.Table1), QString());
        EXPECT_EQ(numbers(module.Table1), (QList<int>{100, 200}));
        module.Table1->append();
        module.Table1->fieldByName("CISLO").setAsInteger(77);
        module.Table1->post();
        module.Table1->close();
    }
    EXPECT_EQ(leftovers(), QStringList());

    EXPECT_EQ(startAlone(), QStringList());
    TDataModule1 module;
    ASSERT_EQ(openCatalogue(module.Table1), QString());
    EXPECT_EQ(numbers(module.Table1), (QList<int>{77, 100, 200}));
}

// The same for a create: copy A's create of an optional database was
// killed half-way; copy C creates the same database, and keeps it with its
// name.
TEST_F(SwapKillTest, ACreateInAnotherCopyOutlivesTheCreateItFoundWaiting)
{
    ASSERT_GT(killedBy("create, Video2.dbf in, its journal left", commands().last(),
                       [this](const State &) {
                           return files("Video2").contains("dbf") && !swapFolder().isEmpty();
                       })
                  .nth,
              0);
    const IniChange mine{"Volitelne", "Data2", "Céčko"};
    QString why;
    ASSERT_TRUE(CopyTableTemplate("Video2", &why, &mine)) << qPrintable(why);

    EXPECT_EQ(startAlone(), QStringList());
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_TRUE(files("Video2").contains("dbf"));
    EXPECT_EQ(IniFile::product().readString("Volitelne", "Data2"), "Céčko");
}

// While the copy that writes a swap runs, another copy neither settles it
// nor uses the files it names: it waits a moment, then says why.
TEST_F(SwapKillTest, ASwapStillBeingWrittenKeepsItsFilesFromUse)
{
    const auto &[before, after, nth] = clearKilledAside();
    ASSERT_GT(nth, 0);
    const QString journal = path("Data/" + swapFolder() + "/denik");
    // The writer's lock, as a copy that is still running holds it.
    const int writer = ::open(QFile::encodeName(journal).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(writer, F_OFD_SETLK, &lock), 0);

    TDataModule1 module;
    const QString refusal = openCatalogue(module.Table1);
    EXPECT_TRUE(refusal.contains("jiná spuštěná kopie")) << qPrintable(refusal);
    EXPECT_TRUE(refusal.contains(path("Data/VideoS.dbf"))) << qPrintable(refusal);
    QString why;
    EXPECT_FALSE(CopyTableTemplate("VideoS", &why));
    EXPECT_EQ(why, refusal);
    EXPECT_TRUE(QFile::exists(journal));
    // a table the swap does not name opens
    EXPECT_EQ(openCatalogue(module.Table2), QString());

    ::close(writer);
    EXPECT_EQ(openCatalogue(module.Table1), QString());
    EXPECT_EQ(numbers(module.Table1), (QList<int>{100, 200}));
    EXPECT_FALSE(QFile::exists(journal));
}

// A journal is acted on only when it names plain files of Data and of the
// swap's own folders, and ends whole: anything else could move files
// anywhere the user may write. Such a journal is kept and reported, and
// nothing moves.
TEST_F(SwapKillTest, AJournalNamingAnotherPlaceMovesNothing)
{
    const QByteArray header = "Kazetovna 2000: presun souboru\n";
    QDir().mkpath(old("outside"));
    QFile outside(old("outside/file"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("not ours");
    outside.close();
    const QByteArray outsidePath = QFile::encodeName(old("outside/file"));
    ASSERT_EQ(::symlink(QFile::encodeName(old("outside")).constData(),
                        QFile::encodeName(path("Data/.prevod-Linked")).constData()),
              0);
    struct Case
    {
        const char *name;
        QByteArray lines;
    };
    const Case cases[] = {
        {"up and out", "old\tVideoS.dbf\t../../outside/file\nkonec\n"},
        {"in from above", "new\t../outside/file\tVideo1.dbf\nkonec\n"},
        {"absolute", "new\t" + outsidePath + "\tVideo1.dbf\nkonec\n"},
        {"another folder", "old\tVideoS.dbf\t.puvodni-Other1/VideoS.dbf\nkonec\n"},
        {"a folder in Data", "new\tZaloha/VideoS.dbf\tVideo1.dbf\nkonec\n"},
        {"a link out", "new\t.prevod-Linked/file\tVideo1.dbf\nkonec\n"},
        {"no end line", "old\tVideoS.dbf\t.puvodni-Ab12Cd/VideoS.dbf\n"},
    };
    const State before = state();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("Data/.puvodni-Ab12Cd/denik", header + c.lines);
        writeFile("Data/.puvodni-Ab12Cd/Video1.dbf", "aside");
        const QStringList problems = startAlone();
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems.first().contains(".puvodni-Ab12Cd/denik"))
            << qPrintable(problems.first());
        EXPECT_EQ(state().catalogues, before.catalogues);
        EXPECT_EQ(readFile("Data/.puvodni-Ab12Cd/Video1.dbf"), "aside");
        QFile kept(old("outside/file"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "not ours");
        EXPECT_TRUE(leftovers().contains(".puvodni-Ab12Cd"));
        QDir(path("Data/.puvodni-Ab12Cd")).removeRecursively();
    }
    QFile::remove(path("Data/.prevod-Linked"));
}

} // namespace

namespace {

// A power cut keeps only what was synced, in the order of the syncs. Every
// new file and the journal reach the disk before the renames that make them
// count, the journal's name before the first table file moves, every old
// file's move aside before the first new file comes in, and the renames
// before the ini change that says they were made. The journal is locked
// before it carries its name, and every file that goes before any moves.
TEST_F(SwapKillTest, ASwapSyncsWhatEachRenameMakesCountBeforeIt)
{
    using dbase::filecalls::Call;
    const State setUp = state();
    for (const Command &command : commands()) {
        SCOPED_TRACE(command.name);
        restore(setUp);
        if (command.arrange)
            command.arrange();
        dbase::filecalls::startTrace();
        QString why;
        EXPECT_TRUE(command.run(&why)) << qPrintable(why);
        const std::vector<dbase::filecalls::Traced> calls = dbase::filecalls::endTrace();

        const QString data = QDir::cleanPath(path("Data"));
        const auto syncedBefore = [&](std::size_t at, const QString &file, std::size_t since = 0) {
            for (std::size_t i = since; i < at; ++i)
                if (calls[i].call == Call::Sync && QDir::cleanPath(calls[i].file) == file)
                    return true;
            return false;
        };
        // Where the lock of each file happened: the journal's before it
        // carries its name, each file put aside before any table file moves.
        const auto lockedBefore = [&](std::size_t at, const QString &file) {
            for (std::size_t i = 0; i < at; ++i)
                if (calls[i].call == Call::Lock && QDir::cleanPath(calls[i].file) == file)
                    return true;
            return false;
        };
        int renames = 0;
        std::size_t journalNamed = 0;
        std::optional<std::size_t> firstTableRename, lastTableRename, lastPutAside;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].call != Call::Rename)
                continue;
            const QString file = QDir::cleanPath(calls[i].file);
            const QString folder = QFileInfo(file).path();
            SCOPED_TRACE(qPrintable(file));
            if (file.endsWith("/denik.zapis")) {
                EXPECT_TRUE(syncedBefore(i, file));
                EXPECT_TRUE(lockedBefore(i, file));
                journalNamed = i;
            } else if (file.contains(".ini.zapis-")) {
                if (lastTableRename) {
                    EXPECT_TRUE(syncedBefore(i, data, *lastTableRename));
                }
            } else if (folder == data || folder.contains("/.sablona-") ||
                       folder.contains("/.prevod-")) {
                ASSERT_GT(journalNamed, 0u);
                const QString journalFolder =
                    QDir::cleanPath(QFileInfo(calls[journalNamed].file).path());
                if (folder != data) {
                    EXPECT_TRUE(syncedBefore(i, file)); // a new file
                    // every old file aside on the disk before a new one comes
                    if (lastPutAside) {
                        EXPECT_TRUE(syncedBefore(i, data, *lastPutAside));
                        EXPECT_TRUE(syncedBefore(i, journalFolder, *lastPutAside));
                    }
                } else {
                    lastPutAside = i;
                    EXPECT_TRUE(lockedBefore(firstTableRename.value_or(i), file));
                }
                EXPECT_TRUE(syncedBefore(i, journalFolder, journalNamed));
                if (!firstTableRename)
                    firstTableRename = i;
                lastTableRename = i;
                ++renames;
            }
        }
        EXPECT_GT(renames, 0);
    }
}

} // namespace

namespace {

// The lock a copy holds on a table's file while it has the table open,
// taken from a description of its own, as another copy's is.
class OtherCopyOpen
{
public:
    explicit OtherCopyOpen(const QString &file)
        : m_fd(::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC))
    {
        struct flock lock = {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = dbase::tablelocks::kInUse;
        lock.l_len = 1;
        m_held = m_fd >= 0 && ::fcntl(m_fd, F_OFD_SETLK, &lock) == 0;
    }
    ~OtherCopyOpen() { Close(); }
    bool Held() const { return m_held; }
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
    bool m_held = false;
};

// A table another copy has open is neither cleared, converted nor
// cancelled: nothing changes, and the message names its file. Once the
// other copy closes it, the command goes ahead.
TEST_F(SwapKillTest, ATableOpenInAnotherCopyIsNotReplaced)
{
    struct Case
    {
        int command;
        const char *file;
    };
    const Case cases[] = {
        {0, "VideoS.dbf"}, {1, "Video3.dbf"}, {2, "Video1.dbf"}, {3, "Video2.dbf"}};
    const QList<Command> all = commands();
    const State setUp = state();
    for (const Case &c : cases) {
        const Command &command = all.at(c.command);
        SCOPED_TRACE(command.name);
        restore(setUp);
        OtherCopyOpen other(path(QString("Data/") + c.file));
        ASSERT_TRUE(other.Held());
        QString why;
        EXPECT_FALSE(command.run(&why));
        EXPECT_TRUE(why.contains("jiné spuštěné kopii")) << qPrintable(why);
        EXPECT_TRUE(why.contains(path(QString("Data/") + c.file))) << qPrintable(why);
        const State now = state();
        EXPECT_EQ(now.catalogues, setUp.catalogues);
        EXPECT_EQ(now.ini, setUp.ini);
        EXPECT_EQ(leftovers(), QStringList());
        other.Close();
        EXPECT_TRUE(command.run(&why)) << qPrintable(why);
    }
}

// Settling acts on a journal only while it holds it: a writer that still
// runs is waited for a moment, and one that lets go meanwhile is not taken
// for a running one.
TEST_F(SwapKillTest, ASettlerWaitsForAWriterThatLetsGo)
{
    const auto &[before, after, nth] = clearKilledAside();
    ASSERT_GT(nth, 0);
    const QString journal = path("Data/" + swapFolder() + "/denik");
    const auto writer = std::make_unique<PausedChild>([&] {
        const int fd = ::open(QFile::encodeName(journal).constData(), O_RDWR | O_CLOEXEC);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'y' : 'n';
    });
    ASSERT_EQ(writer->Answer(), 'y');
    const QMap<QString, QByteArray> held = tree(path("Data"));

    // A live writer: the files stay as they are.
    const QString refusal = SettleSwapsBeforeUse(path("Data"), {"VideoS"});
    EXPECT_TRUE(refusal.contains("jiná spuštěná kopie")) << qPrintable(refusal);
    EXPECT_EQ(tree(path("Data")), held);

    // The writer ends while the settler waits for it, after its first try:
    // the settler waits for as long as that takes.
    SetWaitForWriterForTesting(24 * 3600 * 1000);
    int tries = 0;
    SetSettleStepForTesting([&](SettleStep step) {
        if (step == SettleStep::BeforeLock && ++tries == 2)
            writer->Kill();
    });
    TDataModule1 module;
    EXPECT_EQ(openCatalogue(module.Table1), QString());
    SetSettleStepForTesting({});
    EXPECT_EQ(numbers(module.Table1), (QList<int>{100, 200}));
    EXPECT_FALSE(QFile::exists(journal));
}

// A journal that left its path between a settler's opening and its lock is
// not the one to settle: removed, its writer finished the swap; replaced,
// the journal there now is another's, which a copy still running holds.
TEST_F(SwapKillTest, AJournalNoLongerAtItsPathIsNotSettled)
{
    int other = -1;
    struct Case
    {
        const char *name;
        bool replaced;
    };
    for (const Case c : {Case{"removed", false}, Case{"replaced", true}}) {
        SCOPED_TRACE(c.name);
        const auto &[before, after, nth] = killedDone(commands().first());
        ASSERT_GT(nth, 0);
        const QString relative = "Data/" + swapFolder() + "/denik";
        const QString journal = path(relative);
        const QByteArray bytes = readFile(relative);
        bool done = false;
        SetSettleStepForTesting([&](SettleStep step) {
            if (step != SettleStep::BeforeLock || std::exchange(done, true))
                return;
            QFile::remove(journal);
            if (!c.replaced)
                return;
            writeFile(relative, bytes);
            other = ::open(QFile::encodeName(journal).constData(), O_RDWR | O_CLOEXEC);
            struct flock lock = {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            EXPECT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0);
        });
        const QStringList problems = startAlone();
        SetSettleStepForTesting({});
        EXPECT_EQ(problems, QStringList());
        EXPECT_EQ(state().catalogues, after.catalogues);
        EXPECT_EQ(QFile::exists(journal), c.replaced);
        if (other >= 0)
            ::close(other);
        other = -1;
    }
}

// A file that appears where settling is about to put one back is never
// replaced: both stay, and the message says so.
TEST_F(SwapKillTest, SettlingNeverReplacesAFileThatAppeared)
{
    const auto &[before, after, nth] = clearKilledAside();
    ASSERT_GT(nth, 0);
    const QString aside = swapFolder();
    SetSettleStepForTesting([&](SettleStep step) {
        if (step == SettleStep::BeforeRenames)
            writeFile("Data/VideoS.dbf", "copied in meanwhile");
    });
    const QStringList problems = startAlone();
    SetSettleStepForTesting({});
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().contains(path("Data/VideoS.dbf"))) << qPrintable(problems.first());
    EXPECT_EQ(readFile("Data/VideoS.dbf"), "copied in meanwhile");
    EXPECT_EQ(readFile("Data/" + aside + "/VideoS.dbf"), before.catalogues["VideoS"]["dbf"]);
}

// Settling syncs the files it moved back to the disk before the journal
// that would bring them back goes.
TEST_F(SwapKillTest, SettlingSyncsDataBeforeItRemovesTheJournal)
{
    using dbase::filecalls::Call;
    const auto &[before, after, nth] = clearKilledAside();
    ASSERT_GT(nth, 0);
    const QString data = QDir::cleanPath(path("Data"));
    dbase::filecalls::startTrace();
    EXPECT_EQ(startAlone(), QStringList());
    const std::vector<dbase::filecalls::Traced> calls = dbase::filecalls::endTrace();
    EXPECT_EQ(state().catalogues, before.catalogues);

    std::optional<std::size_t> lastRename, journalRemoved;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].call == Call::Rename && !journalRemoved)
            lastRename = i;
        if (calls[i].call == Call::Remove && calls[i].file.endsWith("/denik"))
            journalRemoved = i;
    }
    ASSERT_TRUE(lastRename && journalRemoved);
    ASSERT_LT(*lastRename, *journalRemoved);
    bool synced = false;
    for (std::size_t i = *lastRename; i < *journalRemoved; ++i)
        synced = synced || (calls[i].call == Call::Sync && QDir::cleanPath(calls[i].file) == data);
    EXPECT_TRUE(synced);
}

// Both files of a table found where the old ones are to return are named
// in one message; once the user has moved both away, the next start
// settles the table.
TEST_F(SwapKillTest, OneMessageNamesEveryFileInTheWay)
{
    const auto &[before, after, nth] =
        killedBy("clear, both files of VideoS aside", commands().first(), [this](const State &) {
            const Files now = files("VideoS");
            return !now.contains("dbf") && !now.contains("dbt");
        });
    ASSERT_GT(nth, 0);
    writeFile("Data/VideoS.dbf", "a backup");
    writeFile("Data/VideoS.dbt", "its notes");
    const QStringList problems = startAlone();
    ASSERT_EQ(problems.size(), 1);
    for (const QString &named : {path("Data/VideoS.dbf"), path("Data/VideoS.dbt")})
        EXPECT_TRUE(problems.first().contains(named)) << qPrintable(problems.first());
    QFile::remove(path("Data/VideoS.dbf"));
    QFile::remove(path("Data/VideoS.dbt"));
    EXPECT_EQ(startAlone(), QStringList());
    EXPECT_EQ(state().catalogues, before.catalogues);
    EXPECT_EQ(leftovers(), QStringList());
}

// A journal that cannot be read keeps its table from use with a message
// that says where the original files are, not that the table is missing.
TEST_F(SwapKillTest, ADamagedJournalSaysWhereTheOriginalsAre)
{
    const auto &[before, after, nth] = clearKilledAside();
    ASSERT_GT(nth, 0);
    const QString aside = swapFolder();
    QByteArray journal = readFile("Data/" + aside + "/denik");
    journal.replace("konec\n", "kon");
    writeFile("Data/" + aside + "/denik", journal);
    TDataModule1 module;
    const QString refusal = openCatalogue(module.Table1);
    EXPECT_TRUE(refusal.contains(path("Data/" + aside))) << qPrintable(refusal);
    EXPECT_FALSE(module.Table1->isActive());
    // a table the journal does not name opens
    EXPECT_EQ(openCatalogue(module.Table2), QString());
}

// Settling moves only plain files: a link that took an old file's place in
// the folder aside could lead anywhere, and stays where it is, reported.
TEST_F(SwapKillTest, ALinkWhereAnOldFileWasIsKeptAndReported)
{
    const auto &[before, after, nth] = clearKilledAside();
    ASSERT_GT(nth, 0);
    const QString aside = swapFolder();
    const QString link = path("Data/" + aside + "/VideoS.dbf");
    QDir().mkpath(old("outside"));
    ASSERT_TRUE(QFile::rename(link, old("outside/VideoS.dbf")));
    ASSERT_TRUE(QFile::link(old("outside/VideoS.dbf"), link));

    const QStringList problems = startAlone();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().contains(link)) << qPrintable(problems.first());
    EXPECT_FALSE(QFileInfo::exists(path("Data/VideoS.dbf")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    TDataModule1 module;
    EXPECT_EQ(openCatalogue(module.Table1), problems.first());
}

// Finishing a swap whose ini change was made never moves a file out of
// Data, not even where the journal's copy aside is missing.
TEST_F(SwapKillTest, RollingForwardNeverMovesAFileOutOfData)
{
    ASSERT_GT(killedBy("create, its name in the ini, its journal left", commands().last(),
                       [this](const State &) {
                           return IniFile::product().readString("Volitelne", "Data2") == "Nová" &&
                                  !swapFolder().isEmpty();
                       })
                  .nth,
              0);
    const QString aside = swapFolder();
    // the stray memo file put aside, which the new one replaced
    const QStringList memo = QDir(path("Data/" + aside)).entryList({"*.dbt"}, QDir::Files);
    ASSERT_EQ(memo.size(), 1);
    ASSERT_TRUE(QFile::remove(path("Data/" + aside + "/" + memo.first())));
    EXPECT_EQ(startAlone(), QStringList());
    EXPECT_EQ(readFile("Data/" + memo.first()), readFile("Data/Zaloha/Video2.Dbt"));
    EXPECT_TRUE(files("Video2").contains("dbf"));
    EXPECT_EQ(leftovers(), QStringList());
}

// A file the user put into the folder of old files is not the program's to
// remove: settling removes only what its journal names, keeps the folder
// and says where it is, and later starts keep it too.
TEST_F(SwapKillTest, AFileTheUserPutAsideOutlivesTheSettling)
{
    const auto &[before, after, nth] = clearKilledAside();
    ASSERT_GT(nth, 0);
    const QString aside = swapFolder();
    writeFile("Data/" + aside + "/Moje-zaloha.dbf", "the user's backup");

    const QStringList problems = startAlone();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().contains(path("Data/" + aside))) << qPrintable(problems.first());
    EXPECT_EQ(state().catalogues, before.catalogues);
    EXPECT_EQ(QDir(path("Data/" + aside)).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Moje-zaloha.dbf"});
    startAlone();
    EXPECT_EQ(readFile("Data/" + aside + "/Moje-zaloha.dbf"), "the user's backup");
}

// Journals and the files the swap brings in are as writable to others as
// Data: a copy of another user who may write Data can settle the swap.
TEST_F(SwapKillTest, AJournalIsAsWritableToOthersAsData)
{
    const mode_t umask = ::umask(022);
    ASSERT_EQ(::chmod(QFile::encodeName(path("Data")).constData(), 0775), 0);
    const Command clear = commands().first();
    const auto [before, after] = beforeAndAfter(clear);
    ASSERT_GT(killUntil(clear, before, [&] { return !files("VideoS").contains("dbf"); }), 0);
    ::umask(umask);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path("Data/" + swapFolder() + "/denik")).constData(), &st),
              0);
    EXPECT_EQ(st.st_mode & 0777, mode_t(0664));
}

// Another user's copy of the program that shares the folder: it settles a
// swap whose journal it may write, and one it may not is named as another
// user's, not as unreadable.
TEST_F(SwapKillTest, AnotherUserSettlesOrSaysWhoseTheJournalIs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's copy needs root to take another uid";
    const uid_t nobody = 65534;
    // The program folder opens to others; the folders above it must be.
    ASSERT_EQ(::chmod(QFile::encodeName(path("")).constData(), 0755), 0);
    for (QString up = QFileInfo(path("")).path(); up != "/"; up = QFileInfo(up).path()) {
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(up).constData(), &st), 0);
        if (!(st.st_mode & S_IXOTH))
            GTEST_SKIP() << qPrintable(up) << " is closed to other users";
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path("Data")).constData(), 0777), 0);
    const Command clear = commands().first();
    const auto [before, after] = beforeAndAfter(clear);
    // As that user: 's' settled, 'f' named as another's, else 'n'.
    const auto settleAsOther = [&] {
        PausedChild other([&] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                return 'n';
            const QStringList problems = SettleInterruptedSwaps(path("Data"));
            if (problems.isEmpty())
                return 's';
            return problems.size() == 1 && problems.first().contains("jinému uživateli") &&
                           !problems.first().contains("nelze přečíst")
                       ? 'f'
                       : 'n';
        });
        return other.Answer();
    };
    ASSERT_GT(killUntil(clear, before, [&] { return !files("VideoS").contains("dbf"); }), 0);
    const QString journal = path("Data/" + swapFolder() + "/denik");
    ASSERT_EQ(::chmod(QFile::encodeName(journal).constData(), 0644), 0);
    EXPECT_EQ(settleAsOther(), 'f');
    EXPECT_FALSE(files("VideoS").contains("dbf"));

    ASSERT_EQ(::chmod(QFile::encodeName(journal).constData(), 0666), 0);
    EXPECT_EQ(settleAsOther(), 's');
    EXPECT_EQ(state().catalogues, before.catalogues);
}

// A journal that is a pipe or a link to a device is none of the program's:
// neither a start nor an opening waits on it or reads it, and the start
// names it.
TEST_F(SwapKillTest, AJournalThatIsNoPlainFileIsNeitherWaitedOnNorRead)
{
    const QString folder = path("Data/.puvodni-Ab12Cd");
    const QString journal = folder + "/denik";
    struct Case
    {
        const char *name;
        std::function<bool()> make;
    };
    const Case cases[] = {
        {"pipe", [&] { return ::mkfifo(QFile::encodeName(journal).constData(), 0666) == 0; }},
        {"link to a device", [&] { return QFile::link("/dev/zero", journal); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(folder);
        ASSERT_TRUE(c.make());
        // In a child whose memory is bounded: reading without end fails it.
        PausedChild copy([&] {
            QFile statm("/proc/self/statm");
            const rlim_t pages = statm.open(QIODevice::ReadOnly)
                                     ? statm.readAll().split(' ').first().toULongLong()
                                     : 0;
            const rlim_t bound = pages * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 30);
            const struct rlimit limit = {bound, bound};
            if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
                return 'n';
            if (!SettleSwapsBeforeUse(path("Data"), {"VideoS"}).isEmpty())
                return 'n';
            const QStringList problems = SettleInterruptedSwaps(path("Data"));
            return problems.size() == 1 && problems.first().contains(".puvodni-Ab12Cd/denik") ? 'y'
                                                                                              : 'n';
        });
        EXPECT_EQ(copy.Answer(), 'y');
        QFile::remove(journal);
        QDir(folder).removeRecursively();
    }
}

} // namespace

namespace {

// A swap folder without a journal holds what a swap left: its table files,
// journal drafts and the engine's journals of tables made there go with
// the folder; anything else keeps the folder, which the start names.
TEST_F(SwapKillTest, AStartClearsOnlyWhatSwapsLeaveInTheirFolders)
{
    const QStringList left = {".sablona-A1b2C3/VideoS.dbf",         ".sablona-A1b2C3/VIDEO1.DBT",
                              ".prevod-X9y8Z7/Video1.mdx",          ".prevod-X9y8Z7/.zurnal-Qw12Er",
                              ".prevod-X9y8Z7/.zurnal-Qw12Er.novy", ".puvodni-Z1x2C3/denik.zapis",
                              ".puvodni-Z1x2C3/VideoS.dbt",         ".puvodni-K1l2M3/VideoS.dbf"};
    for (const QString &file : left)
        writeFile("Data/" + file, "left");
    writeFile("Data/.puvodni-K1l2M3/poznamky.txt", "the user's");

    const QStringList problems = startAlone();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().contains(path("Data/.puvodni-K1l2M3")))
        << qPrintable(problems.first());
    EXPECT_EQ(leftovers(), QStringList{".puvodni-K1l2M3"});
    EXPECT_EQ(QDir(path("Data/.puvodni-K1l2M3")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"poznamky.txt"});
}

} // namespace
