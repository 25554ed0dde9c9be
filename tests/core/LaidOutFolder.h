#pragma once

#include "TempProgramFolder.h"

#include "ProgramFolder.h"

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
