/*
 * Turns its parent into a frameless window shaped and painted by a picture. The widget covers the
 * whole form, paints the picture and sets the window's shape from the picture's alpha, or from a
 * separate mask. Pressing the left button anywhere on it and moving drags the window, and a double
 * click emits doubleClicked(). An event filter on the form refits the widget and reshapes the
 * window whenever the form is resized.
 */
#include "widgets/CoolForm.h"

#include "WindowShape.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace widgets {

using detail::WindowShape;

TCoolForm::TCoolForm(QWidget *form) : QWidget(form)
{
    form->setWindowFlags(form->windowFlags() | Qt::FramelessWindowHint);
    WindowShape::prepare(form);
    form->installEventFilter(this);
    setGeometry(form->rect());
}

void TCoolForm::setPicture(const QPixmap &picture, const QBitmap &mask)
{
    m_picture = picture;
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Where the mask sets a bit, the picture's pixel is kept fully opaque; every other pixel, and
    // any part outside the mask's size, becomes transparent. Without a mask the picture's own
    // alpha is used.
    if (!mask.isNull()) {
        // A stored mask decides the outline: its set pixels stay.
        const QImage bits = mask.toImage().convertToFormat(QImage::Format_Mono);
        QImage alpha(image.size(), QImage::Format_ARGB32_Premultiplied);
        alpha.fill(Qt::transparent);
        for (int y = 0; y < image.height() && y < bits.height(); ++y)
            for (int x = 0; x < image.width() && x < bits.width(); ++x)
                if (bits.pixelIndex(x, y) == 1)
                    alpha.setPixel(x, y, image.pixel(x, y) | 0xff000000u);
        image = alpha;
    }
    m_image = image;
    reshape();
    update();
}

QRegion TCoolForm::region() const
{
    // With no mask set, the whole window rectangle.
    return window()->mask().isEmpty() ? QRegion(window()->rect()) : window()->mask();
}

void TCoolForm::reshape()
{
    // Without a picture the window keeps its current shape.
    if (m_image.isNull())
        return;
    QImage whole(window()->size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    QPainter painter(&whole);
    // The image is placed at this widget's offset in the window, so the shape lines up with window
    // coordinates.
    painter.drawImage(mapTo(window(), QPoint()), m_image);
    painter.end();
    // Without a compositor a half-transparent edge pixel could only be
    // shown opaque, so only the mostly opaque ones stay.
    WindowShape::apply(window(), whole, WindowShape::translucent() ? 1 : 128);
}

void TCoolForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Source mode copies the image's alpha instead of blending it. Without translucency, the form
    // colour fills the background first so transparent parts show it.
    if (WindowShape::translucent())
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    else
        painter.fillRect(rect(), window()->palette().color(QPalette::Window));
    painter.drawImage(0, 0, m_image);
}

void TCoolForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    // Offset from the window's corner to the cursor. Example: pressing at (500,300) with the
    // window at (400,250) gives (100,50); moving to (520,310) puts the window at (420,260).
    m_grab = event->globalPosition().toPoint() - window()->pos();
}

void TCoolForm::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        window()->move(event->globalPosition().toPoint() - m_grab);
}

void TCoolForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void TCoolForm::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Ends any drag, so that moving after a double click does not carry the window.
        m_dragging = false;
        emit doubleClicked();
    }
}

bool TCoolForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::Resize) {
        setGeometry(window()->rect());
        reshape();
    }
    // Never consumes the event, so the form still handles its own resize.
    return false;
}

} // namespace widgets
