#include "PausedChild.h"

#include "core/SingleInstance.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
