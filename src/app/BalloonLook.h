#pragma once

#include <QPoint>
#include <QString>

class QLabel;
class QWidget;
class TShape;
namespace widgets {
class TOfficeButton;
class tformshape;
} // namespace widgets

// The common look of the balloon questions and notices: a light-yellow
// balloon with its tail at the right near the top, a 35 x 35 picture, texts
// in Times New Roman 13 and flat buttons with corner size 20 (64 x 20).
namespace balloonlook {

// Shapes the form as a question balloon of that size in the form font
// (MS Sans Serif 11).
widgets::tformshape *MakeBalloon(QWidget *form, int width, int height);
// The 35 x 35 picture of that name ("Question", "Notice", "Warning") at 5, 5.
QLabel *MakePicture(QWidget *form, const QString &picture = QStringLiteral("Question"));
// A text label; the size is taken from the text.
QLabel *MakeText(QWidget *form, const char *name, const QString &text, bool bold, QPoint at);
// A line of the balloon, 2 pixels high (the one above the buttons).
TShape *MakeBevel(QWidget *form, const char *name, QPoint at, int width);
// A button whose click runs the form's handler named after it
// (OfficeButton1 runs the slot OfficeButton1Click) inside the error boundary.
widgets::TOfficeButton *MakeButton(QWidget *form, const char *name, const QString &caption,
                                   const QString &hint, QPoint at);

} // namespace balloonlook
