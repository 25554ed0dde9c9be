#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// Menu keys. Qt would fire the shortcut of an item under a disabled submenu
// and cannot let a record window's popup win over the main menu, so no menu
// item registers a Qt shortcut: one application filter routes the keys.
//
// A key of an item is honoured only while the item and every menu above it
// are enabled; the click handler of each menu above runs first, top down,
// each after its own enabled test (so a menu's handler can enable the item
// just in time). A key that names an item is used up even when the item is
// disabled. While the focus is inside a scope that has a key menu (a record
// window), that menu is asked first; then the window's main menu.
namespace menukeys {

// Shows the key beside the item's caption and makes the item answer it.
void SetKey(QAction *item, const QKeySequence &key, const QString &shown = QString());
// The same for a key written as the menu tables write it ("Ctrl+O", "Ins",
// "Enter"), shown as written.
void SetKey(QAction *item, const char *key);
QKeySequence Key(const QAction *item);
// Further keys the item answers, not shown beside its caption.
void SetKeyAliases(QAction *item, const QList<QKeySequence> &keys);

// The handler run when the submenu's key path passes through it (and when it
// opens, which the caller wires itself).
void SetMenuClick(QMenu *menu, std::function<void()> click);

// The main menu of a window: its keys act while the focus is in that window.
void SetMainMenu(QWidget *window, QMenuBar *bar);
// Keys pressed in the window that holds widget (the assistant, a floating
// toolbar) act on the main menu of owner while owner is enabled, as if
// pressed in owner: the menu's keys and Alt with the mnemonic of one of its
// menus, which opens that menu.
void ShareMainMenu(QWidget *widget, QWidget *owner);
// A popup whose keys win while the focus is inside scope. A null popup
// removes the scope's menu.
void SetScopeMenu(QWidget *scope, QMenu *popup);
// A key of the windowing system that scope (a child window) answers itself
// while the focus is inside it, whatever the menus' states: it wins over
// the scope's popup and the main menu.
void SetScopeKey(QWidget *scope, const QKeySequence &key, std::function<void()> run);

// Check marks as the menus show them: an unchecked item shows no box, and
// choosing an item never checks it by itself: its handler decides.
void SetChecked(QAction *item, bool checked);

// Runs an item the way its key does; true when some menu has the key.
bool RouteKey(QWidget *focus, const QKeySequence &key);

} // namespace menukeys
