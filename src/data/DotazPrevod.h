#pragma once

#include "shell/BalloonQuestion.h"

// The question that confirms a conversion. Ver carries the version "3" or
// "4", Kontrola the mode ("1" all catalogues, "2" those checked in the
// selection) and kontrola2 the drive letter. "Ano" and Enter run
// ConvertFromOldVersion, "Ne" and Esc close.
class TDotazPrevodDialog : public TBalloonQuestion
{
    Q_OBJECT
public:
    explicit TDotazPrevodDialog(QWidget *parent = nullptr);

    // The catalogues the run would convert: in mode "1" the standard
    // database and every optional database whose name is not the default
    // name (an absent name counts as created), in mode "2" the selection.
    QList<int> TakingPart() const;

    // Closes the question and converts under the progress window. A run
    // that cannot be completed changes nothing, closes the progress window
    // and says why.
    void ConvertFromOldVersion();

    QLabel *Label3;
    QLabel *Ver, *Kontrola, *kontrola2;

public slots:
    void OfficeButton1Click();
    void OfficeButton2Click();
};
