/*
 * Runs the search preparation balloon. When shown, it compares key Pomocna of the product ini with
 * its own Kontrola. When they match, the start entry is enabled and the red strike C1 is hidden;
 * otherwise the strike shows and the start entry stays disabled. The rebuild entry closes this
 * dialog and the key dialog. It then opens a progress window in mode "Ne" and builds the auxiliary
 * table with one row per film. The start entry reopens that table, closes both dialogs, and hands
 * the key, catalogue and title to the result window, which it shows centred.
 */
#include "search/Pomocna.h"

#include "core/Catalogues.h"
#include "core/Data.h"
#include "core/IniFile.h"
#include "search/AuxiliaryTable.h"
#include "search/InfoNajit.h"
#include "search/Najit.h"
#include "shell/BalloonLook.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/FormEnabled.h"
#include "shell/FormEvents.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"
#include "widgets/Animate.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"
#include "widgets/OfficeButton.h"
#include "widgets/OfficeLabel.h"

#include <QLabel>

namespace {

// The search-key dialog leaves with this one: enabled first, so that its
// close gives the main window and the assistant back.
void CloseKeyDialog()
{
    // When the search-key dialog does not exist, nothing is done.
    if (QWidget *najit = FindForm<QWidget>(u"NajitDialog")) {
        SetFormEnabled(najit, true);
        najit->close();
    }
}

bool IsKeyCode(const QString &code)
{
    // Exactly one character from '1' to '6': "2" passes, while "0" and "12" fail and leave the
    // result window's key as it was.
    return code.size() == 1 && code[0] >= u'1' && code[0] <= u'6';
}

} // namespace

TPomocnaDialog::TPomocnaDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PomocnaDialog"));
    tformshape1 = balloonlook::MakeBalloon(this, 278, 88);
    tformshape1->setObjectName(QStringLiteral("tformshape1"));
    // No pointer, unlike the search-key balloon.
    tformshape1->setBalloonPosition(widgets::bpNone);
    widgets::setHint(this, QStringLiteral("Vyhledávání záznamů"));
    connect(tformshape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });

    Label1 = balloonlook::MakeHeading(
        this, "Label1", QStringLiteral("Vyhledávání podle názvu filmu"), {8, 3, 257, 15}, false);

    // Left-aligned, unlike the other choosers' entries.
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    OfficeLabel1 = balloonlook::MakeEntry(
        this, "OfficeLabel1", QStringLiteral("Vytvořit pomocnou databázi videokazet"),
        QStringLiteral("Vytvoří pomocnou databázi"), {4, 18, 261, 17}, left);
    OfficeLabel2 = balloonlook::MakeEntry(
        this, "OfficeLabel2", QStringLiteral("Začít s vyhledáváním podle vybraného klíče"),
        QStringLiteral("Zobrazí dialog pro vyhledání záznamu"), {4, 36, 269, 17}, left);

    C1 = new TShape(TShape::Rectangle, this);
    C1->setObjectName(QStringLiteral("C1"));
    C1->setPenColor(Qt::red);
    C1->setBrushColor(Qt::red);
    C1->setGeometry(10, 44, 255, 2);
    widgets::setHint(C1, QStringLiteral("Zobrazí dialog pro vyhledání záznamu"));

    Bevel1 = balloonlook::MakeBevel(this, "Bevel1", {10, 57}, 255);
    OfficeButton1 = balloonlook::MakeButton(this, "OfficeButton1", QStringLiteral("Storno"),
                                            QStringLiteral("Uzavře dialogové okno"), {104, 62});
    Kontrola = MakeParameterLabel(this, "Kontrola", QStringLiteral("Kontrola"));
    // Kontrola2 holds the key code written by the search-key dialog.
    Kontrola2 = MakeParameterLabel(this, "Kontrola2", QStringLiteral("Kontrola2"));

    // A follow-up of the search-key dialog: shows SBO2 and disables that
    // dialog; closing enables it again.
    RunFormShowOnShow(this);
    TDialogRule::Install(this);
}

void TPomocnaDialog::FormShow()
{
    DataModule1->Table5->setFiltered(false);
    const QString built =
        IniFile::product().readString(PomocnaSection.toString(), PomocnaKey.toString());
    // Plain text equality: an ini value of "3" matches a Kontrola of "3", so the table counts as
    // current for that catalogue.
    const bool current = built == Kontrola->text();
    C1->setVisible(!current);
    OfficeLabel2->setEnabled(current);
}

void TPomocnaDialog::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        close();
}

void TPomocnaDialog::OfficeButton1Click()
{
    close();
}

void TPomocnaDialog::OfficeLabel1Click()
{
    const QString catalogue = Kontrola->text();
    const QString title = Label1->text();
    // The top is read before closing; the progress window keeps it as its Kontrola.
    const int top = y();
    close();
    CloseKeyDialog();

    auto *window = new TInfoNajitDialog;
    if (CatalogueNumberOfText(catalogue))
        window->Kontrola3->setText(catalogue);
    window->Animate1->play();
    window->Kontrola->setText(QString::number(top));
    window->Kontrola2->setText(title);
    // Unlike "Tisk", the mode "Ne" lets a successful finish bring the search dialogs back.
    window->Kontrola4->setText(QStringLiteral("Ne"));
    BuildAuxiliaryTable(window, catalogue, RowMaker(SearchRows, 1));
}

void TPomocnaDialog::OfficeLabel2Click()
{
    dbase::Table *auxiliary = DataModule1->Table5;
    // Closing and opening again makes the table read the file as it is now.
    auxiliary->close();
    auxiliary->open();
    close();
    CloseKeyDialog();

    QWidget *vysledek = FindForm<QWidget>(u"VysledekDialog");
    // Without the result window, the dialogs are still closed but no search is shown.
    if (!vysledek)
        return;
    if (IsKeyCode(Kontrola2->text()))
        SetLabelText(vysledek, "Kontrola", Kontrola2->text());
    // K1 is written only when Kontrola names a known catalogue.
    if (CatalogueNumberOfText(Kontrola->text()))
        SetLabelText(vysledek, "K1", Kontrola->text());
    SetLabelText(vysledek, "Label1", Label1->text());
    ShowCentred(vysledek);
}
