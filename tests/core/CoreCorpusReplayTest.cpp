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

} // namespace
