#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class QFrame;
class QLabel;
class QRect;
class QWidget;
class TShape;
namespace widgets {
class TOfficeButton;
class TOfficeLabel;
class tformshape;
} // namespace widgets

// The common look of the balloon questions and notices: a light-yellow
// balloon with its tail at the right near the top, a 35 x 35 picture, texts
// in Times New Roman 13 and flat buttons with corner size 20 (64 x 20).
namespace balloonlook {

// Makes the form a frameless window of that size that stays on top, in the
// form font (MS Sans Serif 11).
void MakeWindow(QWidget *form, int width, int height);
// Shapes the form as a question balloon of that size in the form font
// (MS Sans Serif 11).
widgets::tformshape *MakeBalloon(QWidget *form, int width, int height);
// The 35 x 35 picture of that name ("Question", "Notice", "Warning") at 5, 5.
QLabel *MakePicture(QWidget *form, const QString &picture = QStringLiteral("Question"));
// A text label; the size is taken from the text.
QLabel *MakeText(QWidget *form, const char *name, const QString &text, bool bold, QPoint at);
// The name of a catalogue, Label3, in bold in that rectangle: a long name
// wraps at words, and the lines that fit show.
QLabel *MakeCatalogueName(QWidget *form, const QRect &rect);
// A line of the balloon, 2 pixels high (the one above the buttons).
TShape *MakeBevel(QWidget *form, const char *name, QPoint at, int width);
// A button whose click runs the form's handler named after it
// (OfficeButton1 runs the slot OfficeButton1Click) inside the error boundary;
// 'handlers' names that form when the button sits on one of its panels.
widgets::TOfficeButton *MakeButton(QWidget *form, const char *name, const QString &caption,
                                   const QString &hint, QPoint at, QWidget *handlers = nullptr);

// A chooser's heading in Times New Roman 13 bold, centred at the top of its
// rectangle.
QLabel *MakeHeading(QWidget *parent, const char *name, const QString &text, const QRect &rect,
                    bool wordWrap);
// A clickable entry of a chooser in Times New Roman 13, word-wrapped and
// centred unless told otherwise; its click runs the form's handler named
// after it.
widgets::TOfficeLabel *MakeEntry(QWidget *form, const char *name, const QString &caption,
                                 const QString &hint, const QRect &rect,
                                 Qt::Alignment alignment = Qt::AlignCenter, bool wordWrap = true);
// A red line crossing out an entry, 2 pixels high; hidden until needed.
QFrame *MakeStrikeLine(QWidget *form, const char *name, const QRect &rect);
// Crosses an entry out, or shows it whole. Its two lines stand at their
// design places (design[0], design[1]) through a caption of two lines; a
// caption of one line is crossed by the first line alone, midway between
// the two places, where that line stands.
void CrossOut(const widgets::TOfficeLabel *entry, QFrame *const lines[2], const QRect design[2],
              bool crossed);

} // namespace balloonlook
