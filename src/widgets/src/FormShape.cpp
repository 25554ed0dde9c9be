/*
 * Turns a form into a frameless, always-on-top balloon: a rounded body in one colour with an
 * optional tail at the bottom right or the right top. Setters mark the shape stale through
 * invalidate, which rebuilds at once only for a visible form; otherwise ensureCurrent rebuilds on
 * show, on paint, or on a size mismatch. rebuild renders the balloon into m_image and hands it to
 * WindowShape, or with reshaping off fills a plain rectangle and drops any mask. The event filter
 * paints that image and forwards key presses as keyDown.
 */
#include "widgets/FormShape.h"

#include "WindowShape.h"
#include "widgets/Colors.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace widgets {

using detail::WindowShape;

tformshape::tformshape(QWidget *form) : QObject(form), m_form(form), m_color(balloonColor())
{
    form->setWindowFlags(form->windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    WindowShape::prepare(form);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, m_color);
    form->setPalette(palette);
    form->installEventFilter(this);
}

void tformshape::setReshape(bool on)
{
    if (on == m_reshape)
        return;
    m_reshape = on;
    invalidate();
}

void tformshape::setBalloonEllips(int ellips)
{
    if (ellips == m_ellips)
        return;
    m_ellips = ellips;
    invalidate();
}

void tformshape::setBalloonIndent(int indent)
{
    if (indent == m_indent)
        return;
    m_indent = indent;
    invalidate();
}

void tformshape::setBalloonPosition(BalloonPosition position)
{
    if (position == m_position)
        return;
    m_position = position;
    invalidate();
}

void tformshape::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    QPalette palette = m_form->palette();
    palette.setColor(QPalette::Window, m_color);
    m_form->setPalette(palette);
    invalidate();
    // The second-copy warning blinks by changing colour: show it now.
    if (m_form->isVisible())
        m_form->repaint();
}

QPainterPath tformshape::balloonPath(const QSizeF &size, BalloonPosition position, int ellips,
                                     int indent, qreal inset)
{
    const qreal w = size.width();
    const qreal h = size.height();
    QRectF body(0, 0, w, h);
    // The tail is taken out of the size: 200×100 with indent 20 and bpBottomRight leaves a 200×80
    // body with the tail below it; any other position keeps the full size and draws no tail.
    if (position == bpBottomRight)
        body.setHeight(h - indent);
    else if (position == bpRightTop)
        body.setWidth(w - indent);
    body.adjust(inset, inset, -inset, -inset);

    // ellips is the corner diameter, so the radius is half of it, shrunk by the inset and never
    // negative: ellips 20 gives 10 for the fill and 9.5 for the outline.
    const qreal radius = qMax<qreal>(0, ellips / 2.0 - inset);
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);

    // The tail's base reaches one pixel into the body so that the union
    // leaves no seam in the outline.
    QPolygonF tail;
    if (position == bpBottomRight) {
        // A right triangle with legs of indent: its vertical side, TailOffset in from the right,
        // runs down to the image bottom, and its base spans indent pixels leftwards along the
        // body's bottom.
        const qreal x = w - TailOffset - inset;
        const qreal edge = body.bottom();
        tail << QPointF(x - indent, edge - 1) << QPointF(x - indent, edge) << QPointF(x, h - inset)
             << QPointF(x, edge - 1);
    } else if (position == bpRightTop) {
        // The mirror case: the horizontal side, TailOffset below the top, runs out to the image's
        // right edge, and the base spans indent pixels down the body's right side.
        const qreal y = TailOffset + inset;
        const qreal edge = body.right();
        tail << QPointF(edge - 1, y) << QPointF(w - inset, y) << QPointF(edge, y + indent)
             << QPointF(edge - 1, y + indent);
    }
    if (!tail.isEmpty()) {
        tail << tail.first();
        QPainterPath tailPath;
        tailPath.addPolygon(tail);
        path = path.united(tailPath);
    }
    return path.simplified();
}

void tformshape::ensureCurrent() const
{
    // Rebuilds when a setter or resize marked the shape stale, or when the cached image no longer
    // matches the form's size.
    if (m_stale || m_image.size() != m_form->size())
        const_cast<tformshape *>(this)->rebuild();
}

void tformshape::invalidate()
{
    m_stale = true;
    // A hidden form is shaped when it is shown: the program makes many
    // balloons at start and shows few of them.
    if (m_form->isVisible())
        rebuild();
}

QRegion tformshape::region() const
{
    ensureCurrent();
    return m_form->mask().isEmpty() ? QRegion(m_form->rect()) : m_form->mask();
}

QImage tformshape::image() const
{
    ensureCurrent();
    return m_image;
}

QImage tformshape::renderBalloon(const QSize &size, BalloonPosition position, const QColor &color,
                                 bool antialiased, int ellips, int indent)
{
    // Pixels outside the path stay fully transparent, which is what the mask or compositor cuts
    // away.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The fill uses inset 0 and the outline inset 0.5, so the 1-pixel black pen lands on the
    // fill's outermost pixels rather than half outside the image.
    painter.drawPath(balloonPath(size, position, ellips, indent, 0));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(balloonPath(size, position, ellips, indent, 0.5));
    return image;
}

void tformshape::rebuild()
{
    const QSize size = m_form->size();
    // A zero-sized form stays stale, so the first show or paint after it gets a size rebuilds it.
    if (size.isEmpty())
        return;
    m_stale = false;
    if (m_reshape) {
        // Without a compositor the edge is a 1-bit mask, so paint exactly
        // the pixels the mask keeps.
        m_image = renderBalloon(size, m_position, m_color, WindowShape::translucent(), m_ellips,
                                m_indent);
        WindowShape::apply(m_form, m_image);
    } else {
        m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_image.fill(m_color);
        if (!m_form->mask().isEmpty())
            m_form->clearMask();
    }
    m_form->update();
}

bool tformshape::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_form)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        invalidate();
        break;
    case QEvent::Paint:
        ensureCurrent();
        // Painted before the form's own paintEvent, which may draw on top.
        WindowShape::paint(m_form, m_image);
        break;
    case QEvent::Show:
        ensureCurrent();
        // Raised and activated on each show so the balloon comes up above other windows and
        // receives the key presses forwarded as keyDown.
        m_form->raise();
        m_form->activateWindow();
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        emit keyDown(key->key(), key->modifiers());
        break;
    }
    default:
        break;
    }
    // Returning false lets every event, key presses included, reach the form as well.
    return false;
}

} // namespace widgets
