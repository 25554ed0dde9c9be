#include "FuzzHarness.h"
#include "Replay.h"

namespace {

// Every input the fuzz targets found worth keeping runs again here, through
// the same entry points.
TEST(CorpusReplay, DbfInputs)
{
    fuzz::replay(QStringLiteral("dbf"), fuzz::dbfInput);
}

TEST(CorpusReplay, DbtInputs)
{
    fuzz::replay(QStringLiteral("dbt"), fuzz::dbtInput);
}

} // namespace
