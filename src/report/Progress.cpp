#include "Progress.h"

#include <QApplication>
#include <QProgressDialog>

namespace report {

Progress::Progress(const QString &title, const QString &text, int maximum)
    : m_dialog(new QProgressDialog(QApplication::activeWindow())), m_maximum(std::max(0, maximum))
{
    m_dialog->setWindowTitle(title);
    m_dialog->setLabelText(text);
    m_dialog->setCancelButton(nullptr);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(400);
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    m_dialog->setRange(0, m_maximum);
    m_dialog->setValue(0);
    m_sinceUpdate.start();
}

Progress::~Progress()
{
    delete m_dialog;
}

void Progress::setValue(int value, const QString &text)
{
    // Each update of a shown modal progress window handles pending events;
    // a few per second are enough to keep it alive.
    if (!m_dialog || m_sinceUpdate.elapsed() < 50)
        return;
    m_sinceUpdate.restart();
    if (!text.isEmpty())
        m_dialog->setLabelText(text);
    m_dialog->setValue(m_maximum > 0 ? std::min(value, m_maximum) : 0);
}

} // namespace report
