#include "data/Vymazat.h"

#include "app/BalloonLook.h"
#include "app/DialogRule.h"
#include "app/ErrorBoundary.h"
#include "data/Data.h"
#include "records/Databaze1.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"

#include <QLabel>

using namespace balloonlook;

TVymazatDialog::TVymazatDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VymazatDialog"));
    FormShape1 = MakeBalloon(this, 272, 98);
    widgets::setHint(this, QStringLiteral("Dotaz"));
    connect(FormShape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });
    Image1 = MakePicture(this);
    Label1 = MakeText(this, "Label1", QStringLiteral("Kazetovna 2000"), true, {45, 25});
    Label2 =
        MakeText(this, "Label2", QStringLiteral("Opravdu chcete vymazat Standardní databázi ?"),
                 false, {5, 43});
    Bevel1 = MakeBevel(this, "Bevel1", {5, 66}, 244);
    OfficeButton1 =
        MakeButton(this, "OfficeButton1", QStringLiteral("Ano"),
                   QStringLiteral("Vymaže Standardní databázi a uzavře dialogové okno"), {60, 72});
    OfficeButton2 = MakeButton(
        this, "OfficeButton2", QStringLiteral("Ne"),
        QStringLiteral("Uzavře dialogové okno bez vymazání Standardní databáze"), {132, 72});
    TDialogRule::Install(this);
}

void TVymazatDialog::OfficeButton1Click()
{
    ClearStandardDatabase();
}

void TVymazatDialog::OfficeButton2Click()
{
    close();
}

void TVymazatDialog::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape)
        close();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ClearStandardDatabase();
}

void TVymazatDialog::ClearStandardDatabase()
{
    QString failure;
    bool cleared = false;
    if (IsCatalogueOpen(1))
        failure = QStringLiteral("Standardní databáze je otevřená.");
    else
        cleared = CopyTableTemplate(QStringLiteral("VideoS"), &failure);
    close();
    if (!cleared)
        errorboundary::ShowFailure(
            QStringLiteral("Standardní databáze nebyla vymazána: %1").arg(failure));
}
