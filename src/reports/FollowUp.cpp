/*
 * Runs a small balloon window that picks how a follow-up report is output, then prepares and
 * outputs it. The constructor builds the window from a Design, and the hidden labels Kontrola and
 * Kontrola2 carry the catalogue text and the output choice. PrepareAndOutput finds the catalogue
 * and its record window, lets a callback fill the report from them, closes this window and the
 * NahledDialog form, then previews or prints. The layout overload binds data texts, genre pictures
 * and film rows.
 */
#include "reports/FollowUp.h"

#include "core/Catalogues.h"
#include "records/Databaze1.h"
#include "report/Report.h"
#include "reports/FilmRows.h"
#include "reports/GenreFiles.h"
#include "reports/LabelLayout.h"
#include "shell/BalloonLook.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/FormEnabled.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"
#include "widgets/OfficeButton.h"
#include "widgets/OfficeLabel.h"

#include <QComboBox>

namespace {

QWidget *ReportKindChooser()
{
    return FindForm<QWidget>(u"NahledDialog");
}

} // namespace

TFollowUpChooser::TFollowUpChooser(const Design &design, QWidget *parent) : QWidget(parent)
{
    setObjectName(QLatin1String(design.name));
    tformshape1 = balloonlook::MakeBalloon(this, design.size.width(), design.size.height());
    tformshape1->setObjectName(QStringLiteral("tformshape1"));
    tformshape1->setBalloonPosition(widgets::bpNone);
    widgets::setHint(this, QString::fromUtf8(design.hint));
    connect(tformshape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });

    Label1 = balloonlook::MakeHeading(this, "Label1", QString::fromUtf8(design.headingText),
                                      design.heading, false);

    // Pairs each member pointer with its object name and design.items[i]; design.items needs at
    // least two entries.
    widgets::TOfficeLabel **items[2] = {&OfficeLabel1, &OfficeLabel2};
    const char *names[2] = {"OfficeLabel1", "OfficeLabel2"};
    for (int i = 0; i < 2; ++i)
        *items[i] =
            balloonlook::MakeEntry(this, names[i], QString::fromUtf8(design.items[i].caption),
                                   QString::fromUtf8(design.items[i].hint),
                                   design.items[i].geometry, Qt::AlignLeft | Qt::AlignTop, false);

    Bevel1 = balloonlook::MakeBevel(this, "Bevel1", design.bevel.topLeft(), design.bevel.width());
    OfficeButton1 = balloonlook::MakeButton(this, "OfficeButton1", QStringLiteral("Storno"),
                                            QStringLiteral("Uzavře dialogové okno"), design.button);

    // Kontrola holds the text CatalogueText() returns; Kontrola2 holds the output choice Output()
    // reads.
    Kontrola = MakeParameterLabel(this, "Kontrola", QStringLiteral("Kontrola"));
    Kontrola2 = MakeParameterLabel(this, "Kontrola2", QStringLiteral("Kontrola2"));

    // Showing shows SBO1 and keeps the report-kind chooser disabled; closing
    // enables it again and leaves SBO1 to it.
    TDialogRule::Install(this);
}

QString TFollowUpChooser::CatalogueText() const
{
    return Kontrola ? Kontrola->text() : QString();
}

void TFollowUpChooser::OfficeButton1Click()
{
    // Storno re-enables the report-kind chooser and closes this window without any output.
    SetFormEnabled(ReportKindChooser(), true);
    close();
}

void TFollowUpChooser::FormKeyDown(int key)
{
    // Escape, Return and Enter all act as Storno; other keys do nothing.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        OfficeButton1Click();
}

void TFollowUpChooser::CloseChoosers()
{
    close();
    // The report-kind chooser may be gone; then only this window closes.
    if (QWidget *chooser = ReportKindChooser()) {
        SetFormEnabled(chooser, true);
        chooser->close();
    }
}

void TFollowUpChooser::Output(report::Report *report) const
{
    if (!report)
        return;
    // "N" previews, which blocks until the preview window is closed; "T" prints; any other text
    // outputs nothing.
    if (Kontrola2->text() == QLatin1String("N"))
        report->preview();
    else if (Kontrola2->text() == QLatin1String("T"))
        report->print();
}

QString TFollowUpChooser::Source::GenreText(int film) const
{
    // The genre combo of film k is named F<k>; a missing combo gives empty text.
    const auto *genre = window.Component<QComboBox>(QStringLiteral("F%1").arg(film));
    return genre ? genre->currentText() : QString();
}

void TFollowUpChooser::PrepareAndOutput(report::Report *report,
                                        const std::function<void(const Source &)> &prepare)
{
    if (!report)
        return;
    const QString folder = AppPath1.GetPath();
    const GenreFiles files = ResolveGenreFiles(folder);
    const int number = CatalogueNumberOfText(CatalogueText());
    // With no catalogue for the number, prepare is skipped but the choosers still close and the
    // report is output with whatever it was last given.
    if (const CatalogueInfo *catalogue = FindCatalogue(number)) {
        // The record window is looked up now; the choosers keep it open, but
        // nothing is ever made from a window that is not there.
        const TDatabaze1Dialog *window = RecordWindow(number);
        // Without the record window, nothing is prepared or output.
        if (!window) {
            CloseChoosers();
            return;
        }
        prepare({*window, CatalogueTable(*catalogue), files, folder});
    }
    // The choosers are closed before the output starts.
    CloseChoosers();
    Output(report);
}

void TFollowUpChooser::PrepareAndOutput(TLabelLayout *layout)
{
    PrepareAndOutput(layout, [layout](const Source &source) {
        // Every data-bound text reads from the catalogue's table.
        for (report::DBText *text : layout->DataTexts())
            text->setDataSet(source.table);
        // Slots 1 to SlotCount each get the symbol for the genre shown in combo F<k>.
        for (int k = 1; k <= layout->SlotCount(); ++k)
            LoadGenreSymbol(source.GenreText(k), layout->FilmSlot(k).picture, source.genreFiles,
                            source.programFolder);
        // The film rows come from title edits J1 to J<SlotCount> of the same record window.
        layout->PlaceFilmRows(
            ChooseFilmRows(FilledTitles(&source.window, layout->SlotCount()), layout->SlotCount()));
    });
}
