#include "cards/TiskNav.h"

TTiskNavDialog *TiskNavDialog = nullptr;

namespace {

using report::times;

constexpr int Rows = TTiskNavDialog::FilmRows;
constexpr int OffPage = -1000;

// A film row's five columns. Tops are measured from the row's picture top;
// the title stands 2 px below it in the first row and 1 px in the others.
enum Column { Picture, Title, LengthCaption, Length, Unit, Columns };
struct ColumnDesign
{
    int designLeft;
    int cardLeft; // in the frame, for every case
    int width;
    int height;
    int below; // below the row's picture top
};
constexpr ColumnDesign columns[Columns] = {
    {34, 74, 47, 36, 0},    // O: genre symbol
    {89, 129, 218, 19, 1},  // N: title
    {89, 129, 34, 15, 20},  // L: "Délka :"
    {124, 164, 19, 15, 20}, // D: length
    {145, 185, 22, 15, 20}, // M: "min."
};
constexpr int firstTitleBelow = 2;

int below(Column column, int row)
{
    return column == Title && row == 0 ? firstTitleBelow : columns[column].below;
}

// Picture tops of the rows: in the design below the cut line, row 5 highest;
// in the frame by the number of films the card holds (index films - 1).
constexpr std::array<int, Rows> designTops = {404, 367, 330, 293, 256};
constexpr std::array<std::array<int, Rows>, Rows> cardTops = {{
    {68},
    {68, 159},
    {52, 111, 178},
    {44, 87, 130, 181},
    {44, 79, 114, 149, 184},
}};

QString named(const char *prefix, int row)
{
    return QString::fromLatin1(prefix) + QString::number(row + 1);
}

} // namespace

TTiskNavDialog::TTiskNavDialog(QObject *parent) : report::Report(parent)
{
    setObjectName(QStringLiteral("TiskNavDialog"));
    DetailBand1 = addBand(report::BandKind::Detail, 451, QStringLiteral("DetailBand1"));
    report::Band *band = DetailBand1;

    QRShape1 = band->addShape(QStringLiteral("QRShape1"), {34, 37, 321, 193});
    QRAngledLabel1 = band->addAngledLabel(QStringLiteral("QRAngledLabel1"), {38, 102, 24, 123},
                                          QStringLiteral("Kazeta číslo"), report::arial(21, true),
                                          report::Anchor::TextLeft);

    auto box = [](Column column, int row) {
        const ColumnDesign &c = columns[column];
        return QRect(c.designLeft, designTops[row] + below(column, row), c.width, c.height);
    };
    for (int row = 0; row < Rows; ++row)
        O[row] = band->addImage(named("O", row), box(Picture, row));
    for (int row = 0; row < Rows; ++row) {
        N[row] =
            band->addDBText(named("N", row), box(Title, row), named("FILM", row), times(15, true));
    }
    for (int row = 0; row < Rows; ++row) {
        L[row] = band->addLabel(named("L", row), box(LengthCaption, row), QStringLiteral("Délka :"),
                                times(11));
        L[row]->setAutoSize(true);
    }
    for (int row = 0; row < Rows; ++row)
        D[row] = band->addDBText(named("D", row), box(Length, row), named("DELKA", row), times(11));
    for (int row = 0; row < Rows; ++row) {
        M[row] = band->addLabel(named("M", row), box(Unit, row), QStringLiteral("min."), times(11));
        M[row]->setAutoSize(true);
    }

    C1 = band->addAngledDBText(QStringLiteral("C1"), {38, 40, 26, 48}, QStringLiteral("CISLO"),
                               report::arial(24, true), report::Anchor::TextRight);
    // Four digits are already longer than the box: a smaller number beats a
    // number without its first digit.
    C1->setShrinkToFit(true);
    QRShape2 = band->addShape(QStringLiteral("QRShape2"), {2, 242, 711, 3},
                              report::ShapeKind::HorizontalLine);
    TiskNavDialog = this;
}

TTiskNavDialog::~TTiskNavDialog()
{
    if (TiskNavDialog == this)
        TiskNavDialog = nullptr;
}

void TTiskNavDialog::bindTo(report::DataSet *data)
{
    for (report::DBText *text : DetailBand1->findChildren<report::DBText *>())
        text->setDataSet(data);
}

void TTiskNavDialog::placeFilmRows(int films, const std::array<bool, FilmRows> &shown)
{
    for (int row = 0; row < Rows; ++row) {
        const bool inFrame = row < films && shown[row];
        const int pictureTop = inFrame ? cardTops[films - 1][row] : OffPage;
        const std::array<report::Element *, Columns> elements = {O[row], N[row], L[row], D[row],
                                                                 M[row]};
        for (int column = 0; column < Columns; ++column) {
            const int top = inFrame ? pictureTop + below(Column(column), row) : OffPage;
            elements[column]->setPosition(columns[column].cardLeft, top);
        }
    }
}
