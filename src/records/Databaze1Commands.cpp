// The record commands of the popup menu: moves, new, edit, save with the
// free-time rule, revert, delete, find, preview and print. The main window
// runs the same handlers on its active record window.
#include "records/Databaze1.h"

#include "core/Dates.h"
#include "core/FreeTime.h"
#include "dbase/Error.h"
#include "dbase/Table.h"
#include "dbase/Transaction.h"
#include "records/RecordCommands.h"
#include "records/TypedRow.h"
#include "shell/DialogRule.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"
#include "widgets/DBEdit.h"
#include "widgets/FieldDataLink.h"
#include "widgets/Toolbar97.h"

#include <QAction>

#include <array>
#include <optional>

namespace {

// Writes N into the dialog's Kontrola (and the mode into its Label2), then
// places it beside the assistant and shows it. A dialog still to be written
// is skipped.
void OpenDialog(const TDatabaze1Dialog *window, const char16_t *name, placement::BubbleKind kind,
                const QString &mode = QString())
{
    QWidget *dialog = FindForm<QWidget>(QStringView(name));
    if (!dialog)
        return;
    SetLabelText(dialog, "Kontrola", window->Catalogue().numberText.toString());
    if (!mode.isNull())
        SetLabelText(dialog, "Label2", mode);
    PlaceBubbleBesideAssistant(dialog, kind);
}

// Values typed into the window but not yet written into their fields: the
// control that still has the focus, or one left for the popup menu. The
// save reads what the window shows, so they go in first; a value a field
// refuses throws before anything is stored.
void WritePendingValues(const TDatabaze1Dialog *window)
{
    for (QWidget *control : window->EditModeSet())
        if (auto *data = dynamic_cast<widgets::DataControl *>(control))
            data->dataLink()->updateRecord();
}

// Unwritten values are dropped before the controls are disabled, so that
// losing the focus does not try to write them.
void DropPendingValues(const TDatabaze1Dialog *window)
{
    for (QWidget *control : window->EditModeSet())
        if (auto *data = dynamic_cast<widgets::DataControl *>(control))
            if (data->dataLink()->isModified())
                data->dataLink()->reset();
}

QString FieldName(const char *family, int film)
{
    return QString::fromLatin1(family) + QString::number(film);
}

// The free time of the record as the window shows it; throws when a length
// is not a whole number or the result does not fit ZBYTEK.
std::optional<qint64> FreeTimeOf(const TDatabaze1Dialog *window)
{
    dbase::Table *table = window->Table();
    std::array<QString, 7> films;
    std::array<bool, 7> sp{};
    for (int film = 1; film <= 7; ++film) {
        films[film - 1] = window->Component<QLineEdit>(FieldName("DE", film))->text();
        sp[film - 1] = table->fieldByName(FieldName("RYCHLOST", film)).asBoolean();
    }
    const std::optional<qint64> free = RecalculateFreeTime(window->DELKA1->text(), films, sp);
    const dbase::Field &zbytek = table->fieldByName(QStringLiteral("ZBYTEK"));
    if (free && !FitsNumberColumn(*free, zbytek.size())) {
        // The engine's own words for a number its column cannot hold.
        const QString nines(zbytek.size(), u'9');
        throw dbase::Error(
            QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is -%3 to %4")
                .arg(QString::number(*free), zbytek.fieldName(), nines.left(zbytek.size() - 1),
                     nines));
    }
    return free;
}

void SetFreeTime(dbase::Table *table, std::optional<qint64> free)
{
    dbase::Field &zbytek = table->fieldByName(QStringLiteral("ZBYTEK"));
    if (free)
        zbytek.setAsString(QString::number(*free));
    else
        zbytek.clear();
}

// Edit mode ends as the save and the revert end it: the 114 controls and
// the popup's cut, copy and paste disabled, the speed boxes shown.
void EndEditMode(TDatabaze1Dialog *window)
{
    window->LeaveEditMode();
    for (const char16_t *name : {u"MP1", u"MP2", u"MP3"})
        window->Item(QStringView(name))->setEnabled(false);
}

} // namespace

void StoreEditedRecord(TDatabaze1Dialog *window)
{
    dbase::Table *table = window->Table();
    WritePendingValues(window);
    const std::optional<qint64> free = FreeTimeOf(window);
    table->fieldByName(QStringLiteral("DATUM")).setAsString(TodayText());
    SetFreeTime(table, free);
    table->post();
    EndEditMode(window);
}

void DropEditedRecord(TDatabaze1Dialog *window)
{
    DropPendingValues(window);
    EndEditMode(window);
    window->Table()->cancel();
}

// Moves ----------------------------------------------------------------------------

void TDatabaze1Dialog::MP8Click()
{
    Table()->first();
    emit movedBack(Table()->bof());
}

void TDatabaze1Dialog::MP9Click()
{
    Table()->prior();
    emit movedBack(Table()->bof());
}

void TDatabaze1Dialog::MP10Click()
{
    Table()->next();
    emit movedOn(Table()->eof());
}

void TDatabaze1Dialog::MP11Click()
{
    Table()->last();
    emit movedOn(Table()->eof());
}

// New, edit, save, revert --------------------------------------------------------

void TDatabaze1Dialog::MP5Click()
{
    Table()->edit();
    EnterEditMode();
}

void TDatabaze1Dialog::MP12Click()
{
    MP5Click();
    // A new empty row; the unchanged edit started above is given up.
    Table()->insert();
}

void TDatabaze1Dialog::MP6Click()
{
    dbase::Table *table = Table();
    WritePendingValues(this);
    // Everything is converted before anything changes: a length that is not
    // a whole number stops the save with the window still editing.
    const std::optional<qint64> free = FreeTimeOf(this);
    const QString number = C1->text();

    // One save, however many posts it takes: a power cut leaves the row
    // as it was or as saved, never after the first post alone. Taken back,
    // the window goes on editing what the user typed.
    const TypedRow typed(*table);
    try {
        dbase::Transaction change;
        table->fieldByName(QStringLiteral("DATUM")).setAsString(TodayText());
        table->post();
        table->edit();
        SetFreeTime(table, free);
        table->post();

        // Found again by its number in number order; with several cassettes
        // of that number, the first of them.
        table->setIndexFieldNames(QStringLiteral("CISLO"));
        table->first();
        table->findKey(number);
        table->edit();
        table->post();
        change.commit();
    } catch (...) {
        typed.Restore(*table);
        throw;
    }
    // Only a stored row ends edit mode: a refused post leaves the window
    // editing, with the user's values.
    EndEditMode(this);
}

void TDatabaze1Dialog::MP13Click()
{
    DropEditedRecord(this);
}

// Questions and dialogs -------------------------------------------------------------

void TDatabaze1Dialog::MP4Click()
{
    OpenDialog(this, u"DotazOdstranitDialog", placement::BubbleKind::Question);
}

void TDatabaze1Dialog::MP7Click()
{
    OpenDialog(this, u"NajitDialog", placement::BubbleKind::WorkDialog);
}

void TDatabaze1Dialog::MP0Click()
{
    OpenDialog(this, u"NahledDialog", placement::BubbleKind::WorkDialog,
               QStringLiteral("náhledových sestav"));
}

void TDatabaze1Dialog::MP01Click()
{
    OpenDialog(this, u"NahledDialog", placement::BubbleKind::WorkDialog,
               QStringLiteral("tiskových sestav"));
}
