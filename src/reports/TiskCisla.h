#pragma once

#include "report/Report.h"

namespace dbase {
class Table;
}

// The list of cassettes by number: one block per cassette of the bound
// catalogue (number, length, free time and its seven film rows), six blocks
// to a page, in the table's standing order.
class TTiskCislaDialog : public report::Report
{
    Q_OBJECT
public:
    explicit TTiskCislaDialog(QObject *parent = nullptr);
    ~TTiskCislaDialog() override;

    // Binds the report and its 24 data-bound texts to a catalogue table.
    void BindTo(dbase::Table *table);

    report::Band *PageHeaderBand1, *DetailBand1, *PageFooterBand1;
    report::DBText *C1, *DE, *Z;
    report::DBText *N[7], *D[7], *T[7];
};

extern TTiskCislaDialog *TiskCislaDialog;
