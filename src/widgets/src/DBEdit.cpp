#include "widgets/DBEdit.h"

#include "dbase/Table.h"
#include "widgets/CommandKeys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>

namespace widgets {

namespace {

// Whether a number field takes the character: digits and a sign, and where
// the field holds more than whole numbers the decimal separator (the
// system's, or the point the engine reads as well) and the exponent.
bool TakesCharacter(const dbase::Field &field, QChar c)
{
    if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-')
        return true;
    if (field.isSmallInt())
        return false;
    return c == u'.' || c == QLocale().decimalPoint().front() || c == u'e' || c == u'E';
}

} // namespace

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
    if (value != text())
        setText(value);
    // A value longer than the box shows from its beginning, as a title or a
    // list of actors is read, also when it reads as what was typed into it.
    setCursorPosition(0);
}

void TDBEdit::keyPressEvent(QKeyEvent *event)
{
    const dbase::Field *field = m_link->field();
    if (field && field->dataType() == dbase::FieldType::Numeric && !isReadOnly()) {
        for (const QChar c : event->text())
            if (c.isPrint() && !TakesCharacter(*field, c)) {
                QApplication::beep();
                event->accept();
                return;
            }
    }
    QLineEdit::keyPressEvent(event);
}

void TDBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_link->controlLeft(event);
}

void TDBEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // When a window disables its edits one by one, the focus passes on
        // through the ones still enabled, and Qt selects each one's value
        // whole as it takes the focus, the cursor at the end: disabled, it
        // would be read from its end.
        deselect();
        setCursorPosition(0);
    }
}

} // namespace widgets
