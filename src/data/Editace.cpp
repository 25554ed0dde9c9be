/*
 * Offers the two actions for one optional database and reads its number from Kontrola, which
 * NovyDialog sets before placing this window. The first action closes this window and NovyDialog,
 * copies the number into the name entry's Label2 and shows that entry centred. The second action
 * copies the number into the cancel question's Label3 and places that question beside the
 * assistant. Esc, Enter and "Storno" only close.
 */
#include "data/Editace.h"

#include "shell/BalloonLook.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"
#include "widgets/OfficeLabel.h"

#include <QFrame>
#include <QLabel>

using namespace balloonlook;

TEditaceDialog::TEditaceDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EditaceDialog"));
    formshape1 = MakeBalloon(this, 286, 89);
    formshape1->setBalloonPosition(widgets::bpNone);
    widgets::setHint(this, QStringLiteral("Práce s volitelnými databázemi"));
    // Key presses arrive through the shape's keyDown signal, and each one runs inside
    // errorboundary::Run.
    connect(formshape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });

    Label1 = MakeHeading(this, "Label1", QStringLiteral("První volitelná databáze"),
                         {10, 3, 257, 15}, false);
    OfficeLabel1 = MakeEntry(
        this, "OfficeLabel1", QStringLiteral("Vytvořit novou nebo upravit stávající databázi"),
        QStringLiteral("Umožní vytvoření nebo editaci volitelné databáze"), {4, 18, 277, 17});
    OfficeLabel2 =
        MakeEntry(this, "OfficeLabel2", QStringLiteral("Zrušit vybranou databázi včetně všech dat"),
                  QStringLiteral("Zruší volitelnou databázi včetně všech dat"), {4, 36, 277, 17});
    C1 = MakeStrikeLine(this, "C1", {10, 44, 263, 2});
    Bevel1 = MakeBevel(this, "Bevel1", {10, 57}, 263);
    OfficeButton1 = MakeButton(this, "OfficeButton1", QStringLiteral("Storno"),
                               QStringLiteral("Uzavře dialogové okno"), {115, 62});
    Kontrola = MakeParameterLabel(this, "Kontrola", QStringLiteral("1"));

    // Shows SBO4 while open and gives NovyDialog back when it closes.
    TDialogRule::Install(this);
}

void TEditaceDialog::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        close();
}

void TEditaceDialog::OfficeButton1Click()
{
    close();
}

void TEditaceDialog::OfficeLabel1Click()
{
    // The number is taken before anything closes and is passed on as text.
    const QString number = Kontrola->text();
    close();
    if (QWidget *novy = FindForm<QWidget>(u"NovyDialog"))
        novy->close();
    QWidget *jmeno = FindForm<QWidget>(u"JmenoDialog");
    // Without the name entry, this window and NovyDialog are still closed, but nothing is shown.
    if (!jmeno)
        return;
    // Any other text leaves the name entry's Label2 as it was, for example its design value "1".
    if (number == u"1" || number == u"2" || number == u"3")
        SetLabelText(jmeno, "Label2", number);
    ShowCentred(jmeno);
}

void TEditaceDialog::OfficeLabel2Click()
{
    QWidget *zrusit = FindForm<QWidget>(u"ZrusitVolitelnyDialog");
    SetLabelText(zrusit, "Label3", Kontrola->text());
    if (QWidget *novy = FindForm<QWidget>(u"NovyDialog"))
        novy->close();
    close();
    // This window and NovyDialog are closed before the question is placed, so the question appears
    // alone beside the assistant.
    if (zrusit)
        PlaceBubbleBesideAssistant(zrusit, placement::BubbleKind::Question);
}
