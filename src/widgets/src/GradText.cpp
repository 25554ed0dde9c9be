/*
 * A label that draws its caption on one line with a gradient pen, from the start colour at the
 * left to the end colour at the caption's rightmost pixel; it asks for the caption's advance width
 * and the font's height.
 */
#include "widgets/GradText.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

namespace widgets {

TGradText::TGradText(QWidget *parent) : QWidget(parent)
{
}

TGradText::TGradText(const QString &caption, QWidget *parent) : QWidget(parent), m_caption(caption)
{
}

void TGradText::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    // The size hint depends on the caption, so layouts are told to ask again.
    updateGeometry();
    update();
}

void TGradText::setStartColor(const QColor &color)
{
    if (color == m_startColor)
        return;
    m_startColor = color;
    update();
}

void TGradText::setEndColor(const QColor &color)
{
    if (color == m_endColor)
        return;
    m_endColor = color;
    update();
}

QSize TGradText::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(m_caption), metrics.height());
}

void TGradText::paintEvent(QPaintEvent *)
{
    if (m_caption.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const QRect text = metrics.boundingRect(m_caption);
    const int left = 0;
    // The gradient ends at the text's rightmost pixel, but at least one pixel from the start so it
    // never has zero length.
    const int right = qMax(left + 1, left + text.right() + 1);
    QLinearGradient gradient(left, 0, right, 0);
    gradient.setColorAt(0, m_startColor);
    gradient.setColorAt(1, m_endColor);
    painter.setPen(QPen(QBrush(gradient), 1));
    // A baseline at the ascent puts the top of the font's line at the widget's top.
    painter.drawText(0, metrics.ascent(), m_caption);
}

} // namespace widgets
