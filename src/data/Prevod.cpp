/*
 * Builds the conversion-start balloon with two entries, "all" and "selected", each with one strike
 * line, plus Storno. FormShow counts the open catalogues and enables only the entries that the
 * count allows. A chosen entry prepares the DisketaDialog for the version named in Label1's text,
 * writes the version into the question's "Ver" label, passes the mode "1" (all) or "2" (selected)
 * into the chooser's Kontrola label and places the chooser beside this balloon.
 */
#include "data/Prevod.h"

#include "core/CatalogueRegistry.h"
#include "data/Disketa.h"
#include "shell/BalloonLook.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/FormEvents.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"
#include "widgets/OfficeLabel.h"

#include <QFrame>
#include <QLabel>

using namespace balloonlook;

TPrevodDialog::TPrevodDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PrevodDialog"));
    formshape1 = MakeBalloon(this, 203, 112);
    formshape1->setBalloonPosition(widgets::bpBottomRight);
    connect(formshape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });

    Label1 = MakeHeading(this, "Label1", QStringLiteral("Převod databází z verze 4.0"),
                         {18, 5, 165, 20}, true);
    OfficeLabel2 = MakeEntry(this, "OfficeLabel2", QStringLiteral("Převod všech databází"),
                             QStringLiteral("Převede všechny databáze"), {4, 24, 195, 17});
    OfficeLabel3 = MakeEntry(this, "OfficeLabel3", QStringLiteral("Převod vybraných databází"),
                             QStringLiteral("Převede pouze vybrané databáze"), {4, 40, 195, 17});
    C1 = MakeStrikeLine(this, "C1", {4, 31, 195, 2});
    C3 = MakeStrikeLine(this, "C3", {5, 47, 194, 2});
    Bevel1 = MakeBevel(this, "Bevel1", {10, 64}, 181);
    OfficeButton1 = MakeButton(this, "OfficeButton1", QStringLiteral("Storno"),
                               QStringLiteral("Uzavře dialogové okno"), {70, 69});
    RunFormShowOnShow(this);
    TDialogRule::Install(this);
}

void TPrevodDialog::FormShow()
{
    // Example: with 0 open, both entries are live. With 2 open, "all" is crossed and "selected" is
    // offered. With all 4 open, both are crossed out.
    int open = 0;
    for (int number = 1; number <= 4; ++number)
        open += CatalogueRegistry::Instance().IsOpen(number) ? 1 : 0;
    // Converting all would replace the files under an open window.
    OfficeLabel2->setEnabled(open == 0);
    C1->setVisible(open > 0);
    OfficeLabel3->setEnabled(open < 4);
    C3->setVisible(open == 4);
}

void TPrevodDialog::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        close();
}

void TPrevodDialog::OfficeButton1Click()
{
    close();
}

void TPrevodDialog::OfficeLabel2Click()
{
    // The mode string goes unchanged into the chooser's Kontrola label and picks its placement.
    Choose(QStringLiteral("1"));
}

void TPrevodDialog::OfficeLabel3Click()
{
    Choose(QStringLiteral("2"));
}

void TPrevodDialog::Choose(const QString &mode)
{
    auto *disketa = FindForm<TDisketaDialog>(u"DisketaDialog");
    // Without the chooser, nothing is changed.
    if (!disketa)
        return;
    QWidget *question = FindForm<QWidget>(u"DotazPrevodDialog");
    // Only version 4.0 could be kept on a diskette.
    if (Label1->text() == u"Převod databází z verze 4.0") {
        disketa->OfficeLabel1->setEnabled(true);
        disketa->OfficeLabel2->setEnabled(true);
        disketa->C1->hide();
        disketa->C2->hide();
        SetLabelText(question, "Ver", QStringLiteral("4"));
    } else if (Label1->text() == u"Převod databází z verze 3.0") {
        disketa->OfficeLabel1->setEnabled(false);
        disketa->OfficeLabel2->setEnabled(false);
        disketa->C1->show();
        disketa->C2->show();
        SetLabelText(question, "Ver", QStringLiteral("3"));
    }
    disketa->Kontrola->setText(mode);
    // The chooser is placed 100 to the left; vertically it is 40 up for mode "1" and 10 up
    // otherwise.
    PlaceBesideOpener(disketa, this, -100, mode == u"1" ? -40 : -10);
}
