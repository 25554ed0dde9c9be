#pragma once

#include "widgets/FieldDataLink.h"

#include <QLineEdit>

namespace widgets {

// A one-line edit of a field of the current row (FieldDataLink tells the
// cycle). A text field limits the length to the field's width unless
// setMaxLength gives a limit; a number field takes only the characters a
// number of its kind holds and refuses any other key with a beep. A value
// it is given shows from its beginning; disabled, it shows no selection and
// its value from its beginning.
// setReadOnly makes the read-only variant. The record commands' keys are
// left to the window (CommandKeys.h).
class TDBEdit : public QLineEdit, public DataControl
{
    Q_OBJECT
public:
    explicit TDBEdit(QWidget *parent = nullptr);

    // A limit of its own; 0 goes back to the field's width.
    void setMaxLength(int length);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showField();
    int m_ownLimit = 0;
};

} // namespace widgets
