/*
 * Builds the open-database balloon and opens the catalogue the user picks. The constructor makes
 * four entries from kEntries, one per catalogue, each with two strike lines, and registers their
 * captions as the catalogues' display names. FormShow points every catalogue table at the Data
 * folder, reads the optional names from the product ini and crosses out what cannot be opened. A
 * click on an entry runs OpenCatalogue, which closes the balloon and does one of three things: it
 * brings an existing window forward, refuses a catalogue that another copy has open, or writes the
 * ini mark, opens the table and makes the window under a progress dialog, undoing the mark if this
 * fails.
 */
#include "data/Otevreni.h"

#include "core/CatalogueRegistry.h"
#include "core/Catalogues.h"
#include "core/Data.h"
#include "core/IniFile.h"
#include "data/InfoOtevrit.h"
#include "dbase/Error.h"
#include "dbase/Table.h"
#include "shell/BalloonLook.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/FormEvents.h"
#include "shell/Forms.h"
#include "widgets/Animate.h"
#include "widgets/Fonts.h"
#include "widgets/FormShape.h"
#include "widgets/GradProgress.h"
#include "widgets/Hint.h"
#include "widgets/OfficeButton.h"
#include "widgets/OfficeLabel.h"

#include <QFrame>
#include <QLabel>

namespace {

// kEntries[i] describes catalogue i + 1: its entry's name, geometry and hint, and the names and
// geometry of its two strike lines. FormShow hands those line rectangles back to CrossOut.
struct EntryRow
{
    const char *name;
    QRect rect;
    const char *hint;
    const char *lineNames[2];
    QRect lines[2];
};

// The entries and the red lines that cross out their two text lines.
const EntryRow kEntries[4] = {
    {"OfficeLabel1",
     {5, 40, 188, 33},
     "Otevře Standardní databázi",
     {"C1", "C2"},
     {{4, 47, 189, 2}, {5, 63, 188, 2}}},
    {"OfficeLabel2",
     {4, 72, 189, 33},
     "Otevře uživatelsky definovatelnou databázi číslo 1",
     {"C3", "C4"},
     {{5, 79, 188, 2}, {5, 95, 188, 2}}},
    {"OfficeLabel3",
     {5, 104, 188, 33},
     "Otevře uživatelsky definovatelnou databázi číslo 2",
     {"C5", "C6"},
     {{5, 111, 188, 2}, {5, 127, 188, 2}}},
    {"OfficeLabel4",
     {4, 136, 189, 33},
     "Otevře uživatelsky definovatelnou databázi číslo 3",
     {"C7", "C8"},
     {{5, 143, 188, 2}, {5, 159, 188, 2}}},
};

// Where the bar of the opening run stands after each step.
enum Step {
    // The positions rise by 14 per step and end at 100. KeyWritten and TableOpening are set back
    // to back, so after the ini write the bar moves from 28 to 56.
    Started = 14,
    IniOpened = 28,
    KeyWritten = 42,
    TableOpening = 56,
    TableOpened = 70,
    WindowMaking = 84,
    Done = 100
};

// Forwards the position to the progress window's indicator.
void SetBar(TInfoDialog *progress, int position)
{
    progress->Indikator->setPosition(position);
}

} // namespace

TOtevreniDialog::TOtevreniDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OtevreniDialog"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(203, 221);
    setFont(widgets::timesFont());
    widgets::setHint(this, QStringLiteral("Výběr databáze"));
    formshape1 = new widgets::tformshape(this);
    formshape1->setBalloonPosition(widgets::bpBottomRight);
    connect(formshape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });

    Label1 = balloonlook::MakeHeading(this, "Label1",
                                      QStringLiteral("Vyberte databázi, kterou si přejete otevřít"),
                                      {18, 5, 165, 33}, true);

    widgets::TOfficeLabel **entries[4] = {&OfficeLabel1, &OfficeLabel2, &OfficeLabel3,
                                          &OfficeLabel4};
    QFrame **lines[8] = {&C1, &C2, &C3, &C4, &C5, &C6, &C7, &C8};
    for (int i = 0; i < 4; ++i) {
        const EntryRow &row = kEntries[i];
        *entries[i] = balloonlook::MakeEntry(
            this, row.name, i == 0 ? StandardDisplayName.toString() : OptionalDatabaseDefaultName,
            QString::fromUtf8(row.hint), row.rect);
        for (int k = 0; k < 2; ++k)
            *lines[2 * i + k] = balloonlook::MakeStrikeLine(this, row.lineNames[k], row.lines[k]);
        // Registry numbers are 1-based, so entry i registers as catalogue i + 1.
        CatalogueRegistry::Instance().SetDisplayName(i + 1, (*entries[i])->caption());
    }

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel1->setGeometry(10, 176, 181, 1);

    OfficeButton1 = new widgets::TOfficeButton(QStringLiteral("Storno"), this);
    OfficeButton1->setObjectName(QStringLiteral("OfficeButton1"));
    OfficeButton1->setGeometry(70, 181, 64, 20);
    widgets::setHint(OfficeButton1, QStringLiteral("Uzavře dialogové okno"));
    connect(OfficeButton1, &widgets::TOfficeButton::clicked, this,
            [this] { errorboundary::RunHandler(this, "OfficeButton1Click"); });

    // Showing disables the main window and the assistant, shows SBO3 and
    // plays "Dialog.wav"; closing gives them back.
    RunFormShowOnShow(this);
    TDialogRule::Install(this);
}

TOtevreniDialog::~TOtevreniDialog()
{
    // Drops the display names that the constructor and FormShow registered, so the registry does
    // not keep them after the dialog is gone.
    CatalogueRegistry::Instance().ForgetDisplayNames();
}

// Returns nullptr outside 1 to 4. FormShow and OpenCatalogue dereference the result unchecked, so
// catalogue numbers must stay in that range.
widgets::TOfficeLabel *TOtevreniDialog::Entry(int number) const
{
    switch (number) {
    case 1:
        return OfficeLabel1;
    case 2:
        return OfficeLabel2;
    case 3:
        return OfficeLabel3;
    case 4:
        return OfficeLabel4;
    }
    return nullptr;
}

QList<QFrame *> TOtevreniDialog::Lines(int number) const
{
    const QList<QFrame *> all = {C1, C2, C3, C4, C5, C6, C7, C8};
    // Pairs the lines by offset. For example, number 3 gives mid(4, 2), which is C5 and C6.
    return all.mid(2 * (number - 1), 2);
}

void TOtevreniDialog::FormShow()
{
    // Every table is repointed before anything reads it. A catalogue with no table (null) is
    // skipped.
    const QString data = GetPath() + QStringLiteral("Data");
    for (const CatalogueInfo &catalogue : Catalogues)
        if (dbase::Table *table = CatalogueTable(catalogue))
            table->setDatabaseName(data);
    const IniFile ini = IniFile::product();
    CatalogueRegistry &registry = CatalogueRegistry::Instance();
    for (const CatalogueInfo &catalogue : Catalogues) {
        widgets::TOfficeLabel *entry = Entry(catalogue.number);
        // Only optional databases (number > 1) take their caption from the ini. The registry's
        // display name is updated to match, and the standard entry keeps its constructor caption.
        if (catalogue.number > 1) {
            entry->setCaption(
                ini.readString(VolitelneSection.toString(), catalogue.volitelneKey.toString()));
            registry.SetDisplayName(catalogue.number, entry->caption());
        }
        // An open catalogue cannot be opened again, nor an optional database
        // that has not been created.
        const bool openable =
            !registry.IsOpen(catalogue.number) &&
            (catalogue.number == 1 || entry->caption() != OptionalDatabaseDefaultName);
        const QList<QFrame *> lines = Lines(catalogue.number);
        // The entry and its two lines are crossed out exactly when it is not openable.
        balloonlook::CrossOut(entry, lines.data(), kEntries[catalogue.number - 1].lines, !openable);
        entry->setEnabled(openable);
    }
}

void TOtevreniDialog::FormKeyDown(int key)
{
    // None of these keys opens an entry. All three only close the balloon.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        close();
}

void TOtevreniDialog::OfficeButton1Click()
{
    close();
}

void TOtevreniDialog::OfficeLabel1Click()
{
    OpenCatalogue(1);
}
void TOtevreniDialog::OfficeLabel2Click()
{
    OpenCatalogue(2);
}
void TOtevreniDialog::OfficeLabel3Click()
{
    OpenCatalogue(3);
}
void TOtevreniDialog::OfficeLabel4Click()
{
    OpenCatalogue(4);
}

void TOtevreniDialog::OpenCatalogue(int number)
{
    // FindCatalogue's result is dereferenced unchecked, so number must name a known catalogue.
    const CatalogueInfo &catalogue = *FindCatalogue(number);
    const QString name = Entry(number)->caption();
    const QString section = OtevreniSection.toString();
    const QString key = catalogue.iniKey.toString();
    // The balloon closes before any check, so a refusal or failure below also leaves it closed.
    close();

    // Another copy that keeps changing the settings stops the opening: the
    // user is told that, not of a change of settings never asked for.
    const auto markOpen = [&](IniFile &ini) {
        // Writes 1 under OtevreniSection for the catalogue's key. A dbase::Error from the write is
        // replaced by the busy message naming the database; other exceptions pass unchanged.
        try {
            ini.writeInteger(section, key, 1);
        } catch (const dbase::Error &) {
            throw dbase::Error(ini.busyMessage(
                QStringLiteral("Databáze „%1“ proto nebyla otevřena; otevřít ji můžete za "
                               "chvíli znovu.")
                    .arg(name)));
        }
    };

    CatalogueRegistry &registry = CatalogueRegistry::Instance();
    // A window that already exists only gets the mark written again and is shown. There is no
    // progress window and the table is not reopened.
    if (auto *window = qobject_cast<CatalogueWindow *>(registry.Window(number))) {
        IniFile product = IniFile::product();
        markOpen(product);
        window->ShowWindow();
        return;
    }

    // The balloon crossed out what was open when it was shown; another copy
    // may have opened the catalogue since. Its table's lock says so now,
    // and the mark stays that copy's.
    if (registry.IsOpen(number))
        throw dbase::Error(QStringLiteral("Databáze „%1“ je již otevřena v jiné spuštěné kopii "
                                          "programu. Zavřete ji tam a akci opakujte.")
                               .arg(name));

    // The bar and animation start before the ini is opened, so every later step shows progress.
    auto *progress = new TInfoOtevritDialog;
    progress->Animate1->play();
    progress->Label2->setText(name);
    progress->ShowNow();

    SetBar(progress, Started);
    IniFile ini = IniFile::product();
    SetBar(progress, IniOpened);

    dbase::Table *table = CatalogueTable(catalogue);
    CatalogueWindow *window = nullptr;
    bool marked = false;
    // marked records whether this call wrote the mark, so the rollback resets only its own write.
    try {
        markOpen(ini);
        marked = true;
        SetBar(progress, KeyWritten);
        SetBar(progress, TableOpening);
        table->open();
        SetBar(progress, TableOpened);
        table->first();
        SetBar(progress, WindowMaking);
        window = registry.MakeWindow(number);
    } catch (...) {
        // Nothing was opened: the catalogue must not look open, and the main
        // window must not stay disabled behind a progress window.
        table->close();
        progress->Animate1->stop();
        progress->close();
        // A mark no table's lock stands behind counts for nothing: one that
        // another copy's change of the ini keeps at 1 does no harm, and the
        // failure told is the opening's.
        if (marked) {
            // A failure to write 0 is swallowed, so the rethrown exception is the original one.
            try {
                ini.writeInteger(section, key, 0);
            } catch (const dbase::Error &) {
            }
        }
        // The exception goes on unchanged to the caller.
        throw;
    }
    // The standard catalogue keeps its window's own caption; optional ones take the entry's name.
    if (number != 1)
        window->SetCaption(name);
    SetBar(progress, Done);
    progress->Animate1->stop();
    progress->close();
    // The window is shown only after the progress window has closed.
    window->ShowWindow();
}
