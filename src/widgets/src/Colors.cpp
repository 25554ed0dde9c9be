/*
 * Converts between QColor and an integer holding red in the low byte, green in the next and blue
 * in the third, for example 0x123456 gives red 0x56, green 0x34 and blue 0x12; alpha is dropped.
 * Also sets a widget's text or background colour through its palette.
 */
#include "widgets/Colors.h"

#include <QPalette>
#include <QWidget>

namespace widgets {

QColor tcolor(int value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

int tcolorValue(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QColor balloonColor()
{
    return tcolor(BalloonColorValue);
}

void setTextColor(QWidget *widget, const QColor &color)
{
    // Both roles are set, so labels and edit fields alike follow; an unchanged palette is not set
    // again.
    if (widget->palette().color(QPalette::WindowText) == color &&
        widget->palette().color(QPalette::Text) == color)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

void setBackgroundColor(QWidget *widget, const QColor &color)
{
    // Counts as unchanged only if filling is already on, since without it the colour would not
    // show.
    if (widget->autoFillBackground() && widget->palette().color(QPalette::Window) == color &&
        widget->palette().color(QPalette::Base) == color)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace widgets
