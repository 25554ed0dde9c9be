#pragma once

#include "reports/FollowUp.h"

class TLabelLayout;

// The label chooser: the report-kind chooser's follow-up for descriptive
// labels. Each item prepares its label for the cassette that the chosen
// catalogue's record window shows, closes both choosers and previews or
// prints one label.
class TStitkyDialog : public TFollowUpChooser
{
    Q_OBJECT
public:
    explicit TStitkyDialog(QWidget *parent = nullptr);

    // The preparation both labels share: resolves the genre pictures, binds
    // the layout's data-bound texts to the catalogue table, loads the genre
    // symbols of the slots and places the film rows from the record window,
    // then closes both choosers and outputs the label. A picture that cannot
    // be loaded throws and leaves both choosers as they are; without the
    // catalogue's record window nothing is output.
    void PrepareAndOutput(TLabelLayout *layout);

public slots:
    void OfficeLabel1Click();
    void OfficeLabel2Click();
};
