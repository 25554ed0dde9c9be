/*
 * Shows a chooser of the three optional databases and passes the chosen one to EditaceDialog. A
 * table of rows gives each entry its widget names, caption, hint, strike-line places, the actions'
 * heading and their vertical offset, and the constructor builds every entry from it. FormShow runs
 * on every show and reads each database's name from the ini file as its caption. It also crosses
 * out and disables any entry whose catalogue is open. Choose fills EditaceDialog with the row's
 * heading and number, enables cancelling only when the table file exists, and places EditaceDialog
 * beside this window.
 */
#include "data/Novy.h"

#include "core/CatalogueRegistry.h"
#include "core/Catalogues.h"
#include "core/Data.h"
#include "core/FindFile.h"
#include "core/IniFile.h"
#include "data/Editace.h"
#include "shell/BalloonLook.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/FormEvents.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"
#include "widgets/OfficeButton.h"
#include "widgets/OfficeLabel.h"

#include <QFrame>
#include <QLabel>

using namespace balloonlook;

namespace {

// One entry of the chooser: its widget's name and place, its caption and hint, and the names and
// places of its two strike lines.
struct EntryRow
{
    const char *name;
    QRect rect;
    const char *caption;
    const char *hint;
    const char *lines[2];
    QRect lineRects[2];
    const char *title; // the actions' heading
    int dy;            // where the actions open beside this dialog
};

// Entry k (1 to 3) is kEntries[k - 1] and catalogue k + 1. The entries stand 32 pixels apart, and
// each dy is the entry's top edge less one: 40, 72, 104 give 39, 71, 103.
const EntryRow kEntries[3] = {
    {"OfficeLabel2",
     {4, 40, 189, 33},
     "1. Uživatelsky definovatelná databáze programu Kazetovna",
     "Zobrazí dialog pro práci s volitelnou databází č. 1",
     {"C1", "C2"},
     {{4, 47, 189, 2}, {5, 63, 188, 2}},
     "První volitelná databáze",
     39},
    {"OfficeLabel3",
     {5, 72, 188, 33},
     "2. Uživatelsky definovatelná databáze programu Kazetovna",
     "Zobrazí dialog pro práci s volitelnou databází č. 2",
     {"C3", "C4"},
     {{5, 79, 188, 2}, {5, 95, 188, 2}},
     "Druhá volitelná databáze",
     71},
    {"OfficeLabel4",
     {4, 104, 189, 33},
     "3. Uživatelsky definovatelná databáze programu Kazetovna",
     "Zobrazí dialog pro práci s volitelnou databází č. 3",
     {"C5", "C6"},
     {{5, 111, 188, 2}, {5, 127, 188, 2}},
     "Třetí volitelná databáze",
     103},
};

} // namespace

TNovyDialog::TNovyDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NovyDialog"));
    formshape1 = MakeBalloon(this, 203, 190);
    formshape1->setBalloonPosition(widgets::bpBottomRight);
    widgets::setHint(this, QStringLiteral("Práce s volitelnou databází"));
    connect(formshape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });

    Label1 =
        MakeHeading(this, "Label1", QStringLiteral("Vyberte databázi, kterou si přejete upravit"),
                    {18, 5, 165, 33}, true);

    // Pointers to the members let one loop fill OfficeLabel2 to OfficeLabel4 and C1 to C6 in row
    // order.
    widgets::TOfficeLabel **entries[3] = {&OfficeLabel2, &OfficeLabel3, &OfficeLabel4};
    QFrame **lines[6] = {&C1, &C2, &C3, &C4, &C5, &C6};
    for (int i = 0; i < 3; ++i) {
        const EntryRow &row = kEntries[i];
        *entries[i] = MakeEntry(this, row.name, QString::fromUtf8(row.caption),
                                QString::fromUtf8(row.hint), row.rect);
        for (int k = 0; k < 2; ++k)
            *lines[2 * i + k] = MakeStrikeLine(this, row.lines[k], row.lineRects[k]);
    }

    Bevel1 = MakeBevel(this, "Bevel1", {10, 144}, 181);
    OfficeButton1 = MakeButton(this, "OfficeButton1", QStringLiteral("Storno"),
                               QStringLiteral("Uzavře dialogové okno"), {70, 149});

    // Showing disables the main window and the assistant, shows SBO4 and
    // plays "Dialog.wav"; closing gives them back.
    RunFormShowOnShow(this);
    TDialogRule::Install(this);
}

// Maps a database number to its entry. Any other number, including 0 from a label that is not a
// number, gives null, which JmenoDialog::FormShow checks.
widgets::TOfficeLabel *TNovyDialog::Entry(int k) const
{
    switch (k) {
    case 1:
        return OfficeLabel2;
    case 2:
        return OfficeLabel3;
    case 3:
        return OfficeLabel4;
    }
    return nullptr;
}

void TNovyDialog::FormShow()
{
    const IniFile ini = IniFile::product();
    const QList<QFrame *> lines = {C1, C2, C3, C4, C5, C6};
    for (int k = 1; k <= 3; ++k) {
        // Database k is catalogue k + 1, so the loop reads catalogues 2 to 4.
        const CatalogueInfo &catalogue = *FindCatalogue(k + 1);
        // The caption is refreshed from the ini file on every show, so a rename made in
        // JmenoDialog appears the next time the chooser opens.
        Entry(k)->setCaption(
            ini.readString(VolitelneSection.toString(), catalogue.volitelneKey.toString()));
        // A database whose window is open must not have its files touched;
        // one that is not created stays offered: this is how it is created.
        const bool open = CatalogueRegistry::Instance().IsOpen(catalogue.number);
        // Entry k's lines start at index 2(k - 1). For k = 2 these are C3 and C4, with the second
        // row's places.
        CrossOut(Entry(k), lines.data() + 2 * (k - 1), kEntries[k - 1].lineRects, open);
        Entry(k)->setEnabled(!open);
    }
}

void TNovyDialog::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        close();
}

void TNovyDialog::OfficeButton1Click()
{
    close();
}

void TNovyDialog::OfficeLabel2Click()
{
    Choose(1);
}
void TNovyDialog::OfficeLabel3Click()
{
    Choose(2);
}
void TNovyDialog::OfficeLabel4Click()
{
    Choose(3);
}

void TNovyDialog::Choose(int k)
{
    auto *editace = FindForm<TEditaceDialog>(u"EditaceDialog");
    if (!editace)
        return;
    // k is always 1 to 3 here, because only the three entry clicks call Choose.
    const EntryRow &row = kEntries[k - 1];
    editace->Label1->setText(QString::fromUtf8(row.title));
    // The number is passed on as text, and EditaceDialog reads it back when an action is chosen.
    editace->Kontrola->setText(QString::number(k));
    // Only a database whose table file exists can be cancelled.
    const QString file = FindCatalogue(k + 1)->baseName.toString() + QStringLiteral(".dbf");
    const bool exists = !FindFile(file, GetPath() + QStringLiteral("Data")).isEmpty();
    editace->OfficeLabel2->setEnabled(exists);
    // C1 strikes through the cancel entry when there is no table file to cancel.
    editace->C1->setVisible(!exists);
    // Passes this window as the opener, with a horizontal offset of -200 and the row's dy, so each
    // entry gets its own vertical place for the actions.
    PlaceBesideOpener(editace, this, -200, row.dy);
}
