#pragma once

#include "reports/FollowUp.h"

// The full/short list chooser, shown beside the report-kind chooser once the
// film-list rebuild is done; it outputs the alphabetical film list in the
// form chosen and in the mode the list chooser handed on.
class TUplnyDialog : public TFollowUpChooser
{
    Q_OBJECT
public:
    explicit TUplnyDialog(QWidget *parent = nullptr);

    // Sets the form of the list, closes both choosers and outputs it. The
    // genre filter is on only while the list is generated or previewed, also
    // when the output fails.
    void OutputList(bool full);

public slots:
    void OfficeLabel1Click();
    void OfficeLabel2Click();
};
