#include "records/DotazVypujcka.h"

#include "core/CatalogueRegistry.h"
#include "core/Catalogues.h"
#include "shell/BalloonLook.h"
#include "shell/ErrorBoundary.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"

#include <QLabel>
#include <QShowEvent>

namespace {

// Two blanks after each of the first six words, as the program has always
// shown it.
const balloonlook::QuestionDesign kDesign{
    .name = "DotazVypujckaDialog",
    // Wide enough for the standard database's name on the line of the name.
    .size = {305, 133},
    .hint = u"Upozornění",
    .picture = u"Notice",
    .titleTop = 9,
    // Two lines, as the open dialog gives a name: a name that dialog shows
    // whole is read whole here too, on these longer lines in bold.
    .catalogueName = {45, 25, 240, 30},
    .text = u"Před  uzavřením  okna  je  nutné  uložit  právě prováděné "
            u"změny u vypůjčitelů.",
    .textAt = {8, 58},
    .textSize = {257, 30},
    .bevelAt = {5, 96},
    .bevelWidth = 293,
    .button1 = {u"Ok", u"Upozornění", {117, 103}},
};

} // namespace

TDotazVypujckaDialog::TDotazVypujckaDialog(QWidget *parent) : TBalloonNotice(kDesign, parent)
{
    Label3 = balloonlook::MakeCatalogueName(this, kDesign.catalogueName);
    Kontrola = MakeParameterLabel(this, "Kontrola", QStringLiteral("0"));

    RegisterForm(this);
}

void TDotazVypujckaDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        errorboundary::RunHandler(this, "FormShow");
}

void TDotazVypujckaDialog::FormShow()
{
    const int number = CatalogueNumberOfText(Kontrola->text());
    if (number == 1)
        Label3->setText(StandardDisplayName.toString());
    else if (number > 1)
        Label3->setText(CatalogueRegistry::Instance().DisplayName(number));
}

void TDotazVypujckaDialog::OfficeButton1Click()
{
    close();
}
