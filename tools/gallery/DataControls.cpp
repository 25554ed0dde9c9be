// The data-bound controls over a small table of our own: a row shown, the
// same controls disabled (browse mode of a record window) and over a closed
// table.

#include "Gallery.h"

#include "dbase/DataSource.h"
#include "dbase/Table.h"
#include "widgets/Colors.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBMemo.h"
#include "widgets/DBRadioGroup.h"
#include "widgets/DBText.h"

#include <QLabel>
#include <QTemporaryDir>

using namespace widgets;

namespace gallery {

namespace {

// A fixed form of six data-bound controls with captions, each bound to one field of the given
// source; the source must outlive the Page.
struct Page
{
    // Declared first so that it exists before the member initialisers below create the controls
    // with &page as parent; those controls are owned by page and are destroyed with it.
    QWidget page;
    TDBEdit *title = new TDBEdit(&page);
    TDBComboBox *genre = new TDBComboBox(&page);
    TDBEdit *length = new TDBEdit(&page);
    TDBRadioGroup *speed = new TDBRadioGroup(&page);
    TDBMemo *note = new TDBMemo(&page);
    TDBText *date = new TDBText(&page);

    explicit Page(dbase::DataSource *source)
    {
        page.resize(497, 300);
        page.setFont(times(13, false));
        // Captions are bold; the controls keep the page's regular font set above.
        const auto caption = [&](const QString &text, int x, int y) {
            auto *label = new QLabel(text, &page);
            label->setFont(times(13, true));
            label->move(x, y);
        };
        caption(QStringLiteral("Název :"), 8, 8);
        caption(QStringLiteral("Druh :"), 288, 8);
        caption(QStringLiteral("Délka :"), 416, 8);
        caption(QStringLiteral("Rychlost nahrávky :"), 352, 88);
        caption(QStringLiteral("Poznámka :"), 8, 208);
        caption(QStringLiteral("Datum poslední aktualizace :"), 8, 274);
        title->setGeometry(8, 24, 273, 23);
        genre->setGeometry(288, 24, 121, 23);
        genre->setItems(
            {QStringLiteral("Akční film"), QStringLiteral("Drama"), QStringLiteral("Komedie")});
        length->setGeometry(416, 24, 73, 23);
        length->setMaxLength(10);
        speed->setGeometry(352, 103, 137, 65);
        // Two captions with T and F given in the same order, for the one-character logical field
        // RYCHLOST1.
        speed->setItems({QStringLiteral("SP - Standard play"), QStringLiteral("LP - Long play")},
                        {QStringLiteral("T"), QStringLiteral("F")});
        note->setGeometry(8, 224, 481, 33);
        // The date text is only moved, not sized, and is drawn in bold red.
        date->move(178, 274);
        QFont red = times(13, true);
        date->setFont(red);
        setTextColor(date, Qt::red);
        // Pairs each control with its field name. The cast chain finds the concrete type because
        // the binding calls are made per class; the first matching branch wins, and a control
        // matching none would stay unbound.
        for (auto [control, field] :
             std::initializer_list<std::pair<QObject *, const char *>>{{title, "FILM1"},
                                                                       {genre, "DRUH1"},
                                                                       {length, "DELKA1"},
                                                                       {speed, "RYCHLOST1"},
                                                                       {note, "POZNAMKA1"},
                                                                       {date, "DATUM"}}) {
            if (auto *edit = qobject_cast<TDBEdit *>(control)) {
                edit->setDataSource(source);
                edit->setDataField(QString::fromLatin1(field));
            } else if (auto *combo = qobject_cast<TDBComboBox *>(control)) {
                combo->setDataSource(source);
                combo->setDataField(QString::fromLatin1(field));
            } else if (auto *group = qobject_cast<TDBRadioGroup *>(control)) {
                group->setDataSource(source);
                group->setDataField(QString::fromLatin1(field));
            } else if (auto *memo = qobject_cast<TDBMemo *>(control)) {
                memo->setDataSource(source);
                memo->setDataField(QString::fromLatin1(field));
            } else if (auto *text = qobject_cast<TDBText *>(control)) {
                text->setDataSource(source);
                text->setDataField(QString::fromLatin1(field));
            }
        }
    }
};

} // namespace

// Creates a one-record table in a temporary directory and shows the bound page. It saves three
// shots: editable, with the editing controls disabled, and after the table is closed.
void dataControls(Gallery &g)
{
    // Removes the directory when the function returns; table and source are declared later, so
    // they are destroyed before it.
    QTemporaryDir dir;
    using dbase::FieldDef;
    using dbase::FieldType;
    // Used twice, to create the file and as the open table's field definitions, so the two always
    // agree.
    const QVector<FieldDef> layout = {
        {QStringLiteral("FILM1"), FieldType::Character, 100, 0, false},
        {QStringLiteral("DRUH1"), FieldType::Character, 50, 0, false},
        {QStringLiteral("DELKA1"), FieldType::Numeric, 14, 3, false},
        {QStringLiteral("RYCHLOST1"), FieldType::Logical, 1, 0, false},
        {QStringLiteral("POZNAMKA1"), FieldType::Memo, 10, 0, false},
        {QStringLiteral("DATUM"), FieldType::Character, 10, 0, false},
    };
    dbase::Table::create(dir.filePath(QStringLiteral("Galerie.dbf")), layout);
    dbase::Table table;
    table.setDatabaseName(dir.path());
    table.setTableName(QStringLiteral("Galerie.dbf"));
    table.setFieldDefs(layout);
    // The record has to be appended, filled and posted before anything is shown; first() then
    // moves back onto that single row.
    table.open();
    table.append();
    table.fieldByName(QStringLiteral("FILM1")).setAsString(QStringLiteral("Pelíšky"));
    table.fieldByName(QStringLiteral("DRUH1")).setAsString(QStringLiteral("Komedie"));
    table.fieldByName(QStringLiteral("DELKA1")).setAsString(QStringLiteral("116"));
    table.fieldByName(QStringLiteral("RYCHLOST1")).setAsBoolean(true);
    table.fieldByName(QStringLiteral("POZNAMKA1"))
        .setAsString(QStringLiteral("Natočeno z televize, bez reklam."));
    table.fieldByName(QStringLiteral("DATUM")).setAsString(QStringLiteral("24.12.1999"));
    table.post();
    table.first();
    // Declared after table, so it is destroyed before the table it points at.
    dbase::DataSource source;
    source.setDataSet(&table);

    Page page(&source);
    page.page.show();
    g.save(QStringLiteral("data_controls_editing"), page.page.grab().toImage());
    // The date text is left out of this list and keeps its enabled look in the browsing shot.
    for (QWidget *control : {static_cast<QWidget *>(page.title), static_cast<QWidget *>(page.genre),
                             static_cast<QWidget *>(page.length),
                             static_cast<QWidget *>(page.speed), static_cast<QWidget *>(page.note)})
        control->setEnabled(false);
    g.save(QStringLiteral("data_controls_browsing_disabled"), page.page.grab().toImage());
    // The third shot reuses the controls still disabled from the second, now over a table that is
    // no longer open.
    table.close();
    g.save(QStringLiteral("data_controls_closed_table"), page.page.grab().toImage());
}

} // namespace gallery
