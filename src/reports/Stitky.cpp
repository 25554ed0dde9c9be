/*
 * Implements the label chooser on TFollowUpChooser, with its design taken from kDesign. The first
 * item passes the spine label layout and the second the body label layout to the shared
 * PrepareAndOutput, which prepares, closes and outputs.
 */
#include "reports/Stitky.h"

#include "reports/TiskBoku.h"
#include "reports/TiskTelo.h"

namespace {

const TFollowUpChooser::Design kDesign = {
    .name = "StitkyDialog",
    .size = {220, 87},
    .hint = "Tiskové sestavy popisných štítků",
    .heading = {22, 3, 174, 15},
    .headingText = "Popisné štítky",
    .items = {{{4, 18, 213, 17},
               "Popisné štítky na bok videokazety",
               "Použije sestavu pro boční popisné štítky"},
              {{4, 34, 213, 17},
               "Popisné štítky na tělo videokazety",
               "Použije sestavu pro popisné štítky na tělo videokazety"}},
    .bevel = {10, 57, 199, 8},
    .button = {77, 62},
};

} // namespace

TStitkyDialog::TStitkyDialog(QWidget *parent) : TFollowUpChooser(kDesign, parent)
{
}

void TStitkyDialog::OfficeLabel1Click()
{
    PrepareAndOutput(TiskBokuDialog);
}

void TStitkyDialog::OfficeLabel2Click()
{
    PrepareAndOutput(TiskTeloDialog);
}
