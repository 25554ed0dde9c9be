#include "../ForkedChild.h"
#include "PausedChild.h"
#include "TempProgramFolder.h"

#include "Journaling.h"
#include "core/IniFile.h"
#include "dbase/Error.h"
#include "dbase/FileCalls.h"
#include "dbase/Transaction.h"

#include <QDir>

#include <QScopeGuard>
#include <QStringDecoder>

#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class IniFileTest : public ProgramFolderTest
{
};

TEST_F(IniFileTest, ReadsSectionsAndKeysWithoutRegardToCase)
{
    writeFile("Kazetovna2000.ini", "[Zobrazit]\nStandardni=1\n Tipy = 0 \n[Volitelne]\n"
                                   "Data1=Moje filmy  \n");
    const IniFile ini = IniFile::product();
    EXPECT_EQ(ini.readInteger("zobrazit", "STANDARDNI", 7), 1);
    EXPECT_EQ(ini.readInteger("ZOBRAZIT", "tipy", 7), 0);
    EXPECT_EQ(ini.readString("volitelne", "data1"), "Moje filmy");
    // Keys belong to their own section only.
    EXPECT_EQ(ini.readString("Zobrazit", "Data1", "none"), "none");
}

TEST_F(IniFileTest, AbsentOrUnreadableValuesReadAsTheDefault)
{
    writeFile("x.ini", "; Tipy=1\nTipy=1\n[Kontrola]\nPomocna=abc\nTipy\nPrazdne=\n");
    const IniFile ini(path("x.ini"));
    // Comment, key before any section, line without "=", value not a number.
    EXPECT_EQ(ini.readInteger("Kontrola", "Tipy", -1), -1);
    EXPECT_EQ(ini.readInteger("Kontrola", "Pomocna", -1), -1);
    EXPECT_EQ(ini.readString("Kontrola", "Prazdne", "x"), "");
    EXPECT_EQ(ini.readString("Chybi", "Klic"), "");
    EXPECT_EQ(IniFile(path("missing.ini")).readInteger("A", "B", 5), 5);
}

TEST_F(IniFileTest, WritingKeepsEveryOtherLineInPlace)
{
    const QByteArray before = "; nastaveni\r\n"
                              "[Zobrazit]\r\n"
                              "Standardni=1\r\n"
                              "tipy = 1\r\n"
                              "\r\n"
                              "[Otevreni]\r\n"
                              "Databaze1=0\r\n"
                              "\r\n"
                              "[Cizi]\r\n"
                              "Klic=hodnota s = rovnitkem\r\n";
    writeFile("Kazetovna2000.ini", before);
    IniFile ini = IniFile::product();

    ASSERT_TRUE(ini.writeInteger("ZOBRAZIT", "Tipy", 0));      // replaced, spelling kept
    ASSERT_TRUE(ini.writeInteger("otevreni", "Databaze2", 1)); // added to its section
    ASSERT_TRUE(ini.writeString("Kontrola", "Pomocna", "0"));  // new section at the end

    EXPECT_EQ(readFile("Kazetovna2000.ini"), QByteArray("; nastaveni\r\n"
                                                        "[Zobrazit]\r\n"
                                                        "Standardni=1\r\n"
                                                        "tipy=0\r\n"
                                                        "\r\n"
                                                        "[Otevreni]\r\n"
                                                        "Databaze1=0\r\n"
                                                        "Databaze2=1\r\n"
                                                        "\r\n"
                                                        "[Cizi]\r\n"
                                                        "Klic=hodnota s = rovnitkem\r\n"
                                                        "\r\n"
                                                        "[Kontrola]\r\n"
                                                        "Pomocna=0\r\n"));
    EXPECT_EQ(ini.readString("Cizi", "Klic"), "hodnota s = rovnitkem");
}

TEST_F(IniFileTest, WritesANewFileAndKeepsValuesOnOneLine)
{
    IniFile ini(path("QP4000.ini"));
    ASSERT_TRUE(ini.writeString("Nastaveni", "Pomocnik", "1"));
    ASSERT_TRUE(ini.writeString("Volitelne", "Data1", "Prvni\r\nDruhy\nTreti"));
    EXPECT_EQ(readFile("QP4000.ini"),
              QByteArray("[Nastaveni]\nPomocnik=1\n\n[Volitelne]\nData1=Prvni Druhy Treti\n"));
    EXPECT_EQ(ini.readString("Volitelne", "Data1"), "Prvni Druhy Treti");
}

// Carriage returns at a line's end are part of its line end, however many
// there are: a write keeps the line ends the first line has, and writing
// the value a key holds changes nothing.
TEST_F(IniFileTest, StrayCarriageReturnsAreNotTakenForLineEnds)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"\r\r", "\n[Prevod]\nData1=1\n"},
        {"[Prevod]\nData1=0\r\r", "[Prevod]\nData1=1\n"},
        {"[Prevod]\r\r\nData1=0\r\n", "[Prevod]\r\nData1=1\r\n"},
    };
    for (const auto &[before, after] : cases) {
        SCOPED_TRACE(before.toStdString());
        writeFile("Kazetovna2000.ini", before);
        IniFile ini = IniFile::product();
        ASSERT_TRUE(ini.writeString("Prevod", "Data1", "1"));
        EXPECT_EQ(readFile("Kazetovna2000.ini"), after);
        ASSERT_TRUE(ini.writeString("Prevod", "Data1", "1"));
        EXPECT_EQ(readFile("Kazetovna2000.ini"), after);
    }
}

TEST_F(IniFileTest, ACodePage1250FileIsReadAndWrittenBackWholeInUtf8)
{
    const QString name = QStringLiteral("Uživatelsky definovatelná databáze programu Kazetovna");
    QStringEncoder cp1250("windows-1250");
    ASSERT_TRUE(cp1250.isValid());
    QByteArray bytes = "[Volitelne]\r\nData1=";
    bytes += cp1250.encode(name);
    bytes += "\r\nData2=";
    bytes += cp1250.encode(QStringLiteral("Žluťoučký kůň"));
    bytes += "\r\n";
    writeFile("Kazetovna2000.ini", bytes);

    IniFile ini = IniFile::product();
    EXPECT_EQ(ini.readString("Volitelne", "Data1"), name);
    ASSERT_TRUE(ini.writeString("Volitelne", "Data3", QStringLiteral("Řízky")));

    const QByteArray after = readFile("Kazetovna2000.ini");
    EXPECT_EQ(
        after,
        ("[Volitelne]\r\nData1=" + name + "\r\nData2=Žluťoučký kůň\r\nData3=Řízky\r\n").toUtf8());
    EXPECT_EQ(ini.readString("Volitelne", "Data2"), QStringLiteral("Žluťoučký kůň"));
}

// A file mixing UTF-8 lines with code page 1250 lines or stray bytes: every
// line keeps its own text when read and when the file is written back.
TEST_F(IniFileTest, EachLineIsReadInItsOwnEncodingAndWrittenBackInUtf8)
{
    QStringEncoder cp1250("windows-1250");
    ASSERT_TRUE(cp1250.isValid());
    const QString optional1 = QStringLiteral("Moje české filmy");
    const QString optional2 = QStringLiteral("Pohádky pro děti");
    const QString defaultName =
        QStringLiteral("Uživatelsky definovatelná databáze programu Kazetovna");
    struct Case
    {
        const char *name;
        QByteArray data2;  // the bytes of key Data2's value
        QString data2Text; // what they read as
    };
    const Case cases[] = {
        {"a 1250 line among UTF-8 lines", cp1250.encode(optional2), optional2},
        {"stray bytes in one line", QByteArray("Filmy \xFF\x9A"), QStringLiteral("Filmy \u02D9š")},
        {"a UTF-8 line", optional2.toUtf8(), optional2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = "[Volitelne]\r\nData1=" + optional1.toUtf8() +
                                 "\r\nData2=" + c.data2 + "\r\nData3=" + defaultName.toUtf8() +
                                 "\r\n";
        writeFile("Kazetovna2000.ini", bytes);

        IniFile ini = IniFile::product();
        EXPECT_EQ(ini.readString("Volitelne", "Data1"), optional1);
        EXPECT_EQ(ini.readString("Volitelne", "Data2"), c.data2Text);
        EXPECT_EQ(ini.readString("Volitelne", "Data3"), defaultName);

        ASSERT_TRUE(ini.writeInteger("Otevreni", "Databaze1", 0));
        const QString expected = "[Volitelne]\r\nData1=" + optional1 + "\r\nData2=" + c.data2Text +
                                 "\r\nData3=" + defaultName +
                                 "\r\n\r\n[Otevreni]\r\nDatabaze1=0\r\n";
        EXPECT_EQ(QString::fromUtf8(readFile("Kazetovna2000.ini")), expected);
        EXPECT_EQ(ini.readString("Volitelne", "Data3"), defaultName);
    }
}

TEST_F(IniFileTest, AFileInAnotherLetterCaseIsUsedInsteadOfASecondOne)
{
    writeFile("KAZETOVNA2000.INI", "[Zobrazit]\nOkna=0\n");
    IniFile ini = IniFile::product();
    EXPECT_EQ(ini.readInteger("Zobrazit", "Okna", 1), 0);
    ASSERT_TRUE(ini.writeInteger("Zobrazit", "Okna", 1));
    EXPECT_EQ(entries("."), QStringList{"KAZETOVNA2000.INI"});
    EXPECT_EQ(readFile("KAZETOVNA2000.INI"), QByteArray("[Zobrazit]\nOkna=1\n"));
}

TEST_F(IniFileTest, AWriteReplacesTheFileInOneStep)
{
    // A reader that opened the file before the write still sees the whole old
    // file: the new content went to a new file that took the old one's name,
    // so a crash halfway through a write cannot leave half a file.
    writeFile("Kazetovna2000.ini", "[Zobrazit]\nTipy=1\n");
    QFile before(path("Kazetovna2000.ini"));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));

    IniFile ini = IniFile::product();
    ASSERT_TRUE(ini.writeInteger("Zobrazit", "Tipy", 0));

    EXPECT_EQ(before.readAll(), QByteArray("[Zobrazit]\nTipy=1\n"));
    EXPECT_EQ(readFile("Kazetovna2000.ini"), QByteArray("[Zobrazit]\nTipy=0\n"));
    EXPECT_EQ(entries("."), QStringList{"Kazetovna2000.ini"}); // no temporary file left
}

TEST_F(IniFileTest, AFailedWriteSaysSoAndChangesNothing)
{
    // The file's place is taken by a folder: nothing can be written there.
    QDir().mkpath(path("QP4000.ini"));
    IniFile ini = IniFile::family();
    EXPECT_FALSE(ini.writeString("Nastaveni", "Uvitani", "1"));
    EXPECT_EQ(ini.readString("Nastaveni", "Uvitani", "x"), "x");
}

// A file without any write permission stays as it is, whoever runs the
// program (root included); a file that may be written keeps its mode when
// it is replaced. As root, the cases are also run as a user without rights.
TEST_F(IniFileTest, AReadOnlyFileStaysReadOnlyAndAReplacedFileKeepsItsMode)
{
    struct Case
    {
        const char *name;
        mode_t mode;
        bool asOtherUser; // run by a user other than the file's owner
        bool stored;
    };
    const Case cases[] = {
        {"no write permission at all", 0444, false, false},
        {"no write permission, group and others read", 0440, false, false},
        {"owner may write", 0640, false, true},
        {"owner may write, private", 0600, false, true},
        {"everybody may write", 0666, false, true},
        {"another user, owner may write", 0644, true, false},
        {"another user, nobody may write", 0444, true, false},
    };
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(QFile::encodeName(path(".")).constData(), 0755), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asOtherUser && !root)
            continue; // only root can become another user
        const QByteArray before = "[Zobrazit]\nTipy=1\n";
        writeFile("Kazetovna2000.ini", before);
        const QByteArray file = QFile::encodeName(path("Kazetovna2000.ini"));
        ASSERT_EQ(::chmod(file.constData(), c.mode), 0);

        bool stored = false;
        if (c.asOtherUser) {
            const forkedchild::End end = forkedchild::Run([] {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    throw std::runtime_error("no other user");
                return IniFile::product().writeInteger("Zobrazit", "Tipy", 0);
            });
            ASSERT_TRUE(end == forkedchild::End::Done || end == forkedchild::End::Failed);
            stored = end == forkedchild::End::Done;
        } else {
            stored = IniFile::product().writeInteger("Zobrazit", "Tipy", 0);
        }
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(readFile("Kazetovna2000.ini"),
                  c.stored ? QByteArray("[Zobrazit]\nTipy=0\n") : before);
        struct stat st;
        ASSERT_EQ(::stat(file.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(entries("."), QStringList{"Kazetovna2000.ini"});
        ::chmod(file.constData(), 0644);
    }
}

// Copies of the program that share the folder change keys at the same time,
// each in a process of its own and in a tight loop, round after round:
// every change reads the file afresh under the lock, so none writes back a
// reading that misses another copy's key. Each waits for the other's change
// as long as it takes, which is the machine's affair under load; that a
// waiting copy gets the lock at the other's next change is the next test's.
TEST_F(IniFileTest, CopiesWritingAtOnceKeepEveryKey)
{
    constexpr int copies = 2, rounds = 2, keys = 120;
    ASSERT_EQ(::chmod(QFile::encodeName(path(".")).constData(), 0775), 0);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> children;
        for (int copy = 0; copy < copies; ++copy) {
            children.push_back(forkedchild::Start([&] {
                ::close(go[1]);
                char c;
                (void)!::read(go[0], &c, 1); // all start when the pipe closes
                dbase::detail::setLockWaitForTesting(24 * 3600 * 1000);
                IniFile ini = IniFile::product();
                bool stored = true;
                for (int key = 0; key < keys; ++key)
                    stored &= ini.writeInteger(QStringLiteral("Kopie%1-%2").arg(copy).arg(round),
                                               QStringLiteral("Klic%1").arg(key), key);
                return stored ? 0 : 1;
            }));
        }
        ::close(go[0]);
        ::close(go[1]);
        for (const pid_t child : children)
            EXPECT_EQ(forkedchild::Wait(child), forkedchild::End::Done);
        const IniFile ini = IniFile::product();
        int kept = 0;
        for (int copy = 0; copy < copies; ++copy)
            for (int key = 0; key < keys; ++key)
                kept += ini.readInteger(QStringLiteral("Kopie%1-%2").arg(copy).arg(round),
                                        QStringLiteral("Klic%1").arg(key), -1) == key;
        ASSERT_EQ(kept, copies * keys);
    }
    // The lock is on a file of its own that stays, made for whoever may
    // write the folder.
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path(".Kazetovna2000.ini.lock")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
}

// A copy that waits for the lock gets it at the other copy's next change:
// one that lets go and at once wants the lock again waits its turn.
// Copy A is stopped inside a change; copy B waits for the lock, for as long
// as it takes; A goes on, lets go and starts its next change at once, and
// is stopped inside it. B's change must have come in between.
TEST_F(IniFileTest, ACopyThatWaitsGetsTheLockBeforeTheHolderTakesItBack)
{
    IniFile ini = IniFile::product();
    ASSERT_TRUE(ini.writeInteger("Zobrazit", "Tipy", 1)); // the lock file made
    StoppedChild first([] {
        IniFile mine = IniFile::product();
        // each change's first file call is inside its lock
        dbase::filecalls::arm(1, dbase::filecalls::Fault::Stop);
        bool stored = mine.writeInteger("Prvni", "Klic", 1);
        dbase::filecalls::arm(1, dbase::filecalls::Fault::Stop);
        stored = mine.writeInteger("Prvni", "Klic", 2) && stored;
        return stored ? 0 : 1;
    });
    ASSERT_TRUE(first.Stopped());

    int waiting[2];
    ASSERT_EQ(::pipe(waiting), 0);
    StoppedChild second([&] {
        ::close(waiting[0]);
        dbase::detail::setLockWaitForTesting(24 * 3600 * 1000);
        dbase::Transaction::setLockWaitNotifier([&](bool now) {
            if (now)
                (void)!::write(waiting[1], "w", 1);
        });
        return IniFile::product().writeInteger("Druha", "Klic", 1) ? 0 : 1;
    });
    ::close(waiting[1]);
    char told = 0;
    ASSERT_EQ(::read(waiting[0], &told, 1), 1);
    ::close(waiting[0]);

    ASSERT_TRUE(first.Resume());
    EXPECT_EQ(ini.readInteger("Prvni", "Klic", -1), 1);
    EXPECT_EQ(ini.readInteger("Druha", "Klic", -1), 1);
    first.Kill();
    EXPECT_EQ(second.Finish(), 0);
}

// Making the lock file is a file call like any other, which a test can make
// fail: then no lock file is made, and the write goes ahead without it.
TEST_F(IniFileTest, MakingTheLockFileAsksTheFileSeam)
{
    const QString lock = path(".Kazetovna2000.ini.lock");
    IniFile ini = IniFile::product();
    dbase::filecalls::arm(1, dbase::filecalls::Fault::Fail, ENOSPC);
    EXPECT_TRUE(ini.writeInteger("Zobrazit", "Tipy", 1));
    dbase::filecalls::disarm();
    EXPECT_FALSE(QFileInfo::exists(lock));
    EXPECT_EQ(readFile("Kazetovna2000.ini"), QByteArray("[Zobrazit]\nTipy=1\n"));
    EXPECT_TRUE(ini.writeInteger("Zobrazit", "Tipy", 0));
    EXPECT_TRUE(QFileInfo::exists(lock));
}

// A copy stopped while it changes the settings holds the lock for good: a
// change waits for it only as a table's change waits for another copy's,
// under the busy cursor, and then says why nothing was written.
TEST_F(IniFileTest, AChangeWaitsForAnotherCopysLockOnlyAWhileAndThenSaysSo)
{
    IniFile ini = IniFile::product();
    ASSERT_TRUE(ini.writeInteger("Zobrazit", "Tipy", 1));
    const QByteArray before = readFile("Kazetovna2000.ini");
    const QString lockPath = path(".Kazetovna2000.ini.lock");
    PausedChild other([&] {
        const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'y' : 'n';
    });
    ASSERT_EQ(other.Answer(), 'y');

    QList<bool> told;
    dbase::Transaction::setLockWaitNotifier([&](bool waiting) { told << waiting; });
    dbase::detail::setLockWaitForTesting(0);
    const auto restore = qScopeGuard([] {
        dbase::detail::setLockWaitForTesting(3000);
        dbase::Transaction::setLockWaitNotifier({});
    });
    try {
        ini.writeInteger("Zobrazit", "Tipy", 0);
        ADD_FAILURE() << "a change went ahead of another copy's";
    } catch (const dbase::Error &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Nastavení v souboru %1 právě mění jiná spuštěná kopie programu. "
                                 "Změna nebyla uložena; zkuste ji prosím za chvíli znovu.")
                      .arg(QDir::toNativeSeparators(path("Kazetovna2000.ini"))));
    }
    EXPECT_EQ(readFile("Kazetovna2000.ini"), before);
    EXPECT_EQ(told, QList<bool>({true, false}));

    other.Kill();
    told.clear();
    EXPECT_TRUE(ini.writeInteger("Zobrazit", "Tipy", 0));
    EXPECT_EQ(readFile("Kazetovna2000.ini"), QByteArray("[Zobrazit]\nTipy=0\n"));
    EXPECT_TRUE(told.isEmpty());
}

} // namespace
