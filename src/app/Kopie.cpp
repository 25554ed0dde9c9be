/*
 * Builds the second-copy warning balloon and blinks it by swapping two colours every 500 ms while
 * it is shown. Ok, Esc and Enter all run OfficeButton2Click, which enables the assistant form
 * again and closes it. ShowSecondCopyWarning places and shows both windows.
 */
#include "app/Kopie.h"

#include "app/Pomocnik.h"
#include "shell/BalloonLook.h"
#include "shell/DialogRule.h"
#include "shell/FormEnabled.h"
#include "shell/Forms.h"
#include "shell/Shapes.h"
#include "widgets/Colors.h"
#include "widgets/FormShape.h"
#include "widgets/OfficeButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

TKopieDialog::TKopieDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KopieDialog"));
    FormShape1 = balloonlook::MakeBalloon(this, 320, 97);
    // The balloon starts dark, so the first tick turns it light.
    FormShape1->setColor(widgets::tcolor(kDark));

    Image1 = balloonlook::MakePicture(this, QStringLiteral("Warning"));

    Label1 =
        balloonlook::MakeText(this, "Label1", QStringLiteral("Kazetovna 2000"), true, {45, 25});
    Label2 = balloonlook::MakeText(
        this, "Label2", QStringLiteral("Pozor ! Již máte spuštěnu jednu kopii tohoto programu."),
        false, {5, 42});

    Bevel1 = balloonlook::MakeBevel(this, "Bevel1", {5, 65}, 292);
    OfficeButton2 =
        balloonlook::MakeButton(this, "OfficeButton2", QStringLiteral("Ok"), QString(), {119, 70});

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TKopieDialog::Timer1Timer);

    RegisterForm(this);
    TDialogRule::Install(this);
}

int TKopieDialog::Color() const
{
    return widgets::tcolorValue(FormShape1->color());
}

void TKopieDialog::Timer1Timer()
{
    // A tick that arrives after the balloon is hidden changes nothing.
    if (!isVisible())
        return;
    // Flips on the colour read back: kLight becomes kDark, and kDark or any other value becomes
    // kLight.
    FormShape1->setColor(widgets::tcolor(Color() == kLight ? kDark : kLight));
}

void TKopieDialog::OfficeButton2Click()
{
    QWidget *assistant = FindForm<QWidget>(u"PomocnikDialog");
    SetFormEnabled(assistant, true);
    if (assistant)
        assistant->close();
}

// The balloon blinks only while it is shown: a hidden warning wakes no one.
void TKopieDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Timer1->start();
}

void TKopieDialog::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    Timer1->stop();
}

void TKopieDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        OfficeButton2Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ShowSecondCopyWarning(TPomocnikDialog *assistant, TKopieDialog *warning)
{
    // The assistant is placed first, because the warning's position is computed from the
    // assistant's frame geometry.
    assistant->move(placement::CentredOnScreen(ScreenSize(), assistant->frameGeometry().size()));
    warning->move(placement::SecondCopyWarning(assistant->frameGeometry(), warning->size()));
    // The warning is shown before the assistant, then raised and activated, so it ends on top with
    // the focus; showing it also starts the blinking.
    warning->show();
    assistant->show();
    warning->raise();
    warning->activateWindow();
}
