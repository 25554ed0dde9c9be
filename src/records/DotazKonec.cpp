#include "records/DotazKonec.h"

#include "app/BalloonLook.h"
#include "app/DialogRule.h"
#include "app/ErrorBoundary.h"
#include "app/Forms.h"
#include "app/Shapes.h"
#include "data/Otevreni.h"
#include "dbase/Table.h"
#include "records/Catalogues.h"
#include "records/Databaze1.h"
#include "records/RecordCommands.h"
#include "widgets/FormShape.h"
#include "widgets/OfficeButton.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QShowEvent>

using namespace balloonlook;

TDotazKonecDialog::TDotazKonecDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DotazKonecDialog"));
    FormShape1 = MakeBalloon(this, 288, 102);
    connect(FormShape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });

    Image1 = MakePicture(this);
    Label1 = MakeText(this, "Label1", QStringLiteral("Kazetovna 2000"), true, {45, 9});
    Label3 = MakeText(this, "Label3", QString(), true, {45, 25});
    // A name longer than the label shows its first line.
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setFixedSize(220, 15);
    Label2 =
        MakeText(this, "Label2", QStringLiteral("Chcete uložit právě prováděné změny v databázi ?"),
                 false, {5, 43});
    Bevel1 = MakeBevel(this, "Bevel1", {5, 66}, 268);
    OfficeButton1 =
        MakeButton(this, "OfficeButton1", QStringLiteral("Ano"),
                   QStringLiteral("Uloží prováděné změny a uzavře dialogové okno"), {60, 72});
    OfficeButton2 =
        MakeButton(this, "OfficeButton2", QStringLiteral("Ne"),
                   QStringLiteral("Uzavře dialogové okno bez uložení prováděných změn"), {132, 72});
    Kontrola = MakeParameterLabel(this, "Kontrola", QStringLiteral("0"));
    Kontrola2 = MakeParameterLabel(this, "Kontrola2", QStringLiteral("0"));

    RegisterForm(this);
    TDialogRule::Install(this);
}

void TDotazKonecDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        errorboundary::RunHandler(this, "FormShow");
}

void TDotazKonecDialog::FormShow()
{
    // The standard database's fixed name; an optional database's name as the
    // open-database dialog last showed it.
    const int number = CatalogueNumberOfText(Kontrola->text());
    if (number == 1)
        Label3->setText(StandardDisplayName.toString());
    else if (number > 1)
        Label3->setText(CatalogueDisplayName(number));
}

void TDotazKonecDialog::Answer(bool store)
{
    TDatabaze1Dialog *window = RecordWindow(CatalogueNumberOfText(Kontrola->text()));
    if (!window) {
        close();
        return;
    }
    if (store) {
        // Refused: the window keeps editing with the user's values.
        if (!errorboundary::Run([&] { StoreEditedRecord(window); })) {
            close();
            return;
        }
    } else {
        DropEditedRecord(window);
    }
    if (!window->LoanCardEditing())
        window->Table()->close();
    // Out of edit mode now, the window's close ends it (or, with a loan card
    // in edit, shows the loan notice).
    if (QMdiSubWindow *sub = window->SubWindow())
        sub->close();
    else
        window->close();
    close();
}

void TDotazKonecDialog::OfficeButton1Click()
{
    Answer(true);
}

void TDotazKonecDialog::OfficeButton2Click()
{
    Answer(false);
}

void TDotazKonecDialog::FormKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        errorboundary::RunHandler(this, "OfficeButton1Click");
    else if (key == Qt::Key_Escape)
        errorboundary::RunHandler(this, "OfficeButton2Click");
}
