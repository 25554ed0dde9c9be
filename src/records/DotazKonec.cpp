#include "records/DotazKonec.h"

#include "core/CatalogueRegistry.h"
#include "core/Catalogues.h"
#include "dbase/Table.h"
#include "records/Databaze1.h"
#include "records/RecordCommands.h"
#include "shell/BalloonLook.h"
#include "shell/ErrorBoundary.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QShowEvent>

namespace {

const balloonlook::QuestionDesign kDesign{
    .name = "DotazKonecDialog",
    // Wide enough for the standard database's name on the line of the name.
    .size = {305, 102},
    .titleTop = 9,
    // A name longer than its line shows its first line.
    .catalogueName = {45, 25, 240, 15},
    .text = u"Chcete uložit právě prováděné změny v databázi ?",
    .bevelAt = {5, 66},
    .bevelWidth = 285,
    .button1 = {u"Ano", u"Uloží prováděné změny a uzavře dialogové okno", {68, 72}},
    .button2 = {u"Ne", u"Uzavře dialogové okno bez uložení prováděných změn", {140, 72}},
};

} // namespace

TDotazKonecDialog::TDotazKonecDialog(QWidget *parent) : TBalloonQuestion(kDesign, parent)
{
    Label3 = balloonlook::MakeCatalogueName(this, kDesign.catalogueName);
    Kontrola = MakeParameterLabel(this, "Kontrola", QStringLiteral("0"));
    Kontrola2 = MakeParameterLabel(this, "Kontrola2", QStringLiteral("0"));

    RegisterForm(this);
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
        Label3->setText(CatalogueRegistry::Instance().DisplayName(number));
}

void TDotazKonecDialog::Answer(bool store)
{
    TDatabaze1Dialog *window = RecordWindow(CatalogueNumberOfText(Kontrola->text()));
    if (!window) {
        close();
        return;
    }
    if (store) {
        // Refused: the window keeps editing with the user's values, back
        // from its minimised state so that they can be mended.
        if (!errorboundary::Run([&] { StoreEditedRecord(window); })) {
            close();
            window->ShowWindow();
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
