/*
 * Builds a small balloon dialog that offers three sources for a data conversion: drive A, drive B
 * and disk C, plus a Storno button. Choosing a source closes the dialog and hands the drive letter
 * to a follow-up form found by its object name. The text of the Kontrola label decides which form
 * that is. Storno, Escape, Return and Enter close the dialog and re-enable the conversion form.
 */
#include "data/Disketa.h"

#include "shell/BalloonLook.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/FormEnabled.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"
#include "widgets/OfficeLabel.h"

#include <QFrame>
#include <QLabel>

using namespace balloonlook;

namespace {

QWidget *PrevodForm()
{
    return FindForm<QWidget>(u"PrevodDialog");
}

} // namespace

TDisketaDialog::TDisketaDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DisketaDialog"));
    formshape1 = MakeBalloon(this, 145, 106);
    formshape1->setBalloonPosition(widgets::bpNone);
    connect(formshape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });

    Label1 = MakeHeading(this, "Label1", QStringLiteral("Převod dat"), {25, 3, 95, 15}, false);
    OfficeLabel1 =
        MakeEntry(this, "OfficeLabel1", QStringLiteral("Disketa A:\\"),
                  QStringLiteral("Převede databáze uložené na disketě A:\\"), {4, 18, 137, 17});
    OfficeLabel2 =
        MakeEntry(this, "OfficeLabel2", QStringLiteral("Disketa B:\\"),
                  QStringLiteral("Převede databáze uložené na disketě B:\\"), {4, 36, 137, 17});
    OfficeLabel3 =
        MakeEntry(this, "OfficeLabel3", QStringLiteral("Pevný disk C:\\"),
                  QStringLiteral("Převede databáze uložené na disku C:\\"), {4, 54, 137, 17});
    C1 = MakeStrikeLine(this, "C1", {9, 25, 127, 2});
    C2 = MakeStrikeLine(this, "C2", {2, 43, 141, 2});
    Bevel1 = MakeBevel(this, "Bevel1", {9, 73}, 127);
    OfficeButton1 = MakeButton(this, "OfficeButton1", QStringLiteral("Storno"),
                               QStringLiteral("Uzavře dialogové okno"), {37, 78});
    // Kontrola starts as "1" unless a caller changes its text; Choose reads it to pick its path.
    Kontrola = MakeParameterLabel(this, "Kontrola", QStringLiteral("1"));
    TDialogRule::Install(this);
}

void TDisketaDialog::FormKeyDown(int key)
{
    // All three keys act as Storno; no key chooses a drive.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        OfficeButton1Click();
}

void TDisketaDialog::OfficeButton1Click()
{
    // No close handler gives the start dialog back: the commands do.
    close();
    SetFormEnabled(PrevodForm(), true);
}

void TDisketaDialog::OfficeLabel1Click()
{
    Choose(QStringLiteral("A"));
}
void TDisketaDialog::OfficeLabel2Click()
{
    Choose(QStringLiteral("B"));
}
void TDisketaDialog::OfficeLabel3Click()
{
    Choose(QStringLiteral("C"));
}

void TDisketaDialog::Choose(const QString &drive)
{
    QWidget *prevod = PrevodForm();
    close();
    // With "1", the conversion form is re-enabled and closed. The question dialog then gets the
    // drive in kontrola2 and "1" in Kontrola, and is placed beside the assistant if it was found.
    if (Kontrola->text() == u"1") {
        SetFormEnabled(prevod, true);
        if (prevod)
            prevod->close();
        QWidget *question = FindForm<QWidget>(u"DotazPrevodDialog");
        SetLabelText(question, "kontrola2", drive);
        SetLabelText(question, "Kontrola", QStringLiteral("1"));
        if (question)
            PlaceBubbleBesideAssistant(question, placement::BubbleKind::Question);
    } else {
        // Otherwise the selection dialog gets the drive in Kontrola and "2" in Kontrola2. It is
        // placed beside the conversion form, offset by -100, -40, only when both forms were found.
        QWidget *selection = FindForm<QWidget>(u"PrevodVyberDialog");
        SetLabelText(selection, "Kontrola", drive);
        SetLabelText(selection, "Kontrola2", QStringLiteral("2"));
        if (selection && prevod)
            PlaceBesideOpener(selection, prevod, -100, -40);
    }
}
