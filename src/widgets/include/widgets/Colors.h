#pragma once

#include <QColor>

class QWidget;

namespace widgets {

// Colours are given as the forms store them: one integer 0x00BBGGRR
// (14745599 is red 255, green 255, blue 224).
QColor tcolor(int value);
int tcolorValue(const QColor &color);

// The light yellow of every balloon, panel and progress window.
constexpr int BalloonColorValue = 14745599;
QColor balloonColor();

// Colour setters meant to be called on every timer tick: a colour equal to
// the current one changes nothing and repaints nothing.
void setTextColor(QWidget *widget, const QColor &color);
void setBackgroundColor(QWidget *widget, const QColor &color);

} // namespace widgets
