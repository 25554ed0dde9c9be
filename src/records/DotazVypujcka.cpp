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
    .size = {305, 118},
    .hint = u"Upozornění",
    .picture = u"Notice",
    .titleTop = 9,
    .text = u"Před  uzavřením  okna  je  nutné  uložit  právě prováděné "
            u"změny u vypůjčitelů.",
    .textAt = {8, 43},
    .bevelAt = {5, 81},
    .bevelWidth = 293,
    .button1 = {u"Ok", u"Upozornění", {117, 88}},
};

} // namespace

TDotazVypujckaDialog::TDotazVypujckaDialog(QWidget *parent) : TBalloonNotice(kDesign, parent)
{
    Label3 = balloonlook::MakeText(this, "Label3", QString(), true, {45, 25});
    // A name longer than the label shows its first line.
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setFixedSize(240, 15);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setFixedSize(257, 30);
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
