/*
 * Paints a flat push button as a rounded outline. Its border and fill show three states: disabled,
 * hot (the pointer is over it, as the HotTracking helper reports), and pressed while hot. The
 * caption is centred and moves one pixel down and right while sunk. Disabled text is drawn
 * embossed, white and offset under grey.
 */
#include "widgets/OfficeButton.h"

#include "HotTracking.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace widgets {

TOfficeButton::TOfficeButton(QWidget *parent)
    : QAbstractButton(parent), m_hot(new detail::HotTracking(this))
{
    setFocusPolicy(Qt::NoFocus);
}

TOfficeButton::TOfficeButton(const QString &caption, QWidget *parent) : TOfficeButton(parent)
{
    setText(caption);
}

void TOfficeButton::setRoundSize(int size)
{
    if (size == m_roundSize)
        return;
    m_roundSize = size;
    update();
}

QSize TOfficeButton::sizeHint() const
{
    return QSize(64, 20);
}

bool TOfficeButton::isHot() const
{
    return m_hot->isHot();
}

void TOfficeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The round size is taken as the corner diameter and halved to the radius.
    const qreal radius = m_roundSize / 2.0;
    // The half-pixel inset puts the antialiased 1-pixel pen on whole pixels inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A press counts as sunk only while the pointer stays over the button, so dragging off while
    // the button is held shows it raised again.
    const bool sunk = isDown() && isHot();

    QColor border(128, 128, 128);
    QColor fill = Qt::transparent;
    if (!isEnabled()) {
        border = QColor(192, 192, 192);
    } else if (sunk) {
        border = QColor(0, 0, 128);
        fill = QColor(0, 0, 128, 48);
    } else if (isHot()) {
        border = QColor(0, 0, 128);
        fill = QColor(255, 255, 255, 170);
    }
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, radius, radius);

    QRect textRect = rect();
    if (sunk)
        textRect.translate(1, 1);
    painter.setFont(font());
    if (!isEnabled()) {
        painter.setPen(Qt::white);
        painter.drawText(textRect.translated(1, 1), Qt::AlignCenter, text());
        painter.setPen(QColor(128, 128, 128));
    } else {
        painter.setPen(palette().color(QPalette::ButtonText));
    }
    painter.drawText(textRect, Qt::AlignCenter, text());
}

} // namespace widgets
