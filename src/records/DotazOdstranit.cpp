#include "records/DotazOdstranit.h"

#include "app/BalloonLook.h"
#include "app/DialogRule.h"
#include "app/ErrorBoundary.h"
#include "app/Forms.h"
#include "app/Shapes.h"
#include "dbase/Table.h"
#include "records/Catalogues.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"
#include "widgets/OfficeButton.h"

#include <QLabel>

using namespace balloonlook;

TDotazOdstranitDialog::TDotazOdstranitDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DotazOdstranitDialog"));
    FormShape1 = MakeBalloon(this, 272, 98);
    widgets::setHint(this, QStringLiteral("Dotaz"));
    connect(FormShape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });

    Image1 = MakePicture(this);
    Label1 = MakeText(this, "Label1", QStringLiteral("Kazetovna 2000"), true, {45, 25});
    Label2 =
        MakeText(this, "Label2", QStringLiteral("Opravdu chcete tento záznam trvale odstranit ?"),
                 false, {5, 43});
    Label2->resize(qMax(Label2->width(), 250), 15);
    Bevel1 = MakeBevel(this, "Bevel1", {5, 66}, 244);
    OfficeButton1 =
        MakeButton(this, "OfficeButton1", QStringLiteral("Ano"),
                   QStringLiteral("Odstraní aktuální záznam a uzavře dialogové okno"), {60, 72});
    OfficeButton2 =
        MakeButton(this, "OfficeButton2", QStringLiteral("Ne"),
                   QStringLiteral("Uzavře dialogové okno bez odstranění záznamu"), {132, 72});
    Kontrola = MakeParameterLabel(this, "Kontrola", QStringLiteral("0"));

    RegisterForm(this);
    TDialogRule::Install(this);
}

void TDotazOdstranitDialog::OfficeButton1Click()
{
    // A failure of the engine ends the handler here: the question stays
    // open, and "Ne" or Esc closes it.
    if (const CatalogueInfo *catalogue = FindCatalogue(CatalogueNumberOfText(Kontrola->text())))
        if (dbase::Table *table = CatalogueTable(*catalogue))
            table->deleteRecord();
    close();
}

void TDotazOdstranitDialog::OfficeButton2Click()
{
    close();
}

void TDotazOdstranitDialog::FormKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        errorboundary::RunHandler(this, "OfficeButton1Click");
    else if (key == Qt::Key_Escape)
        close();
}
