#pragma once

#include "core/AppPath.h"

#include "shell/BalloonQuestion.h"

// The settings-reset question: "Ano" or Enter writes the known state into
// the product ini (every bar shown, no catalogue marked open, the auxiliary
// search table stale) and shows every bar of the main window at once; "Ne"
// or Esc closes it unchanged. The tips switches, section Volitelne and the
// family ini keep their values. The main window places it beside the
// assistant; the dialog rule does the rest of its showing and closing.
class TIniDialog : public TBalloonQuestion
{
    Q_OBJECT
public:
    explicit TIniDialog(QWidget *parent = nullptr);

    TAppPath AppPath1;

public slots:
    void OfficeButton1Click();
    void OfficeButton2Click();
};
