#pragma once

#include "widgets/FieldDataLink.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace widgets {

// A group of radio buttons that stores a given value per item in a field of
// the current row ("T" and "F" for the speed: a logical field takes them as
// true and false). A field value that matches no item checks none. The
// cycle is FieldDataLink's.
class TDBRadioGroup : public QGroupBox, public DataControl
{
    Q_OBJECT
public:
    explicit TDBRadioGroup(QWidget *parent = nullptr);

    // One button per item; its value defaults to its caption.
    void setItems(const QStringList &items, const QStringList &values = {});
    QStringList items() const { return m_items; }
    QList<QRadioButton *> buttons() const;
    // The checked item, -1 for none.
    int itemIndex() const;
    QString value() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showField();
    void write();
    void check(int index);
    QButtonGroup *m_group;
    QStringList m_items;
    QStringList m_values;
};

} // namespace widgets
