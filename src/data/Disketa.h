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

// The source-drive chooser of a conversion, a follow-up choice beside
// PrevodDialog: diskette A:, diskette B: (version 4.0 only) or drive C:.
// Kontrola carries the mode, "1" all catalogues, "2" selected ones: all go
// straight to the question, selected ones to the selection first.
class TDisketaDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TDisketaDialog(QWidget *parent = nullptr);

    widgets::tformshape *formshape1;
    QLabel *Label1;
    widgets::TOfficeLabel *OfficeLabel1, *OfficeLabel2, *OfficeLabel3;
    QFrame *C1, *C2;
    TShape *Bevel1;
    widgets::TOfficeButton *OfficeButton1;
    QLabel *Kontrola;

public slots:
    void FormKeyDown(int key);
    void OfficeButton1Click();
    void OfficeLabel1Click();
    void OfficeLabel2Click();
    void OfficeLabel3Click();

private:
    void Choose(const QString &drive);
};
