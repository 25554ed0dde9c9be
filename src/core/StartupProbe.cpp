#include "core/StartupProbe.h"

#include <QCoreApplication>
#include <QEvent>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

class StartupProbe : public QObject
{
public:
    StartupProbe(QObject *window, qint64 launchedAt) : QObject(window), m_launchedAt(launchedAt)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window's paint event comes first, its children are painted and the
        // result flushed within the same expose: an event posted now runs once
        // the whole first frame is on the screen.
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return QObject::eventFilter(watched, event);
    }

    void customEvent(QEvent *) override
    {
        const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
        // The processor time as well: on a busy machine it varies far less
        // than the time on the clock.
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        std::printf("first-paint-ms %.2f cpu-ms %.2f\n", double(now - m_launchedAt) / 1e6,
                    double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

private:
    qint64 m_launchedAt;
    bool m_painted = false;
};

} // namespace

void InstallStartupProbe(QObject *window)
{
    bool ok = false;
    const qint64 launchedAt = qgetenv("KAZETOVNA_STARTUP_PROBE").toLongLong(&ok);
    if (window && ok)
        new StartupProbe(window, launchedAt);
}
