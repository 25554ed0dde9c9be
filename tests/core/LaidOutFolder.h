#pragma once

#include "TempProgramFolder.h"

#include "ProgramFolder.h"

#include "core/Data.h"
#include "core/OldData.h"

#include <QTemporaryDir>

#include <memory>

// A temporary program folder laid out as the build lays out the real one.
class LaidOutFolderTest : public ProgramFolderTest
{
protected:
    void layOut()
    {
        QStringList problems;
        EXPECT_TRUE(programfolder::layOut(GetPath(), &problems)) << qPrintable(problems.join('\n'));
    }
};

// A laid-out program folder with its data module, beside an old installation
// in a folder of its own (its home and mount table are where the old data
// is looked for).
class OldInstallationTest : public LaidOutFolderTest
{
protected:
    void SetUp() override
    {
        LaidOutFolderTest::SetUp();
        layOut();
        ASSERT_TRUE(m_old.isValid());
        environment.home = m_old.filePath("home");
        environment.mountsFile = m_old.filePath("mounts");
        olddata::SetEnvironmentForTesting(&environment);
        module = std::make_unique<TDataModule1>();
    }
    void TearDown() override
    {
        module.reset();
        olddata::SetEnvironmentForTesting(nullptr);
        LaidOutFolderTest::TearDown();
    }

    QString old(const QString &relative) const { return m_old.filePath(relative); }

    olddata::Environment environment;
    std::unique_ptr<TDataModule1> module;

private:
    QTemporaryDir m_old;
};
