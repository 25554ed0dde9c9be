/*
 * Routes key presses through one application event filter to scope keys, scope popups and main
 * menus, all kept in a single Routing state. The Set functions fill that state, install the filter
 * on first use and drop each entry when its widget or menu is destroyed. For a key press, Handles
 * searches from the focus widget up to its window, then the main menu of that window or of a
 * sharing owner, and Route::run either calls the scope key or walks the found menu path.
 */
#include "shell/MenuKeys.h"

#include "shell/FormEnabled.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QVector>

namespace menukeys {

namespace {

// Properties on the QAction that hold its key and its extra keys.
const char *const kKey = "kazetovnaMenuKey";
const char *const kAliases = "kazetovnaMenuKeyAliases";

struct Routing
{
    // Each map is keyed by the raw widget or menu pointer, and destroyed connections remove
    // entries when the object goes away.
    QHash<QWidget *, QPointer<QMenuBar>> mainMenus;
    QHash<QWidget *, QPointer<QMenu>> scopeMenus;
    QHash<QWidget *, QHash<QKeySequence, std::function<void()>>> scopeKeys;
    QHash<QMenu *, std::function<void()>> clicks;
    // Widgets whose window lends its keys to an owner's main menu.
    QHash<QWidget *, QPointer<QWidget>> sharers;
};

Routing &State()
{
    static Routing routing;
    return routing;
}

// The path from the first menu level down to the item that carries the key.
using Path = QVector<QAction *>;

// Searches depth-first in menu order, so the first matching item wins. Each visited action is
// pushed onto path and popped again, leaving only the route on success. Submenu entries are
// descended into, never matched themselves. Example: File, then Export, then CSV carrying Ctrl+E
// yields the path File, Export, CSV.
bool FindIn(const QList<QAction *> &actions, const QKeySequence &key, Path &path)
{
    for (QAction *action : actions) {
        path.append(action);
        if (action->menu()) {
            if (FindIn(action->menu()->actions(), key, path))
                return true;
        } else if (!action->isSeparator() &&
                   (Key(action) == key ||
                    action->property(kAliases).value<QList<QKeySequence>>().contains(key))) {
            return true;
        }
        path.removeLast();
    }
    return false;
}

void RunPath(const Path &path)
{
    // Walks top down and stops at the first disabled action; a submenu's click handler runs before
    // the next level's enabled test, so it can enable what follows.
    for (QAction *action : path) {
        if (!action->isEnabled())
            return;
        if (QMenu *menu = action->menu()) {
            const auto it = State().clicks.constFind(menu);
            if (it != State().clicks.constEnd() && it.value())
                it.value()();
        } else {
            action->trigger();
        }
    }
}

// The window whose main menu answers keys pressed in window: the window
// itself, or the owner that a widget inside it shares the menu of.
QWidget *MenuWindow(QWidget *window)
{
    Routing &routing = State();
    if (routing.mainMenus.contains(window))
        return window;
    for (auto it = routing.sharers.cbegin(); it != routing.sharers.cend(); ++it) {
        QWidget *owner = it.value();
        // Returns nullptr while the owner is disabled, so the owner's menu ignores keys from the
        // sharing window.
        if (owner && owner != window && it.key()->window() == window)
            return FormEnabled(owner) ? owner : nullptr;
    }
    return nullptr;
}

QMenuBar *MainMenuOf(QWidget *window)
{
    return window ? State().mainMenus.value(window) : nullptr;
}

// What a key does: a scope's own key, or the menu path to an item.
struct Route
{
    std::function<void()> scopeKey;
    Path path;

    void run() const
    {
        if (scopeKey)
            scopeKey();
        else
            RunPath(path);
    }
};

bool Handles(QWidget *focus, const QKeySequence &key, Route *route)
{
    if (!focus)
        return false;
    QWidget *window = focus->window();
    // Input to a disabled form is not routed; the key goes on unhandled.
    if (!FormEnabled(window))
        return false;
    Routing &routing = State();
    // At each level, scope keys come before a scope popup, and a nearer scope comes before a
    // farther one. The walk stops at the window, so scopes of a parent window never answer.
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        const auto keys = routing.scopeKeys.constFind(w);
        if (keys != routing.scopeKeys.constEnd()) {
            const auto run = keys.value().constFind(key);
            if (run != keys.value().constEnd()) {
                route->scopeKey = run.value();
                return true;
            }
        }
        const auto it = routing.scopeMenus.constFind(w);
        if (it != routing.scopeMenus.constEnd() && it.value()) {
            Path found;
            if (FindIn(it.value()->actions(), key, found)) {
                route->path = found;
                return true;
            }
        }
        if (w->isWindow())
            break;
    }
    // A key found here is used up even when its item is disabled, because RunPath simply stops at
    // that item.
    if (QMenuBar *bar = MainMenuOf(MenuWindow(window))) {
        Path found;
        if (FindIn(bar->actions(), key, found)) {
            route->path = found;
            return true;
        }
    }
    return false;
}

// Alt and a menu's mnemonic pressed in a window that shares an owner's main
// menu: the owner comes to the front with that menu open. In the owner
// itself the menu bar does this on its own.
bool OpensSharedMenu(QWidget *focus, const QKeySequence &key)
{
    // Only a single Alt chord qualifies, for example Alt+F for a menu whose text marks F as its
    // mnemonic.
    if (!focus || key.count() != 1 || key[0].keyboardModifiers() != Qt::AltModifier)
        return false;
    QWidget *window = focus->window();
    QWidget *owner = MenuWindow(window);
    QMenuBar *bar = MainMenuOf(owner);
    if (!bar || owner == window || !FormEnabled(window))
        return false;
    for (QAction *action : bar->actions()) {
        if (!action->menu() || !action->isVisible() || !action->isEnabled() ||
            QKeySequence::mnemonic(action->text()) != key)
            continue;
        owner->activateWindow();
        bar->setActiveAction(action);
        return true;
    }
    return false;
}

QKeySequence KeyOf(const QKeyEvent *event)
{
    const int key = event->key();
    // Modifier keys on their own give an empty sequence, which the router lets pass.
    if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control ||
        key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr)
        return {};
    // The keypad's Enter and Ins are the same keys to the menus.
    Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Example: keypad Enter with no modifier becomes plain Return and matches an item whose key is
    // Return.
    int k = key == Qt::Key_Enter ? int(Qt::Key_Return) : key;
    return QKeySequence(QKeyCombination(mods, Qt::Key(k)));
}

class Router : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // ShortcutOverride is handled too, so a routed key is claimed before Qt's shortcut system
        // takes it.
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        if (!watched->isWidgetType())
            return false;
        const QKeySequence key = KeyOf(static_cast<QKeyEvent *>(event));
        if (key.isEmpty())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        Route route;
        if (!Handles(widget, key, &route)) {
            // A key no menu has may still open a shared main menu, but only on the key press
            // itself.
            return type == QEvent::KeyPress && OpensSharedMenu(widget, key);
        }
        if (type == QEvent::ShortcutOverride) {
            // Keep Qt's own shortcuts (and the widget's) off this key: it
            // comes back as a key press, which is routed below.
            event->accept();
            return true;
        }
        route.run();
        return true;
    }
};

void EnsureRouter()
{
    // Creates one router for the process as a child of qApp; the application object must already
    // exist.
    static Router *router = nullptr;
    if (router)
        return;
    router = new Router;
    router->setParent(qApp);
    qApp->installEventFilter(router);
}

} // namespace

void SetKey(QAction *item, const QKeySequence &key, const QString &shown)
{
    item->setProperty(kKey, key);
    QString text = item->text();
    // Drops any earlier key shown after the tab before appending the new one. For example,
    // Open<tab>Ctrl+O given Ctrl+P becomes Open<tab>Ctrl+P, and an empty key leaves just Open.
    const int tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        text.truncate(tab);
    if (!key.isEmpty())
        text +=
            QLatin1Char('\t') + (shown.isEmpty() ? key.toString(QKeySequence::NativeText) : shown);
    item->setText(text);
}

void SetKey(QAction *item, const char *key)
{
    const QString text = QString::fromLatin1(key);
    // Enter is the main keyboard's Return; the keypad's Enter is routed to it.
    const QKeySequence sequence = text == QLatin1String("Enter")
                                      ? QKeySequence(Qt::Key_Return)
                                      : QKeySequence::fromString(text, QKeySequence::PortableText);
    // The text as written, for example Ins, is shown instead of the native rendering.
    SetKey(item, sequence, text);
}

void SetChecked(QAction *item, bool checked)
{
    // Nothing to do when the item is already in the wanted state. The item is checkable only while
    // checked, so an unchecked item shows no box.
    if (item->isChecked() == checked && item->isCheckable() == checked)
        return;
    if (checked)
        item->setCheckable(true);
    item->setChecked(checked);
    if (!checked)
        item->setCheckable(false);
}

QKeySequence Key(const QAction *item)
{
    return item->property(kKey).value<QKeySequence>();
}

void SetKeyAliases(QAction *item, const QList<QKeySequence> &keys)
{
    item->setProperty(kAliases, QVariant::fromValue(keys));
}

void SetMenuClick(QMenu *menu, std::function<void()> click)
{
    EnsureRouter();
    State().clicks.insert(menu, std::move(click));
    // A later call for the same menu replaces its handler.
    QObject::connect(menu, &QObject::destroyed, qApp, [menu] { State().clicks.remove(menu); });
}

void SetMainMenu(QWidget *window, QMenuBar *bar)
{
    EnsureRouter();
    State().mainMenus.insert(window, bar);
    QObject::connect(window, &QObject::destroyed, qApp,
                     [window] { State().mainMenus.remove(window); });
}

void ShareMainMenu(QWidget *widget, QWidget *owner)
{
    EnsureRouter();
    // Only the first sharing of a widget connects its destroyed signal; a later call just changes
    // the owner.
    const bool known = State().sharers.contains(widget);
    State().sharers.insert(widget, owner);
    if (!known)
        QObject::connect(widget, &QObject::destroyed, qApp,
                         [widget] { State().sharers.remove(widget); });
}

void SetScopeMenu(QWidget *scope, QMenu *popup)
{
    EnsureRouter();
    if (!popup) {
        State().scopeMenus.remove(scope);
        return;
    }
    const bool known = State().scopeMenus.contains(scope);
    State().scopeMenus.insert(scope, popup);
    if (!known)
        QObject::connect(scope, &QObject::destroyed, qApp,
                         [scope] { State().scopeMenus.remove(scope); });
}

void SetScopeKey(QWidget *scope, const QKeySequence &key, std::function<void()> run)
{
    EnsureRouter();
    Routing &routing = State();
    const bool known = routing.scopeKeys.contains(scope);
    // Inserting the same key again replaces its handler; the scope's other keys stay.
    routing.scopeKeys[scope].insert(key, std::move(run));
    if (!known)
        QObject::connect(scope, &QObject::destroyed, qApp,
                         [scope] { State().scopeKeys.remove(scope); });
}

bool RouteKey(QWidget *focus, const QKeySequence &key)
{
    Route route;
    // Uses the same lookup as the filter, but without opening a shared menu by its Alt mnemonic.
    if (!Handles(focus, key, &route))
        return false;
    route.run();
    return true;
}

} // namespace menukeys
