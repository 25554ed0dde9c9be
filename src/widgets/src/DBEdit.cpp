#include "widgets/DBEdit.h"

#include "dbase/Table.h"
#include "widgets/CommandKeys.h"

#include <QFocusEvent>

namespace widgets {

TDBEdit::TDBEdit(QWidget *parent) : QLineEdit(parent)
{
    m_link = new FieldDataLink(
        this, [this] { showField(); }, [this] { m_link->field()->setAsString(text()); });
    leaveCommandKeysToRouting(this);
    connect(this, &QLineEdit::textEdited, m_link, &FieldDataLink::userChanged);
}

void TDBEdit::setMaxLength(int length)
{
    m_ownLimit = qMax(0, length);
    m_link->show();
}

void TDBEdit::showField()
{
    const dbase::Field *field = m_link->field();
    int limit = m_ownLimit;
    if (limit == 0 && field && field->dataType() == dbase::FieldType::Character)
        limit = field->size();
    const int wanted = limit > 0 ? limit : 32767;
    if (maxLength() != wanted)
        QLineEdit::setMaxLength(wanted);
    const QString value = m_link->text();
    if (value != text()) {
        setText(value);
        // A value longer than the box shows from its beginning, as a title
        // or a list of actors is read.
        setCursorPosition(0);
    }
}

void TDBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_link->controlLeft(event);
}

} // namespace widgets
