#include "app/FormEnabled.h"

#include <QApplication>
#include <QEvent>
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

// One filter for the whole application: it drops input meant for a widget
// of a disabled form before the widget sees it.
class InputBlocker : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool input = IsInput(event);
        const bool close = event->type() == QEvent::Close && event->spontaneous();
        if (!input && !close)
            return false;
        if (!watched->isWidgetType())
            return false;
        if (!Blocked(static_cast<QWidget *>(watched)))
            return false;
        if (close)
            event->ignore();
        return true;
    }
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
}

bool FormEnabled(const QWidget *form)
{
    return form && !form->property(kDisabled).toBool();
}
