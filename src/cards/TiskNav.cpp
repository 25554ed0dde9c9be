#include "cards/TiskNav.h"

#include "reports/FilmRows.h"

using namespace report;

TTiskNavDialog *TiskNavDialog = nullptr;

namespace {

constexpr int Slots = 5;
constexpr int Hidden = -1000;

// Within a row the title stands 2 px below the picture's top in the first
// row and 1 px in the others; "Délka :", the length and "min." 20 px below.
constexpr int titleBelow(int k)
{
    return k == 1 ? 2 : 1;
}
constexpr int lengthBelow = 20;

// The columns in the frame, for every case and for a hidden row.
constexpr TLabelLayout::Column kColumn{74, 129, 129, 164, 185};

// Picture tops of rows 1 to 5 in the frame by the number of films: the rows
// spread over the frame's height, a single film where the first of two is.
constexpr int kTops[Slots + 1][Slots] = {
    {Hidden, Hidden, Hidden, Hidden, Hidden},
    {68, Hidden, Hidden, Hidden, Hidden},
    {68, 159, Hidden, Hidden, Hidden},
    {52, 111, 178, Hidden, Hidden},
    {44, 87, 130, 181, Hidden},
    {44, 79, 114, 149, 184},
};

} // namespace

TTiskNavDialog::TTiskNavDialog(QObject *parent)
    : TLabelLayout(QStringLiteral("TiskNavDialog"), 451, parent)
{
    QRShape1 = DetailBand1->addShape(QStringLiteral("QRShape1"), {34, 37, 321, 193});
    QRAngledLabel1 = DetailBand1->addAngledLabel(QStringLiteral("QRAngledLabel1"),
                                                 {38, 102, 24, 123}, QStringLiteral("Kazeta číslo"),
                                                 arial(21, true), Anchor::TextLeft);
    // In the design the rows stand below the cut line, row 5 highest, 37 px
    // apart.
    QList<DesignRow> rows;
    for (int k = 1; k <= Slots; ++k) {
        const int top = 404 - 37 * (k - 1);
        rows.append({{34, top},
                     {89, top + titleBelow(k)},
                     {89, top + lengthBelow},
                     {124, top + lengthBelow},
                     {145, top + lengthBelow}});
    }
    AddSlots(rows, true, {{218, 19}, 15});
    C1 = DetailBand1->addAngledDBText(QStringLiteral("C1"), {38, 40, 26, 48},
                                      QStringLiteral("CISLO"), arial(24, true), Anchor::TextRight);
    // Four digits are already longer than the box: a smaller number beats a
    // number without its first digit.
    C1->setShrinkToFit(true);
    QRShape2 = DetailBand1->addShape(QStringLiteral("QRShape2"), {2, 242, 711, 3},
                                     ShapeKind::HorizontalLine);

    m_dataTexts.append(C1);
    AppendSlotDataTexts();
    TiskNavDialog = this;
}

TTiskNavDialog::~TTiskNavDialog()
{
    if (TiskNavDialog == this)
        TiskNavDialog = nullptr;
}

void TTiskNavDialog::PlaceFilmRows(const FilmRows &rows)
{
    const auto &tops = kTops[qBound(0, rows.films, Slots)];
    for (int k = 1; k <= Slots; ++k) {
        const int top = tops[k - 1];
        if (rows.Shown(k) && top != Hidden)
            SetSlot(k, kColumn, top, top + titleBelow(k), top + lengthBelow);
        else
            HideSlotAbove(k, kColumn, Hidden);
    }
}
