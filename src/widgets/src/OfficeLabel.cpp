#include "widgets/OfficeLabel.h"

#include "HotTracking.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace widgets {

TOfficeLabel::TOfficeLabel(QWidget *parent) : QLabel(parent), m_hot(new detail::HotTracking(this))
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setCursor(Qt::PointingHandCursor);
}

TOfficeLabel::TOfficeLabel(const QString &caption, QWidget *parent) : TOfficeLabel(parent)
{
    setText(caption);
}

void TOfficeLabel::setHotColor(const QColor &color)
{
    if (color == m_hotColor)
        return;
    m_hotColor = color;
    if (isHot())
        update();
}

bool TOfficeLabel::isHot() const
{
    return m_hot->isHot();
}

void TOfficeLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        m_pressed = false;
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    QLabel::changeEvent(event);
}

void TOfficeLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QLabel::mousePressEvent(event);
}

void TOfficeLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && isEnabled() &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

void TOfficeLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int flags = int(alignment());
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    QFont face = font();
    if (isHot())
        face.setUnderline(true);
    painter.setFont(face);
    if (!isEnabled()) {
        painter.setPen(Qt::white);
        painter.drawText(area.translated(1, 1), flags, text());
        painter.setPen(QColor(128, 128, 128));
    } else {
        painter.setPen(isHot() ? m_hotColor : palette().color(QPalette::WindowText));
    }
    painter.drawText(area, flags, text());
}

} // namespace widgets
