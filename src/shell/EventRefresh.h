#pragma once

#include <QEvent>
#include <QTimer>

#include <functional>
#include <initializer_list>

// A form's refresh of what it shows from its state (command states, tape
// bars) runs after the events that change that state, not on a clock, so an
// idle program sleeps. The form's timer becomes a zero-delay single shot:
// requests made together, or while a run is pending, coalesce into one run.
namespace eventrefresh {

// Makes the timer run the refresh, inside the error boundary, once per
// request burst.
void SetUp(QTimer *timer, std::function<void()> refresh);

// Asks for one run soon (nothing more while one is already pending).
inline void Request(QTimer *timer)
{
    if (timer && !timer->isActive())
        timer->start();
}

// Asks for a run whenever the watched object receives one of the events.
void Follow(QTimer *timer, QObject *watched, std::initializer_list<QEvent::Type> events);

} // namespace eventrefresh
