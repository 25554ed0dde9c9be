/*
 * Implements the list chooser on TFollowUpChooser, with its design taken from kDesign. The first
 * item binds the numeric list report to the chosen catalogue's table and outputs it. The second
 * item rebuilds the auxiliary film table from the catalogue, one row per film made by FilmListRow,
 * while a progress dialog plays. It then shows the report-kind chooser again at its old place and
 * opens the full/short list chooser beside it in the same mode.
 */
#include "reports/Seznam.h"

#include "core/Catalogues.h"
#include "dbase/Field.h"
#include "reports/TiskCisla.h"
#include "reports/Uplny.h"
#include "search/AuxiliaryTable.h"
#include "search/InfoNajit.h"
#include "shell/DialogRule.h"
#include "shell/Forms.h"
#include "widgets/Animate.h"

namespace {

const TFollowUpChooser::Design kDesign = {
    .name = "SeznamDialog",
    .size = {182, 90},
    .hint = "Tiskové sestavy seznamů",
    .heading = {14, 3, 150, 15},
    .headingText = "Seznam videokazet a filmů",
    .items = {{{4, 18, 173, 17}, "Číselný seznam videokazet", "Použije sestavu pro číselný seznam"},
              {{4, 36, 173, 17}, "Abecední seznam filmů", "Použije sestavu pro abecední seznam"}},
    .bevel = {9, 57, 159, 8},
    .button = {57, 62},
};

// Where the full/short list chooser opens beside the report-kind chooser:
// where this chooser opened.
constexpr int kBesideDistance = 150;
constexpr int kBesideBelow = 108;

constexpr int kActorsWidth = 100;

} // namespace

void FilmListRow(const FilmSlot &film)
{
    // For example, "A" and "B" give "A , B". An empty second field still leaves the separator, and
    // the result is cut to kActorsWidth characters.
    const QString actors =
        film.actors->asString() + QStringLiteral(" , ") + film.actors2->asString();
    InsertFilmRow(film, actors.left(kActorsWidth), QString());
}

TSeznamDialog::TSeznamDialog(QWidget *parent) : TFollowUpChooser(kDesign, parent)
{
}

void TSeznamDialog::OfficeLabel1Click()
{
    TTiskCislaDialog *list = TiskCislaDialog;
    if (!list)
        return;
    // Only a known catalogue rebinds the list; either way the choosers close and the list is
    // output.
    if (const CatalogueInfo *catalogue = FindCatalogue(CatalogueNumberOfText(CatalogueText())))
        list->BindTo(CatalogueTable(*catalogue));
    CloseChoosers();
    Output(list);
}

void TSeznamDialog::OfficeLabel2Click()
{
    auto *chooser = FindForm<TUplnyDialog>(u"UplnyDialog");
    QWidget *reportKind = FindForm<QWidget>(u"NahledDialog");
    if (!chooser || !reportKind)
        return;
    // Read before CloseChoosers, while Kontrola still designates the report-kind chooser's label.
    const QString catalogue = CatalogueText();
    // The table stops being the search's before anything else happens.
    WritePomocna(0);
    // The mode is copied by hand because this chooser is not opened through OpenFollowUp.
    chooser->Kontrola2->setText(Kontrola2->text());
    // The position is saved because CloseChoosers closes the report-kind chooser.
    const QPoint place = reportKind->pos();
    CloseChoosers();

    auto *progress = new TInfoNajitDialog;
    progress->Animate1->play();
    progress->Kontrola4->setText(QStringLiteral("Tisk"));
    BuildAuxiliaryTable(progress, catalogue, RowMaker(FilmListRow, 1), true);

    // Back where it stood before any window manager sees it shown.
    reportKind->move(place);
    ShowForm(reportKind);
    // Uses the same offsets the report-kind chooser uses for this chooser, so the new chooser
    // takes this one's place.
    PlaceBesideOpener(chooser, reportKind, -kBesideDistance, kBesideBelow);
}
