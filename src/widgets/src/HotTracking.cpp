#include "HotTracking.h"

#include "widgets/HotLight.h"

#include <QEvent>
#include <QWidget>

namespace widgets {

namespace {

const char *const kSuspended = "widgetsHotLightSuspended";

// A control lights up only when its window takes input, and the window it
// belongs to (a floating toolbar belongs to the main window).
bool Suspended(const QWidget *control)
{
    for (const QWidget *window = control->window(); window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (window->property(kSuspended).toBool())
            return true;
    }
    return false;
}

} // namespace

void setHotLightSuspended(QWidget *window, bool suspended)
{
    if (!window || window->property(kSuspended).toBool() == suspended)
        return;
    window->setProperty(kSuspended, suspended);
    for (detail::HotTracking *tracking : window->findChildren<detail::HotTracking *>())
        tracking->refresh();
}

namespace detail {

HotTracking::HotTracking(QWidget *control) : QObject(control), m_control(control)
{
    control->installEventFilter(this);
}

void HotTracking::setHot(bool hot)
{
    hot = hot && m_control->isEnabled() && !Suspended(m_control);
    if (hot == m_hot)
        return;
    m_hot = hot;
    m_control->update();
}

void HotTracking::refresh()
{
    setHot(m_control->isVisible() && m_control->underMouse());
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
        refresh();
        break;
    default:
        break;
    }
    return false;
}

} // namespace detail

} // namespace widgets
