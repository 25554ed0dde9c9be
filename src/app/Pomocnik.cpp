/*
 * Shows the assistant as a frameless tool window with a shaped picture, placed at its home corner
 * when it is built. Each show the program makes plays a start sound and writes 1 for Pomocnik in
 * the family ini's Nastaveni section. An accepted close plays the end sound, writes 0 and then
 * emits closed. A double click opens the welcome balloon beside it, disabling the main window and
 * the assistant first.
 */
#include "app/Pomocnik.h"

#include "art/Art.h"
#include "core/IniFile.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/FormEnabled.h"
#include "shell/Forms.h"
#include "shell/MenuKeys.h"
#include "shell/Sounds.h"
#include "widgets/CoolForm.h"
#include "widgets/Hint.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace {

void WriteShown(const char *value)
{
    IniFile::family().writeString(QStringLiteral("Nastaveni"), QStringLiteral("Pomocnik"),
                                  QLatin1String(value));
}

} // namespace

TPomocnikDialog::TPomocnikDialog(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("PomocnikDialog"));
    setWindowTitle(QStringLiteral("Pomocník"));
    widgets::setHint(this, QStringLiteral("Pomocník QP4000"));
    // Closing only hides the window; the object stays for the next show.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(104, 104);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);

    CoolForm1 = new widgets::TCoolForm(this);
    CoolForm1->setObjectName(QStringLiteral("CoolForm1"));
    CoolForm1->setPicture(art::picture(QStringLiteral("Assistant")));
    connect(CoolForm1, &widgets::TCoolForm::doubleClicked, this, &TPomocnikDialog::FormClick);

    // The main window's keys act while the assistant has the keyboard.
    if (QWidget *main = FindForm<QWidget>(u"HlavniDialog"))
        menukeys::ShareMainMenu(this, main);

    RegisterForm(this);
    FormCreate();
}

void TPomocnikDialog::FormCreate()
{
    move(placement::AssistantHome(placement::Home::Work, ScreenSize(), size()));
}

void TPomocnikDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shows the window system makes by itself, such as restoring from minimised, neither play the
    // sound nor write the ini.
    if (!event->spontaneous())
        FormShow();
}

void TPomocnikDialog::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // A close refused elsewhere leaves the ini and the closed signal untouched.
    if (!event->isAccepted())
        return;
    // Closed it is, even when its setting could not be stored: a second
    // copy ends with it.
    errorboundary::Run([this] { FormClose(); });
    emit closed();
}

void TPomocnikDialog::FormShow()
{
    PlaySoundIfPresent(QStringLiteral("PomocnikStart.wav"));
    WriteShown("1");
}

void TPomocnikDialog::FormClose()
{
    PlaySoundIfPresent(QStringLiteral("PomocnikKonec.wav"));
    WriteShown("0");
}

void TPomocnikDialog::FormClick()
{
    // The welcome balloon places itself beside the assistant when shown; here
    // only its opener's fit test.
    QWidget *welcome = FindForm<QWidget>(u"UvitaniDialog");
    if (!welcome)
        return;
    const placement::WelcomePlan plan =
        placement::PlanWelcomeOpener(placement::WelcomeOpener::DoubleClick, ScreenSize(),
                                     frameGeometry(), size(), welcome->frameGeometry().size());
    // The assistant moves only when the plan asks for it.
    if (plan.move)
        move(plan.assistant);
    ShowForm(this);
    // Both are disabled before the welcome is shown, so the welcome opens with the main window and
    // the assistant already unusable.
    SetFormEnabled(FindForm<QWidget>(u"HlavniDialog"), false);
    SetFormEnabled(this, false);
    ShowForm(welcome);
}
