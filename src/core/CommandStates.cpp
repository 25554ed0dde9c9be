/*
 * Holds, for each record command, a setting per command state, indexed in the order of
 * CommandState, and derives that state from the edit flag and the table's two ends. MainSetting
 * and PopupSetting read a row's column for the state, the popup one with an exception for editing.
 * Also computes the toolbar positions and the tips text width.
 */
#include "core/CommandStates.h"

#include <algorithm>

namespace commandstates {

namespace {

// Editing, Empty, AtFirst, AtLast, Browsing.
constexpr Setting kBrowse[5] = {Off, Off, On, On, On};
constexpr Setting kEdit[5] = {Off, On, On, On, On};
// Save and revert are on only while editing and off in every other state.
constexpr Setting kSave[5] = {On, Off, Off, Off, Off};
constexpr Setting kBack[5] = {Off, Off, Off, On, On};
constexpr Setting kForward[5] = {Off, Off, On, Off, On};
// While editing the clipboard items keep what they have; in every other state they are off.
constexpr Setting kClipboard[5] = {Untouched, Off, Off, Off, Off};

// Only the first of each three-instance slot is filled; the other two stay nullptr, so such a
// command has one menu item, one tool button and one popup item.
constexpr Row Make(const char *menu, const char *tool, const char *outlook, const char *popup,
                   const Setting (&states)[5], bool popupUntouchedWhileEditing = false)
{
    Row row{
        {menu, nullptr, nullptr},  {tool, nullptr, nullptr}, outlook, {popup, nullptr, nullptr}, {},
        popupUntouchedWhileEditing};
    // A C array cannot be assigned as a whole, so the states are copied one by one.
    for (int i = 0; i < 5; ++i)
        row.states[i] = states[i];
    return row;
}

constexpr Row kRows[] = {
    Make("MS4", "TS3", "OS3", "MP0", kBrowse),  // preview
    Make("MS5", "TS5", "OS4", "MP01", kBrowse), // print
    Make("MU4", "TD6", "UD6", "MP4", kBrowse),  // delete record
    Make("MU5", "TD7", "UD7", "MP5", kEdit),    // edit record
    Make("MU6", "TD8", "UD8", "MP6", kSave),    // save record
    Make("MU9", "TD10", "UD10", "MP13", kSave), // revert record
    Make("MU7", "TD9", "UD9", "MP7", kBrowse),  // find
    Make("MU8", nullptr, nullptr, "MP", kEdit), // go-to submenu
    Make("PNa1", "TD1", "UD1", "MP8", kBack, true),
    Make("Pna2", "TD2", "UD2", "MP9", kBack, true),
    Make("PNa3", "TD3", "UD3", "MP10", kForward, true),
    Make("PNa4", "TD4", "UD4", "MP11", kForward, true),
    Make("PNa5", "TD5", "UD5", "MP12", kEdit, true), // new record
    // Cut, copy and paste: while editing, the field entered last decides.
    Row{{"MU1", "MU2", "MU3"},
        {"TS6", "TS7", "TS8"},
        nullptr,
        {"MP1", "MP2", "MP3"},
        {kClipboard[0], kClipboard[1], kClipboard[2], kClipboard[3], kClipboard[4]}},
};

} // namespace

CommandState Derive(bool editing, bool bof, bool eof)
{
    // Editing wins over the position, so a window editing an empty table still reports Editing.
    if (editing)
        return CommandState::Editing;
    // Checked before the single ends, since an empty table is at both: bof and eof true gives
    // Empty, not AtFirst.
    if (bof && eof)
        return CommandState::Empty;
    if (bof)
        return CommandState::AtFirst;
    if (eof)
        return CommandState::AtLast;
    return CommandState::Browsing;
}

std::span<const Row> Rows()
{
    return kRows;
}

Setting MainSetting(const Row &row, CommandState state)
{
    // int(state) follows the enum order, Editing 0 through Browsing 4.
    return row.states[int(state)];
}

Setting PopupSetting(const Row &row, CommandState state)
{
    // For PNa1 while editing, MainSetting gives Off (kBack[0]) but PopupSetting gives Untouched.
    if (state == CommandState::Editing && row.popupUntouchedWhileEditing)
        return Untouched;
    return row.states[int(state)];
}

ToolbarLineUp LineUp(bool standardPresent, int standardWidth, bool databasePresent,
                     int databaseWidth)
{
    // With the standard toolbar 120 wide and the database toolbar 200, the result is {0, 120,
    // 320}; without the database toolbar, {0, none, 120}; without the standard one, the database
    // toolbar starts at 0.
    const int afterStandard = standardPresent ? standardWidth : 0;
    if (!databasePresent)
        return {0, std::nullopt, afterStandard};
    return {0, afterStandard, afterStandard + databaseWidth};
}

int TipsTextWidth(int clientWidth)
{
    // Clamped at 0: a client width of 100 gives 0, not -56.
    return std::max(0, clientWidth - 156);
}

} // namespace commandstates
