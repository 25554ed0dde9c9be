#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

namespace widgets::detail {

// The one-pixel edge of a raised or sunken rectangle: `topLeft` along its top
// and left sides, `bottomRight` along the other two (light then dark for a
// raised look, the other way round for a sunken one).
inline void drawBevel(QPainter &painter, const QRect &r, const QColor &topLeft,
                      const QColor &bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

} // namespace widgets::detail
