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

TEST(CorpusReplay, TableFilesInputs)
{
    fuzz::replay(QStringLiteral("table_files"), fuzz::tableFilesInput);
}

// A fuzzer runs inputs for hours in one process: a run keeps nothing.
TEST(CorpusReplay, RunsOfOneInputLeaveNothingBehind)
{
    {
        SCOPED_TRACE("dbf");
        fuzz::repeat(QStringLiteral("dbf"), fuzz::dbfInput, 2000);
    }
    {
        SCOPED_TRACE("dbt");
        fuzz::repeat(QStringLiteral("dbt"), fuzz::dbtInput, 2000);
    }
    {
        SCOPED_TRACE("table_files");
        fuzz::repeat(QStringLiteral("table_files"), fuzz::tableFilesInput, 2000);
    }
}

} // namespace
