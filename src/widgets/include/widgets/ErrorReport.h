#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace widgets {

// How a control reports a failure it cannot pass on to a handler (a value
// its field cannot take, found when the user leaves the control). By
// default a message box with the message as plain text; the program may
// route it through its own error display, and tests record it.
using ErrorReporter = std::function<void(QWidget *control, const QString &message)>;
void setErrorReporter(ErrorReporter reporter); // empty restores the default
void reportError(QWidget *control, const QString &message);
// Reports the message once the event being handled is done, so that the
// window is whole behind it; a message already waiting is not added again
// (several controls meeting the same damaged row).
void reportErrorLater(QWidget *control, const QString &message);

} // namespace widgets
