#pragma once

// The follow-up choosers of the report-kind chooser (labels, index cards,
// lists): one balloon design and one hand-over. The report-kind chooser opens
// each with TNahledDialog::OpenFollowUp, which places it beside itself, hands
// it the output mode in Kontrola2 and makes its Kontrola designate the
// report-kind chooser's own Kontrola label.

#include "core/AppPath.h"
#include "reports/GenreFiles.h"

#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class TDatabaze1Dialog;
class TLabelLayout;
class TShape;
namespace dbase {
class Table;
}
namespace report {
class Report;
}
namespace widgets {
class TOfficeButton;
class TOfficeLabel;
class tformshape;
} // namespace widgets

class TFollowUpChooser : public QWidget
{
    Q_OBJECT
public:
    struct Item
    {
        QRect geometry;
        const char *caption;
        const char *hint;
    };
    // The form's design: window size and hint, the heading Label1, the two
    // items OfficeLabel1 and OfficeLabel2, the line Bevel1 and "Storno".
    struct Design
    {
        const char *name;
        QSize size;
        const char *hint;
        QRect heading;
        const char *headingText;
        Item items[2];
        QRect bevel;
        QPoint button;
    };

    explicit TFollowUpChooser(const Design &design, QWidget *parent = nullptr);

    // The catalogue number the report-kind chooser carries now, read through
    // Kontrola.
    QString CatalogueText() const;
    // After a choice: closes this chooser, then enables and closes the
    // report-kind chooser, which gives the main window back.
    void CloseChoosers();
    // Previews the report when Kontrola2 is "N", prints it on the current
    // printer when it is "T"; any other mode outputs nothing. Call it only
    // once both choosers are closed.
    void Output(report::Report *report) const;

    // What a preparation reads of the chosen catalogue.
    struct Source
    {
        const TDatabaze1Dialog &window;
        dbase::Table *table;
        // The genre pictures of this output.
        const GenreFiles &genreFiles;
        QString programFolder;
        // The text of the window's genre box of film k, as it shows it.
        QString GenreText(int film) const;
    };
    // A choice's run: the genre pictures are resolved and the catalogue
    // number read; for a catalogue whose record window is there, `prepare`
    // fills the report from it. Then both choosers close and the report is
    // output. A failure of `prepare` (a picture that cannot be loaded) leaves
    // both choosers as they are; without the catalogue's record window they
    // close and nothing is output.
    void PrepareAndOutput(report::Report *report,
                          const std::function<void(const Source &)> &prepare);
    // The preparation the labels and the business card share: binds the
    // layout's data-bound texts to the catalogue table, loads the genre
    // symbols of its slots and places its film rows from the record window.
    void PrepareAndOutput(TLabelLayout *layout);

    widgets::tformshape *tformshape1;
    QLabel *Label1;
    widgets::TOfficeLabel *OfficeLabel1, *OfficeLabel2;
    TShape *Bevel1;
    widgets::TOfficeButton *OfficeButton1;
    // The output mode, "N" or "T", set at every opening.
    QLabel *Kontrola2;
    // Designates the report-kind chooser's Kontrola label once it has opened
    // this chooser; until then the form's own invisible label of that name.
    QPointer<QLabel> Kontrola;
    TAppPath AppPath1;

public slots:
    // "Storno", Esc and Enter: back to the report-kind chooser, nothing
    // chosen. Closing in any way enables the report-kind chooser (the dialog
    // rule's follow-up row).
    void OfficeButton1Click();
    void FormKeyDown(int key);
};
