#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
namespace widgets {
class TGradText;
}

// The about box: the product's name and version beside the assistant's
// picture. "Ok", Enter and Esc close it. Borderless and on top; its opener
// centres it on the screen, and the dialog rule disables the main window and
// the assistant while it is open.
class TOProgramuDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TOProgramuDialog(QWidget *parent = nullptr);

    QFrame *Panel1;
    QFrame *Panel2;
    QLabel *Image1;
    widgets::TGradText *GradText1;
    widgets::TGradText *GradText2;
    QPushButton *Button1;

public slots:
    void Button1Click();
    void FormKeyDown(int key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
