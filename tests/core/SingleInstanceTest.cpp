#include "PausedChild.h"

#include "core/SingleInstance.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

class SingleInstanceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TSingleInstance::SetLockPath(dir.filePath("Kazetovna2000.lock"));
    }
    void TearDown() override { TSingleInstance::SetLockPath(QString()); }
    QTemporaryDir dir;
};

// Taking the lock is the test: the holder keeps it until it lets go or
// ends, and nobody else gets it meanwhile.
TEST_F(SingleInstanceTest, HeldExactlyWhileAcquired)
{
    {
        TSingleInstance first;
        ASSERT_TRUE(first.Acquire());
        EXPECT_TRUE(first.IsHeld());
        // Asking again keeps it.
        EXPECT_TRUE(first.Acquire());

        TSingleInstance second;
        EXPECT_FALSE(second.Acquire());
        EXPECT_FALSE(second.IsHeld());

        first.Release();
        EXPECT_TRUE(second.Acquire());
        EXPECT_FALSE(first.Acquire());
    }
    // Destroying the holder releases it.
    TSingleInstance next;
    EXPECT_TRUE(next.Acquire());
}

// One copy per user and desktop: the lock is named by the display.
TEST_F(SingleInstanceTest, EachDisplayHasItsOwnCopy)
{
    const QString pid = QString::number(::getpid());
    const QString here = TSingleInstance::DefaultLockPath(":97." + pid);
    const QString there = TSingleInstance::DefaultLockPath(":98." + pid);
    EXPECT_NE(here, there);
    EXPECT_EQ(TSingleInstance::DefaultLockPath(":97." + pid), here);
    // A display named by a path stays one file in the same folder.
    const QString path = TSingleInstance::DefaultLockPath("/tmp/launch-x/org.xquartz:0");
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(here).absolutePath());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("Kazetovna2000-"));

    TSingleInstance::SetLockPath(here);
    TSingleInstance first;
    ASSERT_TRUE(first.Acquire());
    TSingleInstance::SetLockPath(there);
    TSingleInstance second;
    EXPECT_TRUE(second.Acquire());
    TSingleInstance::SetLockPath(here);
    TSingleInstance third;
    EXPECT_FALSE(third.Acquire());
    first.Release();
    second.Release();
    QFile::remove(here);
    QFile::remove(there);
}

// A display's screens are one desktop; a display on another host, localhost
// too (an SSH forwarding one), is another.
TEST_F(SingleInstanceTest, TheScreenNumberMakesNoOtherDesktop)
{
    const struct
    {
        const char *first, *second;
        bool same;
    } cases[] = {
        {":60", ":60.0", true},
        {":60.0", ":60.1", true},
        {"localhost:60", "localhost:60.0", true},
        {"host.example:10.2", "host.example:10", true},
        {":60", ":61", false},
        {":60", ":600", false},
        {":6", ":60.0", false},
        {":60", "localhost:60", false},
        {":60.0", "localhost:60.0", false},
        {"wayland-0", "wayland-1", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        EXPECT_EQ(TSingleInstance::DefaultLockPath(QString::fromLatin1(c.first)) ==
                      TSingleInstance::DefaultLockPath(QString::fromLatin1(c.second)),
                  c.same);
    }
}

TEST_F(SingleInstanceTest, CrashedHolderLeavesNothingBehind)
{
    PausedChild holder([] {
        auto *held = new TSingleInstance; // held until the kill
        return held->Acquire() ? '1' : '0';
    });
    ASSERT_TRUE(holder.Started());
    ASSERT_EQ(holder.Answer(), '1');
    TSingleInstance meanwhile;
    EXPECT_FALSE(meanwhile.Acquire());

    holder.Kill();
    TSingleInstance next;
    EXPECT_TRUE(next.Acquire());
}

// Without a lock file no copy can be told apart: each one starts.
TEST_F(SingleInstanceTest, UnusableLockFolderLetsTheProgramStart)
{
    TSingleInstance::SetLockPath(dir.filePath("missing/folder/Kazetovna2000.lock"));
    TSingleInstance first, second;
    EXPECT_TRUE(first.Acquire());
    EXPECT_TRUE(second.Acquire());
}

// The lock file's name is known to everyone: a link another user put in its
// place would have this copy make or lock a file of that user's choosing.
TEST_F(SingleInstanceTest, ALinkInTheLockFilesPlaceIsNotFollowed)
{
    const QString target = dir.filePath("elsewhere");
    ASSERT_TRUE(QFile::link(target, dir.filePath("link.lock")));
    TSingleInstance::SetLockPath(dir.filePath("link.lock"));
    TSingleInstance first;
    first.Acquire();
    EXPECT_FALSE(QFileInfo::exists(target));
}

// Without a usable runtime folder the lock goes to a folder only this user
// may enter, never to a shared one such as /tmp.
TEST_F(SingleInstanceTest, WithoutARuntimeFolderTheLockStaysInAFolderOfTheUsersOwn)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("cache"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("open"));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("open"), QFile::ReadOwner | QFile::WriteOwner |
                                                                QFile::ExeOwner | QFile::ReadOther |
                                                                QFile::ExeOther));
    QFile file(dir.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct
    {
        const char *name;
        QString runtime;
    } cases[] = {
        {"not a folder", dir.filePath("file")},
        {"open to others", dir.filePath("open")},
    };
    const QByteArray names[] = {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_CACHE_HOME"};
    QList<std::optional<QByteArray>> before;
    for (const QByteArray &name : names)
        before << (qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < before.size(); ++i) {
            if (before[i])
                qputenv(names[i], *before[i]);
            else
                qunsetenv(names[i]);
        }
    });
    const QString own = dir.filePath("cache/Kazetovna2000");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.runtime));
        // Qt's own fallback below the temporary folder fails too.
        qputenv("TMPDIR", QFile::encodeName(dir.filePath("file")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath("cache")));
        const QString path = TSingleInstance::DefaultLockPath(":97");
        EXPECT_EQ(QFileInfo(path).absolutePath(), own);
        struct stat st;
        ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0700u);

        TSingleInstance::SetLockPath(path);
        TSingleInstance first, second;
        EXPECT_TRUE(first.Acquire());
        EXPECT_TRUE(first.IsHeld());
        EXPECT_FALSE(second.Acquire());
        first.Release();
        // A folder left open to others is closed again.
        ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0755), 0);
    }
}
