/*
 * Shows a field's value as a choice among radio buttons, through a FieldDataLink that calls
 * showField() to display the value and write() to store it. Item i is button id i; its stored
 * value is values[i] when given, and otherwise its caption. Clicking a button marks the field
 * changed. Focus leaving the whole group, rather than moving between its buttons, is reported to
 * the link.
 */
#include "widgets/DBRadioGroup.h"

#include "widgets/CommandKeys.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace widgets {

TDBRadioGroup::TDBRadioGroup(QWidget *parent) : QGroupBox(parent), m_group(new QButtonGroup(this))
{
    auto *column = new QVBoxLayout(this);
    // The items stand close to the frame, as in a small speed box.
    column->setContentsMargins(8, 6, 4, 6);
    column->setSpacing(2);
    m_link = new FieldDataLink(
        this, [this] { showField(); }, [this] { write(); });
    // idClicked comes only from user clicks, not from check(), so showing a field marks no change.
    connect(m_group, &QButtonGroup::idClicked, m_link, &FieldDataLink::userChanged);
}

void TDBRadioGroup::setItems(const QStringList &items, const QStringList &values)
{
    // A deleted button leaves the group by itself, so the ids restart from 0 below.
    for (QAbstractButton *button : m_group->buttons())
        delete button;
    m_items = items;
    m_values = values;
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        m_group->addButton(button, i);
        layout()->addWidget(button);
        button->installEventFilter(this);
        leaveCommandKeysToRouting(button);
    }
    // Rechecks the button that matches the field's current value among the new items.
    m_link->show();
}

QList<QRadioButton *> TDBRadioGroup::buttons() const
{
    QList<QRadioButton *> result;
    for (QAbstractButton *button : m_group->buttons())
        result.append(static_cast<QRadioButton *>(button));
    return result;
}

int TDBRadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

QString TDBRadioGroup::value() const
{
    const int index = itemIndex();
    if (index < 0)
        return QString();
    // Example: items {"Yes","No"} with values {"T"} gives "T" for item 0 and "No" for item 1. With
    // no button checked, this is empty.
    return index < m_values.size() ? m_values.at(index) : m_items.at(index);
}

void TDBRadioGroup::check(int index)
{
    if (index == itemIndex())
        return;
    if (index < 0) {
        // An exclusive group cannot uncheck its last button.
        m_group->setExclusive(false);
        if (QAbstractButton *checked = m_group->checkedButton())
            checked->setChecked(false);
        m_group->setExclusive(true);
    } else {
        m_group->button(index)->setChecked(true);
    }
}

void TDBRadioGroup::showField()
{
    const dbase::Field *field = m_link->field();
    int index = -1;
    // A missing or null field checks no button.
    if (field && !field->isNull()) {
        const QString text = field->asString();
        for (int i = 0; i < m_items.size() && index < 0; ++i) {
            const QString wanted = i < m_values.size() ? m_values.at(i) : m_items.at(i);
            // A logical field reads "True"/"False" and is stored as T/F.
            const bool logical = field->dataType() == dbase::FieldType::Logical;
            // The first match wins. For a logical field, a field reading "True" matches the value
            // "T" and also "Tak" by its first letter, but not "Yes".
            if (text.compare(wanted, Qt::CaseInsensitive) == 0 ||
                (logical && !wanted.isEmpty() &&
                 text.startsWith(wanted.left(1), Qt::CaseInsensitive)))
                index = i;
        }
    }
    check(index);
}

void TDBRadioGroup::write()
{
    dbase::Field *field = m_link->field();
    const QString chosen = value();
    if (field->dataType() == dbase::FieldType::Logical) {
        // An empty choice means no button is checked, and it makes the field null.
        if (chosen.isEmpty()) {
            field->clear();
            return;
        }
        const QChar first = chosen.at(0).toUpper();
        // Example: "yes", "T" and "1" store true; "No" or "F" stores false.
        field->setAsBoolean(first == QLatin1Char('T') || first == QLatin1Char('Y') ||
                            first == QLatin1Char('1'));
        return;
    }
    field->setAsString(chosen);
}

bool TDBRadioGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Leaving one button for another of the group is not leaving it.
        const QWidget *next = QApplication::focusWidget();
        // focusWidget() is the widget taking the focus; a move to another widget inside this group
        // is ignored.
        if (!next || !isAncestorOf(next))
            m_link->controlLeft(static_cast<QFocusEvent *>(event));
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace widgets
