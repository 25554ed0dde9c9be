/*
 * Asks whether to empty the standard database. The question balloon is built from kDesign. "Ano"
 * refuses while catalogue 1 is open and otherwise copies the "VideoS" table template over its
 * files. The question always closes first; a failure is reported after that.
 */
#include "data/Vymazat.h"

#include "core/CatalogueRegistry.h"
#include "core/Data.h"
#include "shell/ErrorBoundary.h"

namespace {

const balloonlook::QuestionDesign kDesign{
    .name = "VymazatDialog",
    .size = {272, 98},
    .hint = u"Dotaz",
    .text = u"Opravdu chcete vymazat Standardní databázi ?",
    .bevelAt = {5, 66},
    .bevelWidth = 244,
    .button1 = {u"Ano", u"Vymaže Standardní databázi a uzavře dialogové okno", {60, 72}},
    .button2 = {u"Ne", u"Uzavře dialogové okno bez vymazání Standardní databáze", {132, 72}},
};

} // namespace

TVymazatDialog::TVymazatDialog(QWidget *parent) : TBalloonQuestion(kDesign, parent)
{
}

void TVymazatDialog::OfficeButton1Click()
{
    ClearStandardDatabase();
}

void TVymazatDialog::OfficeButton2Click()
{
    close();
}

void TVymazatDialog::ClearStandardDatabase()
{
    QString failure;
    bool cleared = false;
    // The open check comes first, so the files of an open table are never replaced. The refusal
    // text becomes the failure reported below.
    if (CatalogueRegistry::Instance().IsOpen(1))
        failure = QStringLiteral("Standardní databáze je otevřená.");
    else
        cleared = CopyTableTemplate(QStringLiteral("VideoS"), &failure);
    // The question closes in both outcomes. Only a failure produces a message, shown after the
    // close.
    close();
    if (!cleared)
        errorboundary::ShowFailure(
            QStringLiteral("Standardní databáze nebyla vymazána: %1").arg(failure));
}
