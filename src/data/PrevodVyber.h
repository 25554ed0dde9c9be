#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class TShape;
namespace widgets {
class TOfficeButton;
class tformshape;
} // namespace widgets

// The selection of the catalogues to convert, a follow-up choice beside
// PrevodDialog. A box is offered only for a catalogue that is not open and,
// for an optional database, that has been created. "Ok" is enabled while
// at least one box is checked; the run reads the boxes after this window
// has closed. Kontrola carries the drive letter, Kontrola2 the mode "2".
class TPrevodVyberDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TPrevodVyberDialog(QWidget *parent = nullptr);

    // The box of catalogue n (1 standard, 2 to 4 optional databases 1 to 3).
    QCheckBox *Box(int number) const;
    // The checked catalogues, in order.
    QList<int> Selected() const;

    widgets::tformshape *formshape1;
    QLabel *Label1;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4;
    TShape *Bevel1;
    widgets::TOfficeButton *OfficeButton2, *OfficeButton1;
    QLabel *Kontrola, *Kontrola2;

public slots:
    void FormShow();
    void FormKeyDown(int key);
    void OfficeButton2Click();
    void OfficeButton1Click();

private:
    void UpdateOk();
};
