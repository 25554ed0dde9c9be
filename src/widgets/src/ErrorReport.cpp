/*
 * Reports errors to the user through the reporter installed with setErrorReporter or, when none is
 * set, a modal message box over the control's window. reportErrorLater defers a report to the
 * event loop and drops a message while the same one is still waiting.
 */
#include "widgets/ErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace widgets {

namespace {
ErrorReporter &current()
{
    static ErrorReporter reporter;
    return reporter;
}
QStringList &waiting()
{
    static QStringList messages;
    return messages;
}
} // namespace

void reportErrorLater(QWidget *control, const QString &message)
{
    if (waiting().contains(message))
        return;
    waiting().append(message);
    // If the control is deleted before the timer fires, the pointer reads null and the box opens
    // with no parent.
    const QPointer<QWidget> target = control;
    QTimer::singleShot(0, qApp, [target, message] {
        waiting().removeOne(message);
        reportError(target, message);
    });
}

void setErrorReporter(ErrorReporter reporter)
{
    current() = std::move(reporter);
}

void reportError(QWidget *control, const QString &message)
{
    if (current()) {
        current()(control, message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message,
                    QMessageBox::Ok, control ? control->window() : nullptr);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace widgets
