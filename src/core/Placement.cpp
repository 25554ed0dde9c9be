/*
 * Works out where the assistant and its dialogs and balloons stand, from the screen size and the
 * windows' rectangles and sizes. PlanBubble runs a per-kind fit test on the assistant's current
 * spot. When the test fails, it moves the assistant to the kind's home in the lower right corner
 * and then places the dialog relative to the assistant. The other functions are one-step position
 * formulas for the welcome balloon, follow-up dialogs, centred windows and the second-copy
 * warning.
 */
#include "core/Placement.h"

namespace placement {

QPoint AssistantHome(Home home, QSize screen, QSize client)
{
    // With a 1024x768 screen and a 100x120 client, Work gives (912, 618) and Question gives (917,
    // 623).
    if (home == Home::Work)
        return {screen.width() - client.width() - 12, screen.height() - client.height() - 30};
    return {screen.width() - client.width() - 7, screen.height() - client.height() - 25};
}

namespace {

bool Fits(BubbleKind kind, QSize screen, QRect a, QSize client, QSize d)
{
    switch (kind) {
    case BubbleKind::WorkDialog:
        // Inverting the placement below, the test holds when the dialog's left is at least -2 and
        // its top at least 2.
        return !(a.left() < d.width() - a.width() + 36 || a.top() < d.height() - 28);
    case BubbleKind::Question:
    case BubbleKind::LoanNotice:
        // The left test keeps the dialog's left at 0 or more. The top test fails when the
        // assistant stands lower than the Question home.
        return !(a.left() < d.width() - 45 || a.top() > screen.height() - client.height() - 25);
    case BubbleKind::HelpBalloon:
        // Holds when the balloon's left is at least -10 and its top at least 40.
        return !(a.left() < d.width() - a.width() + 30 || a.top() < d.height() + 10);
    }
    // Reached only for a value outside the enumerators.
    return true;
}

Home HomeOf(BubbleKind kind)
{
    // Question, LoanNotice and HelpBalloon all share the Question home.
    return kind == BubbleKind::WorkDialog ? Home::Work : Home::Question;
}

} // namespace

BubblePlan PlanBubble(BubbleKind kind, QSize screen, QRect a, QSize client, QSize d)
{
    BubblePlan plan;
    plan.rehome = !Fits(kind, screen, a, client, d);
    if (plan.rehome)
        a.moveTopLeft(AssistantHome(HomeOf(kind), screen, client));
    plan.assistant = a.topLeft();

    switch (kind) {
    case BubbleKind::WorkDialog:
        plan.dialog = {a.left() + a.width() - d.width() - 38, a.top() - d.height() + 30};
        break;
    case BubbleKind::Question:
        plan.dialog = {a.left() - d.width() + 45, a.top() + a.height() - d.height()};
        break;
    case BubbleKind::LoanNotice:
        plan.dialog = {a.left() - d.width() + 45, a.top() + a.height() - d.height() + 15};
        break;
    case BubbleKind::HelpBalloon:
        plan.dialog = {a.left() + a.width() - d.width() - 40, a.top() - d.height() + 30};
        break;
    }
    return plan;
}

WelcomePlan PlanWelcomeOpener(WelcomeOpener opener, QSize screen, QRect a, QSize client, QSize u)
{
    bool misfit = false;
    if (opener == WelcomeOpener::DoubleClick)
        misfit = a.left() < u.width() - a.width() + 10 || a.top() < u.height() - 28;
    else
        misfit = a.left() < u.width() - a.width() || a.top() < u.height() + 5;

    WelcomePlan plan;
    plan.move = misfit;
    // Either opener that fails its test sends the assistant to the Work home.
    plan.assistant = misfit ? AssistantHome(Home::Work, screen, client) : a.topLeft();
    return plan;
}

QPoint WelcomePosition(QRect a, QSize u)
{
    return {a.left() + a.width() - u.width() - 38, a.top() - u.height() + 30};
}

QPoint BesideOpener(QPoint opener, int dx, int dy)
{
    int left = opener.x() + dx;
    // With an opener at x 20 and dx -30, the left would be -10, so it becomes 120.
    if (left < 5)
        left = opener.x() + 100;
    return {left, opener.y() + dy};
}

QPoint ScreenCentre(QSize screen, QSize window)
{
    // Halves the free space, so this can differ from CentredOnScreen by one: a 1024 screen and a
    // 201 window give 823/2 = 411 here and 512 - 100 = 412 there.
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}

QPoint CentredOnScreen(QSize screen, QSize window)
{
    // Integer halves rounded toward zero, as C++ division does.
    return {screen.width() / 2 - window.width() / 2, screen.height() / 2 - window.height() / 2};
}

QPoint SecondCopyWarning(QRect a, QSize w)
{
    // The warning's right edge ends 35 pixels inside the assistant's left edge.
    return {a.left() - w.width() + 35, a.top() + a.height() - w.height()};
}

} // namespace placement
