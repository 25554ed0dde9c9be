#include "widgets/DBMemo.h"

#include "widgets/CommandKeys.h"

#include <QFocusEvent>

namespace widgets {

TDBMemo::TDBMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    // Lines wrap at the edge; the small note boxes have no room for bars.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_link = new FieldDataLink(
        this, [this] { showField(); }, [this] { m_link->field()->setAsString(toPlainText()); });
    leaveCommandKeysToRouting(this);
    // Also fired by showing the field, which the link tells apart.
    connect(this, &QPlainTextEdit::textChanged, m_link, &FieldDataLink::userChanged);
}

void TDBMemo::showField()
{
    const QString value = m_link->text();
    if (value != toPlainText())
        setPlainText(value);
}

void TDBMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    m_link->controlLeft(event);
}

} // namespace widgets
