#include "CoreHarness.h"
#include "Replay.h"

namespace {

// The corpora of the ini and mount-table targets, through their entry
// points: a broken promise aborts with its message.
TEST(CoreCorpusReplay, IniInputs)
{
    fuzz::replay(QStringLiteral("ini"), fuzz::iniInput);
}

TEST(CoreCorpusReplay, MountTableInputs)
{
    fuzz::replay(QStringLiteral("mounts"), fuzz::mountsInput);
}

// A fuzzer runs inputs for hours in one process: a run keeps nothing.
TEST(CoreCorpusReplay, RunsOfOneInputLeaveNothingBehind)
{
    {
        SCOPED_TRACE("ini");
        fuzz::repeat(QStringLiteral("ini"), fuzz::iniInput, 2000);
    }
    {
        SCOPED_TRACE("mounts");
        fuzz::repeat(QStringLiteral("mounts"), fuzz::mountsInput, 2000);
    }
}

} // namespace
