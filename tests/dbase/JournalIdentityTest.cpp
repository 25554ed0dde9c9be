// A journal a cut save left goes back only into the files that save wrote.
// A backup put in their place since (copied over them, keeping the file, or
// moved in, bringing another) gets nothing written: the journal is kept
// aside and the start names the table. The files the save left, its own
// cut-backs among them, get their old bytes back as before, also where
// the folder was copied or moved with its journal. A table goes back with
// both its files or not at all; the other tables of the save go back.
#include "TestTables.h"

#include "../ForkedChild.h"

#include "JournalInternals.h"
#include "Journaling.h"
#include "dbase/FileCalls.h"
#include "dbase/Transaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dbase::test {
namespace {

const QString kTable = QStringLiteral("VideoS.dbf");
const QString kMemo = QStringLiteral("VideoS.dbt");
const QString kAside = QStringLiteral(".jina-verze");

using Files = QMap<QString, QByteArray>;

class JournalIdentityTest : public TableTest
{
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        detail::setLockWaitForTesting(0);
        auto table = make(kTable, {FieldDef::text(QStringLiteral("ID"), 10),
                                   FieldDef::memo(QStringLiteral("NOTE"))});
        // an older backup with fewer cassettes, the tables before the save,
        // and a backup with more of them (kept from before some went)
        addRows(*table, rows(1, 3));
        table->close();
        smaller = tables();
        table->open();
        addRows(*table, rows(4, 6));
        table->close();
        before = tables();
        table->open();
        addRows(*table, rows(7, 12));
        table->close();
        larger = tables();
        restore(before);
    }
    void TearDown() override
    {
        filecalls::disarm();
        detail::setFileSystemForTesting(std::nullopt);
        detail::setLockWaitForTesting(3000);
    }

    static QVector<QStringList> rows(int first, int last)
    {
        QVector<QStringList> added;
        for (int i = first; i <= last; ++i)
            added.append({QString::number(i), QStringLiteral("kazeta %1").arg(i)});
        return added;
    }
    Files tables() const { return {{kTable, readFile(kTable)}, {kMemo, readFile(kMemo)}}; }
    // Written into the files at the names, which stay the same files.
    void restore(const Files &files) const
    {
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            writeFile(it.key(), it.value());
    }
    QStringList journals() const
    {
        QStringList found;
        for (const QString &name :
             QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (IsRollbackJournalName(name))
                found << name;
        }
        return found;
    }

    // Saves a new cassette, with a note or without, in a child killed just
    // before its n-th file call; whether the save finished.
    bool saveKilledAt(long n, bool withNote = true)
    {
        return killedAt(n, [&] {
            auto table = openTable(kTable);
            table->append();
            table->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("nová"));
            if (withNote)
                table->fieldByName(QStringLiteral("NOTE")).setAsString(QString(600, QChar(u'ž')));
            table->post();
        });
    }

    // The save cut as late as it leaves a journal: the tables written
    // whole, the journal not yet gone.
    struct Cut
    {
        QString name;
        QByteArray journal;
        Files tables;
    };
    Cut lastCut(bool withNote = true)
    {
        Cut cut;
        for (long n = 1; n < 500; ++n) {
            const bool finished = saveKilledAt(n, withNote);
            const QStringList left = journals();
            if (!left.isEmpty() && tables() != before)
                cut = {left.first(), readFile(left.first()), tables()};
            // the journal and any draft of one go, as a start takes them
            for (const QString &name : QDir(folder()).entryList(
                     {QStringLiteral(".zurnal-*")}, QDir::Files | QDir::Hidden | QDir::System))
                QFile::remove(path(name));
            restore(before);
            if (finished)
                break;
        }
        return cut;
    }

    // Runs the change in a child killed just before its n-th file call;
    // whether it finished.
    static bool killedAt(long n, const std::function<void()> &change)
    {
        return forkedchild::RunKilledAt(n, [&] {
                   change();
                   return true;
               }) == forkedchild::End::Done;
    }
    Files read(const QStringList &names, const QString &in) const
    {
        Files files;
        for (const QString &name : names) {
            QFile file(QDir(in).filePath(name));
            files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
        return files;
    }
    // Each cut of the change that leaves a journal and changed files goes
    // to 'check'; the folder is then put back as the change found it.
    void forEachCut(const QStringList &names, const std::function<void()> &change,
                    const std::function<void(const Cut &)> &check)
    {
        const Files start = read(names, folder());
        for (long n = 1; n < 1000; ++n) {
            const bool finished = killedAt(n, change);
            const QStringList left = journals();
            if (!left.isEmpty() && read(names, folder()) != start)
                check({left.first(), readFile(left.first()), read(names, folder())});
            for (const QString &name : QDir(folder()).entryList(
                     {QStringLiteral(".zurnal-*")}, QDir::Files | QDir::Hidden | QDir::System))
                QFile::remove(path(name));
            restore(start);
            if (finished)
                break;
        }
    }
    // Puts another file at the name (a new inode), its time moved by
    // 'shift' seconds from the one the file there had.
    void replaceFile(const QString &name, const QByteArray &bytes, std::int64_t shift) const
    {
        struct stat was;
        ASSERT_EQ(::stat(QFile::encodeName(path(name)).constData(), &was), 0);
        writeFile(QStringLiteral("nahrada.tmp"), bytes);
        const timespec times[2] = {{0, UTIME_OMIT}, {was.st_mtim.tv_sec + shift, 0}};
        const QByteArray aside = QFile::encodeName(path(QStringLiteral("nahrada.tmp")));
        ASSERT_EQ(::utimensat(AT_FDCWD, aside.constData(), times, 0), 0);
        ASSERT_EQ(::rename(aside.constData(), QFile::encodeName(path(name)).constData()), 0);
    }

    Files smaller, before, larger;
};

// Runs a shell command line, the paths quoted; whether it succeeded.
bool shell(QString line, const QStringList &paths)
{
    for (int i = 0; i < paths.size(); ++i)
        line.replace(QLatin1Char('%') + QString::number(i + 1),
                     QLatin1Char('\'') + paths[i] + QLatin1Char('\''));
    return QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line}) == 0;
}

// The journal as an earlier version wrote it: its file records tell no
// file, and it has no bounds.
QByteArray asEarlierVersion(const QByteArray &journal)
{
    const QByteArray salt = journal.mid(16, 8);
    QByteArray out = journal.left(32);
    for (qsizetype at = 32; at + 13 <= journal.size();) {
        const char kind = journal.at(at);
        std::uint32_t size = 0;
        std::memcpy(&size, journal.constData() + at + 1, 4);
        QByteArray payload = journal.mid(at + 5, size);
        at += 5 + qsizetype(size) + 8;
        if (kind == 'L' || kind == 'D')
            continue;
        if (kind == 'G')
            payload = payload.left(12) + payload.mid(12 + 25);
        QByteArray record = QByteArray(1, kind == 'G' ? 'F' : kind);
        const auto length = std::uint32_t(payload.size());
        record += QByteArray(reinterpret_cast<const char *>(&length), 4) + payload;
        out += record + QCryptographicHash::hash(salt + record, QCryptographicHash::Md5).left(8);
    }
    return out;
}

TEST_F(JournalIdentityTest, ABackupPutInPlaceAfterACutSaveGetsNothingAndTheJournalIsKeptAside)
{
    const Cut cut = lastCut();
    ASSERT_FALSE(cut.journal.isEmpty());
    ASSERT_NE(cut.tables, before);

    // a backup as long as the files the save left, another cassette in
    // its first row: copied over them keeping its old time (cp -p), or
    // moved in
    Files sameLength = cut.tables;
    QByteArray &dbf = sameLength[kTable];
    dbf[(std::uint8_t(dbf.at(8)) | std::uint8_t(dbf.at(9)) << 8) + 1] = 'X';

    // an older table, or memo file, as long as the one the save left: the
    // rest bytes past what its header counts, copied over with the other
    // file the save left
    const auto padded = [&](const QString &name, char fill) {
        Files files = cut.tables;
        files[name] = smaller.value(name);
        files[name] += QByteArray(cut.tables.value(name).size() - files[name].size(), fill);
        return files;
    };
    const Files olderTable = padded(kTable, ' ');
    const Files olderMemo = padded(kMemo, '\0');

    struct Case
    {
        const char *how;
        bool moved; // moved in (another file) rather than copied over (the same file)
        const Files *backup;
        int rows;
        bool oldTime = false;
    };
    const Case cases[] = {
        {"an older backup copied over", false, &smaller, 3},
        {"a larger backup copied over", false, &larger, 12},
        {"an older backup moved in", true, &smaller, 3},
        {"a larger backup moved in", true, &larger, 12},
        {"a backup of the same length copied over with its time", false, &sameLength, 7, true},
        {"a backup of the same length moved in", true, &sameLength, 7},
        {"an older table as long as the new one copied over", false, &olderTable, 3},
        {"an older memo file as long as the new one copied over", false, &olderMemo, 7},
    };
    // the files the save wrote, linked aside: each case starts with them
    // at their names
    const auto saved = [&](const QString &name) {
        return QFile::encodeName(path(QStringLiteral("ulozeny-") + name));
    };
    for (const QString &name : {kTable, kMemo})
        ASSERT_EQ(::link(QFile::encodeName(path(name)).constData(), saved(name).constData()), 0);
    for (const Case &c : cases) {
        for (const QString &name : {kTable, kMemo}) {
            ::unlink(QFile::encodeName(path(name)).constData());
            ASSERT_EQ(::link(saved(name).constData(), QFile::encodeName(path(name)).constData()),
                      0);
        }
        restore(cut.tables);
        writeFile(cut.name, cut.journal);
        for (auto it = c.backup->cbegin(); it != c.backup->cend(); ++it) {
            if (c.moved) {
                writeFile(QStringLiteral("zaloha.tmp"), it.value());
                ASSERT_TRUE(::rename(QFile::encodeName(path(QStringLiteral("zaloha.tmp"))),
                                     QFile::encodeName(path(it.key()))) == 0);
            } else {
                writeFile(it.key(), it.value());
            }
            if (c.oldTime) {
                const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 2 * 86400, 0}};
                ASSERT_EQ(
                    ::utimensat(AT_FDCWD, QFile::encodeName(path(it.key())).constData(), times, 0),
                    0);
            }
        }

        const QStringList problems = RollBackAbandonedJournals(folder());
        EXPECT_EQ(tables(), *c.backup) << c.how;
        EXPECT_TRUE(journals().isEmpty()) << c.how;
        EXPECT_EQ(readFile(cut.name + kAside), cut.journal) << c.how;
        EXPECT_EQ(problems.size(), 1) << c.how;
        const QString said = problems.join(QLatin1Char('\n'));
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(path(kTable))))
            << c.how << ": " << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("přerušeném ukládání její jiné verze")))
            << c.how << ": " << said.toStdString();

        // nothing more at the next start, and the backup opens as it is
        EXPECT_TRUE(RollBackAbandonedJournals(folder()).isEmpty()) << c.how;
        auto table = openTable(kTable);
        EXPECT_EQ(table->recordCount(), c.rows) << c.how;
        table->close();
        EXPECT_EQ(tables(), *c.backup) << c.how;
        QFile::remove(path(cut.name + kAside));
    }
}

TEST_F(JournalIdentityTest, TheFilesTheCutSaveLeftGetTheirOldBytesBackFromEitherVersionsJournal)
{
    const Cut cut = lastCut();
    ASSERT_FALSE(cut.journal.isEmpty());
    const QByteArray earlier = asEarlierVersion(cut.journal);
    ASSERT_EQ(detail::readJournal(earlier).state, detail::JournalImage::State::Valid);
    ASSERT_FALSE(detail::readJournal(earlier).files.front().identified);
    for (const QByteArray &journal : {cut.journal, earlier}) {
        restore(cut.tables);
        writeFile(cut.name, journal);
        const QStringList problems = RollBackAbandonedJournals(folder());
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(tables(), before);
        EXPECT_TRUE(journals().isEmpty());
    }
    // and the table a start did not settle, at its opening
    restore(cut.tables);
    writeFile(cut.name, cut.journal);
    auto table = openTable(kTable);
    EXPECT_EQ(table->recordCount(), 6);
    EXPECT_EQ(tables(), before);
}

// A cassette without a note never writes the memo file its save joined
// with the table: the table goes back with it while the memo file is as
// the save found it. Another program's note added since makes the pair
// one the journal never knew: the table is left whole as it stands.
TEST_F(JournalIdentityTest, AFileTheCutSaveNeverWroteKeepsItsTableAsItStandsOnceChanged)
{
    const Cut cut = lastCut(false);
    ASSERT_FALSE(cut.journal.isEmpty());
    ASSERT_EQ(cut.tables.value(kMemo), before.value(kMemo));
    restore(cut.tables);
    writeFile(cut.name, cut.journal);
    QStringList problems = RollBackAbandonedJournals(folder());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(tables(), before);
    EXPECT_TRUE(journals().isEmpty());

    restore(cut.tables);
    writeFile(cut.name, cut.journal);
    const QByteArray noted = before.value(kMemo) + QByteArray(512, 'n');
    writeFile(kMemo, noted);
    problems = RollBackAbandonedJournals(folder());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.front().contains(QDir::toNativeSeparators(path(kTable))))
        << problems.front().toStdString();
    EXPECT_EQ(readFile(kTable), cut.tables.value(kTable));
    EXPECT_EQ(readFile(kMemo), noted);
    EXPECT_TRUE(journals().isEmpty());
    EXPECT_EQ(readFile(cut.name + kAside), cut.journal);
}

TEST_F(JournalIdentityTest, ASaveKilledAfterItCutTheTableBackIsPlayedBackWhole)
{
    // What an earlier append left past the counted rows goes before the
    // new row comes: a journal left after that finds its table shorter
    // than it was, and still the one the save wrote.
    QByteArray uncounted = before.value(kTable);
    uncounted.chop(1);
    uncounted += QByteArray(300, 'x');
    writeFile(kTable, uncounted);
    before = tables();
    ASSERT_TRUE(saveKilledAt(1000000)); // no kill: the save whole
    const Files saved = tables();
    restore(before);
    int playedBack = 0;
    for (long n = 1; n < 500; ++n) {
        const bool finished = saveKilledAt(n);
        const bool left = !journals().isEmpty();
        const bool shorter = readFile(kTable).size() < uncounted.size();
        const QStringList problems = RollBackAbandonedJournals(folder());
        EXPECT_TRUE(problems.isEmpty())
            << "killed at call " << n << ": " << problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(tables() == before || tables() == saved) << "killed at call " << n;
        EXPECT_TRUE(journals().isEmpty()) << "killed at call " << n;
        if (finished)
            break;
        playedBack += left && shorter && tables() == before ? 1 : 0;
        restore(before);
    }
    EXPECT_GT(playedBack, 0);
}

TEST_F(JournalIdentityTest, ASaveKilledOverFilesWithATimeAheadOfTheClockIsPlayedBack)
{
    // Files from a machine whose clock was ahead, or a clock set back
    // since: the save's own writes give them an earlier time than they had.
    const auto aheadOfTheClock = [&] {
        const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 86400, 0}};
        for (const QString &name : {kTable, kMemo})
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path(name)).constData(), times, 0),
                      0);
    };
    aheadOfTheClock();
    ASSERT_TRUE(saveKilledAt(1000000)); // no kill: the save whole
    const Files saved = tables();
    restore(before);
    int playedBack = 0;
    for (long n = 1; n < 500; ++n) {
        aheadOfTheClock();
        const bool finished = saveKilledAt(n);
        const bool changed = !journals().isEmpty() && tables() != before;
        const QStringList problems = RollBackAbandonedJournals(folder());
        EXPECT_TRUE(problems.isEmpty())
            << "killed at call " << n << ": " << problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(tables() == before || tables() == saved) << "killed at call " << n;
        EXPECT_TRUE(journals().isEmpty()) << "killed at call " << n;
        if (finished)
            break;
        playedBack += changed && tables() == before ? 1 : 0;
        restore(before);
    }
    EXPECT_GT(playedBack, 0);
}

// A folder copied or moved as a whole after a cut save (to another disk,
// or a backup of it as it was at the crash put back) has new inodes: its
// journal came with the tables it names, and goes back into them there.
TEST_F(JournalIdentityTest, AFolderCopiedOrMovedWithItsJournalAfterACutSaveGoesBack)
{
    QTemporaryDir scratch;
    // another file system where /dev/shm is one (a tmpfs beside /tmp on disk)
    QTemporaryDir away(QStringLiteral("/dev/shm/kazetovna-XXXXXX"));
    ASSERT_TRUE(scratch.isValid() && away.isValid());
    struct Case
    {
        const char *how;
        const char *line; // from %1 to %2, through %3 where it needs a stop
        bool away;
    };
    const Case cases[] = {
        {"cp -a", "cp -a %1 %2", false},
        {"cp -r", "cp -r %1 %2", false},
        {"tar", "mkdir %2 && tar -C %1 -cf - . | tar -C %2 -xpf -", false},
        {"moved to another file system", "cp -a %1 %3 && mv %3 %2", true},
    };
    int cuts = 0;
    forEachCut(
        {kTable, kMemo},
        [&] {
            auto table = openTable(kTable);
            table->append();
            table->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("nová"));
            table->fieldByName(QStringLiteral("NOTE")).setAsString(QString(600, QChar(u'ž')));
            table->post();
        },
        [&](const Cut &) {
            ++cuts;
            for (const Case &c : cases) {
                const QString copy =
                    QDir(c.away ? away.path() : scratch.path()).filePath(QStringLiteral("Data"));
                const QString stop = QDir(scratch.path()).filePath(QStringLiteral("cestou"));
                ASSERT_TRUE(shell(QString::fromLatin1(c.line), {folder(), copy, stop})) << c.how;
                const QStringList problems = RollBackAbandonedJournals(copy);
                EXPECT_TRUE(problems.isEmpty())
                    << c.how << ": " << problems.join(QLatin1Char('\n')).toStdString();
                EXPECT_EQ(read({kTable, kMemo}, copy), before) << c.how;
                EXPECT_TRUE(QDir(copy)
                                .entryList({QStringLiteral(".zurnal-*")},
                                           QDir::Files | QDir::Hidden | QDir::System)
                                .isEmpty())
                    << c.how;
                QDir(copy).removeRecursively();
            }
        });
    EXPECT_GT(cuts, 0);
}

// Where the file system numbers files anew (FAT at each mount, network
// shares and FUSE when the kernel forgets a file) a journal goes back into
// files with new numbers, told by what they hold, and by their time where
// the file system keeps it; a backup put in place is still told.
TEST_F(JournalIdentityTest, WhereTheFileSystemNumbersFilesAnewWhatTheyHoldTellsThem)
{
    const Cut cut = lastCut();
    ASSERT_FALSE(cut.journal.isEmpty());
    constexpr std::uint32_t kFat = 0x4D44;
    constexpr std::uint32_t kCifs = 0xFF534D42;
    constexpr std::uint32_t kFuse = 0x65735546;
    struct Case
    {
        const char *what;
        std::uint32_t type;
        const Files *now;   // put at the names as new files
        std::int64_t shift; // their time moved by this
        bool back;
    };
    const Case cases[] = {
        {"FAT after a new mount, an hour back with summer time", kFat, &cut.tables, -3600, true},
        {"CIFS after the kernel forgot the files", kCifs, &cut.tables, 0, true},
        {"FUSE after the kernel forgot the files", kFuse, &cut.tables, 0, true},
        {"FAT, an older backup moved in", kFat, &smaller, 0, false},
        {"FUSE, a larger backup moved in", kFuse, &larger, 0, false},
        {"CIFS, the files as the save left them with a time before it", kCifs, &cut.tables,
         -2 * 86400, false},
    };
    for (const Case &c : cases) {
        detail::setFileSystemForTesting(c.type);
        restore(cut.tables);
        writeFile(cut.name, cut.journal);
        for (auto it = c.now->cbegin(); it != c.now->cend(); ++it)
            replaceFile(it.key(), it.value(), c.shift);
        const QStringList problems = RollBackAbandonedJournals(folder());
        EXPECT_EQ(problems.isEmpty(), c.back)
            << c.what << ": " << problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(tables(), c.back ? before : *c.now) << c.what;
        EXPECT_TRUE(journals().isEmpty()) << c.what;
        EXPECT_EQ(QFile::exists(path(cut.name + kAside)), !c.back) << c.what;
        QFile::remove(path(cut.name + kAside));
    }
}

// A loan card's save over the loans, the cassette and an address book is
// cut, and the cassettes put back from a backup: the loans and the address
// book go back, the cassettes stay as restored, the message names both.
TEST_F(JournalIdentityTest, ATableRestoredAfterACutSaveOverSeveralStaysAndTheOthersGoBack)
{
    const QString loans = QStringLiteral("Pujcovna.dbf");
    const QString people = QStringLiteral("Adresar.dbf");
    make(loans,
         {FieldDef::text(QStringLiteral("ID"), 10), FieldDef::text(QStringLiteral("KAZETA"), 10)})
        ->close();
    {
        auto book = make(people, {FieldDef::text(QStringLiteral("JMENO"), 20),
                                  FieldDef::logical(QStringLiteral("DLUZI"))});
        addRows(*book, {{QStringLiteral("Novák"), QStringLiteral("F")}});
    }
    const QStringList names = {kTable, kMemo, loans, people};
    const Files start = read(names, folder());
    int cuts = 0;
    forEachCut(
        names,
        [&] {
            auto cards = openTable(loans);
            auto cassettes = openTable(kTable);
            auto book = openTable(people);
            Transaction transaction;
            cards->append();
            cards->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("p1"));
            cards->fieldByName(QStringLiteral("KAZETA")).setAsString(QStringLiteral("1"));
            cards->post();
            cassettes->first();
            cassettes->edit();
            cassettes->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("1 půjčená"));
            cassettes->post();
            book->first();
            book->edit();
            book->fieldByName(QStringLiteral("DLUZI")).setAsString(QStringLiteral("T"));
            book->post();
            transaction.commit();
        },
        [&](const Cut &cut) {
            replaceFile(kTable, smaller.value(kTable), 0);
            replaceFile(kMemo, smaller.value(kMemo), 0);
            const QStringList problems = RollBackAbandonedJournals(folder());
            Files expected = start;
            expected[kTable] = smaller.value(kTable);
            expected[kMemo] = smaller.value(kMemo);
            EXPECT_EQ(read(names, folder()), expected);
            EXPECT_TRUE(journals().isEmpty());
            const detail::JournalImage image = detail::readJournal(cut.journal);
            bool namesCassettes = false;
            for (const detail::JournalImage::File &file : image.files)
                namesCassettes = namesCassettes || file.name == kTable;
            if (!namesCassettes) {
                EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
                return;
            }
            ++cuts;
            EXPECT_EQ(readFile(cut.name + kAside), cut.journal);
            ASSERT_EQ(problems.size(), 1);
            const QString said = problems.front();
            // the tables left, the journal kept aside, the tables that went back
            const qsizetype back = said.indexOf(kAside);
            EXPECT_GT(back, 0) << said.toStdString();
            const qsizetype left = said.indexOf(QDir::toNativeSeparators(path(kTable)));
            EXPECT_TRUE(left >= 0 && left < back) << said.toStdString();
            for (const detail::JournalImage::File &file : image.files) {
                if (file.name != kTable && file.name != kMemo) {
                    EXPECT_GT(said.indexOf(QDir::toNativeSeparators(path(file.name))), back)
                        << said.toStdString();
                }
            }
            QFile::remove(path(cut.name + kAside));
        });
    EXPECT_GT(cuts, 0);
}

// A cassette's note grown past its block moved to a new one; a later edit
// of the cassette's name, which joins the memo file but writes only the
// table, is cut. A backup from before the note grew copied in place, its
// table as long and its memo file shorter: the old row the journal holds
// would point into a block the restored memo file lacks. The table is
// judged with its memo file and left as restored.
TEST_F(JournalIdentityTest, ATableRestoredInPlaceIsToldByItsMemoFileTooAndLeftAsRestored)
{
    {
        auto table = openTable(kTable);
        table->first();
        table->edit();
        table->fieldByName(QStringLiteral("NOTE")).setAsString(QString(600, QChar(u'ž')));
        table->post();
    }
    const Files backup = before;
    ASSERT_EQ(backup.value(kTable).size(), readFile(kTable).size());
    ASSERT_LT(backup.value(kMemo).size(), readFile(kMemo).size());
    int cuts = 0;
    int memoUnwritten = 0;
    forEachCut(
        {kTable, kMemo},
        [&] {
            auto table = openTable(kTable);
            table->first();
            table->edit();
            table->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("první"));
            table->post();
        },
        [&](const Cut &cut) {
            const detail::JournalImage image = detail::readJournal(cut.journal);
            const detail::JournalImage::File *memo = nullptr;
            for (const detail::JournalImage::File &file : image.files)
                memo = file.name == kMemo ? &file : memo;
            if (!memo)
                return; // told by nothing: the limit the README names
            ++cuts;
            memoUnwritten += memo->bounded ? 0 : 1;
            restore(backup);
            const QStringList problems = RollBackAbandonedJournals(folder());
            EXPECT_EQ(tables(), backup);
            ASSERT_EQ(problems.size(), 1);
            EXPECT_TRUE(problems.front().contains(QDir::toNativeSeparators(path(kTable))))
                << problems.front().toStdString();
            EXPECT_EQ(readFile(cut.name + kAside), cut.journal);
            QFile::remove(path(cut.name + kAside));
        });
    EXPECT_GT(cuts, 0);
    EXPECT_GT(memoUnwritten, 0);
}

TEST(JournalFileSystems, ANumberOrATimeTellsTheFileOnlyWhereTheFileSystemKeepsIt)
{
    struct Case
    {
        const char *what;
        std::uint32_t type; // as statfs gives it
        bool inode;
        bool time;
    };
    const Case cases[] = {
        {"ext2, ext3, ext4", 0xEF53, true, true},
        {"XFS", 0x58465342, true, true},
        {"Btrfs", 0x9123683E, true, true},
        {"F2FS", 0xF2F52010, true, true},
        {"tmpfs", 0x01021994, true, true},
        {"NFS", 0x6969, true, true},
        {"ZFS", 0x2FC12FC1, true, true},
        {"NTFS (ntfs3)", 0x7366746E, true, true},
        // numbered anew at each mount, times in local time
        {"FAT", 0x4D44, false, false},
        {"exFAT", 0x2011BAB0, false, false},
        // numbered anew after a reboot or when the kernel forgets the file
        {"CIFS", 0xFF534D42, false, true},
        {"SMB2", 0xFE534D42, false, true},
        {"FUSE (sshfs, gvfs, ntfs-3g)", 0x65735546, false, true},
        {"VirtualBox shared folder", 0x786F4256, false, true},
        {"overlayfs", 0x794C7630, false, true},
        {"a file system statfs did not tell", 0, false, true},
    };
    for (const Case &c : cases) {
        const detail::journal::KeptOnDisk kept = detail::journal::keptOnDisk(c.type);
        EXPECT_EQ(kept.inode, c.inode) << c.what;
        EXPECT_EQ(kept.time, c.time) << c.what;
    }
}

} // namespace
} // namespace dbase::test
