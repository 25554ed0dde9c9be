#pragma once

#include <QWidget>

class QLabel;
class TShape;
namespace widgets {
class TOfficeButton;
class tformshape;
} // namespace widgets

// The notice that an optional database needs a name, shown above the name
// window when the name is empty or the default name. "Ok", Esc and Enter
// close it and give the name window back.
class TDotazJmenoDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TDotazJmenoDialog(QWidget *parent = nullptr);

    widgets::tformshape *FormShape1;
    QLabel *Image1, *Label1, *Label2;
    TShape *Bevel1;
    widgets::TOfficeButton *OfficeButton1;

public slots:
    void OfficeButton1Click();
    void FormKeyDown(int key);
};
