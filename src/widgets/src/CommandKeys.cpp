/*
 * Lets controls hand command keys (Enter, F5–F8, Insert with no modifier, Ctrl or Shift, and Ctrl
 * with Delete, X, C or V) to a CommandKeyRouter instead of handling them themselves. A control
 * opts in through leaveCommandKeysToRouting(), which installs one shared event filter. The router
 * is found by walking from the control up its parents to the nearest widget that has one set. A
 * key press the router does not take goes on to the control as usual.
 */
#include "widgets/CommandKeys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace widgets {

namespace {

constexpr char RouterProperty[] = "commandKeyRouter";

class CommandKeyFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!isCommandKey(key) || !watched->isWidgetType())
            return false;
        auto *control = static_cast<QWidget *>(watched);
        CommandKeyRouter *router = commandKeyRouter(control);
        if (event->type() == QEvent::ShortcutOverride) {
            // Accepted: the key press comes to the control (and its router).
            // Ignored: the window's shortcuts get it first.
            key->setAccepted(router != nullptr);
            return true;
        }
        // If there is no router, or it declines the key, the control gets the key press.
        if (router && router->routeCommandKey(control, key->keyCombination())) {
            key->accept();
            return true;
        }
        return false;
    }
};

CommandKeyFilter *sharedFilter()
{
    static QPointer<CommandKeyFilter> filter;
    // Created on first use with qApp as its parent; the QPointer lets it be made again if it was
    // deleted.
    if (!filter)
        filter = new CommandKeyFilter(qApp);
    return filter;
}

} // namespace

CommandKeyRouter::~CommandKeyRouter() = default;

bool isCommandKey(QKeyCombination combination)
{
    // The keypad flag is dropped, so keypad Enter counts like Return. Ctrl+Insert counts;
    // Ctrl+Shift+Insert does not.
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers() & ~Qt::KeypadModifier;
    switch (combination.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
        return modifiers == Qt::NoModifier;
    case Qt::Key_Insert:
        return modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier ||
               modifiers == Qt::ShiftModifier;
    case Qt::Key_Delete:
    case Qt::Key_X:
    case Qt::Key_C:
    case Qt::Key_V:
        return modifiers == Qt::ControlModifier;
    default:
        return false;
    }
}

bool isCommandKey(const QKeyEvent *event)
{
    return isCommandKey(event->keyCombination());
}

void setCommandKeyRouter(QWidget *scope, CommandKeyRouter *router)
{
    // The property holds a bare pointer and owns nothing; the router must outlive the scope or be
    // cleared with nullptr, which removes the property so lookup goes on to the parents.
    scope->setProperty(RouterProperty,
                       router ? QVariant::fromValue(static_cast<void *>(router)) : QVariant());
}

CommandKeyRouter *commandKeyRouter(const QWidget *control)
{
    // Starts at the control itself, so the nearest scope wins.
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        const QVariant value = w->property(RouterProperty);
        if (value.isValid())
            return static_cast<CommandKeyRouter *>(value.value<void *>());
    }
    return nullptr;
}

void leaveCommandKeysToRouting(QWidget *control)
{
    control->installEventFilter(sharedFilter());
}

} // namespace widgets
