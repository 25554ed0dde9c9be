#include "widgets/Hint.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QStatusTipEvent>
#include <QVariant>
#include <QWidget>

namespace widgets {

namespace {
constexpr char HintProperty[] = "hint";
}

void setHint(QWidget *widget, const QString &hint)
{
    if (widget->property(HintProperty).toString() == hint &&
        widget->property(HintProperty).isValid())
        return;
    widget->setProperty(HintProperty, hint);
}

QString hint(const QWidget *widget)
{
    return widget->property(HintProperty).toString();
}

QString effectiveHint(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QString own = hint(w);
        if (!own.isEmpty())
            return own;
    }
    return QString();
}

void setHint(QAction *action, const QString &hint)
{
    // Menus already announce an item's status tip when it is highlighted;
    // the tracker below picks that announcement up.
    action->setStatusTip(hint);
}

QString hint(const QAction *action)
{
    return action->statusTip();
}

HintTracker::HintTracker(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

HintTracker::~HintTracker()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void HintTracker::refresh()
{
    const QWidget *under = QApplication::widgetAt(QCursor::pos());
    setCurrent(under ? effectiveHint(under) : QString());
}

void HintTracker::setCurrent(const QString &hint)
{
    if (m_hasHint && hint == m_hint)
        return;
    m_hasHint = true;
    m_hint = hint;
    emit hintChanged(m_hint);
}

bool HintTracker::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        // Entering a nested control delivers Enter from the outermost
        // widget inwards, so the last one wins.
        // A tooltip that slides under the mouse is no control.
        if (watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window()->windowType() != Qt::ToolTip)
            setCurrent(effectiveHint(static_cast<QWidget *>(watched)));
        break;
    case QEvent::Leave:
        // Going back from a child to its parent delivers no Enter.
        if (watched->isWidgetType())
            refresh();
        break;
    case QEvent::StatusTip:
        // A menu announces its highlighted item to the widget that opened
        // it, and the event climbs that widget's parents (hence the
        // equality test in setCurrent). Controls carry no status tips.
        if (QApplication::activePopupWidget() || watched->inherits("QMenuBar"))
            setCurrent(static_cast<QStatusTipEvent *>(event)->tip());
        break;
    default:
        break;
    }
    return false;
}

} // namespace widgets
