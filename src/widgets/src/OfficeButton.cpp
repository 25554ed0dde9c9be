#include "widgets/OfficeButton.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace widgets {

TOfficeButton::TOfficeButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, false);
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

void TOfficeButton::setHot(bool hot)
{
    hot = hot && isEnabled();
    if (hot == m_hot)
        return;
    m_hot = hot;
    update();
}

void TOfficeButton::enterEvent(QEnterEvent *event)
{
    setHot(true);
    QAbstractButton::enterEvent(event);
}

void TOfficeButton::leaveEvent(QEvent *event)
{
    setHot(false);
    QAbstractButton::leaveEvent(event);
}

void TOfficeButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        setHot(isEnabled() && underMouse());
    QAbstractButton::changeEvent(event);
}

void TOfficeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = m_roundSize / 2.0;
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool sunk = isDown() && m_hot;

    QColor border(128, 128, 128);
    QColor fill = Qt::transparent;
    if (!isEnabled()) {
        border = QColor(192, 192, 192);
    } else if (sunk) {
        border = QColor(0, 0, 128);
        fill = QColor(0, 0, 128, 48);
    } else if (m_hot) {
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
