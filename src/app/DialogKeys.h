#pragma once

#include <functional>

class QWidget;

// Esc, Return and Enter pressed in a control that would use them itself (an
// edit, a button, a check box) go to the form's key handler instead, run
// inside the error boundary; the control never sees them.
void ForwardDialogKeys(QWidget *control, std::function<void(int)> formKeyDown);
