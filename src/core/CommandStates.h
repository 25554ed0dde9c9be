#pragma once

#include <optional>
#include <span>

// The command states: which record commands the active record window's
// state allows, in the main menu, on the toolbars, on the Outlook bar and
// in the window's popup menu. The main window's timer derives the state
// anew on every tick and sets every command of the table by it.
namespace commandstates {

enum class CommandState {
    Editing,  // the window is in edit mode (its C1 is enabled)
    Empty,    // the table is at its beginning and at its end: no rows
    AtFirst,  // at its beginning only
    AtLast,   // at its end only
    Browsing, // at neither end
};

CommandState Derive(bool editing, bool bof, bool eof);

// What a row sets its instances to in one state.
enum Setting : unsigned char {
    Off,
    On,
    Untouched, // keeps the state it has
};

// One record command: its instances in the four places (nullptr: none
// there) and its setting in each state, in the order of CommandState.
// While editing, the moves and the new record leave their popup items to
// the popup's disabled submenu.
struct Row
{
    const char *menuItems[3];
    const char *toolButtons[3];
    const char *outlookButton;
    const char *popupItems[3];
    Setting states[5];
    bool popupUntouchedWhileEditing = false;
};

std::span<const Row> Rows();

// The setting of a row's main window instances and of its popup items in a
// state.
Setting MainSetting(const Row &row, CommandState state);
Setting PopupSetting(const Row &row, CommandState state);

// The standard, database and windows toolbars stand side by side from the
// left of the upper dock in that order; a toolbar that is not on that dock
// or is hidden takes no room. The database toolbar's position is set only
// while it is present; the others' always.
struct ToolbarLineUp
{
    int standard;
    std::optional<int> database;
    int windows;
};
ToolbarLineUp LineUp(bool standardPresent, int standardWidth, bool databasePresent,
                     int databaseWidth);

// The tips text is this much narrower than the main window's client area,
// and never narrower than nothing.
int TipsTextWidth(int clientWidth);

} // namespace commandstates
