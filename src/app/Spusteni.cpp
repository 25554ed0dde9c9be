/*
 * Builds the start-up window: a black outer panel around a balloon-coloured inner one that holds
 * the product's name, its version, a short waiting text and a progress strip. The strip is a black
 * circle and a black panel side by side, with a white-outlined rectangle framing a gradient bar
 * that runs from white to red on a 0 to 100 scale. After construction, SetBar is the only method
 * and moves the bar.
 */
#include "app/Spusteni.h"

#include "shell/DialogRule.h"
#include "shell/Shapes.h"
#include "widgets/Colors.h"
#include "widgets/Fonts.h"
#include "widgets/GradProgress.h"
#include "widgets/GradText.h"

#include <QApplication>
#include <QLabel>

TSpusteniDialog::TSpusteniDialog(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SpusteniDialog"));
    setFixedSize(339, 288);

    // The 2-pixel inset leaves a black border: 339 - 4 = 335 across and 288 - 4 = 284 down.
    Panel1 = MakePanel(this, Qt::black, rect());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = MakePanel(Panel1, widgets::balloonColor(), QRect(2, 2, 335, 284));
    Panel2->setObjectName(QStringLiteral("Panel2"));

    GradText1 = new widgets::TGradText(QStringLiteral("Kazetovna 2000"), Panel2);
    GradText1->setObjectName(QStringLiteral("GradText1"));
    GradText1->setFont(widgets::timesFont(37, true, true));
    // The name in the bold italic face runs a few pixels past its 237-pixel
    // box; widen the box rather than cut off the last digit.
    GradText1->setGeometry(49, 30, qMax(237, GradText1->sizeHint().width() + 2), 43);

    GradText2 = new widgets::TGradText(QStringLiteral("verze 5.0"), Panel2);
    GradText2->setObjectName(QStringLiteral("GradText2"));
    GradText2->setFont(widgets::timesFont(19, true, true));
    GradText2->setGeometry(53, 70, 69, 22);

    Label8 = new QLabel(QStringLiteral("Malé strpení, spouštím program"), Panel2);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setTextFormat(Qt::PlainText);
    Label8->setFont(widgets::timesFont(9, false, false));
    Label8->setWordWrap(true);
    Label8->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label8->setGeometry(8, 259, 71, 25);

    // A black circle makes the rounded left end of the black strip.
    Shape2 = new TShape(TShape::Circle, Panel2);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setBrushColor(Qt::black);
    // The circle spans 80 to 113 and the strip starts at 95, so the strip covers its right half.
    Shape2->setGeometry(80, 260, 33, 25);

    Panel6 = MakePanel(Panel2, Qt::black, QRect(95, 260, 241, 25));
    Panel6->setObjectName(QStringLiteral("Panel6"));

    Shape3 = new TShape(TShape::Rectangle, Panel6);
    Shape3->setObjectName(QStringLiteral("Shape3"));
    Shape3->setBrushColor(Qt::black);
    Shape3->setPenColor(Qt::white);
    Shape3->setGeometry(0, 3, 233, 19);

    Metr = new widgets::TGradProgress(Panel6);
    Metr->setObjectName(QStringLiteral("Metr"));
    Metr->setStartColor(Qt::white);
    Metr->setEndColor(Qt::red);
    Metr->setBackColor(Qt::black);
    Metr->setBevel(widgets::TGradProgress::Bevel::Lowered, 1);
    Metr->setMaxValue(100);
    // Sits one pixel inside Shape3's outline at the left, top and right: Shape3 runs from 0 to 233
    // across and from 3 down, the bar from 1 to 232 and from 4.
    Metr->setGeometry(1, 4, 231, 18);

    move(placement::CentredOnScreen(ScreenSize(), size()));
}

void TSpusteniDialog::SetBar(int position)
{
    Metr->setPosition(position);
}
