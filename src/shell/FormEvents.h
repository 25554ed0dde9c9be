#pragma once

// Form events that many forms route the same way, each done once here.

#include <functional>

class QWidget;

// The program's showing of the form (not the window system's re-showing)
// runs its FormShow handler inside the error boundary, after the dialog
// rule's own work when the form joins the rule afterwards.
void RunFormShowOnShow(QWidget *form);

// Esc, Return and Enter pressed in a control that would use them itself (an
// edit, a button, a check box) go to the form's key handler instead, run
// inside the error boundary; the control never sees them.
void ForwardDialogKeys(QWidget *control, std::function<void(int)> formKeyDown);
