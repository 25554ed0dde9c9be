// What a power cut can leave of the program folder while a command changes
// its tables, and what the next start makes of it. Each command runs once,
// its file calls traced with their bytes; from the folder as it was before,
// every state of PowerCutReplay.h's model is built: a cut after each call,
// losing any set of the unsynced writes of a small change (of a larger one
// each write alone, or all), the unsynced changes of names from each on
// (of all folders, or of one folder alone), both at once, or with one unsynced write torn at a
// sector. The start's own cleaning up (CleanUpAfterInterruptedRuns, as a copy alone on the folder
// runs it) settles each state, and every table must then be exactly as before the command or
// exactly as after it, an optional database's name with its files, with nothing of the settling
// left behind: no journal or journal draft, no swap folder in Data, no temporary of the ini files.
// A state a cut after a call leaves with nothing lost (as a kill leaves it) is also cut a second
// time inside that start, each state of the same model over the start's own calls, and the start
// after it must settle that.
#include "LoanCardFixture.h"
#include "PowerCutReplay.h"

#include "core/Conversion.h"
#include "core/FileMoves.h"
#include "core/OldData.h"
#include "core/StartMarks.h"
#include "core/TableSwap.h"
#include "dbase/Transaction.h"
#include "search/AuxiliaryTable.h"
#include "search/InfoNajit.h"

#include <QtEndian>

#include <ostream>
#include <utility>

namespace {

using powercut::CutState;
using powercut::Tree;

// A table's files in Data by their names, and for an optional database the
// name the ini gives it.
using TableFiles = QMap<QString, QByteArray>;
const QString kIniName = QStringLiteral("[Volitelne] name");

class PowerCutTest;

struct Command
{
    const char *name;
    std::function<void(PowerCutTest &)> arrange; // what comes before, untraced
    std::function<void(PowerCutTest &)> run;
    // One change of the engine over all its tables: they are all old or
    // all new, not some of each.
    bool oneChange = false;
};

void PrintTo(const Command &command, std::ostream *out)
{
    *out << command.name;
}

class PowerCutTest : public LoanCardFixture, public testing::WithParamInterface<Command>
{
protected:
    void SetUp() override
    {
        LoanCardFixture::SetUp();
        QDir(folder.path()).mkpath(QStringLiteral("Data/Zaloha"));
        for (const CatalogueInfo &catalogue : Catalogues)
            dbase::Table::create(DataPath(QStringLiteral("Zaloha/%1.dbf").arg(catalogue.baseName)),
                                 layout::cassette());
        dbase::Table::create(DataPath(QStringLiteral("Zaloha/VideoI.dbf")), layout::auxiliary());
        // An old installation of version 4.0 with the standard database and
        // optional database 1, outside the program folder.
        ASSERT_TRUE(old.isValid());
        environment.home = old.filePath(QStringLiteral("home"));
        environment.mountsFile = old.filePath(QStringLiteral("mounts"));
        olddata::SetEnvironmentForTesting(&environment);
        const QString version4 = old.filePath(
            QStringLiteral("home/.wine/drive_c/Program Files/Lomar Studio/Kazetovna_4_0/Data"));
        WriteOld(version4, QStringLiteral("Standard.dbf"), 40);
        WriteOld(version4 + QStringLiteral("/Data1"), QStringLiteral("Data1.dbf"), 50);
    }
    void TearDown() override
    {
        dbase::filecalls::endTrace();
        olddata::SetEnvironmentForTesting(nullptr);
        LoanCardFixture::TearDown();
    }

    static void WriteOld(const QString &folderPath, const QString &file, int first)
    {
        QDir().mkpath(folderPath);
        dbase::Table table;
        dbase::Table::create(QDir(folderPath).filePath(file), layout::version4());
        table.setDatabaseName(folderPath);
        table.setTableName(file);
        table.open();
        for (int number : {first, first + 1}) {
            table.append();
            table.fieldByName(QStringLiteral("CISLO")).setAsInteger(number);
            table.fieldByName(QStringLiteral("FILM1"))
                .setAsString(QStringLiteral("Starý film %1").arg(number));
            table.post();
        }
    }

    // The tables of a program folder by their base names in lower case.
    static QMap<QString, TableFiles> Tables(const QString &root)
    {
        QMap<QString, TableFiles> tables;
        const QDir data(QDir(root).filePath(QStringLiteral("Data")));
        for (const QString &name : data.entryList(
                 {QStringLiteral("*.dbf"), QStringLiteral("*.dbt")}, QDir::Files | QDir::Hidden)) {
            QFile file(data.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                tables[QFileInfo(name).completeBaseName().toLower()].insert(name, file.readAll());
        }
        const IniFile ini(QDir(root).filePath(QStringLiteral("Kazetovna2000.ini")));
        for (const CatalogueInfo &catalogue : Catalogues) {
            if (catalogue.volitelneKey.isEmpty())
                continue;
            tables[catalogue.baseName.toString().toLower()].insert(
                kIniName,
                ini.readString(QStringLiteral("Volitelne"), catalogue.volitelneKey.toString())
                    .toUtf8());
        }
        // The film table is made from a catalogue whenever the search needs
        // it: while the ini does not name it current (its build says so
        // first), its files count for nothing, and the search makes it anew.
        if (ini.readInteger(PomocnaSection.toString(), PomocnaKey.toString(), 0) == 0)
            tables[QStringLiteral("videoi")] = kNotCurrent;
        return tables;
    }
    static inline const TableFiles kNotCurrent = {{kIniName, QByteArrayLiteral("neplatná")}};

    // What the start leaves of the settling: journals and their drafts and
    // swap folders in Data, the ini files' temporaries beside them.
    static QStringList Leftovers(const QString &root)
    {
        const auto entries = [](const QString &folder) {
            return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                          QDir::NoDotAndDotDot);
        };
        QStringList left;
        for (const QString &name : entries(QDir(root).filePath(QStringLiteral("Data")))) {
            const QString draft = name.section(QLatin1Char('.'), 0, 1);
            if (dbase::IsRollbackJournalName(name) ||
                (name.endsWith(QLatin1String(".novy")) && dbase::IsRollbackJournalName(draft)) ||
                name.startsWith(QLatin1String(".puvodni-")) ||
                name.startsWith(QLatin1String(".sablona-")) ||
                name.startsWith(QLatin1String(".prevod-")))
                left << name;
        }
        for (const QString &name : entries(root)) {
            for (const IniFile &ini : {IniFile::product(), IniFile::family()}) {
                if (filemoves::IsReplaceTemporary(name, QFileInfo(ini.fileName()).fileName()))
                    left << name;
            }
        }
        return left;
    }

    // A table file as found, against the old and the new one.
    static std::string Explain(const TableFiles &now, const TableFiles &before,
                               const TableFiles &after)
    {
        const auto firstDifference = [](const QByteArray &a, const QByteArray &b) {
            qsizetype i = 0;
            while (i < a.size() && i < b.size() && a[i] == b[i])
                ++i;
            return i;
        };
        const auto against = [&](const char *which, const TableFiles &other, const QString &name) {
            if (!other.contains(name))
                return std::string(", no ") + which + " one";
            if (other[name] == now[name])
                return std::string(", as the ") + which + " one";
            return std::string(", unlike the ") + which + " one from byte " +
                   std::to_string(firstDifference(now[name], other[name]));
        };
        QStringList names = now.keys() + before.keys() + after.keys();
        names.removeDuplicates();
        std::string out;
        for (const QString &name : names) {
            out += "\n      " + name.toStdString();
            if (!now.contains(name)) {
                out += ": missing";
                continue;
            }
            const QByteArray &bytes = now[name];
            if (name == kIniName) {
                out += " '" + bytes.toStdString() + "'" + against("old", before, name) +
                       against("new", after, name);
                continue;
            }
            out += ": " + std::to_string(bytes.size()) + " bytes";
            if (name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive) && bytes.size() >= 8)
                out += ", header counts " +
                       std::to_string(qFromLittleEndian<quint32>(bytes.constData() + 4)) + " rows";
            out += against("old", before, name) + against("new", after, name);
        }
        return out;
    }

    // Settles the cut state as a start alone on it would; what is wrong
    // with it then, or an empty string.
    std::string Judge(const CutState &state, const QMap<QString, TableFiles> &before,
                      const QMap<QString, TableFiles> &after,
                      const std::function<QString(int)> &sameFile, bool oneChange)
    {
        QTemporaryDir cut;
        if (!cut.isValid() || !powercut::WriteTree(cut.path(), state.tree, sameFile))
            return "the state cannot be laid out";
        TAppPath::SetPathForTesting(cut.path());
        const QStringList problems = CleanUpAfterInterruptedRuns();
        const QStringList left = Leftovers(cut.path());
        TAppPath::SetPathForTesting(folder.path());

        std::string wrong;
        const QMap<QString, TableFiles> now = Tables(cut.path());
        QStringList bases = now.keys() + before.keys() + after.keys();
        bases.removeDuplicates();
        QStringList old, made;
        for (const QString &base : bases) {
            const TableFiles found = now.value(base);
            if (before.value(base) != after.value(base))
                (found == before.value(base) ? old : made) << base;
            if (found != before.value(base) && found != after.value(base) &&
                !(base == QLatin1String("videoi") && found == kNotCurrent))
                wrong += "\n    " + base.toStdString() + " neither old nor new:" +
                         Explain(found, before.value(base), after.value(base));
        }
        if (oneChange && !old.isEmpty() && !made.isEmpty())
            wrong += "\n    old " + old.join(QLatin1Char(' ')).toStdString() + " beside new " +
                     made.join(QLatin1Char(' ')).toStdString();
        if (!left.isEmpty())
            wrong += "\n    left in Data: " + left.join(QLatin1Char(' ')).toStdString();
        if (!wrong.empty() && !problems.isEmpty())
            wrong += "\n    the start said: " + problems.join(QLatin1Char('\n')).toStdString();
        return wrong;
    }

    // The calls of the start's cleaning up of a cut state, replayed on it;
    // an empty replay when they cannot be.
    powercut::Replay CutStart(const CutState &state, const std::function<QString(int)> &sameFile)
    {
        powercut::Replay replay;
        QTemporaryDir cut;
        if (!cut.isValid() || !powercut::WriteTree(cut.path(), state.tree, sameFile))
            return replay;
        TAppPath::SetPathForTesting(cut.path());
        dbase::filecalls::startTrace(true);
        CleanUpAfterInterruptedRuns();
        const std::vector<dbase::filecalls::Traced> calls = dbase::filecalls::endTrace();
        TAppPath::SetPathForTesting(folder.path());
        QString why;
        EXPECT_TRUE(replay.load(cut.path(), state.tree, calls, &why)) << why.toStdString();
        return replay;
    }

    // The file calls of the command, traced with their bytes.
    std::vector<dbase::filecalls::Traced> TraceOf(const Command &command)
    {
        dbase::filecalls::startTrace(true);
        command.run(*this);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dbase::filecalls::endTrace();
    }

public:
    // A record window open on the standard database, on its first cassette.
    TDatabaze1Dialog *OpenFirst()
    {
        window = Open(1);
        EXPECT_TRUE(window);
        window->MP8Click();
        return window;
    }
    void NewCassette()
    {
        OpenFirst()->MP12Click();
        Type(window, "C1", QStringLiteral("15"));
        Type(window, "J1", QStringLiteral("Nový film"));
    }
    void Save()
    {
        Run([this] { window->MP6Click(); });
    }
    // A loan card typed for the first cassette, not yet saved.
    void TypeLoanCard(const QString &street)
    {
        OpenFirst()->RxLabel1Click();
        window->TD3Click();
        Type(window, "DBEdit2", QStringLiteral("Dvořák"));
        Type(window, "DBEdit1", QStringLiteral("Antonín"));
        Type(window, "DBEdit3", street);
    }
    // The borrower in an address book beside the catalogues: saving or
    // deleting the card changes the loan table, the catalogue and the book.
    void TypeLoanCardOfABookedBorrower()
    {
        WriteBook(
            QStringLiteral("Adresar1.DBF"),
            {{QStringLiteral("Dvořák"), QStringLiteral("Antonín"), QStringLiteral("Hlavní 1")},
             {QStringLiteral("Černý"), QStringLiteral("Jiří"), QStringLiteral("Polní")}},
            false);
        TypeLoanCard(QStringLiteral("Hlavní 1"));
    }
    // Runs the click, which is to change the address book too.
    void ChangingTheBook(const std::function<void()> &click)
    {
        const QByteArray before = ReadFile(QStringLiteral("Adresar1.DBF"));
        Run(click);
        Expect(ReadFile(QStringLiteral("Adresar1.DBF")) != before,
               QStringLiteral("the borrower's flag in the address book did not change"));
    }
    // The auxiliary film table built from a catalogue, as the film list
    // builds it.
    void BuildFilmTable(const QString &catalogue)
    {
        auto *info = new TInfoNajitDialog;
        info->Kontrola3->setText(catalogue);
        info->Kontrola4->setText(QStringLiteral("Tisk"));
        EXPECT_TRUE(errorboundary::Run(
            [&] { BuildAuxiliaryTable(info, catalogue, RowMaker(SearchRows, 1)); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Expect(bool done, const QString &why) { EXPECT_TRUE(done) << why.toStdString(); }

    TDatabaze1Dialog *window = nullptr;
    QTemporaryDir old;
    olddata::Environment environment;
};

const IniChange kCancelled{QStringLiteral("Volitelne"), QStringLiteral("Data2"),
                           OptionalDatabaseDefaultName};
const IniChange kCreated{QStringLiteral("Volitelne"), QStringLiteral("Data2"),
                         QStringLiteral("Nová")};

// Each command over catalogues of three cassettes each and an empty loan
// table: the record window's, and the database tools' as their forms call
// them.
const Command kCommands[] = {
    {"RecordSave", [](PowerCutTest &t) { t.NewCassette(); }, [](PowerCutTest &t) { t.Save(); },
     true},
    {"RecordSaveWithANote",
     [](PowerCutTest &t) {
         t.NewCassette();
         PowerCutTest::Type(t.window, "P1", QStringLiteral("Poznámka k filmu"));
     },
     [](PowerCutTest &t) { t.Save(); }, true},
    {"Edit",
     [](PowerCutTest &t) {
         t.OpenFirst()->MP5Click();
         PowerCutTest::Type(t.window, "J1", QStringLiteral("Jiný název"));
     },
     [](PowerCutTest &t) { t.Save(); }, true},
    {"Delete", [](PowerCutTest &t) { t.OpenFirst(); },
     [](PowerCutTest &t) {
         t.window->MP4Click();
         QTest::mouseClick(t.odstranit->OfficeButton1, Qt::LeftButton);
     },
     true},
    // the row is journaled with the note's .dbt, before either is written
    {"EditWithANote",
     [](PowerCutTest &t) {
         t.OpenFirst()->MP5Click();
         PowerCutTest::Type(t.window, "P1", QStringLiteral("Jiná poznámka"));
     },
     [](PowerCutTest &t) { t.Save(); }, true},
    {"LoanCardSave", [](PowerCutTest &t) { t.TypeLoanCard(QStringLiteral("Žitná 1")); },
     [](PowerCutTest &t) { PowerCutTest::Run([&t] { t.window->TD4Click(); }); }, true},
    // three tables, each joining the change once another was written
    {"LoanCardSaveOverThreeTables", [](PowerCutTest &t) { t.TypeLoanCardOfABookedBorrower(); },
     [](PowerCutTest &t) { t.ChangingTheBook([&t] { t.window->TD4Click(); }); }, true},
    {"LoanCardDeleteOverThreeTables",
     [](PowerCutTest &t) {
         t.TypeLoanCardOfABookedBorrower();
         PowerCutTest::Run([&t] { t.window->TD4Click(); });
     },
     [](PowerCutTest &t) { t.ChangingTheBook([&t] { t.window->TD2Click(); }); }, true},
    {"Clear",
     {},
     [](PowerCutTest &t) {
         QString why;
         t.Expect(CopyTableTemplate(QStringLiteral("VideoS"), &why), why);
     }},
    {"Conversion",
     {},
     [](PowerCutTest &t) {
         conversion::Request request;
         request.version = 4;
         request.drive = u'C';
         request.catalogues = {1, 2};
         request.isOpen = [](int) { return false; };
         const QString why = conversion::Convert(request, [](int) {});
         t.Expect(why.isEmpty(), why);
     }},
    {"Create",
     [](PowerCutTest &t) {
         QString why;
         t.Expect(DeleteTableFiles(QStringLiteral("Video2"), &why, &kCancelled), why);
     },
     [](PowerCutTest &t) {
         QString why;
         t.Expect(CopyTableTemplate(QStringLiteral("Video2"), &why, &kCreated), why);
     }},
    {"Cancel",
     {},
     [](PowerCutTest &t) {
         QString why;
         t.Expect(DeleteTableFiles(QStringLiteral("Video2"), &why, &kCancelled), why);
     }},
    // over the table an earlier build made from optional database 1
    {"FilmTableBuild", [](PowerCutTest &t) { t.BuildFilmTable(QStringLiteral("2")); },
     [](PowerCutTest &t) { t.BuildFilmTable(QStringLiteral("1")); }},
};

TEST_P(PowerCutTest, EveryTableIsOldOrNewAfterTheNextStart)
{
    const Command &command = GetParam();
    if (command.arrange)
        command.arrange(*this);
    ASSERT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    QTemporaryDir oldFolder;
    ASSERT_TRUE(oldFolder.isValid());
    const Tree before = powercut::ReadTree(folder.path());
    ASSERT_TRUE(powercut::WriteTree(oldFolder.path(), before));
    // The run's files, linked aside by the replay's numbers of them: a cut
    // state is laid out into the very files the run wrote, as a power cut
    // leaves them, and a journal goes back only into those.
    QTemporaryDir runFiles;
    ASSERT_TRUE(runFiles.isValid());
    int number = 0;
    for (auto it = before.cbegin(); it != before.cend(); ++it, ++number) {
        if (!it->folder) {
            ASSERT_EQ(
                ::link(QFile::encodeName(QDir(folder.path()).filePath(it.key())).constData(),
                       QFile::encodeName(runFiles.filePath(QString::number(number))).constData()),
                0);
        }
    }

    const std::vector<dbase::filecalls::Traced> calls = TraceOf(command);
    ASSERT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    const Tree after = powercut::ReadTree(folder.path());

    // The trace replayed whole must give the folder the command left: a
    // call it missed would make every state below wrong.
    powercut::Replay replay;
    QString why;
    ASSERT_TRUE(replay.load(folder.path(), before, calls, &why)) << why.toStdString();
    QStringList differ;
    QStringList paths = after.keys() + replay.replayed().keys();
    paths.removeDuplicates();
    for (const QString &path : paths) {
        if (replay.replayed().value(path) != after.value(path))
            differ << path;
    }
    EXPECT_TRUE(differ.isEmpty()) << "the replayed trace and the command differ at "
                                  << differ.join(QLatin1Char(' ')).toStdString();

    const QMap<QString, TableFiles> oldTables = Tables(oldFolder.path());
    const QMap<QString, TableFiles> newTables = Tables(folder.path());
    ASSERT_NE(oldTables, newTables) << "the command changed no table";

    struct Found
    {
        int states = 0;
        int wrong = 0;
        std::string example;
    };
    std::map<std::string, Found> kinds;
    // and the files the run made, where it left them
    for (auto it = replay.replayed().cbegin(); it != replay.replayed().cend(); ++it) {
        if (!it->folder && it->id >= number) {
            ASSERT_EQ(
                ::link(QFile::encodeName(QDir(folder.path()).filePath(it.key())).constData(),
                       QFile::encodeName(runFiles.filePath(QString::number(it->id))).constData()),
                0);
        }
    }
    const auto sameFile = [&](int id) {
        const QString path = runFiles.filePath(QString::number(id));
        return QFileInfo::exists(path) ? path : QString();
    };
    const std::size_t steps = replay.steps().size();
    replay.cuts([&](const CutState &state) {
        Found &found = kinds[state.kind];
        ++found.states;
        const std::string wrong = Judge(state, oldTables, newTables, sameFile, command.oneChange);
        if (!wrong.empty() && found.wrong++ == 0)
            found.example = "\n  cut " + state.how + wrong;
        // A second cut inside the start that settles a state a kill could
        // leave too: every state of the start's own calls, settled by the
        // start after it.
        if (state.kind != "every call up to the cut")
            return;
        Found &inStart = kinds["a cut inside the next start"];
        // The start's replay numbers the state's nodes in their order; the
        // files among them are the run's own.
        const QList<powercut::Node> nodes = state.tree.values();
        const auto sameInStart = [&](int id) {
            return id < nodes.size() ? sameFile(nodes.at(id).id) : QString();
        };
        CutStart(state, sameFile).cuts([&](const CutState &second) {
            ++inStart.states;
            const std::string wrongAfter =
                Judge(second, oldTables, newTables, sameInStart, command.oneChange);
            if (!wrongAfter.empty() && inStart.wrong++ == 0)
                inStart.example =
                    "\n  cut " + state.how + "\n  and in the start " + second.how + wrongAfter;
        });
    });
    // The run's folder as the command left it, its files written over by
    // the states
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!it->folder)
            powercut::WriteTree(folder.path(), {{it.key(), *it}});
    }
    // The command's calls come with the first failure, to read the
    // examples by.
    std::string listed = "\nthe command's calls:";
    for (const powercut::Step &step : replay.steps())
        listed += "\n  " + step.describe();
    for (const auto &[kind, found] : kinds) {
        EXPECT_EQ(found.wrong, 0) << found.wrong << " of " << found.states << " states of kind '"
                                  << kind << "' (of " << steps << " steps) are not "
                                  << "settled to old or new tables, e.g." << found.example
                                  << std::exchange(listed, std::string());
    }
    EXPECT_GE(kinds["every call up to the cut"].states, 2); // the old state and the new one
}

INSTANTIATE_TEST_SUITE_P(Commands, PowerCutTest, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<Command> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
