#include "widgets/DBComboBox.h"

#include "widgets/CommandKeys.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QLineEdit>

namespace widgets {

TDBComboBox::TDBComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Completion would change what the user typed.
    setCompleter(nullptr);
    m_link = new FieldDataLink(
        this, [this] { showField(); }, [this] { m_link->field()->setAsString(currentText()); });
    leaveCommandKeysToRouting(this);
    leaveCommandKeysToRouting(lineEdit());
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (!m_showing)
            m_link->userChanged();
    });
    connect(this, &QComboBox::activated, this, [this] {
        if (!m_showing)
            m_link->userChanged();
    });
}

void TDBComboBox::setItems(const QStringList &items)
{
    m_showing = true;
    const QString shown = currentText();
    clear();
    addItems(items);
    setEditText(shown);
    m_showing = false;
}

void TDBComboBox::showField()
{
    const QString value = m_link->text();
    if (value == currentText())
        return;
    m_showing = true;
    setCurrentIndex(findText(value, Qt::MatchExactly));
    setEditText(value);
    m_showing = false;
}

void TDBComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // Opening the list takes the focus for a moment; that is no leaving.
    if (view() && view()->isVisible())
        return;
    m_link->controlLeft(event);
}

} // namespace widgets
