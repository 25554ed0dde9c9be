#include "widgets/ErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace widgets {

namespace {
ErrorReporter &current()
{
    static ErrorReporter reporter;
    return reporter;
}
} // namespace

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
