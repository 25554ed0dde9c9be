#include "cards/Karty.h"

namespace {

const TFollowUpChooser::Design kDesign = {
    .name = "KartyDialog",
    .size = {197, 87},
    .hint = "Výběr tiskové sestavy",
    .heading = {8, 3, 177, 15},
    .headingText = "Kartotéční lístky",
    .items = {{{4, 18, 189, 17},
               "Karta formátu navštívenky",
               "Použije sestavu karty formátu navštívenky"},
              {{4, 36, 189, 17},
               "Karta formátu fotografie 9x13",
               "Použije sestavu karty formátu fotografie 9x13"}},
    .bevel = {10, 57, 175, 8},
    .button = {65, 62},
};

} // namespace

TKartyDialog::TKartyDialog(QWidget *parent) : TFollowUpChooser(kDesign, parent)
{
}

// The cards' preparations come with their layouts.
void TKartyDialog::OfficeLabel1Click()
{
}

void TKartyDialog::OfficeLabel2Click()
{
}
