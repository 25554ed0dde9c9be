#include "widgets/MDIImage.h"

#include <QEvent>
#include <QMdiArea>
#include <QPainter>

namespace widgets {

TMDIImage::TMDIImage(QMdiArea *area) : QObject(area), m_area(area), m_viewport(area->viewport())
{
    m_viewport->installEventFilter(this);
    // The viewport is still sent events while the area's base classes delete
    // it; the area must not be reached then.
    connect(m_viewport, &QObject::destroyed, this, [this] { m_area = nullptr; });
    rebuild();
}

void TMDIImage::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    rebuild();
}

void TMDIImage::setOffset(const QPoint &offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    rebuild();
}

void TMDIImage::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    rebuild();
}

void TMDIImage::rebuild()
{
    // QMdiArea tiles its background brush from the top left corner; a
    // texture the size of the area shows the picture exactly once.
    if (!m_area)
        return;
    const QSize size = m_viewport->size().expandedTo(QSize(1, 1));
    QPixmap background(size);
    background.fill(m_color);
    if (!m_picture.isNull()) {
        QPainter painter(&background);
        painter.drawPixmap(m_offset, m_picture);
    }
    m_area->setBackground(QBrush(background));
}

bool TMDIImage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize)
        rebuild();
    return false;
}

} // namespace widgets
