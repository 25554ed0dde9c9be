/*
 * Builds the spine label layout and places its four film slots for each cassette. The constructor
 * adds the frames, the cut line, four slots at their design positions and two number boxes bound
 * to CISLO. It then lists the data texts and registers itself in TiskBokuDialog; the destructor
 * clears that pointer only while it still designates this instance. PlaceFilmRows takes the row of
 * kCases for the film count and sends each slot to its column and top, or off the page.
 */
#include "reports/TiskBoku.h"

#include "reports/FilmRows.h"

using namespace report;

TTiskBokuDialog *TiskBokuDialog = nullptr;

namespace {

// Left edges of picture, title, caption, length and unit; the right column is the left one shifted
// by 274.
constexpr TLabelLayout::Column LeftColumn{43, 98, 98, 133, 153};
constexpr TLabelLayout::Column RightColumn{317, 372, 372, 407, 427};
// A hidden slot keeps its row's tops and leaves the page to the left.
constexpr TLabelLayout::Column Hidden{-1000, -1000, -1000, -1000, -1000};

// Picture tops of the rows.
constexpr int Upper = 38;
// Middle lies between Upper and Lower, so one or two films are centred vertically between the two
// rows.
constexpr int Lower = 74;
constexpr int Middle = 54;

struct Place
{
    const TLabelLayout::Column *column; // nullptr: hidden
    int top;
};

// By the number of films, slots 1 to 4. With no film every slot is hidden
// where the one-film case hides them.
constexpr Place kCases[5][4] = {
    {{nullptr, Middle}, {nullptr, Middle}, {nullptr, Upper}, {nullptr, Lower}},
    {{&LeftColumn, Middle}, {nullptr, Middle}, {nullptr, Upper}, {nullptr, Lower}},
    {{&LeftColumn, Middle}, {&RightColumn, Middle}, {nullptr, Upper}, {nullptr, Lower}},
    {{&LeftColumn, Upper}, {&LeftColumn, Lower}, {&RightColumn, Middle}, {nullptr, Lower}},
    {{&LeftColumn, Upper}, {&LeftColumn, Lower}, {&RightColumn, Upper}, {&RightColumn, Lower}},
};

QFont NumberFont()
{
    return times(17, true);
}

} // namespace

TTiskBokuDialog::TTiskBokuDialog(QObject *parent)
    : TLabelLayout(QStringLiteral("TiskBokuDialog"), 371, parent)
{
    // The long frame holds the films; the two small frames stack at tops 37 and 76 and hold CI2
    // and CI1.
    QRRoundRect1 = DetailBand1->addShape(QStringLiteral("QRRoundRect1"), {37, 37, 556, 76},
                                         ShapeKind::RoundRect);
    QRRoundRect4 = DetailBand1->addShape(QStringLiteral("QRRoundRect4"), {606, 37, 72, 38},
                                         ShapeKind::RoundRect);
    QRRoundRect3 = DetailBand1->addShape(QStringLiteral("QRRoundRect3"), {606, 76, 72, 38},
                                         ShapeKind::RoundRect);
    QRShape1 = DetailBand1->addShape(QStringLiteral("QRShape1"), {3, 124, 707, 3},
                                     ShapeKind::HorizontalLine);
    // Design places below the cut line, until the first cassette is placed.
    AddSlots({{{3, 246}, {58, 255}, {290, 258}, {341, 258}, {369, 258}},
              {{5, 206}, {60, 215}, {292, 218}, {343, 218}, {371, 218}},
              {{5, 166}, {60, 175}, {292, 170}, {343, 170}, {371, 170}},
              {{5, 130}, {60, 139}, {292, 142}, {343, 142}, {371, 142}}},
             false);
    // CI2 and CI1 are both bound to CISLO, so the cassette number prints in both boxes.
    CI2 = DetailBand1->addDBText(QStringLiteral("CI2"), {608, 41, 67, 23}, QStringLiteral("CISLO"),
                                 NumberFont(), Qt::AlignHCenter);
    CI1 = DetailBand1->addDBText(QStringLiteral("CI1"), {608, 80, 67, 23}, QStringLiteral("CISLO"),
                                 NumberFont(), Qt::AlignHCenter);

    AppendSlotDataTexts();
    // The full order of the data texts is N1..N4, D1..D4, CI1, CI2.
    m_dataTexts << CI1 << CI2;
    TiskBokuDialog = this;
}

TTiskBokuDialog::~TTiskBokuDialog()
{
    if (TiskBokuDialog == this)
        TiskBokuDialog = nullptr;
}

void TTiskBokuDialog::PlaceFilmRows(const FilmRows &rows)
{
    // The film count is clamped to 0..SlotCount(). For example, with three films slot 1 goes left
    // at 38, slot 2 left at 74, slot 3 right at 54, and slot 4 is hidden at 74.
    const auto &places = kCases[qBound(0, rows.films, SlotCount())];
    for (int k = 1; k <= SlotCount(); ++k) {
        const Place &place = places[k - 1];
        // A slot the case places in a column is still hidden when rows.Shown(k) is false.
        const bool shown = place.column && rows.Shown(k);
        MoveSlot(k, shown ? *place.column : Hidden, place.top);
    }
}
