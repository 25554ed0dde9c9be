#include "search/Vysledek.h"

#include "core/AppPath.h"
#include "core/Catalogues.h"
#include "core/Data.h"
#include "dbase/Table.h"
#include "search/AuxiliaryTable.h"
#include "search/Najit.h"
#include "search/TreeFunc.h"
#include "shell/BalloonLook.h"
#include "shell/BusyCursor.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/FormEvents.h"
#include "shell/Shapes.h"
#include "widgets/Colors.h"
#include "widgets/DBEdit.h"
#include "widgets/Hint.h"
#include "widgets/OfficeButton.h"

#include <QCollator>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeView>

#include <stdexcept>

namespace {

// What each key shows: the index walked, the field that must be filled,
// the path of a row from the top level down, and whether the tree is sorted
// by name at the end (else it keeps the index's order).
struct KeyRow
{
    QChar code;
    const char *index;
    const char *path[2];
    bool sorted;
    bool filmLeaves; // the leaves are films (else cassettes)
};

const KeyRow kKeys[] = {
    {u'1', "JMENO", {"JMENO", nullptr}, false, true},
    {u'2', "HEREC", {"HEREC", "JMENO"}, true, true},
    {u'3', "REZIE", {"REZIE", "JMENO"}, true, true},
    {u'4', "CISLO", {"CISLO", "JMENO"}, false, true},
    {u'5', "ZBYTEK", {"ZBYTEK", "CISLO"}, false, false},
    {u'6', "PUJCENO", {"CISLO", nullptr}, false, false},
};

const KeyRow *FindKey(const QString &code)
{
    for (const KeyRow &key : kKeys)
        if (code.size() == 1 && code[0] == key.code)
            return &key;
    return nullptr;
}

// The catalogue holds films and cassettes in Czech; names are ordered as a
// Czech reader expects (C before Č, H before CH), upper and lower case apart.
QCollator CzechCollator()
{
    QCollator collator(QLocale(QLocale::Czech, QLocale::Czechia));
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator;
}

// Whether the cassette holds a film of exactly that title in one of its
// seven slots.
bool HoldsFilm(const dbase::Table &table, const QString &title)
{
    for (int slot = 1; slot <= 7; ++slot)
        if (table.fieldByName(QStringLiteral("FILM%1").arg(slot)).asString() == title)
            return true;
    return false;
}

} // namespace

TVysledekDialog::TVysledekDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VysledekDialog"));
    // Wide enough for the longest key's title on its line.
    balloonlook::MakeWindow(this, 289, 284);
    widgets::setHint(this, QStringLiteral("Vyhledávání záznamů"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    widgets::setBackgroundColor(Panel1, QColor(192, 192, 192));
    Panel1->setGeometry(rect());

    Panel2 = MakePanel(Panel1, widgets::balloonColor(), {2, 2, 285, 280});
    Panel2->setObjectName(QStringLiteral("Panel2"));

    Label1 = balloonlook::MakeHeading(
        Panel2, "Label1", QStringLiteral("Vyhledávání podle názvu filmu"), {8, 3, 270, 15}, false);

    TreeView1 = new QTreeView(Panel2);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setGeometry(5, 21, 273, 215);
    TreeView1->setHeaderHidden(true);
    m_nodes = new TTreeModel(this);
    TreeView1->setModel(m_nodes);
    TreeView1->setIndentation(19);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1->setUniformRowHeights(true);
    TreeView1->setToolTip(QStringLiteral("Abecední seznam klíčových slov"));
    widgets::setHint(TreeView1, QStringLiteral("Abecední seznam klíčových slov"));
    // The selection stays as visible when the tree loses the focus.
    QPalette palette = TreeView1->palette();
    palette.setColor(QPalette::Base, Qt::white);
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    TreeView1->setPalette(palette);
    connect(TreeView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { errorboundary::RunHandler(this, "TreeView1Change"); });
    connect(TreeView1, &QTreeView::doubleClicked, this,
            [this] { errorboundary::RunHandler(this, "TreeView1DblClick"); });

    Bevel1 = balloonlook::MakeBevel(Panel2, "Bevel1", {4, 245}, 278);
    OfficeButton1 = balloonlook::MakeButton(
        Panel2, "OfficeButton1", QStringLiteral("Zobrazit"),
        QStringLiteral("Zobrazí nalezený záznam a uzavře dialogové okno"), {71, 250}, this);
    OfficeButton1->resize(71, 20);
    OfficeButton2 = balloonlook::MakeButton(
        Panel2, "OfficeButton2", QStringLiteral("Konec"),
        QStringLiteral("Uzavře dialogové okno bez zobrazení vybraného záznamu"), {150, 250}, this);

    Kontrola = MakeParameterLabel(Panel2, "Kontrola", QStringLiteral("Kontrola"));
    K1 = MakeParameterLabel(Panel2, "K1", QStringLiteral("K1"));

    DBEdit1 = new widgets::TDBEdit(Panel2);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setReadOnly(true);
    DBEdit1->hide();
    if (DataModule1) {
        DBEdit1->setDataSource(DataModule1->DataSource5);
        DBEdit1->setDataField(QStringLiteral("JMENO"));
    }
    // "Zobrazit" follows the row display.
    connect(DBEdit1, &QLineEdit::textChanged, this,
            [this](const QString &text) { OfficeButton1->setEnabled(!text.isEmpty()); });
    OfficeButton1->setEnabled(!DBEdit1->text().isEmpty());

    for (QWidget *watched : {static_cast<QWidget *>(this), static_cast<QWidget *>(TreeView1)})
        watched->installEventFilter(this);

    // Showing disables the main window and the assistant, hides SBO10 and
    // shows SBO2; closing gives them back.
    RunFormShowOnShow(this);
    TDialogRule::Install(this);
}

void TVysledekDialog::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        errorboundary::RunHandler(this, "FormClose");
}

bool TVysledekDialog::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    errorboundary::Run([&] { FormKeyDown(key); });
    return true;
}

void TVysledekDialog::FormShow()
{
    // A large catalogue's tree takes seconds to build, and the actor
    // search's progress window is gone by then.
    const BusyCursor busy;
    TDataModule1 &data = *DataModule1;
    dbase::Table *auxiliary = data.Table5;
    m_nodes->Clear();
    // A new tree starts at its top, wherever the last one was scrolled.
    TreeView1->scrollToTop();
    data.DataSource5->setEnabled(false);

    const KeyRow *key = FindKey(Kontrola->text());
    // Each search shows its own key's value for the row.
    DBEdit1->setDataField(key && key->code == u'5' ? QStringLiteral("ZBYTEK")
                                                   : QStringLiteral("JMENO"));
    auxiliary->setDatabaseName(GetPath() + QStringLiteral("Data"));
    auxiliary->open();
    if (!key)
        return;

    TTreePaths paths(std::size_t(auxiliary->recordCount()));
    {
        ControlsHeld held(auxiliary);
        // A sorted tree takes its order from the collator alone, so its rows
        // are read as they are stored, the quickest way through the table.
        auxiliary->setIndexFieldNames(key->sorted ? QString() : QLatin1String(key->index));
        const dbase::Field &keyField = auxiliary->fieldByName(QLatin1String(key->index));
        const dbase::Field &top = auxiliary->fieldByName(QLatin1String(key->path[0]));
        const dbase::Field *child =
            key->path[1] ? &auxiliary->fieldByName(QLatin1String(key->path[1])) : nullptr;
        for (auxiliary->first(); !auxiliary->eof(); auxiliary->next()) {
            if (keyField.isNull())
                continue;
            if (child)
                paths.AddTreePath(top.asString(), child->asString(), auxiliary->bookmark());
            else
                paths.AddTreePath(top.asString(), auxiliary->bookmark());
        }
    }
    const QCollator collator = CzechCollator();
    paths.MoveInto(*m_nodes, key->sorted ? &collator : nullptr);
}

void TVysledekDialog::FormClose()
{
    Kontrola->setText(QStringLiteral("0"));
    K1->setText(QStringLiteral("0"));
    // The next showing builds its own tree; a large catalogue's nodes take
    // tens of megabytes that the program gives back now.
    m_nodes->Clear();
}

void TVysledekDialog::TreeView1Change()
{
    TDataModule1 &data = *DataModule1;
    const QModelIndexList selected = TreeView1->selectionModel()->selectedIndexes();
    const QVariant bookmark = selected.isEmpty() ? QVariant() : selected.first().data(NodeDataRole);
    if (!bookmark.isValid()) {
        data.DataSource5->setEnabled(false);
        return;
    }
    data.DataSource5->setEnabled(true);
    data.Table5->gotoBookmark(bookmark.value<dbase::Bookmark>());
}

void TVysledekDialog::TreeView1DblClick()
{
    if (OfficeButton1->isEnabled())
        OfficeButton1Click();
}

void TVysledekDialog::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape)
        close();
    else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && OfficeButton1->isEnabled())
        OfficeButton1Click();
}

void TVysledekDialog::OfficeButton1Click()
{
    if (!OfficeButton1->isEnabled())
        return;
    PositionOnFoundFilm();
    close();
}

void TVysledekDialog::OfficeButton2Click()
{
    close();
}

void TVysledekDialog::PositionOnFoundFilm()
{
    const CatalogueInfo *catalogue = FindCatalogue(CatalogueNumberOfText(K1->text()));
    const KeyRow *key = FindKey(Kontrola->text());
    if (!catalogue || !key)
        return;
    dbase::Table *table = CatalogueTable(*catalogue);
    const TDataModule1 &data = *DataModule1;
    const QString number = data.Table5CISLO->asString();
    const QString title = data.Table5JMENO->asString();

    table->setIndexFieldNames(QStringLiteral("CISLO"));
    bool found = false;
    {
        ControlsHeld held(table);
        const dbase::Bookmark before = table->bookmark();
        dbase::Field &cassette = table->fieldByName(QStringLiteral("CISLO"));
        // The cassettes of a number stand together in this index; an empty
        // number is looked for among all.
        const bool scanAll = number.isEmpty();
        bool onRow = scanAll ? (table->first(), !table->isEmpty()) : table->findKey(number);
        while (onRow) {
            const bool sameNumber = cassette.asString() == number;
            if (sameNumber && (!key->filmLeaves || HoldsFilm(*table, title))) {
                found = true;
                break;
            }
            if (!sameNumber && !scanAll)
                break;
            table->next();
            onRow = !table->eof();
        }
        if (!found && !table->isEmpty())
            table->gotoBookmark(before);
    }
    if (!found)
        throw std::runtime_error(
            "Vybraný záznam se v databázi již nenachází. Vytvořte pomocnou databázi znovu.");
}
