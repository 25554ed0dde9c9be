/*
 * Ties a form's refresh to a zero-delay single-shot timer, and installs filters that start that
 * timer when watched objects receive chosen events.
 */
#include "shell/EventRefresh.h"

#include "shell/ErrorBoundary.h"

#include <QList>
#include <QPointer>

namespace eventrefresh {

namespace {

class EventWatch : public QObject
{
public:
    // Parented to the timer, so the watch is deleted with it and the watched object loses this
    // filter.
    EventWatch(QTimer *timer, QList<QEvent::Type> events)
        : QObject(timer), m_timer(timer), m_events(std::move(events))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (m_events.contains(event->type()))
            Request(m_timer);
        // Only observes: the event always continues to its receiver.
        return false;
    }

private:
    QPointer<QTimer> m_timer;
    QList<QEvent::Type> m_events;
};

} // namespace

void SetUp(QTimer *timer, std::function<void()> refresh)
{
    timer->setSingleShot(true);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [refresh = std::move(refresh)] { errorboundary::Run(refresh); });
}

void Follow(QTimer *timer, QObject *watched, std::initializer_list<QEvent::Type> events)
{
    if (!watched)
        return;
    auto *watch = new EventWatch(timer, QList<QEvent::Type>(events));
    watched->installEventFilter(watch);
}

} // namespace eventrefresh
