#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where balloons and the assistant stand on the screen. Pure geometry: the
// forms feed in the screen size and the windows' outer rectangles (and the
// assistant's client size for its home) and move the windows themselves.
namespace placement {

// The assistant's two homes in the lower right corner of the screen.
enum class Home {
    Work,     // creation, work dialogs, the welcome balloon
    Question, // questions, notices, the help balloon
};

QPoint AssistantHome(Home home, QSize screen, QSize assistantClient);

// The kinds of dialog placed beside the assistant.
enum class BubbleKind {
    WorkDialog,  // above and to the left, tail at the lower right
    Question,    // to the left, lower edges aligned, tail at the right
    LoanNotice,  // a question standing 15 pixels lower
    HelpBalloon, // above and to the left with margins of its own
};

struct BubblePlan
{
    bool rehome = false; // the assistant goes home (hidden, moved, shown)
    QPoint assistant;    // the assistant's position after the fit test
    QPoint dialog;       // the dialog's position
};

// The fit test and the placement of dialog D beside assistant A.
BubblePlan PlanBubble(BubbleKind kind, QSize screen, QRect assistant, QSize assistantClient,
                      QSize dialog);

// Who opens the welcome balloon: each has its own fit test.
enum class WelcomeOpener {
    DoubleClick, // the assistant's double-click
    StartChain,  // the main window's first showing, the tips dialog's first closing
};

struct WelcomePlan
{
    bool move = false; // the assistant moves to its work home
    QPoint assistant;
};

WelcomePlan PlanWelcomeOpener(WelcomeOpener opener, QSize screen, QRect assistant,
                              QSize assistantClient, QSize welcome);
// Where the welcome balloon places itself when shown: the work-dialog geometry.
QPoint WelcomePosition(QRect assistant, QSize welcome);

// A follow-up choice beside the dialog that offered it: the opener's left
// plus dx (plus 100 instead when that would fall below 5), its top plus dy.
QPoint BesideOpener(QPoint opener, int dx, int dy);

// A window that centres itself on the screen by its own position setting
// (tips, about box, name window, search result, progress windows): half of
// what the screen leaves free on each side, rounded down.
QPoint ScreenCentre(QSize screen, QSize window);

// The second copy: the assistant centred on the screen and the warning to
// its left, lower edges aligned, overlapping it by 35 pixels.
QPoint CentredOnScreen(QSize screen, QSize window);
QPoint SecondCopyWarning(QRect assistant, QSize warning);

} // namespace placement
