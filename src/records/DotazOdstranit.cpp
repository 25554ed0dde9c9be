/*
 * Builds the delete question from a fixed design and answers it. Kontrola carries the catalogue
 * number as text; "Ano" deletes the current row of that catalogue's table and closes the question,
 * and "Ne" only closes it.
 */
#include "records/DotazOdstranit.h"

#include "core/Catalogues.h"
#include "dbase/Table.h"
#include "shell/BalloonLook.h"
#include "shell/ErrorBoundary.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"

#include <QLabel>

namespace {

const balloonlook::QuestionDesign kDesign{
    .name = "DotazOdstranitDialog",
    .size = {272, 98},
    .hint = u"Dotaz",
    .text = u"Opravdu chcete tento záznam trvale odstranit ?",
    .bevelAt = {5, 66},
    .bevelWidth = 244,
    .button1 = {u"Ano", u"Odstraní aktuální záznam a uzavře dialogové okno", {60, 72}},
    .button2 = {u"Ne", u"Uzavře dialogové okno bez odstranění záznamu", {132, 72}},
};

} // namespace

TDotazOdstranitDialog::TDotazOdstranitDialog(QWidget *parent) : TBalloonQuestion(kDesign, parent)
{
    // Label2 is widened to at least 250 pixels and set to 15 pixels high.
    Label2->resize(qMax(Label2->width(), 250), 15);
    Kontrola = MakeParameterLabel(this, "Kontrola", QStringLiteral("0"));
    RegisterForm(this);
}

// An unknown catalogue number, or a catalogue without a table, deletes nothing, and the question
// still closes.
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
