#pragma once

#include "widgets/FieldDataLink.h"

#include <QComboBox>

namespace widgets {

// An editable combo box of a field of the current row: the items are
// offered, not enforced; the field gets the text shown in the box. Typed
// text never becomes an item. The cycle is FieldDataLink's; the record
// commands' keys are left to the window (CommandKeys.h).
class TDBComboBox : public QComboBox, public DataControl
{
    Q_OBJECT
public:
    explicit TDBComboBox(QWidget *parent = nullptr);

    void setItems(const QStringList &items);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField();
    void showText(const QString &text);
};

} // namespace widgets
