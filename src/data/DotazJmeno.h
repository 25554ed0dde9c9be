#pragma once

#include "shell/BalloonQuestion.h"

// The notice that an optional database needs a name, shown above the name
// window when the name is empty or the default name. "Ok", Esc and Enter
// close it and give the name window back.
class TDotazJmenoDialog : public TBalloonNotice
{
    Q_OBJECT
public:
    explicit TDotazJmenoDialog(QWidget *parent = nullptr);

public slots:
    void OfficeButton1Click();
};
