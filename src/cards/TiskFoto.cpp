/*
 * Builds the photo index card as one detail band from tables of Parts. Each Part stands for one
 * element repeated in all five slots and lies at that slot's row or block top plus its own offset.
 * Front rows are added part by part across the slots, back blocks slot by slot, and the white
 * masks after both so that they lie over what they hide. showFilmSlot moves a slot's two masks off
 * the page or back. The global pointer is set by the constructor and cleared by the destructor.
 */
#include "cards/TiskFoto.h"

// Cleared by the destructor only while it still points at the instance being destroyed.
TTiskFotoDialog *TiskFotoDialog = nullptr;

namespace {

using report::times;

constexpr int Slots = TTiskFotoDialog::FilmSlots;
// The top a mask takes when its slot is shown, far above the page.
constexpr int OffPage = -1000;

// Picture is an image, Text a data-bound text whose field is the part's text plus the slot digit,
// Caption a fixed label, and Mask a white-outlined shape.
enum class Kind { Picture, Text, Caption, Mask };

// One element of a film row or block, for all five slots: its names, its box
// with the top measured from the row's or block's own top, and what it shows
// (a caption, or the field whose name the slot's digit ends).
struct Part
{
    Kind kind;
    std::array<const char *, Slots> names;
    int left;
    int below;
    int width;
    int height;
    const char *shows = nullptr;
    int fontSize = 11;
    bool bold = false;
};

// clang-format off
// A front film row, measured from its picture's top.
constexpr Part frontRow[] = {
    {Kind::Picture, {"O1", "O2", "O3", "O4", "O5"},  42,  0,  47, 37},
    {Kind::Text,    {"N1", "N2", "N3", "N4", "N5"},  97,  1, 218, 19, "FILM", 15, true},
    {Kind::Caption, {"L1", "L2", "L3", "L4", "L5"},  97, 22,  34, 15, "Délka :"},
    {Kind::Text,    {"D1", "D2", "D3", "D4", "D5"}, 132, 22,  19, 15, "DELKA"},
    {Kind::Caption, {"M1", "M2", "M3", "M4", "M5"}, 152, 22,  22, 15, "min."},
};
// The front mask starts 1 px above the picture and spans 340 by 46 from x 10. For slot 1 it stands
// at 148 - 1 = 147.
constexpr Part frontMask =
    {Kind::Mask,    {"G1", "G2", "G3", "G4", "G5"},  10, -1, 340, 46};
// Front rows are 80 px apart.
constexpr std::array<int, Slots> frontRowTops = {148, 228, 308, 388, 468};

// A back film block, measured from its mask's top.
constexpr Part backBlock[] = {
    {Kind::Picture, {"OA1", "OA2", "OA3", "OA4", "OA5"},                     370,  1,  47, 37},
    {Kind::Text,    {"NA1", "NA2", "NA3", "NA4", "NA5"},                     425,  2, 280, 19, "FILM", 15, true},
    {Kind::Caption, {"LA1", "QRLabel6", "QRLabel14", "QRLabel21", "QRLabel28"}, 425, 23, 34, 15, "Délka :"},
    {Kind::Text,    {"DA1", "DA2", "DA3", "DA4", "DA5"},                     460, 23,  19, 15, "DELKA"},
    {Kind::Caption, {"MA1", "QRLabel8", "QRLabel15", "QRLabel22", "QRLabel29"}, 480, 23, 22, 15, "min."},
    {Kind::Caption, {"ZAC", "QRLabel9", "QRLabel16", "QRLabel23", "QRLabel30"}, 575, 23, 44, 15, "Začátek :"},
    {Kind::Text,    {"ZA1", "ZA2", "ZA3", "ZA4", "ZA5"},                     620, 23,  19, 15, "Z"},
    {Kind::Caption, {"QRLabel2", "QRLabel11", "QRLabel18", "QRLabel25", "QRLabel32"}, 641, 23, 5, 15, "-"},
    {Kind::Caption, {"KON", "QRLabel10", "QRLabel17", "QRLabel24", "QRLabel31"}, 648, 23, 37, 15, "Konec :"},
    {Kind::Text,    {"KA1", "KA2", "KA3", "KA4", "KA5"},                     686, 23,  19, 15, "K"},
    {Kind::Caption, {"QRLabel4", "QRLabel12", "QRLabel19", "QRLabel26", "QRLabel33"}, 370, 39, 48, 15, "Obsazení :"},
    {Kind::Text,    {"RO1", "RO2", "RO3", "RO4", "RO5"},                     420, 39, 285, 15, "ROLE"},
    {Kind::Caption, {"QRLabel5", "QRLabel13", "QRLabel20", "QRLabel27", "QRLabel34"}, 370, 55, 47, 15, "Režie      :"},
    {Kind::Text,    {"RE1", "RE2", "RE3", "RE4", "RE5"},                     420, 55, 285, 15, "REZIE"},
    {Kind::Text,    {"PA1", "PA2", "PA3", "PA4", "PA5"},                     370, 71, 335, 23, "POZNAMKA"},
};
constexpr Part backMask =
    {Kind::Mask,    {"B1", "B2", "B3", "B4", "B5"},                          370,  0, 340, 96};
// Back blocks are 96 px apart, the full mask height, so the back masks meet edge to edge.
constexpr std::array<int, Slots> backBlockTops = {75, 171, 267, 363, 459};
// The last mask stops short of the back frame's lower outline.
constexpr int lastBackMaskHeight = 94;
// clang-format on

int designTop(const Part &part, const std::array<int, Slots> &tops, int slot)
{
    // For example, the front title of slot 3 stands at 308 + 1 = 309.
    return tops[slot] + part.below;
}

report::Element *addPart(report::Band *band, const Part &part, const std::array<int, Slots> &tops,
                         int slot)
{
    // Names and fields follow the slot index: for slot index 2 a Text part showing "FILM" binds to
    // field "FILM3".
    const QString name = QString::fromLatin1(part.names[slot]);
    const QRect box(part.left, designTop(part, tops, slot), part.width, part.height);
    const QString shows = QString::fromUtf8(part.shows);
    switch (part.kind) {
    case Kind::Picture:
        return band->addImage(name, box);
    case Kind::Text:
        return band->addDBText(name, box, shows + QString::number(slot + 1),
                               times(part.fontSize, part.bold));
    case Kind::Caption:
        return band->addLabel(name, box, shows, times(part.fontSize, part.bold));
    case Kind::Mask: {
        report::Shape *mask = band->addShape(name, box);
        mask->setPen(QPen(Qt::white));
        return mask;
    }
    }
    // Reached only by a kind other than the four listed.
    return nullptr;
}

} // namespace

TTiskFotoDialog::TTiskFotoDialog(QObject *parent) : report::Report(parent)
{
    setObjectName(QStringLiteral("TiskFotoDialog"));
    // Taller than the printable height; nothing lies in the part below it.
    DetailBand1 = addBand(report::BandKind::Detail, 1088, QStringLiteral("DetailBand1"));
    report::Band *band = DetailBand1;
    auto heading = [](int size) { return times(size, true); };

    // Front: frame, heading, film rows column by column, date line.
    band->addShape(QStringLiteral("QRShape2"), {5, 36, 348, 518});
    band->addLabel(QStringLiteral("QRLabel7"), {7, 40, 344, 32}, QStringLiteral("Kazeta číslo"),
                   heading(27), Qt::AlignHCenter)
        ->setAutoSize(false);
    // The front runs part by part, so all five pictures come first, then all five titles and so
    // on.
    for (const Part &part : frontRow) {
        for (int slot = 0; slot < Slots; ++slot) {
            report::Element *element = addPart(band, part, frontRowTops, slot);
            if (part.kind == Kind::Picture)
                O[slot] = static_cast<report::Image *>(element);
        }
        // C1 is added once, right after the five front pictures, not once per part.
        if (part.kind == Kind::Picture)
            band->addDBText(QStringLiteral("C1"), {7, 72, 343, 33}, QStringLiteral("CISLO"),
                            heading(27), Qt::AlignHCenter);
    }
    band->addLabel(QStringLiteral("QRLabel39"), {8, 537, 133, 15},
                   QStringLiteral("Datum poslední aktualizace :"), times(11));
    band->addDBText(QStringLiteral("Datum"), {144, 537, 43, 15}, QStringLiteral("DATUM"), times(11))
        ->setAutoSize(true);

    // Back: frame, heading, film blocks one after another.
    band->addShape(QStringLiteral("QRShape1"), {365, 36, 348, 518});
    band->addLabel(QStringLiteral("QRLabel1"), {367, 40, 158, 32}, QStringLiteral("Kazeta číslo :"),
                   heading(27));
    band->addDBText(QStringLiteral("CA1"), {527, 40, 85, 33}, QStringLiteral("CISLO"), heading(27))
        ->setAutoSize(true);
    band->addLabel(QStringLiteral("QRLabel3"), {671, 40, 37, 16}, QStringLiteral("Délka :"),
                   times(13));
    band->addDBText(QStringLiteral("DE1"), {671, 56, 37, 16}, QStringLiteral("DELKA"), times(13),
                    Qt::AlignHCenter);
    // The back runs slot by slot, each block complete before the next.
    for (int slot = 0; slot < Slots; ++slot) {
        for (const Part &part : backBlock) {
            report::Element *element = addPart(band, part, backBlockTops, slot);
            if (part.kind == Kind::Picture)
                OA[slot] = static_cast<report::Image *>(element);
        }
    }

    // The masks after everything they cover.
    for (int slot = 0; slot < Slots; ++slot)
        B[slot] = static_cast<report::Shape *>(addPart(band, backMask, backBlockTops, slot));
    // Only the last back mask is shortened, to 340 by 94.
    B[Slots - 1]->setSize(backMask.width, lastBackMaskHeight);
    // The front masks follow the back masks, both after every row and block.
    for (int slot = 0; slot < Slots; ++slot)
        G[slot] = static_cast<report::Shape *>(addPart(band, frontMask, frontRowTops, slot));

    // The cut line at 566 lies below both frames, which end at 36 + 518 = 554.
    band->addShape(QStringLiteral("QRShape3"), {2, 566, 711, 3}, report::ShapeKind::HorizontalLine);
    band->addLabel(QStringLiteral("QRLabel35"), {8, 521, 134, 15},
                   QStringLiteral("Zbylé místo na videokazetě :"), times(11));
    band->addDBText(QStringLiteral("Zbytek"), {144, 521, 30, 15}, QStringLiteral("ZBYTEK"),
                    times(11));
    band->addLabel(QStringLiteral("QRLabel36"), {176, 521, 22, 15}, QStringLiteral("min."),
                   times(11));
    TiskFotoDialog = this;
}

TTiskFotoDialog::~TTiskFotoDialog()
{
    if (TiskFotoDialog == this)
        TiskFotoDialog = nullptr;
}

void TTiskFotoDialog::bindTo(report::DataSet *data)
{
    // Every data-bound text in the band gets the set, front and back, single fields such as CA1
    // and Datum as well as the slot texts.
    for (report::DBText *text : DetailBand1->findChildren<report::DBText *>())
        text->setDataSet(data);
}

void TTiskFotoDialog::showFilmSlot(int k, bool shown)
{
    const int slot = k - 1;
    // Shown moves both masks off the page; hidden puts them back at their design tops. For k 2
    // hidden, G goes to 228 - 1 = 227 and B to 171. Only the tops change, so the last back mask
    // keeps its shorter height.
    G[slot]->setTop(shown ? OffPage : designTop(frontMask, frontRowTops, slot));
    B[slot]->setTop(shown ? OffPage : designTop(backMask, backBlockTops, slot));
}
