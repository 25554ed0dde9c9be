#include "reports/Stitky.h"

#include "records/Catalogues.h"
#include "records/Databaze1.h"
#include "reports/FilmRows.h"
#include "reports/GenreFiles.h"
#include "reports/TiskBoku.h"
#include "reports/TiskTelo.h"

#include <QComboBox>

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

// The title edits whose filling chooses the film rows.
constexpr int TitlesRead = 5;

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

void TStitkyDialog::PrepareAndOutput(TLabelLayout *layout)
{
    if (!layout)
        return;
    const GenreFiles files = ResolveGenreFiles(AppPath1.GetPath());
    const int number = CatalogueNumberOfText(CatalogueText());
    if (const CatalogueInfo *catalogue = FindCatalogue(number)) {
        // The record window is looked up now; the choosers keep it open, but
        // a label is never made from a window that is not there.
        const TDatabaze1Dialog *window = RecordWindow(number);
        if (!window) {
            CloseChoosers();
            return;
        }
        dbase::Table *table = CatalogueTable(*catalogue);
        for (report::DBText *text : layout->DataTexts())
            text->setDataSet(table);
        for (int k = 1; k <= layout->SlotCount(); ++k) {
            const auto *genre = window->Component<QComboBox>(QStringLiteral("F%1").arg(k));
            LoadGenreSymbol(genre ? genre->currentText() : QString(), layout->FilmSlot(k).picture,
                            files, AppPath1.GetPath());
        }
        layout->PlaceFilmRows(
            ChooseFilmRows(FilledTitles(window, TitlesRead), layout->SlotCount()));
    }
    CloseChoosers();
    Output(layout);
}
