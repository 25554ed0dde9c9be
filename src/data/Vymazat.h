#pragma once

#include "shell/BalloonQuestion.h"

// The question whether to empty the standard database. "Ano" and Enter
// copy the empty templates over its files (ClearStandardDatabase) and
// close the question; "Ne" and Esc only close it. Loan cards, the
// address-book flags and the ini keys stay as they are.
class TVymazatDialog : public TBalloonQuestion
{
    Q_OBJECT
public:
    explicit TVymazatDialog(QWidget *parent = nullptr);

    // Closes the question; a failure is reported and changes nothing,
    // success is silent.
    void ClearStandardDatabase();

public slots:
    void OfficeButton1Click();
    void OfficeButton2Click();
};
