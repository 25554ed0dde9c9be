#pragma once

#include <QKeyCombination>

class QEvent;
class QKeyEvent;
class QWidget;

namespace widgets {

// The keys of the record commands: Enter, Ins, Ctrl+Ins, Shift+Ins,
// Ctrl+Del, F5 to F8, Ctrl+X, Ctrl+C and Ctrl+V. Data-bound controls do not
// keep these keys for themselves (a plain QLineEdit would take Ctrl+C,
// Shift+Ins and the like, a memo would take Enter); they leave them to the
// window's command routing.
bool isCommandKey(QKeyCombination key);
bool isCommandKey(const QKeyEvent *event);

// The routing of a window (for instance a record window, whose own popup
// commands get these keys first while the focus is inside it).
class CommandKeyRouter
{
public:
    virtual ~CommandKeyRouter();
    // Called when a command key is pressed in a control inside the scope the
    // router is set on. Return true when the key was taken: a command ran,
    // or the key is swallowed because its command is disabled. Return false
    // to let the control handle the key as a plain control would.
    virtual bool routeCommandKey(QWidget *control, QKeyCombination key) = 0;
};

// Sets the router of every control inside `scope` (nullptr removes it). The
// router must outlive the scope or be removed first.
void setCommandKeyRouter(QWidget *scope, CommandKeyRouter *router);
// The router of the nearest enclosing scope, or nullptr.
CommandKeyRouter *commandKeyRouter(const QWidget *control);

// Makes `control` leave the command keys to the routing. How a key travels:
// 1. Qt first asks the focused control whether it overrides the window's
//    shortcuts (QEvent::ShortcutOverride). For a command key the control
//    claims the key only when a router is set above it; otherwise it lets
//    the window's shortcuts (QAction, QShortcut) have it.
// 2. When the key press itself arrives, the router is asked first
//    (routeCommandKey); if it takes the key, the control does nothing.
// 3. Otherwise the control handles the key as usual (Enter is passed on to
//    its parents, Ctrl+C copies, ...).
// The data-bound controls call this on themselves; forms may call it on
// any other control.
void leaveCommandKeysToRouting(QWidget *control);

} // namespace widgets
