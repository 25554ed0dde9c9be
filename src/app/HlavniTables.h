#pragma once

#include <QString>

#include <span>

// The main window's commands as data: every menu item, popup item, toolbar
// button and Outlook button with its name, caption, key, hint, picture and
// the handler it runs. THlavniDialog builds its menus and bars from these
// tables; handlers are found by name among its slots.
namespace hlavni {

enum Flag : unsigned {
    Disabled = 1,  // disabled at start
    Checked = 2,   // checked at start
    Hidden = 4,    // hidden at start
    Separator = 8, // a separator line; only the name counts
    Submenu = 16,  // opens the items whose parent it is
};

// One item of the main menu or of a popup menu, in menu order. Top-level
// menus have no parent; a popup menu's first level has the popup's name.
struct MenuItem
{
    const char *name;
    const char *parent;
    const char *caption = "";
    const char *key = nullptr; // as the menu shows it: "Ctrl+O", "Enter", "Ins"
    const char *hint = nullptr;
    const char *handler = nullptr;
    int picture = -1; // index in ImageList2
    unsigned flags = 0;
};

std::span<const MenuItem> MainMenu();
std::span<const MenuItem> PopupMenus(); // PopupMenu1 and PopupMenu2

struct Toolbar
{
    const char *name;
    const char *caption;
    const char *dock;
    int position; // along its dock
};

// A toolbar button; a row without a name is a separator.
struct ToolButton
{
    const char *toolbar;
    const char *name;
    int picture = -1;
    const char *hint = nullptr;
    const char *handler = nullptr;
    unsigned flags = 0;
};

std::span<const Toolbar> Toolbars();
std::span<const ToolButton> ToolButtons(); // the buttons of the four toolbars

struct LookOutPage
{
    const char *name;
    const char *caption;
    const char *hint;
};

struct LookOutButton
{
    const char *page;
    const char *name;
    const char *caption;
    const char *handler;
    int picture;
    const char *hint;
    unsigned flags = 0;
};

std::span<const LookOutPage> LookOutPages();
std::span<const LookOutButton> LookOutButtons();

// The bars whose visibility section Zobrazit of the product ini keeps.
struct BarSetting
{
    const char *key;
    const char *bar;
    const char *menuItem;
    const char *popupItem;
};

std::span<const BarSetting> BarSettings();

// Widths of the status bar's three panels.
std::span<const int> StatusPanels();
// A status panel's text after six blanks, which keep it clear of the
// picture at the panel's left.
QString IndentedPanelText(const QString &text);

// The hint of the main window and of most of its controls.
inline constexpr const char *kDefaultHint = "Stiskněte klávesu F1 pro nápovědu";

} // namespace hlavni
