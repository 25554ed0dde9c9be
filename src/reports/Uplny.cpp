/*
 * Builds the chooser between the full and the short alphabetical list. Each item's click calls
 * OutputList, which closes the choosers, sets the list's form and outputs it.
 */
#include "reports/Uplny.h"

#include "core/Data.h"
#include "dbase/Table.h"
#include "reports/TiskFilmy.h"

namespace {

const TFollowUpChooser::Design kDesign = {
    .name = "UplnyDialog",
    .size = {182, 90},
    .hint = "Tiskové sestavy seznamů",
    .heading = {12, 3, 155, 15},
    .headingText = "Abecední seznam filmů",
    .items = {{{4, 18, 173, 17},
               "Úplný abecední seznam",
               "Použije sestavu pro úplný abecední seznam"},
              {{4, 36, 173, 17},
               "Zkrácený abecední seznam",
               "Použije sestavu pro zkrácený abecední seznam"}},
    .bevel = {9, 57, 159, 8},
    .button = {57, 62},
};

} // namespace

TUplnyDialog::TUplnyDialog(QWidget *parent) : TFollowUpChooser(kDesign, parent)
{
}

void TUplnyDialog::OfficeLabel1Click()
{
    OutputList(true);
}

void TUplnyDialog::OfficeLabel2Click()
{
    OutputList(false);
}

void TUplnyDialog::OutputList(bool full)
{
    CloseChoosers();
    TTiskFilmyDialog *list = TiskFilmyDialog;
    // With no list instance, only the choosers are closed.
    if (!list)
        return;
    list->SetFullList(full);
    try {
        Output(list);
    } catch (...) {
        // The after-print and after-preview steps do not run after a failure.
        DataModule1->Table5->setFiltered(false);
        throw;
    }
}
