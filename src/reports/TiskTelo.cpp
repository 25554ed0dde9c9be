/*
 * Lays out the body label on TLabelLayout: a rounded frame, a cut line under it and five film
 * slots added at design places right of the frame. PlaceFilmRows then moves each shown slot into
 * one column, at a top chosen by the number of films, and sends the others above the page.
 */
#include "reports/TiskTelo.h"

#include "reports/FilmRows.h"

using namespace report;

TTiskTeloDialog *TiskTeloDialog = nullptr;

namespace {

// One left per element, matching the five design places each slot has.
constexpr TLabelLayout::Column kColumn{43, 97, 97, 132, 153};
constexpr int Hidden = -1000;

// Picture tops of slots 1 to 5 by the number of films.
constexpr int kTops[6][5] = {
    {Hidden, Hidden, Hidden, Hidden, Hidden},
    {69, Hidden, Hidden, Hidden, Hidden},
    {69, 142, Hidden, Hidden, Hidden},
    {45, 102, 160, Hidden, Hidden},
    {45, 86, 128, 168, Hidden},
    {38, 72, 107, 142, 177},
};

} // namespace

TTiskTeloDialog::TTiskTeloDialog(QObject *parent)
    : TLabelLayout(QStringLiteral("TiskTeloDialog"), 315, parent)
{
    // The frame spans 37 to 215 down; the cut line at 227 lies below it.
    QRRoundRect2 = DetailBand1->addShape(QStringLiteral("QRRoundRect2"), {37, 37, 295, 178},
                                         ShapeKind::RoundRect);
    QRShape1 = DetailBand1->addShape(QStringLiteral("QRShape1"), {3, 227, 710, 3},
                                     ShapeKind::HorizontalLine);
    // Design places right of the frame, until the first cassette is placed.
    AddSlots({{{379, 182}, {433, 183}, {433, 202}, {476, 202}, {505, 202}},
              {{379, 72}, {433, 145}, {433, 164}, {476, 164}, {505, 164}},
              {{379, 144}, {433, 108}, {433, 127}, {476, 127}, {505, 127}},
              {{379, 30}, {433, 71}, {433, 90}, {476, 90}, {505, 90}},
              {{379, 109}, {433, 34}, {433, 53}, {476, 53}, {505, 53}}},
             true);
    AppendSlotDataTexts();
    TiskTeloDialog = this;
}

TTiskTeloDialog::~TTiskTeloDialog()
{
    if (TiskTeloDialog == this)
        TiskTeloDialog = nullptr;
}

void TTiskTeloDialog::PlaceFilmRows(const FilmRows &rows)
{
    // The film count is clamped to 0 through SlotCount(), so any count of 5 or more uses the last
    // row: tops 38, 72, 107, 142 and 177.
    const auto &tops = kTops[qBound(0, rows.films, SlotCount())];
    for (int k = 1; k <= SlotCount(); ++k) {
        // A shown slot with no top for this count is hidden as well; with two films, slot 3 is
        // hidden.
        if (rows.Shown(k) && tops[k - 1] != Hidden)
            MoveSlot(k, kColumn, tops[k - 1]);
        else
            HideSlotAbove(k, kColumn, Hidden);
    }
}
