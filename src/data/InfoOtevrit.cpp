/*
 * Builds the shared progress window: a raised frame, an inner panel in the balloon colour, an
 * animation, a message and a gradient bar, all placed from a Kind. Each subclass therefore only
 * names its own values. ShowNow centres the window on the main window's screen, shows it and waits
 * briefly for the window system before drawing it. showEvent repaints the main window.
 * TInfoOtevritDialog is the variant used for opening a catalogue.
 */
#include "data/InfoOtevrit.h"

#include "art/Art.h"
#include "shell/DialogRule.h"
#include "shell/Forms.h"
#include "widgets/Animate.h"
#include "widgets/Colors.h"
#include "widgets/Fonts.h"
#include "widgets/GradProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

TInfoDialog::TInfoDialog(const Kind &kind) : QWidget(nullptr)
{
    setObjectName(QString::fromLatin1(kind.name));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The window is freed on close, so every run makes a new one and must not touch it after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kind.size);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    Panel1->setGeometry(rect());

    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAutoFillBackground(true);
    widgets::setBackgroundColor(Panel2, widgets::balloonColor());
    // Inset by 2 on every side, which leaves a band of the raised frame visible around the panel.
    Panel2->setGeometry(rect().adjusted(2, 2, -2, -2));

    Animate1 = new widgets::TAnimate(Panel2);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setFrames(art::animationFrames(QString::fromLatin1(kind.animation)));
    Animate1->setStopFrame(kind.stopFrame);
    Animate1->setGeometry(kind.animationRect);

    Label2 = new QLabel(QString::fromUtf8(kind.message), Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setFont(widgets::timesFont(13, true));
    Label2->setGeometry(kind.messageRect);

    Indikator = new widgets::TGradProgress(Panel2);
    Indikator->setObjectName(QStringLiteral("Indikator"));
    Indikator->setStartColor(Qt::white);
    Indikator->setEndColor(Qt::red);
    Indikator->setBackColor(widgets::balloonColor());
    Indikator->setBevel(widgets::TGradProgress::Bevel::Lowered, 1);
    // Runs pass positions on a 0 to 100 scale.
    Indikator->setMaxValue(100);
    // The bar is always 272 by 16 pixels. Only its place differs from kind to kind.
    Indikator->setGeometry(QRect(kind.bar, QSize(272, 16)));

    // Disables the main window from now until the window closes.
    TDialogRule::Install(this);
}

void TInfoDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The main window is repainted as soon as this one shows, because the run that follows keeps
    // the event loop from drawing it.
    if (QWidget *main = FindForm<QWidget>(u"HlavniDialog"))
        main->repaint();
}

void TInfoDialog::ShowNow()
{
    // Centred on the screen the user works on.
    const QWidget *main = FindForm<QWidget>(u"HlavniDialog");
    const QScreen *screen =
        main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        move(area.topLeft() + placement::CentredOnScreen(area.size(), frameGeometry().size()));
    }
    ShowForm(this);
    // The window system puts a new window on the screen a moment later; only
    // then can it be drawn. User input waits until the run is over.
    QElapsedTimer clock;
    clock.start();
    // Waits at most 500 ms, handling only events that are not user input, in slices of up to 20
    // ms. A window without a native handle skips the wait.
    while (windowHandle() && !windowHandle()->isExposed() && clock.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    // repaint draws at once, so the window shows its content before the caller's run takes over.
    repaint();
}

TInfoOtevritDialog::TInfoOtevritDialog()
    : TInfoDialog({"InfoOtevritDialog", "Otevírám databázi", {7, 78}, "CopyFile", 26})
{
}
