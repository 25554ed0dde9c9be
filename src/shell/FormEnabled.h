#pragma once

class QWidget;

// A disabled form takes no mouse or keyboard input and cannot be closed by
// the window manager, but looks as it did: its controls keep their own
// enabled states and colours. Dialogs disable the main window and the
// assistant this way while they are open.
void SetFormEnabled(QWidget *form, bool enabled);
bool FormEnabled(const QWidget *form);
