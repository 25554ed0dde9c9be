#include "data/DotazJmeno.h"

#include "app/BalloonLook.h"
#include "app/DialogRule.h"
#include "app/ErrorBoundary.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"

#include <QLabel>

using namespace balloonlook;

TDotazJmenoDialog::TDotazJmenoDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DotazJmenoDialog"));
    FormShape1 = MakeBalloon(this, 272, 98);
    widgets::setHint(this, QStringLiteral("Upozornění"));
    connect(FormShape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });
    Image1 = MakePicture(this, QStringLiteral("Notice"));
    Label1 = MakeText(this, "Label1", QStringLiteral("Kazetovna 2000"), true, {45, 25});
    Label2 =
        MakeText(this, "Label2", QStringLiteral("Nejprve musíte zadat název volitelné databáze."),
                 false, {5, 43});
    Bevel1 = MakeBevel(this, "Bevel1", {5, 66}, 244);
    OfficeButton1 = MakeButton(this, "OfficeButton1", QStringLiteral("Ok"),
                               QStringLiteral("Uzavře dialogové okno"), {96, 72});
    TDialogRule::Install(this);
}

void TDotazJmenoDialog::OfficeButton1Click()
{
    close();
}

void TDotazJmenoDialog::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        close();
}
