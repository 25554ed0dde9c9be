/*
 * Builds the report-kind chooser balloon and routes its choices. The constructor creates the
 * headings, the mode label Label2, four entries from kItems, the bevel, the "Storno" button and
 * the Kontrola label, then installs the dialog rule. The first entry closes the chooser and
 * outputs the genre symbol page itself. The other three look up a follow-up chooser by object name
 * and pass it to OpenFollowUp, which copies the mode from Label2 and links Kontrola. Escape, Enter
 * and "Storno" only close the chooser.
 */
#include "reports/Nahled.h"

#include "reports/FollowUp.h"
#include "reports/TiskSymbolu.h"
#include "shell/BalloonLook.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"
#include "widgets/OfficeLabel.h"

namespace {

// One entry of the chooser: object name, place in the balloon, and caption and hint as UTF-8 text.
struct ItemRow
{
    const char *name;
    QRect geometry;
    const char *caption;
    const char *hint;
};

const ItemRow kItems[4] = {
    {"OfficeLabel1",
     {9, 40, 188, 33},
     "Seznam použitých grafických symbolů",
     "Vybere sestavu použitých grafických symbolů"},
    {"OfficeLabel2",
     {9, 72, 188, 33},
     "Popisné štítky pro jednotlivé videokazety",
     "Zobrazí dialog pro výběr sestav popisných štítků"},
    {"OfficeLabel3",
     {9, 103, 188, 34},
     "Kartotéční lístky",
     "Zobrazí dialog pro výběr sestav kartotéčních lístků"},
    {"OfficeLabel4",
     {9, 135, 188, 34},
     "Seznam videokazet a filmů",
     "Zobrazí dialog pro výběr sestav seznamů"},
};

// The result may be null; OpenFollowUp returns at once in that case.
TFollowUpChooser *FollowUp(QStringView name)
{
    return FindForm<TFollowUpChooser>(name);
}

} // namespace

TNahledDialog::TNahledDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NahledDialog"));
    tformshape1 = balloonlook::MakeBalloon(this, 200, 214);
    tformshape1->setObjectName(QStringLiteral("tformshape1"));
    tformshape1->setBalloonPosition(widgets::bpBottomRight);
    widgets::setHint(this, QStringLiteral("Výběr tiskových/náhledových sestav"));
    connect(tformshape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });

    Label1 = balloonlook::MakeHeading(
        this, "Label1", QStringLiteral("Vyberte jednu z následujících"), {17, 5, 165, 20}, true);
    // Label2 starts in preview mode. OpenFollowUp and OfficeLabel1Click compare its text with the
    // two mode texts, so any other text selects no mode.
    Label2 = balloonlook::MakeHeading(this, "Label2", PreviewModeText.toString(), {17, 21, 165, 20},
                                      true);

    // Pointers to the four members let one loop fill them from kItems in order.
    widgets::TOfficeLabel **items[4] = {&OfficeLabel1, &OfficeLabel2, &OfficeLabel3, &OfficeLabel4};
    for (int i = 0; i < 4; ++i)
        *items[i] =
            balloonlook::MakeEntry(this, kItems[i].name, QString::fromUtf8(kItems[i].caption),
                                   QString::fromUtf8(kItems[i].hint), kItems[i].geometry);

    Bevel1 = balloonlook::MakeBevel(this, "Bevel1", {8, 169}, 181);
    OfficeButton1 = balloonlook::MakeButton(this, "OfficeButton1", QStringLiteral("Storno"),
                                            QStringLiteral("Uzavře dialogové okno"), {68, 174});
    Kontrola = MakeParameterLabel(this, "Kontrola", QStringLiteral("K"));

    // Showing hides SBO10, shows SBO1, plays "Dialog.wav" and disables the
    // main window and the assistant; closing gives them back.
    TDialogRule::Install(this);
}

void TNahledDialog::OpenFollowUp(TFollowUpChooser *chooser, int distance, int below)
{
    if (!chooser)
        return;
    // A Label2 text that matches neither mode leaves Kontrola2 as it was from the chooser's last
    // opening.
    if (Label2->text() == PreviewModeText)
        chooser->Kontrola2->setText(QStringLiteral("N"));
    if (Label2->text() == PrintModeText)
        chooser->Kontrola2->setText(QStringLiteral("T"));
    // The follow-up reads the catalogue number through this pointer rather than through a copy, so
    // it sees whatever this chooser's label holds when a choice is made.
    chooser->Kontrola = Kontrola;
    // A negative distance means to the left; for example, the label chooser opens 200 px left and
    // 71 px lower.
    PlaceBesideOpener(chooser, this, -distance, below);
}

void TNahledDialog::OfficeButton1Click()
{
    close();
}

void TNahledDialog::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        close();
}

void TNahledDialog::OfficeLabel1Click()
{
    // The page is fixed: nothing to prepare, and the main window is given
    // back before the output.
    close();
    // close() has already run, so the chooser closes even when the symbol page is absent.
    if (!TiskSymboluDialog)
        return;
    if (Label2->text() == PreviewModeText)
        TiskSymboluDialog->preview();
    if (Label2->text() == PrintModeText)
        TiskSymboluDialog->print();
}

void TNahledDialog::OfficeLabel2Click()
{
    OpenFollowUp(FollowUp(u"StitkyDialog"), 200, 71);
}

void TNahledDialog::OfficeLabel3Click()
{
    OpenFollowUp(FollowUp(u"KartyDialog"), 100, 103);
}

// The offsets 150 and 108 match kBesideDistance and kBesideBelow in Seznam.cpp, which reopens the
// full/short list chooser at the same place.
void TNahledDialog::OfficeLabel4Click()
{
    OpenFollowUp(FollowUp(u"SeznamDialog"), 150, 108);
}
