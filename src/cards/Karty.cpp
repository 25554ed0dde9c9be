/*
 * Index-card chooser built from a fixed design table. The first command outputs the business card
 * as its own layout prepares it. The second binds the photo card's data texts to the source table,
 * loads each slot's genre symbol into both its front and back picture, and uncovers exactly the
 * slots that hold a title before output.
 */
#include "cards/Karty.h"

#include "cards/TiskFoto.h"
#include "cards/TiskNav.h"
#include "report/DataSet.h"
#include "reports/FilmRows.h"

namespace {

// Every box is left, top, width and height in the 197 by 87 chooser. The two items sit one under
// the other at tops 18 and 36, with the bevel at 57 and the button at 65, 62.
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

// The business card is made as the labels are.
void TKartyDialog::OfficeLabel1Click()
{
    PrepareAndOutput(TiskNavDialog);
}

void TKartyDialog::OfficeLabel2Click()
{
    TTiskFotoDialog *card = TiskFotoDialog;
    // The lambda gets the source PrepareAndOutput works with and fills the card before it is
    // output.
    PrepareAndOutput(card, [card](const Source &source) {
        card->bindTo(report::tableDataSet(source.table));
        // k counts slots from 1, as GenreText and showFilmSlot do, while O and OA are indexed from
        // 0. Each genre symbol goes into both the front picture and the back picture.
        for (int k = 1; k <= TTiskFotoDialog::FilmSlots; ++k) {
            const QString genre = source.GenreText(k);
            LoadGenreSymbol(genre, card->O[k - 1], source.genreFiles, source.programFolder);
            LoadGenreSymbol(genre, card->OA[k - 1], source.genreFiles, source.programFolder);
        }
        // Every slot's masks are set: a slot is uncovered exactly when it
        // holds a title.
        const FilmRows rows = ChooseFilmRows(
            FilledTitles(&source.window, TTiskFotoDialog::FilmSlots), TTiskFotoDialog::FilmSlots);
        // All five slots are set on every card, so masks a previous card moved off the page come
        // back for slots that are now empty.
        for (int k = 1; k <= TTiskFotoDialog::FilmSlots; ++k)
            card->showFilmSlot(k, rows.Shown(k));
    });
}
