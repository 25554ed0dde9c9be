#pragma once

#include "reports/FollowUp.h"

// The label chooser: the report-kind chooser's follow-up for descriptive
// labels. Each item prepares its label for the cassette that the chosen
// catalogue's record window shows, closes both choosers and previews or
// prints one label.
class TStitkyDialog : public TFollowUpChooser
{
    Q_OBJECT
public:
    explicit TStitkyDialog(QWidget *parent = nullptr);

public slots:
    void OfficeLabel1Click();
    void OfficeLabel2Click();
};
