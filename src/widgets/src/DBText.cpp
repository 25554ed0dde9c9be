/*
 * Shows a field's text in a read-only label through a FieldDataLink whose write step does nothing.
 * With auto-size on, each display resizes the label to its size hint.
 */
#include "widgets/DBText.h"

namespace widgets {

TDBText::TDBText(QWidget *parent) : QLabel(parent)
{
    // Field contents are shown as written, never read as markup.
    setTextFormat(Qt::PlainText);
    m_link = new FieldDataLink(
        this, [this] { showField(); }, [] {});
}

void TDBText::setAutoSize(bool on)
{
    if (on == m_autoSize)
        return;
    m_autoSize = on;
    // Applies the new setting now by showing the field again.
    m_link->show();
}

void TDBText::showField()
{
    const QString value = m_link->text();
    if (value != text())
        setText(value);
    if (m_autoSize) {
        const QSize wanted = sizeHint();
        if (size() != wanted)
            resize(wanted);
    }
}

} // namespace widgets
