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
    connect(lineEdit(), &QLineEdit::textEdited, m_link, &FieldDataLink::userChanged);
    connect(this, &QComboBox::activated, m_link, &FieldDataLink::userChanged);
}

void TDBComboBox::setItems(const QStringList &items)
{
    const QString shown = currentText();
    clear();
    addItems(items);
    showText(shown);
}

void TDBComboBox::showField()
{
    showText(m_link->text());
}

void TDBComboBox::showText(const QString &text)
{
    // The current item must be the one with exactly this text (or none):
    // QComboBox makes a matching item current when the edit is left, and
    // reports that as the user's choice.
    const int index = findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index == currentIndex() && text == currentText())
        return;
    setCurrentIndex(index);
    setEditText(text);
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
