/*
 * Builds the selection balloon of four check boxes, one per catalogue, with Ok, Storno and two
 * parameter labels. FormShow unchecks every box and enables a box only for a catalogue that is
 * created and not open. UpdateOk, which runs on each toggle, keeps Ok enabled only while something
 * is checked. Ok closes this balloon and PrevodDialog, copies the two parameter labels crosswise
 * into the question dialog and shows the question beside the assistant.
 */
#include "data/PrevodVyber.h"

#include "core/CatalogueRegistry.h"
#include "core/Catalogues.h"
#include "core/Data.h"
#include "core/IniFile.h"
#include "shell/BalloonLook.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/FormEnabled.h"
#include "shell/FormEvents.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"
#include "widgets/Fonts.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"
#include "widgets/OfficeButton.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>

using namespace balloonlook;

TPrevodVyberDialog::TPrevodVyberDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PrevodVyberDialog"));
    formshape1 = MakeBalloon(this, 173, 132);
    formshape1->setBalloonPosition(widgets::bpNone);
    connect(formshape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });

    Label1 = MakeHeading(this, "Label1", QStringLiteral("Převod databází z verze 4.0"),
                         {6, 3, 161, 15}, false);

    const char *const captions[4] = {"Standardní databáze", "Volitelná databáze č. 1",
                                     "Volitelná databáze č. 2", "Volitelná databáze č. 3"};
    // The pointers to the member fields fill CheckBox1..4 in order.
    QCheckBox **boxes[4] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4};
    for (int i = 0; i < 4; ++i) {
        auto *box = new QCheckBox(QString::fromUtf8(captions[i]), this);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        box->setFont(widgets::timesFont());
        // The boxes stack 16 apart: their tops are 24, 40, 56 and 72.
        box->setGeometry(10, 24 + 16 * i, 155, 17);
        // The keys act whichever box has the focus.
        ForwardDialogKeys(box, [this](int key) { FormKeyDown(key); });
        // "Ok" follows the boxes as they change.
        connect(box, &QCheckBox::toggled, this, &TPrevodVyberDialog::UpdateOk);
        *boxes[i] = box;
    }
    Bevel1 = MakeBevel(this, "Bevel1", {7, 97}, 157);
    OfficeButton2 =
        MakeButton(this, "OfficeButton2", QStringLiteral("Ok"),
                   QStringLiteral("Převede databáze a uzavře dialogové okno"), {16, 102});
    OfficeButton1 =
        MakeButton(this, "OfficeButton1", QStringLiteral("Storno"),
                   QStringLiteral("Uzavře dialogové okno bez převodu databází"), {86, 102});
    // These start as "C" and "2". Whatever text they hold when Ok is pressed is what reaches the
    // question dialog.
    Kontrola = MakeParameterLabel(this, "Kontrola", QStringLiteral("C"));
    Kontrola2 = MakeParameterLabel(this, "Kontrola2", QStringLiteral("2"));
    // New check boxes are unchecked, so Ok starts disabled.
    UpdateOk();
    RunFormShowOnShow(this);
    TDialogRule::Install(this);
}

QCheckBox *TPrevodVyberDialog::Box(int number) const
{
    const QList<QCheckBox *> boxes = {CheckBox1, CheckBox2, CheckBox3, CheckBox4};
    // Returns null outside 1 to 4. Selected asks only for 1 to 4.
    return number >= 1 && number <= 4 ? boxes.at(number - 1) : nullptr;
}

QList<int> TPrevodVyberDialog::Selected() const
{
    QList<int> selected;
    for (int number = 1; number <= 4; ++number)
        if (Box(number)->isChecked())
            selected.append(number);
    return selected;
}

void TPrevodVyberDialog::UpdateOk()
{
    OfficeButton2->setEnabled(!Selected().isEmpty());
}

void TPrevodVyberDialog::FormShow()
{
    const IniFile ini = IniFile::product();
    for (const CatalogueInfo &catalogue : Catalogues) {
        QCheckBox *box = Box(catalogue.number);
        // Unchecking a checked box emits toggled and so runs UpdateOk. The UpdateOk after the loop
        // covers a show where no box changed.
        box->setChecked(false);
        const bool created =
            catalogue.number == 1 ||
            ini.readString(VolitelneSection.toString(), catalogue.volitelneKey.toString()) !=
                OptionalDatabaseDefaultName;
        // Example: optional database 2 still carrying the default name stays disabled even though
        // it is not open.
        box->setEnabled(created && !CatalogueRegistry::Instance().IsOpen(catalogue.number));
    }
    UpdateOk();
}

void TPrevodVyberDialog::FormKeyDown(int key)
{
    // Enter with nothing checked is ignored rather than closing the balloon.
    if (key == Qt::Key_Escape)
        close();
    else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !Selected().isEmpty())
        OfficeButton2Click();
}

void TPrevodVyberDialog::OfficeButton2Click()
{
    // The slot can be called directly, so the empty case is checked again here.
    if (Selected().isEmpty())
        return;
    close();
    if (QWidget *prevod = FindForm<QWidget>(u"PrevodDialog")) {
        // PrevodDialog is enabled again before it is closed.
        SetFormEnabled(prevod, true);
        prevod->close();
    }
    QWidget *question = FindForm<QWidget>(u"DotazPrevodDialog");
    // The labels cross: Kontrola goes to "kontrola2" and Kontrola2 goes to "Kontrola".
    SetLabelText(question, "kontrola2", Kontrola->text());
    SetLabelText(question, "Kontrola", Kontrola2->text());
    if (question)
        PlaceBubbleBesideAssistant(question, placement::BubbleKind::Question);
}

void TPrevodVyberDialog::OfficeButton1Click()
{
    close();
}
