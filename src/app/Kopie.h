#pragma once

#include <QWidget>

class QLabel;
class QTimer;
class TShape;
namespace widgets {
class TOfficeButton;
class tformshape;
} // namespace widgets

// The warning of a second copy: a blinking pink balloon beside the centred
// assistant. Confirming it closes the assistant, which ends that copy.
class TKopieDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDark = 10184434;  // red 242, green 102, blue 155
    static constexpr int kLight = 13547001; // red 249, green 181, blue 206

    explicit TKopieDialog(QWidget *parent = nullptr);

    // The colour value the balloon shows now.
    int Color() const;

    widgets::tformshape *FormShape1;
    QLabel *Image1;
    QLabel *Label1;
    QLabel *Label2;
    TShape *Bevel1;
    widgets::TOfficeButton *OfficeButton2;
    QTimer *Timer1;

public slots:
    void Timer1Timer();
    void OfficeButton2Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

class TPomocnikDialog;

// The second copy's whole start: the assistant centred on the screen, the
// warning to its left, lower edges aligned, overlapping it by 35 pixels.
void ShowSecondCopyWarning(TPomocnikDialog *assistant, TKopieDialog *warning);
