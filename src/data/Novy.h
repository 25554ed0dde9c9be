#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class TShape;
namespace widgets {
class TOfficeButton;
class TOfficeLabel;
class tformshape;
} // namespace widgets

// The chooser of the optional database to create, rename or cancel: a work
// dialog beside the assistant listing the three optional databases by
// their names. An entry whose record window is open is crossed out and
// cannot be chosen; choosing one offers its actions (EditaceDialog)
// beside this dialog. Made once at start; the main window's optional
// database command places and shows it.
class TNovyDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TNovyDialog(QWidget *parent = nullptr);

    // The entry of optional database k (1 to 3): OfficeLabel2 .. OfficeLabel4.
    widgets::TOfficeLabel *Entry(int k) const;

    widgets::tformshape *formshape1;
    QLabel *Label1;
    widgets::TOfficeLabel *OfficeLabel2, *OfficeLabel3, *OfficeLabel4;
    QFrame *C1, *C2, *C3, *C4, *C5, *C6;
    TShape *Bevel1;
    widgets::TOfficeButton *OfficeButton1;

public slots:
    void FormShow();
    void FormKeyDown(int key);
    void OfficeButton1Click();
    void OfficeLabel2Click();
    void OfficeLabel3Click();
    void OfficeLabel4Click();

private:
    void Choose(int k);
};
