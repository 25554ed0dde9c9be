#include "data/ZrusitVolitelny.h"

#include "app/BalloonLook.h"
#include "app/DialogRule.h"
#include "app/ErrorBoundary.h"
#include "app/IniFile.h"
#include "data/Data.h"
#include "records/Catalogues.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"

#include <QDir>
#include <QLabel>

using namespace balloonlook;

TZrusitVolitelnyDialog::TZrusitVolitelnyDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZrusitVolitelnyDialog"));
    FormShape1 = MakeBalloon(this, 298, 98);
    widgets::setHint(this, QStringLiteral("Dotaz"));
    connect(FormShape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });
    Image1 = MakePicture(this);
    Label1 = MakeText(this, "Label1", QStringLiteral("Kazetovna 2000"), true, {45, 25});
    Label2 = MakeText(this, "Label2",
                      QStringLiteral("Opravdu si přejete zrušit volitelnou databázi č.     ?"),
                      false, {5, 42});
    Label3 = MakeText(this, "Label3", QStringLiteral("1"), false, {255, 42});
    Label3->resize(6, 15);
    Bevel1 = MakeBevel(this, "Bevel1", {5, 66}, 268);
    OfficeButton1 =
        MakeButton(this, "OfficeButton1", QStringLiteral("Ano"),
                   QStringLiteral("Zruší vybranou databázi a uzavře dialogové okno"), {69, 71});
    OfficeButton2 =
        MakeButton(this, "OfficeButton2", QStringLiteral("Ne"),
                   QStringLiteral("Uzavře dialogové okno bez zrušení vybrané databáze"), {141, 71});
    TDialogRule::Install(this);
}

void TZrusitVolitelnyDialog::OfficeButton1Click()
{
    CancelOptionalDatabase();
}

void TZrusitVolitelnyDialog::OfficeButton2Click()
{
    close();
}

void TZrusitVolitelnyDialog::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape)
        close();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        CancelOptionalDatabase();
}

void TZrusitVolitelnyDialog::CancelOptionalDatabase()
{
    const CatalogueInfo *catalogue = FindCatalogue(Label3->text().toInt() + 1);
    if (catalogue && catalogue->number >= 2) {
        QString failure;
        if (!DeleteTableFiles(catalogue->baseName.toString(), &failure)) {
            errorboundary::ShowFailure(
                QStringLiteral("Volitelná databáze nebyla zrušena: %1").arg(failure));
            return;
        }
        IniFile ini = IniFile::product();
        if (!ini.writeString(VolitelneSection.toString(), catalogue->volitelneKey.toString(),
                             OptionalDatabaseDefaultName)) {
            errorboundary::ShowFailure(
                QStringLiteral("Soubory databáze byly smazány, ale její název nelze zapsat do "
                               "souboru %1.")
                    .arg(QDir::toNativeSeparators(ini.fileName())));
            return;
        }
    }
    close();
}
