// The rules the journal's writer keeps so that its reader can always take a
// change back: the files a transaction joined stay in use until it ends, it
// journals only names the reader plays back, one journal per real folder,
// and journals land and fail in words a user can act on.
#include "TestTables.h"

#include "../core/AnotherCopysLock.h"
#include "../core/PausedChild.h"
#include "JournalInternals.h"
#include "SystemReason.h"
#include "dbase/FileCalls.h"
#include "dbase/TableLocks.h"
#include "dbase/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbase::test {
namespace {

using filecalls::Call;

QVector<FieldDef> plainLayout()
{
    return {FieldDef::text(QStringLiteral("ID"), 10), FieldDef::logical(QStringLiteral("FLAG"))};
}

class JournalRulesTest : public TableTest
{
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        detail::setLockWaitForTesting(0);
        addRows(*make(QStringLiteral("Karty.dbf"), plainLayout()), {{QStringLiteral("a1")}});
        addRows(*make(QStringLiteral("Adresy.dbf"), plainLayout()), {{QStringLiteral("b1")}});
    }
    void TearDown() override
    {
        filecalls::disarm();
        filecalls::endTrace();
        detail::setLockWaitForTesting(3000);
    }

    QMap<QString, QByteArray> filesIn(const QString &dir) const
    {
        QMap<QString, QByteArray> bytes;
        for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
            QFile file(QDir(dir).filePath(name));
            bytes[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
        return bytes;
    }
    static std::unique_ptr<Table> openIn(const QString &dir, const QString &name)
    {
        auto table = std::make_unique<Table>();
        table->setDatabaseName(dir);
        table->setTableName(name);
        table->open();
        return table;
    }
    // Turns the first row's flag over: a change of its bytes whatever it
    // held.
    static void setFlag(Table &table)
    {
        table.first();
        table.edit();
        Field &flag = table.fieldByName(QStringLiteral("FLAG"));
        flag.setAsBoolean(!flag.asBoolean());
        table.post();
    }
};

// Whether another process takes the table's in-use lock exclusively, as a
// copy about to put the file aside does.
char swapTakesInUse(const QString &table)
{
    PausedChild other([&] {
        const int fd = ::open(QFile::encodeName(table).constData(), O_RDWR | O_CLOEXEC);
        return TakeLock(fd, tablelocks::kInUse, 1) ? 'y' : 'n';
    });
    return other.Answer();
}

// The address book the loan card's linking opens, flags and closes within
// the card's change: no copy puts it aside until that change ends, whether
// it is committed or taken back.
TEST_F(JournalRulesTest, ATableClosedInATransactionStaysInUseUntilTheTransactionEnds)
{
    const QString book = path(QStringLiteral("Adresy.dbf"));
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "taken back");
        auto cards = openTable(QStringLiteral("Karty.dbf"));
        {
            Transaction transaction;
            {
                auto addresses = openTable(QStringLiteral("Adresy.dbf"));
                setFlag(*addresses);
            }
            setFlag(*cards);
            EXPECT_EQ(swapTakesInUse(book), 'n');
            if (commit)
                transaction.commit();
        }
        EXPECT_EQ(swapTakesInUse(book), 'y');
    }
}

// A kill mid-change leaves a journal only a start plays back, and the start
// plays back only table files: no other file may change under a journal.
TEST_F(JournalRulesTest, TheWriterRefusesAFileTheReaderWouldNotPlayBack)
{
    for (const QString &name : {QStringLiteral("Karty.tab"), QStringLiteral("Karty.dbf\n")}) {
        SCOPED_TRACE(name.toStdString());
        Table::create(path(name), plainLayout());
        auto table = openTable(name);
        const QMap<QString, QByteArray> before = filesIn(folder());
        table->append();
        table->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("x"));
        EXPECT_THROW(table->post(), Error);
        EXPECT_EQ(filesIn(folder()), before);
    }
    EXPECT_TRUE(detail::journal::isTableFileName(QStringLiteral("Karty.DBF")));
    EXPECT_TRUE(IsRollbackJournalName(QStringLiteral(".zurnal-abc123")));
    EXPECT_FALSE(IsRollbackJournalName(QStringLiteral(".zurnal-abc123\n")));
}

// A damaged journal, whichever table it names (or none the reader takes),
// is left for the start, which reports it and only then moves it aside.
TEST_F(JournalRulesTest, ADamagedJournalWaitsForTheStartWhicheverTableItNames)
{
    using namespace detail::journal;
    struct Case
    {
        const char *what;
        QString named;
        bool extraRecord;
    };
    const Case cases[] = {
        {"a bytes record of no file it named", QStringLiteral("Karty.dbf"), true},
        {"a file under a name no table has", QStringLiteral("Karty.tab"), false},
    };
    const QString journal = path(QStringLiteral(".zurnal-abc123"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray salt;
        QByteArray bytes = newHeader(&salt);
        bytes += fileRecord(salt, 0, 100, c.named);
        if (c.extraRecord)
            bytes += bytesRecord(salt, 5, 0, QByteArrayLiteral("x"));
        ASSERT_EQ(detail::readJournal(bytes).state, detail::JournalImage::State::Damaged);
        writeFile(QStringLiteral(".zurnal-abc123"), bytes);
        // an opening of a table it does not name leaves it
        openTable(QStringLiteral("Adresy.dbf"));
        EXPECT_TRUE(QFileInfo::exists(journal));
        const QStringList problems = RollBackAbandonedJournals(folder());
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems.first().contains(QStringLiteral("poškozený")))
            << problems.first().toStdString();
        EXPECT_FALSE(QFileInfo::exists(journal));
        EXPECT_TRUE(QFile::remove(journal + QStringLiteral(".poskozeny")));
    }
}

// Two spellings of one folder are one journal, removed in one step; two
// folders are refused, and what was written in the first goes back.
TEST_F(JournalRulesTest, OneJournalPerRealFolderAndNoChangeOverTwo)
{
    QTemporaryDir elsewhere;
    const QString link = elsewhere.filePath(QStringLiteral("odkaz"));
    ASSERT_EQ(
        ::symlink(QFile::encodeName(folder()).constData(), QFile::encodeName(link).constData()), 0);
    {
        auto cards = openTable(QStringLiteral("Karty.dbf"));
        auto addresses = openIn(link, QStringLiteral("Adresy.dbf"));
        filecalls::startTrace();
        Transaction transaction;
        setFlag(*cards);
        setFlag(*addresses);
        transaction.commit();
        int journals = 0;
        for (const filecalls::Traced &c : filecalls::endTrace())
            journals += c.call == Call::Create && c.file.contains(QLatin1String(".zurnal-"));
        EXPECT_EQ(journals, 1);
        EXPECT_EQ(column(*openTable(QStringLiteral("Adresy.dbf")), QStringLiteral("FLAG")),
                  QStringList{QStringLiteral("True")});
    }

    Table::create(elsewhere.filePath(QStringLiteral("Jine.dbf")), plainLayout());
    addRows(*openIn(elsewhere.path(), QStringLiteral("Jine.dbf")), {{QStringLiteral("c1")}});
    const QMap<QString, QByteArray> here = filesIn(folder());
    const QMap<QString, QByteArray> there = filesIn(elsewhere.path());
    auto cards = openTable(QStringLiteral("Karty.dbf"));
    auto other = openIn(elsewhere.path(), QStringLiteral("Jine.dbf"));
    try {
        Transaction transaction;
        cards->first();
        cards->edit();
        cards->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("zmena"));
        cards->post();
        setFlag(*other);
        transaction.commit();
        ADD_FAILURE() << "a change over two folders went through";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(elsewhere.path())))
            << error.message().toStdString();
    }
    EXPECT_EQ(filesIn(folder()), here);
    EXPECT_EQ(filesIn(elsewhere.path()), there);
}

// The journal's draft takes its name only where no file stands, asking the
// file seam first as every rename does.
TEST_F(JournalRulesTest, TheJournalsRenameReplacesNothing)
{
    writeFile(QStringLiteral("a"), QByteArrayLiteral("draft"));
    writeFile(QStringLiteral("b"), QByteArrayLiteral("standing"));
    EXPECT_EQ(detail::journal::seamRename(path(QStringLiteral("a")), path(QStringLiteral("b"))),
              EEXIST);
    EXPECT_EQ(readFile(QStringLiteral("a")), QByteArrayLiteral("draft"));
    EXPECT_EQ(readFile(QStringLiteral("b")), QByteArrayLiteral("standing"));
    filecalls::arm(1, filecalls::Fault::Fail, EACCES);
    EXPECT_EQ(detail::journal::seamRename(path(QStringLiteral("a")), path(QStringLiteral("c"))),
              EACCES);
    filecalls::disarm();
    EXPECT_EQ(detail::journal::seamRename(path(QStringLiteral("a")), path(QStringLiteral("c"))), 0);
    EXPECT_EQ(readFile(QStringLiteral("c")), QByteArrayLiteral("draft"));
}

// A full disk at any step of the journal names the folder, where the room
// is missing, and says the disk is full; the journal's hidden name means
// nothing to the user.
TEST_F(JournalRulesTest, AFullDiskAtTheJournalNamesTheFolder)
{
    std::vector<filecalls::Traced> calls;
    {
        auto cards = openTable(QStringLiteral("Karty.dbf"));
        const QMap<QString, QByteArray> before = filesIn(folder());
        filecalls::startTrace();
        setFlag(*cards);
        calls = filecalls::endTrace();
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            writeFile(it.key(), it.value());
    }
    int journalCalls = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (!calls[i].file.contains(QLatin1String(".zurnal-")))
            continue;
        ++journalCalls;
        SCOPED_TRACE(i);
        auto cards = openTable(QStringLiteral("Karty.dbf"));
        filecalls::arm(long(i) + 1, filecalls::Fault::Fail, ENOSPC);
        try {
            setFlag(*cards);
            ADD_FAILURE() << "the save went through";
        } catch (const Error &error) {
            const QString message = error.message();
            EXPECT_TRUE(message.contains(QDir::toNativeSeparators(folder()) + QLatin1Char(' ')) &&
                        message.contains(QStringLiteral("na disku není volné místo")) &&
                        !message.contains(QLatin1String(".zurnal-")))
                << message.toStdString();
        }
        filecalls::disarm();
    }
    EXPECT_GE(journalCalls, 4); // made, written, synced, named, removed
}

// Every reason is in the user's words: a journal that is a symbolic link,
// refused by the opening that follows no link, too.
TEST_F(JournalRulesTest, AJournalThatIsALinkIsReportedInCzech)
{
    const QString target = path(QStringLiteral("cil"));
    writeFile(QStringLiteral("cil"), QByteArrayLiteral("x"));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                        QFile::encodeName(path(QStringLiteral(".zurnal-abc123"))).constData()),
              0);
    const QStringList problems = RollBackAbandonedJournals(folder());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().contains(detail::systemReason(ELOOP)))
        << problems.first().toStdString();
    EXPECT_NE(detail::systemReason(ELOOP), QString::fromLocal8Bit(std::strerror(ELOOP)));
    EXPECT_EQ(readFile(QStringLiteral("cil")), QByteArrayLiteral("x"));
}

// A journal this user may not lock is named with its owner, whom the user
// can ask; whichever user runs the test, the journal is another's or
// closed to writing (as root, a child drops to another uid).
TEST_F(JournalRulesTest, AJournalThisUserMayNotLockNamesItsOwner)
{
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0755), 0);
    for (QString up = QFileInfo(folder()).path(); up != QLatin1String("/");
         up = QFileInfo(up).path()) {
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(up).constData(), &st), 0);
        if (::geteuid() == 0 && !(st.st_mode & S_IXOTH))
            GTEST_SKIP() << qPrintable(up) << " is closed to other users";
    }
    QByteArray salt;
    QByteArray bytes = detail::journal::newHeader(&salt);
    bytes += detail::journal::fileRecord(salt, 0, 100, QStringLiteral("Karty.dbf"));
    ASSERT_EQ(detail::readJournal(bytes).state, detail::JournalImage::State::Valid);
    writeFile(QStringLiteral(".zurnal-abc123"), bytes);
    const QString journal = path(QStringLiteral(".zurnal-abc123"));
    ASSERT_EQ(::chmod(QFile::encodeName(journal).constData(), 0444), 0);
    const passwd *owner = ::getpwuid(::geteuid());
    ASSERT_NE(owner, nullptr);
    const QString expected =
        QStringLiteral("patří uživateli %1 ").arg(QString::fromLocal8Bit(owner->pw_name));
    PausedChild other([&] {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 'n';
        const QStringList problems = RollBackAbandonedJournals(folder());
        return problems.size() == 1 && problems.first().contains(expected) &&
                       !problems.first().contains(QStringLiteral("tento uživatel"))
                   ? 'y'
                   : 'n';
    });
    EXPECT_EQ(other.Answer(), 'y');
    EXPECT_TRUE(QFileInfo::exists(journal));
}

// A file replaced between the table's opening and its first write is not
// written: the words say which was replaced by which.
TEST_F(JournalRulesTest, AFileReplacedMeanwhileIsNamedAsReplaced)
{
    auto cards = openTable(QStringLiteral("Karty.dbf"));
    const QByteArray bytes = readFile(QStringLiteral("Karty.dbf"));
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Karty.dbf"))));
    writeFile(QStringLiteral("Karty.dbf"), bytes);
    try {
        setFlag(*cards);
        ADD_FAILURE() << "a replaced file was written";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("byl mezitím nahrazen jiným")))
            << error.message().toStdString();
    }
    EXPECT_EQ(readFile(QStringLiteral("Karty.dbf")), bytes);
}

} // namespace
} // namespace dbase::test
