#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringView>
#include <QWidget>

class QLabel;
class TShape;
namespace widgets {
class TOfficeButton;
class tformshape;
} // namespace widgets

namespace balloonlook {

struct ButtonDesign
{
    QStringView caption;
    QStringView hint;
    QPoint at;
};

// One balloon question or notice as data: the form's name (its row in the
// dialog table), size and hint (none when empty), its picture, the title
// "Kazetovna 2000" at 45, titleTop, the text Label2, the line above the
// buttons and the buttons, OfficeButton1 then OfficeButton2.
struct QuestionDesign
{
    const char *name;
    QSize size;
    QStringView hint = {};
    QStringView picture = u"Question";
    int titleTop = 25;
    // Where the form that names a catalogue shows its name
    // (balloonlook::MakeCatalogueName); none when empty.
    QRect catalogueName = {};
    QStringView text;
    QPoint textAt = {5, 43};
    // The room of a text that wraps in it; empty: one line, as long as the
    // text.
    QSize textSize = {};
    QPoint bevelAt;
    int bevelWidth = 0;
    ButtonDesign button1;
    // Questions only.
    ButtonDesign button2 = {};
};

} // namespace balloonlook

// A balloon notice built from its design, with one button. Enter and Esc
// answer it as its button does (OfficeButton1Click); the form joins the
// dialog rule.
class TBalloonNotice : public QWidget
{
    Q_OBJECT
public:
    widgets::tformshape *FormShape1;
    QLabel *Image1;
    QLabel *Label1;
    QLabel *Label2;
    TShape *Bevel1;
    widgets::TOfficeButton *OfficeButton1;

public slots:
    virtual void FormKeyDown(int key);

protected:
    TBalloonNotice(const balloonlook::QuestionDesign &design, QWidget *parent);
};

// A balloon question: a notice with a second button. Enter answers as
// OfficeButton1 ("Ano"), Esc as OfficeButton2 ("Ne").
class TBalloonQuestion : public TBalloonNotice
{
    Q_OBJECT
public:
    widgets::TOfficeButton *OfficeButton2;

public slots:
    void FormKeyDown(int key) override;

protected:
    TBalloonQuestion(const balloonlook::QuestionDesign &design, QWidget *parent);
};
