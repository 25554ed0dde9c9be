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

// The start of a conversion from version 3.0 or 4.0 (Label1 carries the
// version's text): all catalogues or selected ones. Converting all is
// offered only while no catalogue is open, selected ones while at least one
// is closed. The choice opens the source-drive chooser beside it.
class TPrevodDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TPrevodDialog(QWidget *parent = nullptr);

    widgets::tformshape *formshape1;
    QLabel *Label1;
    widgets::TOfficeLabel *OfficeLabel2, *OfficeLabel3;
    QFrame *C1, *C3;
    TShape *Bevel1;
    widgets::TOfficeButton *OfficeButton1;

public slots:
    void FormShow();
    void FormKeyDown(int key);
    void OfficeButton1Click();
    void OfficeLabel2Click();
    void OfficeLabel3Click();

private:
    void Choose(const QString &mode);
};
