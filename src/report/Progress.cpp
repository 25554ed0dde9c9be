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

void ProgressWindow::reject()
{
    if (m_cancellable)
        emit canceled();
}

Progress::Progress(const QString &title, const QString &text, int maximum, Cancel cancel)
    : m_window(new ProgressWindow(cancel == Cancel::Offered, QApplication::activeWindow()))
{
    m_window->setWindowTitle(title);
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->setMinimumDuration(400);
    m_window->setAutoReset(false);
    m_window->setAutoClose(false);
    if (cancel == Cancel::Offered)
        QObject::connect(m_window, &QProgressDialog::canceled, m_window,
                         [this] { m_cancelled = true; });
    restart(text, maximum);
}

Progress::~Progress()
{
    delete m_window;
}

void Progress::restart(const QString &text, int maximum)
{
    m_maximum = std::max(0, maximum);
    m_sinceUpdate.start();
    if (!m_window)
        return;
    m_window->setLabelText(text);
    m_window->setRange(0, m_maximum);
    m_window->setValue(0);
}

void Progress::setValue(int value, const QString &text)
{
    if (!m_window)
        return;
    emit m_window->stepped(value);
    // Each update of a shown modal progress window handles pending events;
    // a few per second are enough to keep it alive.
    if (m_sinceUpdate.elapsed() < 50)
        return;
    m_sinceUpdate.restart();
    if (!text.isEmpty())
        m_window->setLabelText(text);
    m_window->setValue(m_maximum > 0 ? std::min(value, m_maximum) : 0);
}

bool Progress::wasCancelled() const
{
    return m_cancelled;
}

} // namespace report
