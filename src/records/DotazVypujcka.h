#pragma once

#include "shell/BalloonQuestion.h"

// The notice of a record window closed while its loan card is edited: the
// card must be saved (or its changes reverted) first. The closing window
// writes its catalogue number ("1" to "4") into Kontrola, places the notice
// beside the assistant 15 pixels lower than a question and shows it; the
// window stays as it was. "Ok", Enter or Esc hide the notice. Made once at
// start; the dialog rule shows SBO7, plays "Info.wav", disables the main
// window and the assistant, and on close shows SBO10 again while a
// catalogue counts as open.
class TDotazVypujckaDialog : public TBalloonNotice
{
    Q_OBJECT
public:
    explicit TDotazVypujckaDialog(QWidget *parent = nullptr);

    QLabel *Label3;
    QLabel *Kontrola;

public slots:
    void FormShow();
    void OfficeButton1Click();

protected:
    void showEvent(QShowEvent *event) override;
};
