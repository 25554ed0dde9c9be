/*
 * A modal progress window that redraws only a few times a second and either lets the user stop a
 * run or cannot be closed at all. Progress builds and configures that window, turns its canceled()
 * signal into a flag that the run polls through wasCancelled(), and passes stage and value updates
 * on only while the window still exists.
 */
#include "Progress.h"

#include <QApplication>
#include <QCloseEvent>

namespace report {

ProgressWindow::ProgressWindow(bool cancellable, QWidget *parent)
    : QProgressDialog(parent), m_cancellable(cancellable)
{
    if (cancellable)
        setCancelButtonText(QStringLiteral("Zrušit"));
    else
        setCancelButton(nullptr);
}

void ProgressWindow::closeEvent(QCloseEvent *event)
{
    // Closed by the window manager: a run that can stop stops, any other
    // keeps its window.
    if (m_cancellable)
        QProgressDialog::closeEvent(event);
    else
        event->ignore();
}

// Esc arrives here. Instead of the plain dialog rejection, a cancellable window emits canceled()
// as its button does, and any other window ignores the key.
void ProgressWindow::reject()
{
    if (m_cancellable)
        emit canceled();
}

void ProgressWindow::restart(const QString &text, int maximum)
{
    m_sinceUpdate.start();
    setLabelText(text);
    // A negative maximum is raised to 0, so -1 gives the range 0..0, which is the busy bar.
    setRange(0, std::max(0, maximum));
    setValue(0);
}

void ProgressWindow::step(int value, const QString &text)
{
    emit stepped(value);
    // Each update of a shown modal progress window handles pending events;
    // a few per second are enough to keep it alive.
    if (m_sinceUpdate.elapsed() < 50)
        return;
    m_sinceUpdate.restart();
    if (!text.isEmpty())
        setLabelText(text);
    // A value past the end is capped, so 120 of 100 shows 100. A busy bar with maximum 0 stays at
    // 0.
    setValue(maximum() > 0 ? std::min(value, maximum()) : 0);
}

Progress::Progress(const QString &title, const QString &text, int maximum, Cancel cancel)
    : m_window(new ProgressWindow(cancel == Cancel::Offered, QApplication::activeWindow()))
{
    m_window->setWindowTitle(title);
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->setMinimumDuration(400);
    // With both off, reaching the maximum neither empties nor hides the window, so one window
    // carries a run through several stages.
    m_window->setAutoReset(false);
    m_window->setAutoClose(false);
    if (cancel == Cancel::Offered)
        QObject::connect(m_window, &QProgressDialog::canceled, m_window,
                         [this] { m_cancelled = true; });
    m_window->restart(text, maximum);
}

Progress::~Progress()
{
    delete m_window;
}

void Progress::restart(const QString &text, int maximum)
{
    if (m_window)
        m_window->restart(text, maximum);
}

void Progress::setValue(int value, const QString &text)
{
    if (m_window)
        m_window->step(value, text);
}

bool Progress::wasCancelled() const
{
    return m_cancelled;
}

} // namespace report
