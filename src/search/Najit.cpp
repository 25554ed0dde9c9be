/*
 * Builds the search-key balloon, whose six entries come from a table and are paired by position
 * with the six OfficeLabel members. Kontrola holds the catalogue set by the opener. Five entries
 * copy the catalogue, a key code and a title into the preparation dialog and place it beside this
 * one. The main-actor entry does the whole search at once: it closes this dialog and tells the
 * result window to use key "2". It then opens a progress window and rebuilds the auxiliary table
 * with two rows per film. Finally it reopens that table and shows the result window centred.
 */
#include "search/Najit.h"

#include "core/AppPath.h"
#include "core/Catalogues.h"
#include "core/Data.h"
#include "search/AuxiliaryTable.h"
#include "search/InfoNajit.h"
#include "shell/BalloonLook.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/FormEvents.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"
#include "widgets/Animate.h"
#include "widgets/Colors.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"
#include "widgets/OfficeButton.h"
#include "widgets/OfficeLabel.h"

#include <QLabel>

namespace {

// One key entry: its object name, geometry inside the balloon, caption and hint.
struct KeyCommand
{
    const char *name;
    QRect geometry;
    const char *caption;
    const char *hint;
};

// The order must match OfficeLabel1 to OfficeLabel6, since the constructor pairs them by index.
// The third entry must stay the actor key, because OfficeLabel3Click runs the actor search.
const KeyCommand kKeys[6] = {
    {"OfficeLabel1",
     {5, 40, 188, 33},
     "Vyhledávání podle čísla videokazety",
     "Zobrazí dialog pro vyhledání záznamu podle čísla"},
    {"OfficeLabel2",
     {4, 72, 189, 33},
     "Vyhledávání podle názvu jednotlivého filmu",
     "Zobrazí dialog pro vyhledání záznamu podle názvu filmu"},
    {"OfficeLabel3",
     {5, 104, 188, 33},
     "Vyhledávání podle jména hlavního představitele",
     "Zobrazí dialog pro vyhledání záznamu podle jména hlavního představitele"},
    {"OfficeLabel4",
     {4, 136, 189, 33},
     "Vyhledávání podle jména režiséra filmu",
     "Zobrazí dialog pro vyhledání záznamu podle jména režiséra filmu"},
    {"OfficeLabel5",
     {4, 168, 189, 33},
     "Vyhledávání podle zbylého místa na videokazetě",
     "Zobrazí dialog pro vyhledání záznamu zbylého místa"},
    {"OfficeLabel6",
     {4, 200, 189, 33},
     "Vyhledávání podle vypůjčené videokazety",
     "Zobrazí dialog pro vyhledání záznamu podle vypůjčené videokazety"},
};

} // namespace

TNajitDialog::TNajitDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NajitDialog"));
    // A balloon 203 by 280 pixels, its pointer at the bottom right.
    tformshape1 = balloonlook::MakeBalloon(this, 203, 280);
    tformshape1->setObjectName(QStringLiteral("tformshape1"));
    tformshape1->setBalloonPosition(widgets::bpBottomRight);
    widgets::setHint(this, QStringLiteral("Vyhledání záznamu v databázi"));
    connect(tformshape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });

    Label1 = balloonlook::MakeHeading(
        this, "Label1", QStringLiteral("Vyberte si klíč, podle kterého chcete vyhledávat"),
        {18, 5, 165, 33}, true);

    // The member pointers let the loop fill OfficeLabel1 to OfficeLabel6 in the same order as
    // kKeys.
    widgets::TOfficeLabel **commands[6] = {&OfficeLabel1, &OfficeLabel2, &OfficeLabel3,
                                           &OfficeLabel4, &OfficeLabel5, &OfficeLabel6};
    for (int i = 0; i < 6; ++i) {
        const KeyCommand &key = kKeys[i];
        *commands[i] = balloonlook::MakeEntry(this, key.name, QString::fromUtf8(key.caption),
                                              QString::fromUtf8(key.hint), key.geometry);
    }

    Bevel1 = balloonlook::MakeBevel(this, "Bevel1", {7, 235}, 181);
    OfficeButton1 = balloonlook::MakeButton(this, "OfficeButton1", QStringLiteral("Storno"),
                                            QStringLiteral("Uzavře dialogové okno"), {66, 239});
    Kontrola = MakeParameterLabel(this, "Kontrola", QStringLiteral("Kontrola"));

    // Showing disables the main window and the assistant, shows SBO2, hides
    // SBO10 and plays "Dialog.wav"; closing gives them back.
    RunFormShowOnShow(this);
    TDialogRule::Install(this);
}

void TNajitDialog::FormShow()
{
    DataModule1->Table5->setDatabaseName(GetPath() + QStringLiteral("Data"));
}

void TNajitDialog::FormKeyDown(int key)
{
    // Escape, Return and Enter all just close: no entry is chosen from the keyboard.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        close();
}

void TNajitDialog::OfficeButton1Click()
{
    close();
}

void TNajitDialog::OpenKey(const char *code, const QString &title, int topOffset)
{
    // Without the preparation dialog nothing happens.
    QWidget *pomocna = FindForm<QWidget>(u"PomocnaDialog");
    if (!pomocna)
        return;
    // A caption that names no known catalogue is not copied, so the preparation dialog keeps its
    // previous Kontrola.
    if (CatalogueNumberOfText(Kontrola->text()))
        SetLabelText(pomocna, "Kontrola", Kontrola->text());
    // The code goes into the preparation dialog's Kontrola2, which later becomes the result
    // window's key.
    SetLabelText(pomocna, "Kontrola2", QLatin1String(code));
    SetLabelText(pomocna, "Label1", title);
    PlaceBesideOpener(pomocna, this, -200, topOffset);
}

void TNajitDialog::OfficeLabel1Click()
{
    // Key codes differ from the entry order: the cassette number is "4", the film name "1", the
    // director "3". Code "2" belongs to the actor search and never passes through here.
    OpenKey("4", QStringLiteral("Vyhledávání podle čísla videokazety"), 30);
}
void TNajitDialog::OfficeLabel2Click()
{
    OpenKey("1", QStringLiteral("Vyhledávání podle názvu filmu"), 69);
}
void TNajitDialog::OfficeLabel4Click()
{
    OpenKey("3", QStringLiteral("Vyhledávání podle režiséra filmu"), 119);
}
void TNajitDialog::OfficeLabel5Click()
{
    OpenKey("5", QStringLiteral("Vyhledávání podle zbylého místa"), 119);
}
void TNajitDialog::OfficeLabel6Click()
{
    OpenKey("6", QStringLiteral("Vyhledávání podle vypůjčené videokazety"), 119);
}

// The actor search: the table is rebuilt on every click, two rows per film,
// and the result window opens on the actor key.
void TNajitDialog::OfficeLabel3Click()
{
    // The catalogue is read before close(), while this dialog is still set up.
    const QString catalogue = Kontrola->text();
    const bool known = CatalogueNumberOfText(catalogue) != 0;
    dbase::Table *auxiliary = DataModule1->Table5;
    auxiliary->close();
    auxiliary->setDatabaseName(GetPath() + QStringLiteral("Data"));
    // The filter is switched off before the rebuild so that it does not hide rows.
    auxiliary->setFiltered(false);

    QWidget *vysledek = FindForm<QWidget>(u"VysledekDialog");
    // Key "2" makes the result window build the actor tree. K1 is written only for a known
    // catalogue, as with OpenKey.
    SetLabelText(vysledek, "Kontrola", QStringLiteral("2"));
    if (known)
        SetLabelText(vysledek, "K1", catalogue);
    SetLabelText(vysledek, "Label1", OfficeLabel3->caption());
    close();

    auto *window = new TInfoNajitDialog;
    // Only a known catalogue is recorded as the table's source when the run finishes.
    if (known)
        window->Kontrola3->setText(catalogue);
    window->Animate1->play();
    // The progress window records the preparation dialog's top when that dialog exists.
    if (QWidget *pomocna = FindForm<QWidget>(u"PomocnaDialog"))
        window->Kontrola->setText(QString::number(pomocna->y()));
    window->Kontrola2->setText(Label1->text());
    // In "Tisk" mode, closing the progress window brings no search dialog back, because the result
    // window is shown here.
    window->Kontrola4->setText(QStringLiteral("Tisk"));
    BuildAuxiliaryTable(window, catalogue, RowMaker(ActorRows, kActorRowsPerFilm));

    // The table is reopened after the build so that the result window reads the new rows.
    auxiliary->open();
    if (vysledek)
        ShowCentred(vysledek);
}
