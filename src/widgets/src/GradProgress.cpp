/*
 * A progress bar whose filled part is a horizontal gradient from start to end colour over a back
 * colour, inside an optional bevel. Position stays within 0..m_maxValue; setPosition and
 * setMaxValue repaint synchronously through showChange, but only when the filled pixel width
 * differs from the one paintEvent last recorded.
 */
#include "widgets/GradProgress.h"

#include "Bevel.h"
#include "widgets/Animate.h"

#include <QLinearGradient>
#include <QPainter>

namespace widgets {

TGradProgress::TGradProgress(QWidget *parent) : QWidget(parent)
{
    // paintEvent covers the whole widget with bar and bevel, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGradProgress::setPosition(int position)
{
    // Negative positions are ignored; positions above the maximum are clamped down to it.
    if (position < 0)
        return;
    position = qMin(position, m_maxValue);
    if (position == m_position)
        return;
    m_position = position;
    emit positionChanged(m_position);
    showChange();
}

void TGradProgress::setMaxValue(int maxValue)
{
    if (maxValue < 0 || maxValue == m_maxValue)
        return;
    m_maxValue = maxValue;
    // Shrinking the maximum below the position pulls the position down with it and reports the
    // change.
    if (m_position > m_maxValue) {
        m_position = m_maxValue;
        emit positionChanged(m_position);
    }
    showChange();
}

void TGradProgress::setStartColor(const QColor &color)
{
    if (color == m_startColor)
        return;
    m_startColor = color;
    update();
}

void TGradProgress::setEndColor(const QColor &color)
{
    if (color == m_endColor)
        return;
    m_endColor = color;
    update();
}

void TGradProgress::setBackColor(const QColor &color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    update();
}

void TGradProgress::setBevel(Bevel bevel, int width)
{
    // Bevel::None forces width 0 so the bar takes the whole widget; a negative width becomes 0.
    width = bevel == Bevel::None ? 0 : qMax(0, width);
    if (bevel == m_bevel && width == m_bevelWidth)
        return;
    m_bevel = bevel;
    m_bevelWidth = width;
    update();
}

QRect TGradProgress::barRect() const
{
    return rect().adjusted(m_bevelWidth, m_bevelWidth, -m_bevelWidth, -m_bevelWidth);
}

int TGradProgress::filledWidth() const
{
    const int width = qMax(0, barRect().width());
    // A maximum of 0 shows an empty bar instead of dividing by zero.
    if (m_maxValue <= 0)
        return 0;
    // 64-bit so the product cannot overflow: a 300-pixel bar at 10,000,000 of 20,000,000
    // multiplies to 3,000,000,000, past int's range, before dividing down to 150.
    return int(qint64(width) * m_position / m_maxValue);
}

void TGradProgress::showChange()
{
    // A run of thousands of steps moves the bar by a pixel now and then:
    // only a change of the filled part is worth painting.
    if (!isVisible() || filledWidth() == m_paintedWidth)
        return;
    // Synchronous: the caller is usually a long run that does not return
    // to the event loop until it is done.
    repaint();
    advanceAnimations(window());
}

void TGradProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect bar = barRect();
    painter.fillRect(bar, m_backColor);

    const int filled = filledWidth();
    // Recorded here so showChange can tell whether the next step moves the visible edge.
    m_paintedWidth = filled;
    if (filled > 0) {
        // The gradient spans only the filled part, so both end colours show however far the bar
        // has got.
        QLinearGradient gradient(bar.left(), 0, bar.left() + filled, 0);
        gradient.setColorAt(0, m_startColor);
        gradient.setColorAt(1, m_endColor);
        painter.fillRect(QRect(bar.left(), bar.top(), filled, bar.height()), gradient);
    }

    if (m_bevel != Bevel::None) {
        const QColor dark(128, 128, 128);
        const QColor light(255, 255, 255);
        const QColor topLeft = m_bevel == Bevel::Lowered ? dark : light;
        const QColor bottomRight = m_bevel == Bevel::Lowered ? light : dark;
        // One bevel frame per pixel of width, each one pixel further in.
        for (int i = 0; i < m_bevelWidth; ++i)
            detail::drawBevel(painter, rect().adjusted(i, i, -i, -i), topLeft, bottomRight);
    }
}

} // namespace widgets
