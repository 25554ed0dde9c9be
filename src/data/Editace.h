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

// The two actions for the optional database chosen in NovyDialog, a
// follow-up choice beside it: create or rename it (JmenoDialog), or cancel
// it with all its data (ZrusitVolitelnyDialog), offered only while its
// table file exists. Kontrola carries the database's number "1" to "3".
class TEditaceDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TEditaceDialog(QWidget *parent = nullptr);

    widgets::tformshape *formshape1;
    QLabel *Label1;
    widgets::TOfficeLabel *OfficeLabel1, *OfficeLabel2;
    QFrame *C1;
    TShape *Bevel1;
    widgets::TOfficeButton *OfficeButton1;
    QLabel *Kontrola;

public slots:
    void FormKeyDown(int key);
    void OfficeButton1Click();
    void OfficeLabel1Click();
    void OfficeLabel2Click();
};
