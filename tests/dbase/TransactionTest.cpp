// Every change of tables is one transaction: a kill at any file call, a
// failure in this run, or a journal another copy left leaves every file
// exactly as before or as the change makes it. The journal reaches the disk
// before a table byte changes, the tables before the journal goes. Copies
// in processes of their own, stopped at a file call of a change, show that
// no two change a table at once and that none settles or reads a change
// another is still making.
#include "TestTables.h"

#include "../ForkedChild.h"
#include "../core/PausedChild.h"
#include "../forms/PowerCutReplay.h"
#include "Journaling.h"
#include "dbase/FileCalls.h"
#include "dbase/TableLocks.h"
#include "dbase/Transaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dbase::test {
namespace {

using filecalls::Call;

QVector<FieldDef> cardLayout()
{
    return {FieldDef::text(QStringLiteral("ID"), 10), FieldDef::memo(QStringLiteral("NOTE")),
            FieldDef::logical(QStringLiteral("FLAG"))};
}

class TransactionTest : public TableTest
{
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        detail::setLockWaitForTesting(0);
        auto cards = make(QStringLiteral("Karty.dbf"), cardLayout());
        addRows(*cards, {{QStringLiteral("a1"), QStringLiteral("první")},
                         {QStringLiteral("a2"), QString()}});
        auto loans = make(QStringLiteral("Vypujcky.dbf"), cardLayout());
        addRows(*loans, {{QStringLiteral("v1"), QString()}});
        // rows far past the first 512 bytes, whose old bytes the journal
        // takes only as each write comes
        auto stock =
            make(QStringLiteral("Dlouha.dbf"), {FieldDef::text(QStringLiteral("ID"), 10),
                                                FieldDef::logical(QStringLiteral("FLAG"))});
        stock->beginBulkAppend(60);
        for (int i = 0; i < 60; ++i)
            addRows(*stock, {{QStringLiteral("d%1").arg(i)}});
        stock->endBulkAppend();
    }
    void TearDown() override
    {
        filecalls::disarm();
        filecalls::endTrace();
        detail::setLockWaitForTesting(3000);
    }

    // The table files' bytes, by name.
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> bytes;
        for (const QString &name : QDir(folder()).entryList(QDir::Files))
            bytes[name] = readFile(name);
        return bytes;
    }
    QStringList leftovers() const
    {
        return QDir(folder()).entryList({QStringLiteral(".zurnal-*")},
                                        QDir::Files | QDir::Hidden | QDir::System);
    }

    // A change of both tables: an edit with a longer note, a new row, a
    // flag in place and a delete.
    void change()
    {
        auto cards = openTable(QStringLiteral("Karty.dbf"));
        auto loans = openTable(QStringLiteral("Vypujcky.dbf"));
        Transaction transaction;
        cards->edit();
        cards->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("a1b"));
        cards->fieldByName(QStringLiteral("NOTE")).setAsString(QString(700, QLatin1Char('x')));
        cards->post();
        loans->append();
        loans->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("v2"));
        loans->fieldByName(QStringLiteral("NOTE")).setAsString(QStringLiteral("nová"));
        loans->post();
        loans->first();
        loans->writeFlagInPlace(loans->fieldByName(QStringLiteral("FLAG")), true);
        cards->last();
        cards->deleteRecord();
        transaction.commit();
    }

    // A change far past the first 512 bytes: the last row edited in place,
    // a new row after it.
    void changeFar()
    {
        auto stock = openTable(QStringLiteral("Dlouha.dbf"));
        Transaction transaction;
        stock->last();
        stock->edit();
        stock->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("posledni"));
        stock->post();
        stock->append();
        stock->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("nova"));
        stock->post();
        transaction.commit();
    }

    // Three saves in one transaction with notes of 1,500, 10 and 10
    // characters, of rows far from both ends of the file: the third note
    // fits within the bounds the second gave its file, so the journal has
    // nothing of its own to write before it, only the row's old bytes or
    // bounds the save put in its batch ahead.
    void threeNotes(bool asNewRows)
    {
        auto notes = openTable(QStringLiteral("Poznamky.dbf"));
        Transaction transaction;
        const int lengths[] = {1500, 10, 10};
        for (int i = 0; i < 3; ++i) {
            if (asNewRows) {
                notes->append();
                notes->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("n%1").arg(i));
            } else {
                notes->gotoBookmark(30 + 10 * i);
                notes->edit();
            }
            notes->fieldByName(QStringLiteral("NOTE"))
                .setAsString(QString(lengths[i], QLatin1Char('p')));
            notes->post();
        }
        transaction.commit();
    }
    void makeNotes()
    {
        auto notes = make(QStringLiteral("Poznamky.dbf"), cardLayout());
        notes->beginBulkAppend(100);
        for (int i = 0; i < 100; ++i)
            addRows(*notes, {{QStringLiteral("p%1").arg(i)}});
        notes->endBulkAppend();
    }

    // Runs the change in a child killed just before its n-th file call;
    // whether the child finished the change. A child that died otherwise
    // (the writer stopping at a check of its own) fails the test.
    bool changeKilledAt(long n, const std::function<void()> &run = {})
    {
        const forkedchild::End end = forkedchild::RunKilledAt(n, [&] {
            if (run)
                run();
            else
                change();
            return true;
        });
        m_childStopped = end == forkedchild::End::Other;
        EXPECT_FALSE(m_childStopped) << "the child died otherwise than by the test's kill";
        return end == forkedchild::End::Done;
    }
    bool m_childStopped = false;
};

TEST_F(TransactionTest, AKillAtAnyCallLeavesBothTablesOldOrNewAfterRollback)
{
    const struct
    {
        const char *name;
        std::function<void()> run;
        std::function<void()> prepare = {};
    } changes[] = {
        {"a change of both tables", [this] { change(); }},
        {"a change past the first 512 bytes", [this] { changeFar(); }},
        {"three notes given by edits", [this] { threeNotes(false); }, [this] { makeNotes(); }},
        {"three new rows with notes", [this] { threeNotes(true); }},
        // What an interrupted append left past the counted rows goes before
        // the new row comes; most of the bytes the cut takes lie beyond the
        // first and the last 512 bytes the journal holds of every file, and
        // beyond the row the save put in its batch ahead of its note.
        {"a new row after 900 bytes past the counted rows",
         [this] {
             auto notes = openTable(QStringLiteral("Poznamky.dbf"));
             addRows(*notes, {{QStringLiteral("za"), QStringLiteral("poznámka")}});
         },
         [this] {
             QByteArray bytes = readFile(QStringLiteral("Poznamky.dbf"));
             for (int i = 0; i < 900; ++i)
                 bytes += char('A' + i % 26);
             writeFile(QStringLiteral("Poznamky.dbf"), bytes);
         }},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.name);
        if (c.prepare)
            c.prepare();
        const QMap<QString, QByteArray> before = files();
        ASSERT_TRUE(changeKilledAt(1000000, c.run)); // no kill: the change whole
        const QMap<QString, QByteArray> changed = files();
        ASSERT_NE(changed, before);
        EXPECT_TRUE(leftovers().isEmpty());
        // back to the start for the kills
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            writeFile(it.key(), it.value());

        int killedHalfWay = 0;
        for (long n = 1;; ++n) {
            const bool finished = changeKilledAt(n, c.run);
            const QStringList problems = RollBackAbandonedJournals(folder());
            EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
            const QMap<QString, QByteArray> now = files();
            EXPECT_TRUE(now == before || now == changed) << "killed at call " << n;
            EXPECT_TRUE(leftovers().isEmpty()) << "killed at call " << n;
            if (finished || m_childStopped)
                break;
            killedHalfWay += now == before ? 1 : 0;
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                writeFile(it.key(), it.value());
        }
        EXPECT_GT(killedHalfWay, 5);
    }
}

TEST_F(TransactionTest, AFailureInThisRunPutsEveryFileBackAndTheTablesReadThem)
{
    const QMap<QString, QByteArray> before = files();
    auto cards = openTable(QStringLiteral("Karty.dbf"));
    auto loans = openTable(QStringLiteral("Vypujcky.dbf"), QStringLiteral("ID"));
    // The change; once more after a failure, it saves what is still
    // pending and starts what a rollback took back.
    const auto change = [&] {
        Transaction transaction;
        if (cards->state() == TableState::Browse) {
            cards->first();
            cards->edit();
            cards->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("zz"));
        }
        cards->post();
        if (loans->state() == TableState::Browse) {
            loans->append();
            loans->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("v2"));
        }
        loans->post();
        transaction.commit();
    };
    const auto reset = [&] {
        cards->close();
        loans->close();
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            writeFile(it.key(), it.value());
        cards->open();
        loans->open();
    };
    // the calls of a whole change, then each one failing in turn
    filecalls::arm(1000000, filecalls::Fault::Fail);
    change();
    const long calls = filecalls::count();
    const QMap<QString, QByteArray> after = files();
    ASSERT_GT(calls, 4);
    ASSERT_NE(after, before);
    reset();
    for (long n = 1; n <= calls; ++n) {
        SCOPED_TRACE(n);
        filecalls::arm(n, filecalls::Fault::Fail, EIO);
        filecalls::startTrace();
        bool saved = true;
        try {
            change();
        } catch (const Error &) {
            saved = false;
        }
        filecalls::disarm();
        // the journal goes only once every byte written, new or put back,
        // is on the disk
        const std::vector<filecalls::Traced> traced = filecalls::endTrace();
        for (std::size_t w = 0; w < traced.size(); ++w) {
            if (traced[w].call != Call::Write || traced[w].file.contains(QLatin1String(".zurnal-")))
                continue;
            std::size_t at = w + 1;
            while (at < traced.size() && !(traced[at].call == Call::Remove &&
                                           traced[at].file.contains(QLatin1String(".zurnal-")))) {
                if (traced[at].call == Call::Sync && traced[at].file == traced[w].file)
                    break;
                ++at;
            }
            const bool journalGone = at < traced.size() && traced[at].call == Call::Remove;
            EXPECT_FALSE(journalGone) << "a write of " << traced[w].file.toStdString()
                                      << " not synced before the journal went";
        }
        // a failure takes everything back; only the last call, the sync
        // of the folder after the journal went, comes after the commit
        EXPECT_EQ(files(), saved ? after : before);
        EXPECT_EQ(saved, n == calls);
        EXPECT_TRUE(leftovers().isEmpty());
        if (!saved) {
            // what the user typed is still there to be saved again
            change();
            EXPECT_EQ(files(), after);
        }
        reset();
    }
}

// A save of a new row that posts it and edits it again, as the record
// window's save does: taken back, the row is a new row again, saved anew.
TEST_F(TransactionTest, ANewRowWhoseSaveWasTakenBackIsSavedAnew)
{
    const QMap<QString, QByteArray> before = files();
    auto cards = openTable(QStringLiteral("Karty.dbf"));
    cards->append();
    cards->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("a3"));
    try {
        Transaction transaction;
        cards->post();
        cards->edit();
        cards->fieldByName(QStringLiteral("FLAG")).setAsBoolean(true);
        cards->post();
        cards->edit();
        throw Error(QStringLiteral("a later step failed"));
    } catch (const Error &) {
    }
    EXPECT_EQ(files(), before);
    EXPECT_EQ(cards->state(), TableState::Insert);
    EXPECT_EQ(cards->fieldByName(QStringLiteral("ID")).asString(), QStringLiteral("a3"));
    cards->post();
    EXPECT_EQ(column(*cards, QStringLiteral("ID")),
              (QStringList{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")}));
    EXPECT_EQ(column(*cards, QStringLiteral("FLAG")).last(), QStringLiteral("True"));
}

TEST_F(TransactionTest, TheJournalIsOnTheDiskBeforeATableByteAndGoesOnlyAfterTheTables)
{
    auto cards = openTable(QStringLiteral("Karty.dbf"));
    filecalls::startTrace();
    cards->edit();
    cards->fieldByName(QStringLiteral("NOTE")).setAsString(QStringLiteral("delší poznámka"));
    cards->post();
    const std::vector<filecalls::Traced> calls = filecalls::endTrace();
    const auto isJournal = [](const filecalls::Traced &c) {
        return QFileInfo(c.file).fileName().startsWith(QLatin1String(".zurnal-"));
    };
    const auto isTable = [](const filecalls::Traced &c) {
        return c.file.endsWith(QLatin1String(".dbf")) || c.file.endsWith(QLatin1String(".dbt"));
    };
    bool journalSynced = false;
    bool folderSynced = false; // the journal's name
    std::size_t lastTableSync = 0;
    std::size_t firstTableWrite = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const filecalls::Traced &c = calls[i];
        if (c.call == Call::Sync && isJournal(c))
            journalSynced = true;
        if (c.call == Call::Sync && c.file == folder())
            folderSynced = true;
        if (c.call == Call::Write && isTable(c)) {
            firstTableWrite = std::min(firstTableWrite, i);
            EXPECT_TRUE(journalSynced && folderSynced) << "table write " << i << " before the "
                                                       << "journal is on the disk";
        }
        if (c.call == Call::Sync && isTable(c))
            lastTableSync = i;
    }
    ASSERT_LT(firstTableWrite, calls.size());
    // the commit: every table synced, then the journal's removal synced
    ASSERT_GE(calls.size(), 2U);
    EXPECT_LT(lastTableSync, calls.size() - 1);
    EXPECT_EQ(calls.back().call, Call::Sync);
    EXPECT_EQ(calls.back().file, folder());
    EXPECT_TRUE(leftovers().isEmpty());
}

// Journals another copy left, as a power cut or a kill leaves them.
class LeftJournalTest : public TransactionTest
{
protected:
    // The journal of a change of Karty.dbf stopped before its commit,
    // copied aside with the tables' bytes as they stood then.
    struct Left
    {
        QByteArray journal;
        QString name;
        QMap<QString, QByteArray> tables;
    };
    Left leftByAKill()
    {
        const QMap<QString, QByteArray> before = files();
        Left left;
        // killed just before the journal's removal: tables written, journal whole
        for (long n = 1; n < 200 && left.journal.isEmpty(); ++n) {
            changeKilledAt(n);
            const QStringList journals = leftovers();
            if (!journals.isEmpty() && files() != before) {
                left.name = journals.first();
                left.journal = readFile(left.name);
                left.tables = files();
            }
            if (left.journal.isEmpty()) {
                RollBackAbandonedJournals(folder());
                for (auto it = before.cbegin(); it != before.cend(); ++it)
                    writeFile(it.key(), it.value());
            }
        }
        return left;
    }
    // The same killed at the last call before the journal goes: every
    // table written.
    Left leftAtTheCommit()
    {
        const QMap<QString, QByteArray> before = files();
        Left left;
        for (long n = 1; n < 200; ++n) {
            const bool finished = changeKilledAt(n);
            const QStringList journals = leftovers();
            if (!finished && journals.size() == 1 && IsRollbackJournalName(journals.first()) &&
                files() != before) {
                left.name = journals.first();
                left.journal = readFile(left.name);
                left.tables = files();
            }
            RollBackAbandonedJournals(folder());
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                writeFile(it.key(), it.value());
            if (finished)
                break;
        }
        if (!left.journal.isEmpty()) {
            writeFile(left.name, left.journal);
            for (auto it = left.tables.cbegin(); it != left.tables.cend(); ++it)
                writeFile(it.key(), it.value());
        }
        return left;
    }
};

TEST_F(LeftJournalTest, AJournalIsPlayedBackBeforeATableItNamesOpens)
{
    const QMap<QString, QByteArray> before = files();
    const Left left = leftByAKill();
    ASSERT_FALSE(left.journal.isEmpty());
    auto cards = openTable(QStringLiteral("Karty.dbf"));
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_EQ(column(*cards, QStringLiteral("ID")),
              (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}));
}

TEST_F(LeftJournalTest, AJournalNotWholeIsRemovedAndOneWithATornTailPlaysItsWholeRecords)
{
    const QMap<QString, QByteArray> before = files();
    const Left left = leftByAKill();
    ASSERT_FALSE(left.journal.isEmpty());
    const QString path = QDir(folder()).filePath(left.name);

    // a header the cut tore: written before any table byte changed
    for (const int size : {0, 10, 31}) {
        writeFile(left.name, left.journal.left(size));
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            writeFile(it.key(), it.value());
        EXPECT_TRUE(RollBackAbandonedJournals(folder()).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path)) << size;
        EXPECT_EQ(files(), before) << size;
    }
    // a record whose bytes are not all there ends the journal; what the
    // records before it guard goes back
    const detail::JournalImage whole = detail::readJournal(left.journal);
    ASSERT_EQ(whole.state, detail::JournalImage::State::Valid);
    QByteArray flipped = left.journal;
    flipped[flipped.size() - 3] = char(flipped.at(flipped.size() - 3) ^ 0x55);
    for (const QByteArray &torn : {flipped, left.journal.chopped(3)}) {
        const detail::JournalImage shorter = detail::readJournal(torn);
        EXPECT_EQ(shorter.state, detail::JournalImage::State::Valid);
        ASSERT_EQ(shorter.records + 1, whole.records);
        // No table write followed the torn record: the bytes it guards are
        // still old, and a file it let grow is no longer than before; the
        // rest as the kill left them.
        QMap<QString, QByteArray> tables = left.tables;
        if (shorter.regions.size() < whole.regions.size()) {
            const detail::JournalImage::Region &last = whole.regions.back();
            QByteArray &file = tables[whole.files.at(last.file).name];
            file.replace(qsizetype(last.offset), last.bytes.size(), last.bytes);
        }
        for (std::size_t i = 0; i < shorter.files.size(); ++i) {
            QByteArray &file = tables[shorter.files.at(i).name];
            file.truncate(qsizetype(
                std::min<std::uint64_t>(std::uint64_t(file.size()), shorter.files.at(i).most)));
        }
        for (auto it = tables.cbegin(); it != tables.cend(); ++it)
            writeFile(it.key(), it.value());
        writeFile(left.name, torn);
        EXPECT_TRUE(RollBackAbandonedJournals(folder()).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(files(), before);
    }
}

TEST_F(TransactionTest, AJournalThatIsNoneOfOursMovesNothingAndIsReported)
{
    const QMap<QString, QByteArray> before = files();
    // a whole record, its checksum right, naming a file outside the folder
    QByteArray journal = QByteArrayLiteral("KZ2000 zurnal 1\n") + QByteArray(8, 's');
    journal += QCryptographicHash::hash(journal, QCryptographicHash::Md5).left(8);
    QByteArray record = QByteArray(1, 'F') + QByteArray(4, 0) + QByteArray(12, 0) + "../x.dbf";
    record[1] = char(record.size() - 5);
    journal +=
        record +
        QCryptographicHash::hash(QByteArray(8, 's') + record, QCryptographicHash::Md5).left(8);
    ASSERT_EQ(detail::readJournal(journal).state, detail::JournalImage::State::Damaged);
    writeFile(QStringLiteral(".zurnal-abcdef"), journal);
    // a link to an endless device and a pipe no writer ever opens
    ASSERT_EQ(::symlink("/dev/zero",
                        QFile::encodeName(path(QStringLiteral(".zurnal-linked"))).constData()),
              0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral(".zurnal-fifo00"))).constData(), 0600),
              0);
    const QStringList problems = RollBackAbandonedJournals(folder());
    EXPECT_EQ(problems.size(), 3) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(leftovers().size(), 3);
    EXPECT_EQ(files(), before);
    auto cards = openTable(QStringLiteral("Karty.dbf")); // names none of them
}

TEST_F(LeftJournalTest, AJournalWhoseWriterRunsIsNotPlayedBack)
{
    const Left left = leftByAKill();
    ASSERT_FALSE(left.journal.isEmpty());
    const QString path = QDir(folder()).filePath(left.name);
    // the writer: a description of its own holding the journal's lock
    PausedChild writer([&] {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'y' : 'n';
    });
    ASSERT_EQ(writer.Answer(), 'y');
    EXPECT_TRUE(RollBackAbandonedJournals(folder()).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(files(), left.tables);
    try {
        openTable(QStringLiteral("Karty.dbf"));
        ADD_FAILURE() << "a table a running change names opens";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("právě mění jiná spuštěná kopie")))
            << error.message().toStdString();
    }
    EXPECT_EQ(files(), left.tables);
    writer.Kill();
    auto cards = openTable(QStringLiteral("Karty.dbf"));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(TransactionTest, AWriteWaitsForAnotherCopysWriteLockAndChangesNothingWithoutIt)
{
    const QMap<QString, QByteArray> before = files();
    const QString table = path(QStringLiteral("Vypujcky.dbf"));
    PausedChild other([&] {
        const int fd = ::open(QFile::encodeName(table).constData(), O_RDWR);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = tablelocks::kWriting;
        lock.l_len = 1;
        return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'y' : 'n';
    });
    ASSERT_EQ(other.Answer(), 'y');
    auto loans = openTable(QStringLiteral("Vypujcky.dbf"));
    loans->append();
    loans->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("v2"));
    try {
        loans->post();
        ADD_FAILURE() << "a post went ahead of another copy's write";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("právě mění jiná spuštěná kopie")))
            << error.message().toStdString();
    }
    EXPECT_EQ(files(), before);
    EXPECT_EQ(loans->state(), TableState::Insert) << "the typed row stays to be saved again";
    other.Kill();
    loans->post();
    EXPECT_EQ(column(*loans, QStringLiteral("ID")),
              (QStringList{QStringLiteral("v1"), QStringLiteral("v2")}));
}

TEST_F(TransactionTest, ATableBuiltAsideWritesNoJournalAndNoSync)
{
    Table::create(path(QStringLiteral("Nova.dbf")), cardLayout());
    Table table;
    table.setDatabaseName(folder());
    table.setTableName(QStringLiteral("Nova.dbf"));
    table.setBuiltAside(true);
    table.open();
    filecalls::startTrace();
    table.beginBulkAppend(100);
    addRows(table, {{QStringLiteral("n1"), QStringLiteral("text")}, {QStringLiteral("n2")}});
    table.endBulkAppend();
    const std::vector<filecalls::Traced> calls = filecalls::endTrace();
    ASSERT_FALSE(calls.empty());
    for (const filecalls::Traced &c : calls) {
        EXPECT_NE(c.call, Call::Sync) << c.file.toStdString();
        EXPECT_FALSE(QFileInfo(c.file).fileName().startsWith(QLatin1String(".zurnal-")));
    }
}

// A copy opened the table before another copy's change was cut short, and
// does not read it again: its first write puts the cut change back before
// it writes, so that no later settling takes back its own change with the
// old bytes.
TEST_F(LeftJournalTest, AJournalLeftAfterATableOpenedIsPlayedBackAtItsFirstWrite)
{
    auto cards = openTable(QStringLiteral("Karty.dbf"));
    const Left left = leftByAKill();
    ASSERT_FALSE(left.journal.isEmpty());
    // named apart from the journal this process makes next, which the
    // forked copy's random names would repeat
    ASSERT_TRUE(QFile::rename(path(left.name), path(QStringLiteral(".zurnal-Odjinu"))));
    cards->first();
    cards->edit();
    cards->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("k1"));
    cards->post();
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_TRUE(RollBackAbandonedJournals(folder()).isEmpty());
    EXPECT_EQ(column(*openTable(QStringLiteral("Karty.dbf")), QStringLiteral("ID")),
              (QStringList{QStringLiteral("k1"), QStringLiteral("a2")}));
}

// A power cut while a start plays a journal back: whatever of the playback
// reached the disk, the next start takes the change back whole. The
// playback's own calls are replayed as the power-cut test replays a
// command's.
TEST_F(LeftJournalTest, APowerCutInAPlaybackLeavesWhatTheNextStartTakesBackWhole)
{
    const QMap<QString, QByteArray> before = files();
    const Left left = leftAtTheCommit();
    ASSERT_FALSE(left.journal.isEmpty());
    const powercut::Tree cutShort = powercut::ReadTree(folder());
    // The files the cut left, kept by their number in the replay: each state
    // is laid out into them, as the journal knows them by their identity.
    QTemporaryDir run;
    ASSERT_TRUE(run.isValid());
    int number = 0;
    for (auto it = cutShort.cbegin(); it != cutShort.cend(); ++it, ++number) {
        if (!it->folder) {
            ASSERT_EQ(::link(QFile::encodeName(QDir(folder()).filePath(it.key())).constData(),
                             QFile::encodeName(QDir(run.path()).filePath(QString::number(number)))
                                 .constData()),
                      0);
        }
    }
    const auto sameFile = [&](int id) {
        const QString path = QDir(run.path()).filePath(QString::number(id));
        return QFileInfo::exists(path) ? path : QString();
    };
    filecalls::startTrace(true);
    EXPECT_TRUE(RollBackAbandonedJournals(folder()).isEmpty());
    const std::vector<filecalls::Traced> calls = filecalls::endTrace();
    ASSERT_EQ(files(), before);

    powercut::Replay replay;
    QString why;
    ASSERT_TRUE(replay.load(folder(), cutShort, calls, &why)) << why.toStdString();
    ASSERT_EQ(replay.replayed(), powercut::ReadTree(folder()));
    int states = 0;
    replay.cuts([&](const powercut::CutState &state) {
        SCOPED_TRACE(state.kind + ": " + state.how);
        ++states;
        QTemporaryDir cut;
        ASSERT_TRUE(cut.isValid() && powercut::WriteTree(cut.path(), state.tree, sameFile));
        EXPECT_TRUE(RollBackAbandonedJournals(cut.path()).isEmpty());
        powercut::Tree settled = powercut::ReadTree(cut.path());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_EQ(settled.take(it.key()).bytes, it.value()) << it.key().toStdString();
        EXPECT_TRUE(settled.isEmpty()) << settled.keys().join(QLatin1Char(' ')).toStdString();
    });
    EXPECT_GT(states, 3);
}

// Two copies change the same table at once: the second finds the first's
// write lock taken and, the first still at it, changes nothing.
TEST_F(TransactionTest, TwoCopiesNeverChangeATableAtOnce)
{
    const QMap<QString, QByteArray> before = files();
    // the other copy, stopped at its first file call: the table's write
    // lock taken, its journal not yet begun
    StoppedChild other([&] {
        auto loans = openTable(QStringLiteral("Vypujcky.dbf"));
        filecalls::arm(1, filecalls::Fault::Stop);
        addRows(*loans, {{QStringLiteral("v7")}});
        return 0;
    });
    ASSERT_TRUE(other.Stopped());
    auto loans = openTable(QStringLiteral("Vypujcky.dbf"));
    loans->append();
    loans->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("v2"));
    try {
        loans->post();
        ADD_FAILURE() << "a post went ahead of another copy's change";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("právě mění jiná spuštěná kopie")))
            << error.message().toStdString();
    }
    EXPECT_EQ(files(), before);
    EXPECT_EQ(other.Finish(), 0);
    loans->post();
    EXPECT_EQ(column(*loans, QStringLiteral("ID")),
              (QStringList{QStringLiteral("v1"), QStringLiteral("v7"), QStringLiteral("v2")}));
}

// A copy that opens a table while another copy is changing it, at any
// point of the change once its journal carries its name, neither plays
// that journal back nor reads the tables half changed: it says so, and the
// other copy then ends its change whole.
TEST_F(TransactionTest, AnotherCopysRunningChangeIsNeitherSettledNorRead)
{
    const QMap<QString, QByteArray> before = files();
    ASSERT_TRUE(changeKilledAt(1000000));
    const QMap<QString, QByteArray> changed = files();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        writeFile(it.key(), it.value());
    int running = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE(n);
        StoppedChild writer([&] {
            filecalls::arm(n, filecalls::Fault::Stop);
            change();
            return 0;
        });
        if (!writer.Stopped())
            break;
        const QStringList journals = leftovers();
        const QMap<QString, QByteArray> held = files();
        if (journals.size() == 1 && IsRollbackJournalName(journals.first())) {
            ++running;
            EXPECT_TRUE(RollBackAbandonedJournals(folder()).isEmpty());
            try {
                openTable(QStringLiteral("Karty.dbf"));
                ADD_FAILURE() << "a table a running change names opens";
            } catch (const Error &error) {
                EXPECT_TRUE(
                    error.message().contains(QStringLiteral("právě mění jiná spuštěná kopie")))
                    << error.message().toStdString();
            }
            EXPECT_EQ(files(), held);
            EXPECT_EQ(leftovers(), journals);
        }
        EXPECT_EQ(writer.Finish(), 0);
        EXPECT_EQ(files(), changed);
        EXPECT_TRUE(leftovers().isEmpty());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            writeFile(it.key(), it.value());
    }
    EXPECT_GT(running, 5);
}

// A copy replacing a table's file holds it exclusively. One that opens the
// table meanwhile waits, and then reads the file that is there, not the
// one it found first.
TEST_F(TransactionTest, ATableOpenedWhileItsFileIsReplacedReadsTheNewFile)
{
    auto made = make(QStringLiteral("Nova.dbf"), cardLayout());
    addRows(*made, {{QStringLiteral("n1"), QStringLiteral("nová")},
                    {QStringLiteral("n2")},
                    {QStringLiteral("n3")}});
    made->close();
    const QString table = path(QStringLiteral("Karty.dbf"));
    auto replacer = std::make_unique<PausedChild>([&] {
        const int fd = ::open(QFile::encodeName(table).constData(), O_RDWR);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = tablelocks::kInUse;
        lock.l_len = 1;
        return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'y' : 'n';
    });
    ASSERT_EQ(replacer->Answer(), 'y');
    int waits = 0;
    // while the opening waits, the new files come in and the replacer lets go
    Transaction::setLockWaitNotifier([&](bool waiting) {
        if (!waiting || waits++ > 0)
            return;
        EXPECT_EQ(::rename(QFile::encodeName(path(QStringLiteral("Nova.dbt"))).constData(),
                           QFile::encodeName(path(QStringLiteral("Karty.dbt"))).constData()),
                  0);
        EXPECT_EQ(::rename(QFile::encodeName(path(QStringLiteral("Nova.dbf"))).constData(),
                           QFile::encodeName(table).constData()),
                  0);
        replacer->Kill();
    });
    std::unique_ptr<Table> cards;
    EXPECT_NO_THROW(cards = openTable(QStringLiteral("Karty.dbf")));
    Transaction::setLockWaitNotifier({});
    EXPECT_EQ(waits, 1);
    ASSERT_TRUE(cards);
    EXPECT_EQ(column(*cards, QStringLiteral("ID")),
              (QStringList{QStringLiteral("n1"), QStringLiteral("n2"), QStringLiteral("n3")}));
}

// A copy that has a table open holds its file's in-use lock shared: a copy
// about to replace the file cannot take it, one that opens it too can.
TEST_F(TransactionTest, AnOpenTableKeepsItsFileInUseForOtherCopies)
{
    PausedChild reader([&] {
        openTable(QStringLiteral("Karty.dbf")).release();
        return 'y';
    });
    ASSERT_EQ(reader.Answer(), 'y');
    const int fd = ::open(QFile::encodeName(path(QStringLiteral("Karty.dbf"))).constData(),
                          O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const auto take = [fd](short type) {
        struct flock lock = {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = tablelocks::kInUse;
        lock.l_len = 1;
        const bool got = ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
        lock.l_type = F_UNLCK;
        ::fcntl(fd, F_OFD_SETLK, &lock);
        return got;
    };
    EXPECT_FALSE(take(F_WRLCK));
    EXPECT_TRUE(take(F_RDLCK));
    reader.Kill();
    EXPECT_TRUE(take(F_WRLCK));
    ::close(fd);
}

// A change that fails in this run and whose rollback then cannot put a
// file back (the disk refuses that write too) keeps its journal: the next
// settling puts every file back. Each call of the change fails in turn,
// and the call after it with it.
TEST_F(TransactionTest, ARollbackThatCannotRestoreAFileLeavesItToTheNextSettling)
{
    const QMap<QString, QByteArray> before = files();
    filecalls::arm(1000000, filecalls::Fault::Fail);
    change();
    const long calls = filecalls::count();
    filecalls::disarm();
    const QMap<QString, QByteArray> after = files();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        writeFile(it.key(), it.value());
    int kept = 0;
    for (long n = 1; n <= calls; ++n) {
        SCOPED_TRACE(n);
        filecalls::arm(n, filecalls::Fault::Fail, EIO, 2);
        bool saved = true;
        try {
            change();
        } catch (const Error &) {
            saved = false;
        }
        filecalls::disarm();
        kept += leftovers().isEmpty() ? 0 : 1;
        EXPECT_TRUE(RollBackAbandonedJournals(folder()).isEmpty());
        EXPECT_EQ(files(), saved ? after : before);
        EXPECT_TRUE(leftovers().isEmpty());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            writeFile(it.key(), it.value());
    }
    EXPECT_GT(kept, 0);
}

} // namespace
} // namespace dbase::test
