#include "records/DotazVypujcka.h"

#include "app/BalloonLook.h"
#include "app/DialogRule.h"
#include "app/ErrorBoundary.h"
#include "app/Forms.h"
#include "app/Shapes.h"
#include "data/Otevreni.h"
#include "records/Catalogues.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"
#include "widgets/OfficeButton.h"

#include <QLabel>
#include <QShowEvent>

using namespace balloonlook;

TDotazVypujckaDialog::TDotazVypujckaDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DotazVypujckaDialog"));
    FormShape1 = MakeBalloon(this, 277, 118);
    widgets::setHint(this, QStringLiteral("Upozornění"));
    connect(FormShape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });

    Image1 = MakePicture(this, QStringLiteral("Notice"));
    Label1 = MakeText(this, "Label1", QStringLiteral("Kazetovna 2000"), true, {45, 9});
    Label3 = MakeText(this, "Label3", QString(), true, {45, 25});
    Label3->setFixedSize(212, 15);
    // Two blanks after each of the first six words, as the program has
    // always shown it.
    Label2 = MakeText(this, "Label2",
                      QStringLiteral("Před  uzavřením  okna  je  nutné  uložit  právě prováděné "
                                     "změny u vypůjčitelů."),
                      false, {8, 43});
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setFixedSize(257, 30);
    Bevel1 = MakeBevel(this, "Bevel1", {5, 81}, 265);
    OfficeButton1 = MakeButton(this, "OfficeButton1", QStringLiteral("Ok"),
                               QStringLiteral("Upozornění"), {103, 88});
    Kontrola = MakeParameterLabel(this, "Kontrola", QStringLiteral("0"));

    RegisterForm(this);
    TDialogRule::Install(this);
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
        Label3->setText(CatalogueDisplayName(number));
}

void TDotazVypujckaDialog::OfficeButton1Click()
{
    close();
}

void TDotazVypujckaDialog::FormKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        errorboundary::RunHandler(this, "OfficeButton1Click");
}
