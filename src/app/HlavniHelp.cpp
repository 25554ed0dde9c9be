// Help, the electronic manual and the tips toolbar's commands.
#include "app/Hlavni.h"
#include "app/Manual.h"
#include "app/Napoveda.h"
#include "app/Tipy.h"
#include "shell/DialogRule.h"
#include "shell/Forms.h"

void THlavniDialog::Napoveda1Click()
{
    auto *help = FindForm<TNapovedaDialog>(u"NapovedaDialog");
    if (!help)
        return;
    // With a record window at hand the help goes straight to working with it.
    if (ActiveRecordWindow())
        help->ShowTopic(u"OfficeLabel3");
    else
        help->ShowList();
    PlaceBubbleBesideAssistant(help, placement::BubbleKind::HelpBalloon);
}

void THlavniDialog::EMClick()
{
    StartManual(this);
}

void THlavniDialog::EM1Click()
{
    StartManual(this);
}

void THlavniDialog::TT1Click()
{
    TTipyDialog::PriorTip();
}

void THlavniDialog::TT2Click()
{
    TTipyDialog::NextTip();
}
