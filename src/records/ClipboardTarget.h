#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;
class QWidget;

// Cut, copy and paste on the text field that a record window marks as its
// clipboard target, which need not have the focus: the commands come from
// the window's popup menu, the main window's menu or its toolbar.
namespace clipboardtarget {

enum class Operation { Cut, Copy, Paste };

// The edit operation on a one-line edit or a memo, as the platform's edit
// controls do it: cut and copy take the selected text (with nothing selected
// the clipboard keeps what it had); paste replaces the selection, or inserts
// at the caret, with the clipboard's text, only its first line in a one-line
// edit and no more than the edit's limit. A clipboard without text changes
// nothing. Any other widget is left alone.
void Perform(QWidget *field, Operation operation);

// Keeps the selection of a one-line edit when the focus leaves it, so that a
// later cut or copy acts on what the user selected (a memo keeps its own).
void KeepSelection(QLineEdit *edit);

// The control of a window that the user entered last, as long as it keeps
// that place: the focus coming back to it when the window is activated again
// or a menu or a dialog closes enters nothing anew. A control that loses the
// focus because it is disabled or hidden gives the place up, so the next
// focus it gets is an entry again.
class ActiveControl : public QObject
{
public:
    explicit ActiveControl(QWidget *window);

    QWidget *Control() const { return m_control; }
    // Whether the focus now arriving in control is an entry. Asked while
    // the focus arrives, before the control takes the place.
    bool Enters(const QWidget *control) const { return control != m_control; }

private:
    void FocusChanged(QWidget *old, QWidget *now);

    QWidget *m_window;
    QPointer<QWidget> m_control;
};

} // namespace clipboardtarget
