#include "HotTracking.h"

#include <QEvent>
#include <QWidget>

namespace widgets::detail {

HotTracking::HotTracking(QWidget *control) : QObject(control), m_control(control)
{
    control->installEventFilter(this);
}

void HotTracking::setHot(bool hot)
{
    hot = hot && m_control->isEnabled();
    if (hot == m_hot)
        return;
    m_hot = hot;
    m_control->update();
}

bool HotTracking::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        setHot(true);
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        // A control hidden under the mouse (its balloon closed) gets no
        // leave event; it must not come back lit.
        setHot(false);
        break;
    case QEvent::EnabledChange:
        // Disabling puts the light out; enabling under the mouse lights it.
        setHot(m_control->isEnabled() && m_control->underMouse());
        break;
    default:
        break;
    }
    return false;
}

} // namespace widgets::detail
