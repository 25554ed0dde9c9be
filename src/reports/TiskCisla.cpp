/*
 * Builds the numeric cassette list report. The page header holds the title and the date. The
 * detail band, one per cassette, holds the number, length and remaining space on the left and up
 * to seven film rows on the right, above a line. The footer holds the page number. The constructor
 * registers the instance in TiskCislaDialog, and the destructor clears it only while it still
 * designates this instance. BindTo points the report and each data-bound text at one table; the
 * list chooser calls it before output.
 */
#include "reports/TiskCisla.h"

TTiskCislaDialog *TiskCislaDialog = nullptr;

namespace {

using report::times;

// The film rows: one row per slot, 20 pixels apart, in four columns.
constexpr int kRowPitch = 20;
// An 18-pixel row on a 20-pixel pitch leaves a 2-pixel gap between films.
constexpr int kRowHeight = 18;
constexpr QRect kTitle{163, 0, 321, kRowHeight};
constexpr QRect kGenre{493, 0, 151, kRowHeight};
constexpr QRect kLength{648, 0, 33, kRowHeight};
constexpr QRect kUnit{686, 0, 26, kRowHeight};
// The unit label names are not consecutive, so they are taken from this table by slot rather than
// built from the number.
constexpr const char *kUnitNames[7] = {"QRLabel6",  "QRLabel7",  "QRLabel9", "QRLabel10",
                                       "QRLabel11", "QRLabel12", "QRLabel13"};

// Only the top changes. For example, slot 7 gets top 120, so its row spans 120..138, above the
// line at 143 in the 152-pixel band.
QRect InRow(QRect column, int slot)
{
    column.moveTop((slot - 1) * kRowPitch);
    return column;
}

} // namespace

TTiskCislaDialog::TTiskCislaDialog(QObject *parent) : report::Report(parent)
{
    setObjectName(QStringLiteral("TiskCislaDialog"));
    using report::BandKind;
    PageHeaderBand1 = addBand(BandKind::PageHeader, 59, QStringLiteral("PageHeaderBand1"));
    DetailBand1 = addBand(BandKind::Detail, 152, QStringLiteral("DetailBand1"));
    PageFooterBand1 = addBand(BandKind::PageFooter, 24, QStringLiteral("PageFooterBand1"));

    PageHeaderBand1->addLabel(QStringLiteral("QRLabel5"), {204, 1, 311, 32},
                              QStringLiteral("Číselný seznam videokazet"), times(27, true));
    PageHeaderBand1->addLabel(QStringLiteral("QRLabel8"), {6, 32, 106, 17},
                              QStringLiteral("Aktuální satav ze dne :"), times(11));
    PageHeaderBand1->addSysData(QStringLiteral("QRSysData2"), {115, 32, 0, 17},
                                report::SysDataKind::Date, times(11));

    C1 = DetailBand1->addDBText(QStringLiteral("C1"), {3, 4, 155, 57}, QStringLiteral("CISLO"),
                                times(48, true), Qt::AlignHCenter);
    C1->setTransparent(true);
    auto *length =
        DetailBand1->addLabel(QStringLiteral("QRLabel1"), {3, 62, 155, 17},
                              QStringLiteral("Délka videokazety"), times(11), Qt::AlignHCenter);
    length->setAutoSize(false);
    DE = DetailBand1->addDBText(QStringLiteral("DE"), {3, 80, 155, 18}, QStringLiteral("DELKA"),
                                times(15), Qt::AlignHCenter);
    auto *rest = DetailBand1->addLabel(QStringLiteral("QRLabel2"), {3, 102, 155, 17},
                                       QStringLiteral("Zbylé místo"), times(11), Qt::AlignHCenter);
    rest->setAutoSize(false);
    Z = DetailBand1->addDBText(QStringLiteral("Z"), {3, 120, 155, 18}, QStringLiteral("ZBYTEK"),
                               times(15), Qt::AlignHCenter);

    // Slot k binds the fields FILMk, DRUHk and DELKAk; each slot's "min." label is fixed text and
    // is not kept in a member.
    for (int slot = 1; slot <= 7; ++slot) {
        const QString k = QString::number(slot);
        N[slot - 1] = DetailBand1->addDBText("N" + k, InRow(kTitle, slot), "FILM" + k, times(15));
        D[slot - 1] = DetailBand1->addDBText("D" + k, InRow(kGenre, slot), "DRUH" + k, times(15));
        T[slot - 1] = DetailBand1->addDBText("T" + k, InRow(kLength, slot), "DELKA" + k, times(15),
                                             Qt::AlignRight);
        DetailBand1->addLabel(QString::fromLatin1(kUnitNames[slot - 1]), InRow(kUnit, slot),
                              QStringLiteral("min."), times(15));
    }
    DetailBand1->addShape(QStringLiteral("QRShape5"), {4, 143, 706, 4},
                          report::ShapeKind::HorizontalLine);

    PageFooterBand1->addLabel(QStringLiteral("QRLabel3"), {6, 3, 0, 17}, QStringLiteral("Strana :"),
                              times(11));
    PageFooterBand1->addSysData(QStringLiteral("QRSysData1"), {45, 3, 0, 17},
                                report::SysDataKind::PageNumber, times(11));
    TiskCislaDialog = this;
}

TTiskCislaDialog::~TTiskCislaDialog()
{
    if (TiskCislaDialog == this)
        TiskCislaDialog = nullptr;
}

void TTiskCislaDialog::BindTo(dbase::Table *table)
{
    // The report's own data set and every stored data-bound text are pointed at the same table;
    // the fixed labels have no data set to change.
    setDataSet(table);
    for (report::DBText *text : N)
        text->setDataSet(table);
    for (report::DBText *text : D)
        text->setDataSet(table);
    // The cassette's own fields: number, length and remaining space.
    for (report::DBText *text : {C1, DE, Z})
        text->setDataSet(table);
    for (report::DBText *text : T)
        text->setDataSet(table);
}
