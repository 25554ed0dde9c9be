// The locked journal both journals share: made in an order that leaves no
// copy a journal by its name unlocked or half-written, never over a file
// standing at its name, and found again for settling as gone, damaged,
// held by its running writer, or locked.
#include "dbase/LockedJournal.h"
#include "../core/PausedChild.h"
#include "dbase/FileCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dbase::test {
namespace {

namespace lj = lockedjournal;
using filecalls::Call;
using filecalls::Place;

class LockedJournalTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        filecalls::endTrace();
        for (const int fd : m_fds)
            ::close(fd);
    }

    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    int keep(int fd)
    {
        if (fd >= 0)
            m_fds.push_back(fd);
        return fd;
    }
    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readFile(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    QTemporaryDir m_dir;
    std::vector<int> m_fds;
};

// Created and locked before a byte is written; written and synced before it
// takes its name; the folder synced once it has it. The lock stays with the
// descriptor the writer keeps.
TEST_F(LockedJournalTest, MakesTheJournalLockedWholeAndSyncedBeforeItsName)
{
    const QString draft = path("denik.zapis");
    const QString journal = path("denik");
    filecalls::startTrace();
    int fd = -1;
    ASSERT_EQ(lj::make(draft, journal, "obsah", 0640, &fd), 0);
    keep(fd);
    const std::vector<filecalls::Traced> calls = filecalls::endTrace();

    struct Expected
    {
        Call call;
        QString file;
        Place place;
    };
    const std::vector<Expected> expected = {
        {Call::Create, draft, Place::File}, {Call::Lock, draft, Place::File},
        {Call::Write, draft, Place::File},  {Call::Sync, draft, Place::File},
        {Call::Rename, draft, Place::File}, {Call::Sync, m_dir.path(), Place::Folder},
    };
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].call, expected[i].call);
        EXPECT_EQ(QDir::cleanPath(calls[i].file), QDir::cleanPath(expected[i].file));
        EXPECT_EQ(calls[i].place, expected[i].place);
    }
    EXPECT_EQ(QDir::cleanPath(calls[4].target), QDir::cleanPath(journal));

    EXPECT_EQ(readFile("denik"), "obsah");
    EXPECT_FALSE(QFile::exists(draft));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(journal).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    const int other = keep(::open(QFile::encodeName(journal).constData(), O_RDWR | O_CLOEXEC));
    ASSERT_GE(other, 0);
    EXPECT_EQ(lj::lockWhole(other, journal), lj::Lock::Held);
}

// Whatever stands at the journal's name or the draft's, a file or a link,
// stays as it is; a draft that cannot take its name is left to its writer.
TEST_F(LockedJournalTest, NeverReplacesAFileAtTheName)
{
    writeFile("cil", "cizí");
    ASSERT_TRUE(QFile::link(path("cil"), path("odkaz")));
    struct Case
    {
        const char *draft;
        const char *journal;
    };
    const Case cases[] = {
        {"denik.zapis", "cil"},   // a file at the journal's name
        {"denik.zapis", "odkaz"}, // a link at the journal's name
        {"cil", "denik"},         // a file at the draft's name
        {"odkaz", "denik"},       // a link at the draft's name
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.draft) + " -> " + c.journal);
        int fd = -1;
        EXPECT_EQ(lj::make(path(c.draft), path(c.journal), "nový", 0600, &fd), EEXIST);
        keep(fd);
        EXPECT_EQ(readFile("cil"), "cizí");
        EXPECT_EQ(QFile::symLinkTarget(path("odkaz")), path("cil"));
        EXPECT_FALSE(QFile::exists(path("denik")));
        QFile::remove(path("denik.zapis"));
    }
}

// What a settler finds at the journal's path, and what locking it comes to.
TEST_F(LockedJournalTest, SettlingTellsGoneDamagedRunningAndLocked)
{
    int held = -1;
    ASSERT_EQ(lj::make(path("bezi.zapis"), path("bezi"), "x", 0600, &held), 0);
    keep(held);
    writeFile("opusteny", "x");
    writeFile("velky", QByteArray(65, 'x'));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("roura")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("opusteny"), path("odkaz")));

    enum class Then { Nothing, Held, Locked };
    struct Case
    {
        const char *name;
        lj::Found found;
        bool open; // whether a descriptor comes with it
        Then lock;
    };
    const Case cases[] = {
        {"zadny", lj::Found::Gone, false, Then::Nothing},
        {"roura", lj::Found::Damaged, true, Then::Nothing},  // not waited on
        {"odkaz", lj::Found::Damaged, false, Then::Nothing}, // not followed
        {"velky", lj::Found::Damaged, true, Then::Nothing},  // bigger than any
        {"bezi", lj::Found::Open, true, Then::Held},         // its writer runs
        {"opusteny", lj::Found::Open, true, Then::Locked},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const lj::Opened opened = lj::openForSettling(path(c.name), 64);
        keep(opened.fd);
        EXPECT_EQ(opened.found, c.found);
        EXPECT_EQ(opened.fd >= 0, c.open);
        if (c.lock == Then::Nothing)
            continue;
        const lj::Lock got = lj::lockWhole(opened.fd, path(c.name));
        EXPECT_EQ(got, c.lock == Then::Held ? lj::Lock::Held : lj::Lock::Locked);
        EXPECT_EQ(lj::stillAtPath(opened.fd, path(c.name)), lj::AtPath::Same);
    }
}

// A journal this user may not open for writing cannot be locked for
// settling: another user's, whether this one may read it or not. One of
// this user's own that it may not even read is none of another's. Run as
// root, the look is a child's that drops to another user.
TEST_F(LockedJournalTest, AJournalThisUserMayNotWriteIsAnotherUsers)
{
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    for (QString up = QFileInfo(m_dir.path()).path(); up != QLatin1String("/");
         up = QFileInfo(up).path()) {
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(up).constData(), &st), 0);
        if (::geteuid() == 0 && !(st.st_mode & S_IXOTH))
            GTEST_SKIP() << qPrintable(up) << " is closed to other users";
    }
    writeFile("citelny", "x");
    writeFile("necitelny", "x");
    ASSERT_EQ(::chmod(QFile::encodeName(path("citelny")).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("necitelny")).constData(), 0400), 0);
    const bool asAnother = ::geteuid() == 0;
    PausedChild other([&] {
        if (asAnother &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 'u';
        const lj::Opened readable = lj::openForSettling(path("citelny"), 64);
        if (readable.found != lj::Found::Foreign || readable.fd < 0)
            return 'r';
        const lj::Opened unreadable = lj::openForSettling(path("necitelny"), 64);
        if (unreadable.fd >= 0 || unreadable.error != EACCES)
            return 'e';
        return unreadable.found == (asAnother ? lj::Found::Foreign : lj::Found::Damaged) ? 'y'
                                                                                         : 'n';
    });
    EXPECT_EQ(other.Answer(), 'y');
}

// A journal removed or replaced between its opening and its lock is not
// the one locked.
TEST_F(LockedJournalTest, TheFileAtThePathIsCheckedAgainAfterTheLock)
{
    writeFile("denik", "x");
    const lj::Opened opened = lj::openForSettling(path("denik"), 64);
    keep(opened.fd);
    ASSERT_EQ(opened.found, lj::Found::Open);
    ASSERT_EQ(lj::lockWhole(opened.fd, path("denik")), lj::Lock::Locked);
    EXPECT_EQ(lj::stillAtPath(opened.fd, path("denik")), lj::AtPath::Same);
    writeFile("novy", "y");
    ASSERT_TRUE(QFile::rename(path("denik"), path("stary")));
    EXPECT_EQ(lj::stillAtPath(opened.fd, path("denik")), lj::AtPath::Gone);
    ASSERT_TRUE(QFile::rename(path("novy"), path("denik")));
    EXPECT_EQ(lj::stillAtPath(opened.fd, path("denik")), lj::AtPath::Replaced);
}

// A file system without a rename that replaces nothing, with or without
// hard links: the name is still given only where nothing stands at it.
TEST_F(LockedJournalTest, NamesWithoutTheRenameFlagAndWithoutLinksButNeverOverAFile)
{
    const auto noFlag = [](const char *, const char *) -> int {
        errno = EINVAL;
        return -1;
    };
    const auto noLinks = [](const char *, const char *) -> int {
        errno = EPERM;
        return -1;
    };
    struct Case
    {
        const char *what;
        lj::LinkCalls calls;
    };
    const Case cases[] = {
        {"the system's", {}},
        {"links only", {+noFlag, nullptr}},
        {"neither", {+noFlag, +noLinks}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        lj::setLinkCallsForTesting(c.calls);
        writeFile("novy", "nový");
        EXPECT_EQ(lj::renameNoReplace(path("novy"), path("denik")), 0);
        EXPECT_EQ(readFile("denik"), "nový");
        EXPECT_FALSE(QFile::exists(path("novy")));
        writeFile("novy", "další");
        EXPECT_EQ(lj::renameNoReplace(path("novy"), path("denik")), EEXIST);
        EXPECT_EQ(readFile("denik"), "nový");
        EXPECT_EQ(readFile("novy"), "další");
        QFile::remove(path("novy"));
        QFile::remove(path("denik"));
    }
    lj::setLinkCallsForTesting({});
}

} // namespace
} // namespace dbase::test
