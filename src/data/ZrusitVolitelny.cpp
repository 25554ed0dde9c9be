#include "data/ZrusitVolitelny.h"

#include "core/Catalogues.h"
#include "core/Data.h"
#include "shell/BalloonLook.h"
#include "shell/ErrorBoundary.h"

#include <QLabel>

namespace {

const balloonlook::QuestionDesign kDesign{
    .name = "ZrusitVolitelnyDialog",
    .size = {298, 98},
    .hint = u"Dotaz",
    .text = u"Opravdu si přejete zrušit volitelnou databázi č.     ?",
    .textAt = {5, 42},
    .bevelAt = {5, 66},
    .bevelWidth = 268,
    .button1 = {u"Ano", u"Zruší vybranou databázi a uzavře dialogové okno", {69, 71}},
    .button2 = {u"Ne", u"Uzavře dialogové okno bez zrušení vybrané databáze", {141, 71}},
};

} // namespace

TZrusitVolitelnyDialog::TZrusitVolitelnyDialog(QWidget *parent) : TBalloonQuestion(kDesign, parent)
{
    // The number stands in the gap the text leaves for it.
    Label3 = balloonlook::MakeText(this, "Label3", QStringLiteral("1"), false, {255, 42});
}

void TZrusitVolitelnyDialog::OfficeButton1Click()
{
    CancelOptionalDatabase();
}

void TZrusitVolitelnyDialog::OfficeButton2Click()
{
    close();
}

void TZrusitVolitelnyDialog::CancelOptionalDatabase()
{
    const CatalogueInfo *catalogue = FindCatalogue(Label3->text().toInt() + 1);
    if (catalogue && catalogue->number >= 2) {
        // The files go in one swap whose last step writes the name: an
        // interrupted cancel leaves the database whole or cancelled.
        const IniChange cancelled{VolitelneSection.toString(), catalogue->volitelneKey.toString(),
                                  OptionalDatabaseDefaultName};
        QString failure;
        if (!DeleteTableFiles(catalogue->baseName.toString(), &failure, &cancelled)) {
            errorboundary::ShowFailure(
                QStringLiteral("Volitelná databáze nebyla zrušena: %1").arg(failure));
            return;
        }
    }
    close();
}
