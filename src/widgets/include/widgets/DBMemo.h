#pragma once

#include "widgets/FieldDataLink.h"

#include <QPlainTextEdit>

namespace widgets {

// A multi-line plain-text edit of a (memo) field of the current row, with
// no length limit, lines wrapped and no scroll bars; Tab moves on to the
// next control. The cycle is
// FieldDataLink's; the record commands' keys, Enter among them, are left to
// the window (CommandKeys.h).
class TDBMemo : public QPlainTextEdit, public DataControl
{
    Q_OBJECT
public:
    explicit TDBMemo(QWidget *parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField();
};

} // namespace widgets
