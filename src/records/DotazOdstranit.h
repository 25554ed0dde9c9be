#pragma once

#include "core/AppPath.h"

#include "shell/BalloonQuestion.h"

// The delete question: "Ano" or Enter deletes the current row of the
// catalogue named in Kontrola ("1" to "4"; anything else deletes nothing)
// and closes the question; "Ne" or Esc only closes it. The opener writes
// Kontrola, places the question beside the assistant and shows it. Made
// once at start; the dialog rule shows SBO6, plays "Dotaz.wav" and disables
// the main window and the assistant while it is open.
class TDotazOdstranitDialog : public TBalloonQuestion
{
    Q_OBJECT
public:
    explicit TDotazOdstranitDialog(QWidget *parent = nullptr);

    QLabel *Kontrola;
    TAppPath AppPath1;

public slots:
    void OfficeButton1Click();
    void OfficeButton2Click();
};
