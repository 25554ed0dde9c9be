/*
 * Builds the alphabetical film list layout: a page header with the heading, the date and the
 * chosen genre, a detail band of two lines of fields per film, and a footer with the page number.
 * The constructor binds the report and each data-bound text to Table5 when the data module exists,
 * and connects the print events. SetFullList switches between the full and the short form. Before
 * printing, the table is opened in title order and filtered by the main window's genre; after
 * printing or previewing, the filter is removed.
 */
#include "reports/TiskFilmy.h"

#include "core/AppPath.h"
#include "core/Data.h"
#include "core/GenreSymbols.h"
#include "dbase/Table.h"
#include "shell/Forms.h"

// Set by the constructor; the destructor clears it only while it still points at that report.
TTiskFilmyDialog *TiskFilmyDialog = nullptr;

namespace {

using report::times;

// The full band holds both lines, since the second ends at 26 + 19 = 45; the short band of 24 ends
// above the second line's top of 26.
constexpr int kFullHeight = 50;
constexpr int kShortHeight = 24;
// At left 3 the panel lies over the second line; at -1000 it is moved out of the band, leaving the
// second line visible.
constexpr int kPanelShown = 3;
constexpr int kPanelHidden = -1000;

// One element of a detail line; AddLine chooses label or data text by its width.
struct Text
{
    const char *name;
    int left;
    int width;           // 0: a fixed caption as wide as its text
    const char *content; // the caption, or the field of a data-bound text
    bool bold;
    Qt::Alignment alignment;
};

// The two lines of a film; the second starts 26 pixels down.
constexpr Text kFirstLine[] = {
    {"QRLabel12", 3, 0, " - ", false, Qt::AlignLeft},
    {"QRDBText1", 16, 292, "JMENO", true, Qt::AlignLeft},
    {"QRLabel2", 315, 0, "Druh filmu :", false, Qt::AlignLeft},
    {"QRDBText2", 380, 178, "DRUH", true, Qt::AlignLeft},
    {"QRLabel1", 565, 0, "Číslo videokazety :", false, Qt::AlignLeft},
    {"QRDBText3", 668, 42, "CISLO", true, Qt::AlignLeft},
};
constexpr Text kSecondLine[] = {
    {"QRLabel6", 35, 0, "Režie :", false, Qt::AlignLeft},
    {"QRDBText4", 72, 233, "REZIE", false, Qt::AlignLeft},
    {"QRLabel14", 308, 0, "Hlavní role :", false, Qt::AlignLeft},
    {"QRDBText7", 376, 197, "HEREC", false, Qt::AlignLeft},
    {"QRLabel10", 580, 0, "Délka filmu :", false, Qt::AlignLeft},
    {"QRDBText5", 652, 25, "DELKA", false, Qt::AlignRight},
    {"QRLabel13", 684, 0, "min.", false, Qt::AlignLeft},
};
// Every element of a detail line is 19 high, whatever its width.
constexpr int kLineHeight = 19;

template <std::size_t N> void AddLine(report::Band *band, const Text (&line)[N], int top)
{
    for (const Text &text : line) {
        const QString name = QString::fromLatin1(text.name);
        const QString content = QString::fromUtf8(text.content);
        const QRect box(text.left, top, text.width, kLineHeight);
        // For example, QRDBText1 with width 292 becomes a data text of field JMENO at left 16,
        // while QRLabel12 with width 0 becomes the caption " - ".
        if (text.width)
            band->addDBText(name, box, content, times(13, text.bold), text.alignment);
        else
            band->addLabel(name, box, content, times(13, text.bold), text.alignment);
    }
}

} // namespace

TTiskFilmyDialog::TTiskFilmyDialog(QObject *parent) : report::Report(parent)
{
    setObjectName(QStringLiteral("TiskFilmyDialog"));
    using report::BandKind;
    PageHeaderBand1 = addBand(BandKind::PageHeader, 59, QStringLiteral("PageHeaderBand1"));
    DetailBand1 = addBand(BandKind::Detail, kFullHeight, QStringLiteral("DetailBand1"));
    PageFooterBand1 = addBand(BandKind::PageFooter, 24, QStringLiteral("PageFooterBand1"));

    PageHeaderBand1->addLabel(QStringLiteral("QRLabel5"), {224, 1, 0, 32},
                              QStringLiteral("Abecední seznam filmů"), times(27, true));
    PageHeaderBand1->addLabel(QStringLiteral("QRLabel8"), {6, 32, 0, 17},
                              QStringLiteral("Aktuální satav ze dne :"), times(11));
    PageHeaderBand1->addSysData(QStringLiteral("QRSysData2"), {115, 32, 0, 17},
                                report::SysDataKind::Date, times(11));
    PageHeaderBand1->addLabel(QStringLiteral("QRLabel7"), {548, 32, 0, 17},
                              QStringLiteral("Použitý výběr :"), times(11));
    QRLabel9 = PageHeaderBand1->addLabel(QStringLiteral("QRLabel9"), {622, 32, 0, 17},
                                         QStringLiteral("QRLabel9"), times(11));

    AddLine(DetailBand1, kFirstLine, 0);
    // The second line starts 26 below the band's top, just under the panel's top of 24.
    AddLine(DetailBand1, kSecondLine, 26);
    // The panel spans 24 to 49 down and 3 to 713 across, covering the whole second line; starting
    // at kPanelShown, the layout is in the short form until SetFullList(true).
    panel1 = DetailBand1->addShape(QStringLiteral("panel1"), {kPanelShown, 24, 710, 25});
    // A white outline and fill blank whatever lies beneath the panel.
    panel1->setPen(QPen(Qt::white));
    panel1->setBrush(Qt::white);

    PageFooterBand1->addLabel(QStringLiteral("QRLabel3"), {6, 3, 0, 17}, QStringLiteral("Strana :"),
                              times(11));
    PageFooterBand1->addSysData(QStringLiteral("QRSysData1"), {45, 3, 0, 17},
                                report::SysDataKind::PageNumber, times(11));

    dbase::Table *table = DataModule1 ? DataModule1->Table5 : nullptr;
    if (table) {
        setDataSet(table);
        // Every data text, including those made by AddLine, reads the same table as the report.
        for (report::DBText *text : findChildren<report::DBText *>())
            text->setDataSet(table);
    }
    connect(this, &report::Report::beforePrint, this,
            &TTiskFilmyDialog::TiskFilmyDialogBeforePrint);
    connect(this, &report::Report::afterPrint, this, &TTiskFilmyDialog::TiskFilmyDialogAfterPrint);
    connect(this, &report::Report::afterPreview, this,
            &TTiskFilmyDialog::TiskFilmyDialogAfterPreview);
    TiskFilmyDialog = this;
}

TTiskFilmyDialog::~TTiskFilmyDialog()
{
    if (TiskFilmyDialog == this)
        TiskFilmyDialog = nullptr;
}

void TTiskFilmyDialog::SetFullList(bool full)
{
    // Full: height 50 and panel at -1000; short: height 24 and panel at 3.
    DetailBand1->setHeight(full ? kFullHeight : kShortHeight);
    panel1->setLeft(full ? kPanelHidden : kPanelShown);
}

void TTiskFilmyDialog::TiskFilmyDialogBeforePrint()
{
    dbase::Table *table = DataModule1->Table5;
    // The table is reopened with the title index so the rows come out in title order.
    table->setDatabaseName(GetPath() + QStringLiteral("Data"));
    table->setIndexFieldNames(QStringLiteral("JMENO"));
    table->open();
    table->setFiltered(true);
    // The genre chosen in the main window's filter menu at this moment.
    const QObject *main = FindForm(u"HlavniDialog");
    // Without the main window the all-genres caption is used, so the list prints unfiltered.
    const QString genre =
        main ? main->property("genreFilter").toString() : AllGenresCaption.toString();
    QRLabel9->setCaption(genre);
    // The all-genres caption turns the filter off; any other genre X gives the filter DRUH = 'X'.
    if (genre == AllGenresCaption)
        table->setFiltered(false);
    else
        table->setFilter(QStringLiteral("DRUH = '%1'").arg(genre));
}

void TTiskFilmyDialog::TiskFilmyDialogAfterPrint()
{
    // Removes the filter set before printing, so later users of Table5 see all its rows.
    DataModule1->Table5->setFiltered(false);
}

void TTiskFilmyDialog::TiskFilmyDialogAfterPreview()
{
    DataModule1->Table5->setFiltered(false);
}
