#include "AnotherCopysLock.h"
#include "PausedChild.h"
#include "TempProgramFolder.h"

#include "Journaling.h"

#include "core/CatalogueRegistry.h"
#include "core/FileLock.h"
#include "core/FolderUse.h"
#include "core/IniFile.h"
#include "core/SingleInstance.h"
#include "core/StartMarks.h"
#include "dbase/Error.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The answer of a file system that takes no open-file-description locks.
int noLocksError = EINVAL;
int NoLocks(int, int, struct flock *)
{
    errno = noLocksError;
    return -1;
}

// One copy of the program as far as its start goes: its desktop's lock and
// its use of the program folder, both held while the object lives.
struct Copy
{
    TSingleInstance display;
    TFolderUse folder;
    bool first = false;
};

class StartMarksTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        onDisplay(0);
    }
    void TearDown() override
    {
        filelock::SetCallForTesting(nullptr);
        TFolderUse::SetBeforeLockForTesting({});
        TFolderUse::SetOfThisRun(nullptr);
        TSingleInstance::SetLockPath(QString());
        ProgramFolderTest::TearDown();
    }

    // The desktop the next copy starts on.
    void onDisplay(int display)
    {
        TSingleInstance::SetLockPath(path(QStringLiteral("display-%1.lock").arg(display)));
    }

    std::unique_ptr<Copy> start()
    {
        auto copy = std::make_unique<Copy>();
        copy->first = StartAsFirstCopy(copy->display, copy->folder);
        return copy;
    }

    // A product ini as a run that ended without closing left it: the marks
    // given, and lines around them that must stay as they are.
    static QByteArray iniWith(const QStringList &marks)
    {
        QByteArray bytes = "[Zobrazit]\r\nTipy=1\r\n[Otevreni]\r\n";
        for (int n = 0; n < marks.size(); ++n) {
            if (!marks.at(n).isNull())
                bytes += QStringLiteral("Databaze%1=%2\r\n").arg(n + 1).arg(marks.at(n)).toUtf8();
        }
        return bytes + "[Volitelne]\r\nData1=Moje filmy\r\n";
    }

    // What a run that ended half-way leaves besides the marks: a swap's
    // folders in Data and the ini writer's temporaries. The ini files' lock
    // files are no litter: they stay.
    void leaveLitter()
    {
        writeFile("Data/.sablona-a1B2c3/VideoS.dbf", "new");
        writeFile("Data/.prevod-x9Y8z7/Video1.dbt", "new");
        writeFile("Data/.puvodni-Q1w2E3/VideoS.dbf", "old");
        writeFile(".Kazetovna2000.ini.zapis-Ab12Cd", "half");
        writeFile(".qp4000.INI.zapis-zz99ZZ", "half");
    }
    QStringList litter() const
    {
        QStringList found =
            QDir(path("Data")).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        found += QDir(path("")).entryList({"*.ini.*", "*.INI.*"}, QDir::Files | QDir::Hidden);
        found.removeIf([](const QString &name) { return name.endsWith(".ini.lock"); });
        return found;
    }
};

// After a crash with any combination of catalogues open, the next start
// sets every mark that reads 1 to 0 and changes nothing else.
TEST_F(StartMarksTest, TheFirstCopyClearsEveryStaleOpenMark)
{
    for (int open = 0; open < 16; ++open) {
        QStringList before, after;
        for (int n = 0; n < 4; ++n) {
            before << (open & (1 << n) ? QStringLiteral("1") : QStringLiteral("0"));
            after << QStringLiteral("0");
        }
        SCOPED_TRACE(before.join(u',').toStdString());
        writeFile("Kazetovna2000.ini", iniWith(before));
        EXPECT_TRUE(start()->first);
        EXPECT_EQ(readFile("Kazetovna2000.ini"), iniWith(after));
    }
}

// Only the value 1 counts as open: other values and absent keys stay, and
// a file with nothing to clear is not written at all.
TEST_F(StartMarksTest, OnlyMarksThatReadOneAreTouched)
{
    const QStringList before = {QStringLiteral("2"), QString(), QStringLiteral(" 1 "),
                                QStringLiteral("x")};
    writeFile("Kazetovna2000.ini", iniWith(before));
    ClearStaleOpenMarks();
    EXPECT_EQ(readFile("Kazetovna2000.ini"),
              iniWith({QStringLiteral("2"), QString(), QStringLiteral("0"), QStringLiteral("x")}));

    const QStringList clean = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2"),
                               QString()};
    writeFile("Kazetovna2000.ini", iniWith(clean));
    // a write would replace the file by a new one
    struct stat st;
    const QByteArray file = QFile::encodeName(path("Kazetovna2000.ini"));
    ASSERT_EQ(::stat(file.constData(), &st), 0);
    const ino_t inode = st.st_ino;
    ClearStaleOpenMarks();
    ASSERT_EQ(::stat(file.constData(), &st), 0);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(readFile("Kazetovna2000.ini"), iniWith(clean));
}

// Copies on several desktops share one program folder. Whichever desktop a
// copy starts on, it clears the marks and the litter of interrupted runs only
// when no other copy uses the folder; a second copy on a desktop that has one
// only warns.
TEST_F(StartMarksTest, OnlyACopyAloneOnTheProgramFolderCleansUp)
{
    const QByteArray marks = iniWith({"1", "0", "1", "0"});
    const QByteArray cleared = iniWith({"0", "0", "0", "0"});
    const QStringList none;

    writeFile("Kazetovna2000.ini", marks);
    leaveLitter();
    std::unique_ptr<Copy> first = start();
    ASSERT_TRUE(first->first);
    EXPECT_EQ(readFile("Kazetovna2000.ini"), cleared);
    EXPECT_EQ(litter(), none);

    // The first copy opens catalogues 1 and 3.
    writeFile("Kazetovna2000.ini", marks);
    leaveLitter();
    const QStringList left = litter();

    struct Case
    {
        const char *name;
        int display;
        bool first;
    };
    for (const Case &c :
         {Case{"the same desktop: a second copy", 0, false}, Case{"another desktop", 1, true}}) {
        SCOPED_TRACE(c.name);
        onDisplay(c.display);
        std::unique_ptr<Copy> other = start();
        EXPECT_EQ(other->first, c.first);
        EXPECT_EQ(readFile("Kazetovna2000.ini"), marks);
        EXPECT_EQ(litter(), left);
    }

    // With the first copy still running on desktop 0, desktop 1's copy
    // shares the folder too; once the first ends, the folder is still in use.
    onDisplay(1);
    std::unique_ptr<Copy> second = start();
    ASSERT_TRUE(second->first);
    first.reset();
    onDisplay(2);
    EXPECT_TRUE(start()->first);
    EXPECT_EQ(readFile("Kazetovna2000.ini"), marks);
    EXPECT_EQ(litter(), left);

    second.reset();
    EXPECT_TRUE(start()->first);
    EXPECT_EQ(readFile("Kazetovna2000.ini"), cleared);
    EXPECT_EQ(litter(), none);
}

// Copies of the settings the user keeps beside them are the user's, however
// they are named: only the ini writer's own temporaries go.
TEST_F(StartMarksTest, TheUsersCopiesOfTheSettingsSurviveEveryStart)
{
    const QStringList mine = {"Kazetovna2000.ini.zaloha", "Kazetovna2000.ini.backup",
                              "Kazetovna2000.ini.old",    "Kazetovna2000.ini.bak",
                              "QP4000.ini.backup",        "QP4000.ini.Ab12Cd"};
    for (const QString &name : mine)
        writeFile(name, name.toUtf8());
    leaveLitter();
    EXPECT_TRUE(start()->first);
    QStringList left = litter(), expected = mine;
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
    for (const QString &name : mine)
        EXPECT_EQ(readFile(name), name.toUtf8());
}

// The same with copies in processes of their own, the first one killed at
// the end: the kernel lets go of a dead copy's locks.
TEST_F(StartMarksTest, ACopyInAnotherProcessKeepsTheMarksUntilItEnds)
{
    PausedChild child([] {
        auto *copy = new Copy; // held until the kill
        const bool first = StartAsFirstCopy(copy->display, copy->folder);
        // it opens catalogue 2
        IniFile::product().writeInteger("Otevreni", "Databaze2", 1);
        return first ? '1' : '0';
    });
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.Answer(), '1');

    onDisplay(1);
    std::unique_ptr<Copy> here = start();
    EXPECT_TRUE(here->first);
    EXPECT_EQ(IniFile::product().readInteger("Otevreni", "Databaze2", 0), 1);

    child.Kill();
    here.reset();
    EXPECT_TRUE(start()->first);
    EXPECT_EQ(IniFile::product().readInteger("Otevreni", "Databaze2", 0), 0);
}

// A copy that ends, or resets its settings, beside another copy on the
// program folder writes 0 only for the catalogues whose windows it has: the
// other marks may be the other copy's. Alone, it writes 0 for all four;
// without the run's own use of the folder, one taken for the moment tells.
TEST_F(StartMarksTest, BesideAnotherCopyACopyClearsOnlyItsOwnMarks)
{
    QObject window; // this copy's window of catalogue 3
    CatalogueRegistry::Instance().MarkOpen(3, &window);
    for (const bool ofThisRun : {true, false}) {
        SCOPED_TRACE(ofThisRun ? "the run's use" : "a use for the moment");
        onDisplay(0);
        std::unique_ptr<Copy> mine;
        if (ofThisRun) {
            mine = start();
            TFolderUse::SetOfThisRun(&mine->folder);
        }
        onDisplay(1);
        std::unique_ptr<Copy> other = start();
        writeFile("Kazetovna2000.ini", iniWith({"1", "1", "1", "1"}));
        EXPECT_TRUE(ClearOpenMarks());
        EXPECT_EQ(readFile("Kazetovna2000.ini"), iniWith({"1", "1", "0", "1"}));

        other.reset();
        writeFile("Kazetovna2000.ini", iniWith({"1", "1", "1", "1"}));
        EXPECT_TRUE(ClearOpenMarks());
        EXPECT_EQ(readFile("Kazetovna2000.ini"), iniWith({"0", "0", "0", "0"}));
        // This copy keeps its part in the folder.
        if (mine) {
            EXPECT_TRUE(mine->folder.IsJoined());
        }
    }
}

// What a copy does alone it does under the folder's lock held exclusively,
// so that a copy that starts meanwhile waits instead of finding it half
// done; then the lock is shared again.
TEST_F(StartMarksTest, ACopyRunsAloneUnderTheExclusiveLock)
{
    TFolderUse mine;
    ASSERT_TRUE(mine.Join(path("")));
    const QByteArray lock = QFile::encodeName(TFolderUse::LockPath(path("")));
    // The lock another copy's reading would meet.
    const auto held = [&] {
        const int fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC);
        struct flock probe = {};
        probe.l_type = F_RDLCK;
        probe.l_whence = SEEK_SET;
        const bool got = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &probe) == 0;
        if (fd >= 0)
            ::close(fd);
        return got ? probe.l_type : -1;
    };
    short during = -1;
    EXPECT_TRUE(mine.RunAlone([&] { during = held(); }));
    EXPECT_EQ(during, F_WRLCK);
    EXPECT_EQ(held(), F_UNLCK);

    TFolderUse other;
    EXPECT_FALSE(other.Join(path("")));
    bool ran = false;
    EXPECT_FALSE(mine.RunAlone([&] { ran = true; }));
    EXPECT_FALSE(ran);
    other.Leave();
    EXPECT_TRUE(mine.RunAlone({}));
}

// Another copy changing the settings longer than a change waits: the start
// goes on and lists it among its problems, and clearing the marks at the
// end says so only after the folder's lock is given back, so that no copy
// is kept from starting or ending.
TEST_F(StartMarksTest, AnotherCopyChangingTheSettingsIsToldWithoutStoppingTheStartOrTheFolder)
{
    writeFile("Kazetovna2000.ini", iniWith({"1", "0", "1", "0"}));
    const QByteArray before = readFile("Kazetovna2000.ini");
    const AnotherCopysLock other(path(".Kazetovna2000.ini.lock"));
    ASSERT_TRUE(other.held());
    const QString busy = QStringLiteral("právě mění jiná spuštěná kopie programu");

    const QStringList problems = CleanUpAfterInterruptedRuns();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().contains(busy)) << problems.first().toStdString();
    EXPECT_EQ(readFile("Kazetovna2000.ini"), before);

    TFolderUse mine;
    ASSERT_TRUE(mine.Join(path("")));
    TFolderUse::SetOfThisRun(&mine);
    try {
        ClearOpenMarks();
        ADD_FAILURE() << "the marks were cleared beside another copy's change";
    } catch (const dbase::Error &error) {
        EXPECT_TRUE(error.message().contains(busy)) << error.message().toStdString();
    }
    EXPECT_EQ(readFile("Kazetovna2000.ini"), before);
    // The folder's lock is this copy's shared one again, which another
    // copy's start meets without waiting.
    const int fd =
        ::open(QFile::encodeName(TFolderUse::LockPath(path(""))).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct flock probe = {};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    EXPECT_EQ(::fcntl(fd, F_OFD_GETLK, &probe), 0);
    ::close(fd);
    EXPECT_EQ(probe.l_type, F_UNLCK);
    EXPECT_TRUE(mine.RunAlone({}));
}

// A sync or backup tool may remove the lock file, or put another file in its
// place, while copies run. A running copy takes the file now at the path,
// so a copy that ends or starts after it still finds it there and leaves
// its marks alone.
TEST_F(StartMarksTest, ARunningCopyFollowsItsLockFileWhenItIsRemovedOrReplaced)
{
    const QString lock = TFolderUse::LockPath(path(""));
    const QByteArray marks = iniWith({"0", "1", "0", "0"});
    const struct
    {
        const char *name;
        std::function<void()> change;
    } cases[] = {
        {"removed", [&] { QFile::remove(lock); }},
        {"replaced",
         [&] {
             writeFile("lock.new", "");
             ::rename(QFile::encodeName(path("lock.new")).constData(),
                      QFile::encodeName(lock).constData());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        onDisplay(0);
        std::unique_ptr<Copy> running = start();
        onDisplay(1);
        std::unique_ptr<Copy> ending = start();
        writeFile("Kazetovna2000.ini",
                  marks); // catalogue 2 open in the running copy

        c.change();
        running->folder.Recheck();
        EXPECT_FALSE(ending->folder.RunAlone({}));
        ending.reset();
        EXPECT_FALSE(TFolderUse().Join(path("")));
        onDisplay(2);
        EXPECT_TRUE(start()->first);
        EXPECT_EQ(readFile("Kazetovna2000.ini"), marks);
    }
}

// A running copy that has not yet heard of its lock file's removal (busy in
// a long command, its events not handled) still keeps a starting copy from
// cleaning up: the program folder's own lock tells.
TEST_F(StartMarksTest, ACopyBusyWhenItsLockFileGoesStillKeepsOthersFromCleaningUp)
{
    std::unique_ptr<Copy> running = start();
    ASSERT_TRUE(running->first);
    const QByteArray marks = iniWith({"1", "0", "0", "0"});
    writeFile("Kazetovna2000.ini", marks);
    leaveLitter();
    const QStringList left = litter();
    ASSERT_TRUE(QFile::remove(TFolderUse::LockPath(path(""))));
    onDisplay(1);
    std::unique_ptr<Copy> starting = start();
    EXPECT_TRUE(starting->first);
    EXPECT_EQ(readFile("Kazetovna2000.ini"), marks);
    EXPECT_EQ(litter(), left);
    EXPECT_FALSE(starting->folder.RunAlone({}));

    running.reset();
    starting.reset();
    EXPECT_TRUE(start()->first);
    EXPECT_EQ(litter(), QStringList());
}

// The watcher tells the running copy as soon as its events are handled.
TEST_F(StartMarksTest, ARunningCopyNoticesItsLockFileRemoved)
{
    std::unique_ptr<Copy> running = start();
    const QByteArray marks = iniWith({"1", "0", "0", "0"});
    writeFile("Kazetovna2000.ini", marks);
    QFile::remove(TFolderUse::LockPath(path("")));
    // The running copy makes the file anew once it has heard of the removal.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFile::exists(TFolderUse::LockPath(path(""))); }, 60000));
    onDisplay(1);
    EXPECT_TRUE(start()->first);
    EXPECT_EQ(readFile("Kazetovna2000.ini"), marks);
}

// The lock file removed and made anew between a starting copy's opening it
// and its locking: the file it opened keeps out no copy, and the one at the
// path is held by the running copy. The starting copy takes the one at the
// path again and finds the running copy.
TEST_F(StartMarksTest, AStartingCopyLocksTheFileAtThePathNotOneRemovedMeanwhile)
{
    std::unique_ptr<Copy> running = start();
    const QByteArray marks = iniWith({"0", "0", "1", "0"});
    writeFile("Kazetovna2000.ini", marks);
    bool changed = false;
    TFolderUse::SetBeforeLockForTesting([&] {
        if (std::exchange(changed, true))
            return;
        QFile::remove(TFolderUse::LockPath(path("")));
        running->folder.Recheck();
    });
    onDisplay(1);
    EXPECT_TRUE(start()->first);
    EXPECT_TRUE(changed);
    EXPECT_EQ(readFile("Kazetovna2000.ini"), marks);
}

// On a file system that takes no such locks no copy can see another: each
// works as the only one, cleaning up after interrupted runs and clearing all
// four marks as it ends, and says once that copies cannot share the folder.
// Its ini writes go ahead, and a mark without a window of its own is stale.
TEST_F(StartMarksTest, WithoutLocksACopyWorksAsTheOnlyOneAndSaysSoOnce)
{
    for (const int error : {EINVAL, ENOLCK, EOPNOTSUPP}) {
        SCOPED_TRACE(error);
        noLocksError = error;
        filelock::SetCallForTesting(&NoLocks);
        writeFile("Kazetovna2000.ini", iniWith({"1", "0", "1", "0"}));
        leaveLitter();
        Copy copy;
        QStringList problems;
        EXPECT_TRUE(StartAsFirstCopy(copy.display, copy.folder, &problems));
        EXPECT_TRUE(copy.folder.IsLone());
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems.first().contains(u"nepodporuje zámky souborů"));
        EXPECT_TRUE(problems.first().contains(QDir::toNativeSeparators(QDir::cleanPath(path("")))));
        EXPECT_EQ(readFile("Kazetovna2000.ini"), iniWith({"0", "0", "0", "0"}));
        EXPECT_EQ(litter(), QStringList());

        writeFile("Data/Video1.dbf", "");
        EXPECT_TRUE(IniFile::product().writeInteger("Otevreni", "Databaze2", 1));
        EXPECT_FALSE(CatalogueRegistry().IsOpen(2));

        writeFile("Kazetovna2000.ini", iniWith({"1", "1", "1", "1"}));
        TFolderUse::SetOfThisRun(&copy.folder);
        EXPECT_TRUE(ClearOpenMarks());
        TFolderUse::SetOfThisRun(nullptr);
        EXPECT_EQ(readFile("Kazetovna2000.ini"), iniWith({"0", "0", "0", "0"}));
    }

    // Where the locks work, nothing is said.
    filelock::SetCallForTesting(nullptr);
    onDisplay(1);
    Copy copy;
    QStringList problems;
    EXPECT_TRUE(StartAsFirstCopy(copy.display, copy.folder, &problems));
    EXPECT_FALSE(copy.folder.IsLone());
    EXPECT_EQ(problems, QStringList());
}

// Copies started in the same instant on one desktop: whatever the order the
// system runs them in, exactly one takes the desktop's lock and starts; the
// others are second copies.
TEST_F(StartMarksTest, OfCopiesStartedTogetherExactlyOneStarts)
{
    constexpr int copies = 6;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<std::unique_ptr<PausedChild>> children;
    for (int i = 0; i < copies; ++i) {
        children.push_back(std::make_unique<PausedChild>([&] {
            ::close(go[1]);
            char c;
            (void)!::read(go[0], &c, 1); // all wait here until the pipe closes
            auto *copy = new Copy;
            return StartAsFirstCopy(copy->display, copy->folder) ? '1' : '0';
        }));
        ASSERT_TRUE(children.back()->Started());
    }
    ::close(go[0]);
    ::close(go[1]);
    QByteArray got;
    for (const auto &child : children)
        got += child->Answer();
    EXPECT_EQ(got.count('1'), 1) << got.constData();
}

} // namespace
