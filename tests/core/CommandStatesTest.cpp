// The command states' pure rules: the state of a window, the line-up of the
// command toolbars and the width of the tips text.
#include "core/CommandStates.h"

#include <gtest/gtest.h>

using namespace commandstates;

TEST(CommandStates, StateFromEditModeAndTheTablesEnds)
{
    // Editing wins whatever the table's ends say; otherwise both ends at once mean an empty table.
    struct Case
    {
        bool editing, bof, eof;
        CommandState expected;
    } cases[] = {
        {true, true, true, CommandState::Editing},  {true, false, false, CommandState::Editing},
        {false, true, true, CommandState::Empty},   {false, true, false, CommandState::AtFirst},
        {false, false, true, CommandState::AtLast}, {false, false, false, CommandState::Browsing},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Derive(c.editing, c.bof, c.eof), c.expected) << c.editing << c.bof << c.eof;
}

TEST(CommandStates, ToolbarsStandSideBySideFromTheLeft)
{
    struct Case
    {
        bool standard, database;
        int standardPos;
        // nullopt when the database toolbar is hidden and so has no position.
        std::optional<int> databasePos;
        int windowsPos;
    } cases[] = {
        {true, true, 0, 200, 450},
        {true, false, 0, std::nullopt, 200},
        {false, true, 0, 0, 250},
        {false, false, 0, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        // Each shown toolbar starts where the shown ones before it end and a hidden one takes no
        // room, so with both shown the windows toolbar starts at 200 + 250 = 450.
        const ToolbarLineUp lineUp = LineUp(c.standard, 200, c.database, 250);
        EXPECT_EQ(lineUp.standard, c.standardPos);
        EXPECT_EQ(lineUp.database, c.databasePos) << c.standard << c.database;
        EXPECT_EQ(lineUp.windows, c.windowsPos) << c.standard << c.database;
    }
}

TEST(CommandStates, TipsTextIsNeverNarrowerThanNothing)
{
    // 444 is 600 less 156; at 156 or below the width stays 0 instead of going negative.
    EXPECT_EQ(TipsTextWidth(600), 444);
    EXPECT_EQ(TipsTextWidth(156), 0);
    EXPECT_EQ(TipsTextWidth(100), 0);
}
