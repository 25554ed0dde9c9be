/*
 * The welcome balloon: built as a 389 by 140 balloon with two text lines, three clickable command
 * labels, a bevel and a check box. FormShow checks the box from the family ini value Uvitani and
 * moves the balloon beside the assistant. Every way out except the manual goes through Leave,
 * which writes the box back, re-enables the main window and the assistant, and closes.
 * ShowWelcomeAtStart is the start chain's opener: it places and shows the assistant, then the
 * checked welcome, then the assistant once more.
 */
#include "app/Uvitani.h"

#include "app/Manual.h"
#include "app/Napoveda.h"
#include "core/IniFile.h"
#include "shell/BalloonLook.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/FormEnabled.h"
#include "shell/FormEvents.h"
#include "shell/Forms.h"
#include "widgets/Fonts.h"
#include "widgets/FormShape.h"
#include "widgets/Hint.h"
#include "widgets/OfficeLabel.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// The two windows are looked up by object name on every call, so either may be null when it does
// not exist.
QWidget *MainForm()
{
    return FindForm<QWidget>(u"HlavniDialog");
}

QWidget *AssistantForm()
{
    return FindForm<QWidget>(u"PomocnikDialog");
}

// Gives back the two windows the dialog rule disables while the welcome is open; used by Leave and
// by the start chain.
void EnableMainAndAssistant()
{
    SetFormEnabled(MainForm(), true);
    SetFormEnabled(AssistantForm(), true);
}

// The ini section and key the check box mirrors; the stored text is "1" for checked and "0" for
// unchecked.
const QString kNastaveni = QStringLiteral("Nastaveni");
const QString kUvitani = QStringLiteral("Uvitani");

} // namespace

TUvitaniDialog::TUvitaniDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UvitaniDialog"));
    FormShape1 = balloonlook::MakeBalloon(this, 389, 140);
    FormShape1->setBalloonPosition(widgets::bpBottomRight);
    setFont(widgets::timesFont());
    widgets::setHint(this, QStringLiteral("Uvítací dialog"));
    // Keys reaching the balloon shape go to FormKeyDown inside the error boundary, so a failure in
    // a key handler is caught there.
    connect(FormShape1, &widgets::tformshape::keyDown, this,
            [this](int key) { errorboundary::Run([&] { FormKeyDown(key); }); });

    Label1 = balloonlook::MakeText(
        this, "Label1", QStringLiteral("Pomocník QP4000 je připraven poradit Vám v nesnázích."),
        true, {5, 3});
    Label2 = balloonlook::MakeText(
        this, "Label2", QStringLiteral("Stačí si pouze vybrat, jakou pomoc potřebujete."), true,
        {5, 18});

    // Builds one command label at x 5 and the given top. A click hands RunHandler the label's name
    // plus "Click", for example "OfficeLabel3Click", so each label's name must match one of the
    // public slots.
    auto command = [this](const char *name, const QString &caption, const QString &hint, int top) {
        auto *label = new widgets::TOfficeLabel(caption, this);
        label->setObjectName(QLatin1String(name));
        label->setFont(widgets::timesFont());
        label->setWordWrap(false);
        label->move(5, top);
        label->adjustSize();
        widgets::setHint(label, hint);
        connect(label, &widgets::TOfficeLabel::clicked, this,
                [this, handler = QByteArray(name) + "Click"] {
                    errorboundary::RunHandler(this, handler.constData());
                });
        return label;
    };
    OfficeLabel2 =
        command("OfficeLabel2",
                QStringLiteral("Zobrazit úplný seznam témat nápovědy programu Kazetovna 2000"),
                QStringLiteral("Zobrazí úplný seznam témat nápovědy"), 40);
    OfficeLabel3 = command("OfficeLabel3",
                           QStringLiteral("Spustit elektronický manuál programu Kazetovna 2000"),
                           QStringLiteral("Spustí elektronický manuál pro Kazetovnu 2000"), 56);
    OfficeLabel4 =
        command("OfficeLabel4", QStringLiteral("Začít pracovat s programem Kazetovna 2000"),
                QStringLiteral("Zahájí práci s programem"), 72);
    Bevel1 = balloonlook::MakeBevel(this, "Bevel1", {5, 97}, 375);
    CheckBox1 =
        new QCheckBox(QStringLiteral("Zobrazit tento dialog při každém spuštění programu"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setFont(widgets::timesFont());
    CheckBox1->move(8, 103);
    CheckBox1->adjustSize();
    // Enter and Esc on the check box are the balloon's keys.
    ForwardDialogKeys(CheckBox1, [this](int key) { FormKeyDown(key); });

    // Registration, the show hook and the dialog rule come last, once every child widget exists.
    RegisterForm(this);
    RunFormShowOnShow(this);
    TDialogRule::Install(this);
}

void TUvitaniDialog::FormShow()
{
    // Only the exact text "1" checks the box. Any other value leaves it as it was, so the box set
    // by ShowWelcomeAtStart stays checked even when "0" is stored.
    if (IniFile::family().readString(kNastaveni, kUvitani) == QLatin1String("1"))
        CheckBox1->setChecked(true);
    // Without an assistant window the balloon stays where it was.
    if (QWidget *assistant = AssistantForm())
        move(placement::WelcomePosition(assistant->frameGeometry(), frameGeometry().size()));
}

void TUvitaniDialog::Leave()
{
    // The box is written before closing, so the next FormShow reads what the user left.
    IniFile::family().writeString(
        kNastaveni, kUvitani, CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    EnableMainAndAssistant();
    close();
}

void TUvitaniDialog::OfficeLabel2Click()
{
    // Leave comes first, so the help list opens with both windows enabled and the welcome closed.
    Leave();
    if (auto *help = FindForm<TNapovedaDialog>(u"NapovedaDialog")) {
        help->ShowList();
        PlaceBubbleBesideAssistant(help, placement::BubbleKind::HelpBalloon);
    }
}

void TUvitaniDialog::OfficeLabel3Click()
{
    // The manual starts without Leave: the welcome stays open and the windows stay disabled.
    StartManual(this);
}

void TUvitaniDialog::OfficeLabel4Click()
{
    Leave();
}

void TUvitaniDialog::FormKeyDown(int key)
{
    // Esc, Return and keypad Enter all leave; every other key is ignored.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        Leave();
}

void ShowWelcomeAtStart()
{
    QWidget *assistant = AssistantForm();
    auto *welcome = FindForm<TUvitaniDialog>(u"UvitaniDialog");
    // Nothing happens unless both the assistant and the welcome exist.
    if (!assistant || !welcome)
        return;
    const placement::WelcomePlan plan = placement::PlanWelcomeOpener(
        placement::WelcomeOpener::StartChain, ScreenSize(), assistant->frameGeometry(),
        assistant->size(), welcome->frameGeometry().size());
    // The assistant moves only when the plan says the welcome would not fit beside it where it
    // stands.
    if (plan.move)
        assistant->move(plan.assistant);
    ShowForm(assistant);
    EnableMainAndAssistant();
    // Set before showing; FormShow can only check the box, never clear it.
    welcome->CheckBox1->setChecked(true);
    ShowForm(welcome);
    // Once more, so that it stands above the welcome.
    ShowForm(assistant);
}
