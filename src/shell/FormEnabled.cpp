#include "shell/FormEnabled.h"

#include "widgets/HotLight.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace {

const char *const kDisabled = "kazetovnaFormDisabled";

bool IsInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// A widget is blocked when its form is disabled, or the form that owns its
// window (a floating toolbar belongs to the main window).
bool Blocked(const QWidget *widget)
{
    for (const QWidget *form = widget->window(); form;
         form = form->parentWidget() ? form->parentWidget()->window() : nullptr) {
        if (!FormEnabled(form))
            return true;
    }
    return false;
}

// Qt's own shortcuts (a child window's Ctrl+F4 in its system menu) reach
// their action or shortcut object, not a widget: they count as input of the
// widgets they belong to.
bool ShortcutBlocked(QObject *target)
{
    if (auto *shortcut = qobject_cast<QShortcut *>(target)) {
        auto *owner = qobject_cast<QWidget *>(shortcut->parent());
        return owner && Blocked(owner);
    }
    if (auto *action = qobject_cast<QAction *>(target))
        for (QObject *owner : action->associatedObjects())
            if (owner->isWidgetType() && Blocked(static_cast<QWidget *>(owner)))
                return true;
    return false;
}

// One filter for the whole application: it drops input meant for a widget
// of a disabled form before the widget sees it, and hands the activation a
// disabled form gets (a click on it) back to the window that was last active
// while enabled, the shown balloon that disabled it, so that the balloon's
// keys keep working.
class InputBlocker : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            Activated(static_cast<QWidget *>(watched));
            return false;
        }
        const bool input = IsInput(event);
        const bool close = event->type() == QEvent::Close && event->spontaneous();
        if (!input && !close)
            return false;
        if (!watched->isWidgetType())
            return event->type() == QEvent::Shortcut && ShortcutBlocked(watched);
        if (!Blocked(static_cast<QWidget *>(watched)))
            return false;
        if (close)
            event->ignore();
        if (event->type() == QEvent::MouseButtonPress)
            GiveBackActivation(static_cast<QWidget *>(watched)->window());
        return true;
    }

private:
    void Activated(QWidget *window)
    {
        if (!window->isWindow())
            return;
        if (Blocked(window))
            GiveBackActivation(window);
        else
            m_lastEnabled = window;
    }

    // Later, so that the window system has finished the activation it is
    // giving the disabled window.
    void GiveBackActivation(QWidget *blocked)
    {
        QWidget *popup = m_lastEnabled;
        if (!popup || popup == blocked || !popup->isVisible() || Blocked(popup))
            return;
        QMetaObject::invokeMethod(
            popup,
            [popup = QPointer<QWidget>(popup)] {
                if (popup && popup->isVisible() && !Blocked(popup) &&
                    QApplication::activeWindow() != popup)
                    popup->activateWindow();
            },
            Qt::QueuedConnection);
    }

    QPointer<QWidget> m_lastEnabled;
};

void EnsureBlocker()
{
    static InputBlocker *blocker = nullptr;
    if (blocker)
        return;
    blocker = new InputBlocker;
    blocker->setParent(qApp);
    qApp->installEventFilter(blocker);
}

} // namespace

void SetFormEnabled(QWidget *form, bool enabled)
{
    if (!form)
        return;
    EnsureBlocker();
    form->setProperty(kDisabled, !enabled);
    // The entry that opened a follow-up stays under the mouse; it must not
    // stay lit while its form takes no input.
    widgets::setHotLightSuspended(form, !enabled);
}

bool FormEnabled(const QWidget *form)
{
    return form && !form->property(kDisabled).toBool();
}
