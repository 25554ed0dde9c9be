#pragma once

#include "reports/FollowUp.h"

// The index-card chooser: the report-kind chooser's follow-up for the index
// cards of the current cassette, in business-card and 9x13 photo format.
class TKartyDialog : public TFollowUpChooser
{
    Q_OBJECT
public:
    explicit TKartyDialog(QWidget *parent = nullptr);

public slots:
    // The business card (TiskNavDialog) and the photo card (TiskFotoDialog)
    // of the cassette the chosen catalogue's record window shows: prepared,
    // then both choosers closed, then previewed or printed.
    void OfficeLabel1Click();
    void OfficeLabel2Click();
};
