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
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            m_link->userChanged();
    });
}

void TDBMemo::showField()
{
    const QString value = m_link->text();
    if (value == toPlainText())
        return;
    m_showing = true;
    setPlainText(value);
    m_showing = false;
}

void TDBMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    m_link->controlLeft(event);
}

} // namespace widgets
