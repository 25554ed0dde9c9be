/*
 * Builds the about box: two silver raised panels, the assistant's picture, the product's name and
 * version in gradient text, and an Ok button, all at fixed pixel positions. Keys from the window
 * or the button reach FormKeyDown, which closes on Esc, Enter or Return, and the button's click
 * runs Button1Click through the error boundary. Registration and the dialog rule come last, once
 * every child exists.
 */
#include "app/OProgramu.h"

#include "art/Art.h"
#include "shell/DialogRule.h"
#include "shell/ErrorBoundary.h"
#include "shell/FormEvents.h"
#include "shell/Forms.h"
#include "widgets/Fonts.h"
#include "widgets/GradText.h"
#include "widgets/Hint.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Makes a raised frame whose palette window colour is set to silver grey (192, 192, 192);
// autoFillBackground is what makes that colour paint.
QFrame *SilverPanel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    panel->setPalette(pal);
    panel->setGeometry(geometry);
    return panel;
}

} // namespace

TOProgramuDialog::TOProgramuDialog(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("OProgramuDialog"));
    setWindowTitle(QStringLiteral("O programu Kazetovna 2000"));
    setFixedSize(323, 244);
    widgets::setHint(this, QStringLiteral("Informace o programu"));

    // The outer panel covers the whole 323 by 244 window, and the inner one sits 2 pixels in from
    // the left and top: 2 + 319 + 2 = 323 across.
    Panel1 = SilverPanel(this, "Panel1", rect());
    Panel2 = SilverPanel(Panel1, "Panel2", QRect(2, 2, 319, 239));

    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(art::picture(QStringLiteral("Assistant")));
    Image1->setScaledContents(true);
    Image1->setGeometry(3, 3, 63, 62);

    GradText1 = new widgets::TGradText(QStringLiteral("Kazetovna 2000"), Panel2);
    GradText1->setObjectName(QStringLiteral("GradText1"));
    GradText1->setFont(widgets::timesFont(37, true, true));
    // As on the start-up window: the italic face runs a few pixels past the
    // designed box, which is widened rather than the last digit cut off.
    GradText1->setGeometry(68, -5, qMax(237, GradText1->sizeHint().width() + 2), 43);

    GradText2 = new widgets::TGradText(QStringLiteral("verze 5.0"), Panel2);
    GradText2->setObjectName(QStringLiteral("GradText2"));
    GradText2->setFont(widgets::timesFont(19, true, true));
    GradText2->setGeometry(71, 30, 69, 22);

    Button1 = new QPushButton(QStringLiteral("Ok"), Panel2);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(238, 210, 75, 25);
    widgets::setHint(Button1, QStringLiteral("Uzavře dialogové okno s informacemi o programu"));
    connect(Button1, &QPushButton::clicked, this,
            [this] { errorboundary::RunHandler(this, "Button1Click"); });
    // The button's keys go to the form's key handler first.
    ForwardDialogKeys(Button1, [this](int key) { FormKeyDown(key); });
    // Focus given to the window passes to the button, so its keys are forwarded from the start.
    setFocusProxy(Button1);

    RegisterForm(this);
    TDialogRule::Install(this);
}

void TOProgramuDialog::Button1Click()
{
    close();
}

void TOProgramuDialog::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        close();
}

void TOProgramuDialog::keyPressEvent(QKeyEvent *event)
{
    // The key handler runs inside the error boundary, not directly in the event handler.
    errorboundary::Run([&] { FormKeyDown(event->key()); });
}
