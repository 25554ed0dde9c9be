/*
 * Checks the geometry of placement: where the assistant's homes lie on a screen, and where a
 * bubble or dialog stands beside the assistant. It also covers when the assistant must first go
 * home for the dialog to fit, which openers move it for the welcome balloon, where follow-up
 * windows stand beside their opener, and two ways of centring. The functions take sizes, points
 * and rectangles and return points or plans. The tests drive them with tables of cases and exact
 * expected coordinates, always with a 104 by 104 assistant.
 */
#include "core/Placement.h"

#include <gtest/gtest.h>

using namespace placement;

namespace {

// Every case uses this assistant size, so the offsets below are measured from its top left corner.
const QSize kAssistant(104, 104);

QRect AssistantAt(int left, int top)
{
    return QRect(QPoint(left, top), kAssistant);
}

} // namespace

TEST(Placement, AssistantHomesOnAnEightHundredScreen)
{
    // The work home lies 116 pixels left of the right edge and 134 above the bottom on both
    // screens: 800 - 116 = 684 and 600 - 134 = 466. The question home lies 111 and 129 from those
    // edges, five pixels further right and lower.
    EXPECT_EQ(AssistantHome(Home::Work, {800, 600}, kAssistant), QPoint(684, 466));
    EXPECT_EQ(AssistantHome(Home::Question, {800, 600}, kAssistant), QPoint(689, 471));
    EXPECT_EQ(AssistantHome(Home::Work, {1280, 1024}, kAssistant), QPoint(1164, 890));
}

// One row of the bubble table: the inputs first, then the expected plan.
struct BubbleCase
{
    const char *what;
    BubbleKind kind;
    QSize screen;
    QPoint assistant;
    QSize dialog;
    // Whether the assistant has to go home before the bubble fits. When it does, assistantAfter is
    // that home and dialogAt is measured from it.
    bool rehome;
    QPoint assistantAfter;
    QPoint dialogAt;
};

class BubbleTable : public testing::TestWithParam<BubbleCase>
{
};

TEST_P(BubbleTable, FitTestAndPosition)
{
    const BubbleCase &c = GetParam();
    // The assistant's rectangle is built from the case's point and kAssistant, and kAssistant is
    // also passed as the assistant's size.
    const BubblePlan plan = PlanBubble(
        c.kind, c.screen, AssistantAt(c.assistant.x(), c.assistant.y()), kAssistant, c.dialog);
    // A loan notice stands like a question but 21 below the assistant's top instead of 6, and it
    // also goes to the question home. A help balloon stands 236 to the left and 220 up. It fits
    // while left is at least 226 and top is at least 260, and otherwise goes to 1169, 895, which
    // is the question home on 1280 by 1024.
    EXPECT_EQ(plan.rehome, c.rehome) << c.what;
    EXPECT_EQ(plan.assistant, c.assistantAfter) << c.what;
    EXPECT_EQ(plan.dialog, c.dialogAt) << c.what;
}

// A work dialog stands to the left by its width less 66 and up by its height less 30: a 203 by 221
// dialog gives 684 - 137 = 547 and 466 - 191 = 275. It fits while the assistant's left is at least
// 135 and its top at least 193, and otherwise goes to the work home. A question stands 227 to the
// left and 6 lower. It fits for a left of at least 227 and a top of at most 471, and otherwise
// goes to the question home. No other screen edge is checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, BubbleTable,
    testing::Values(
        // A question at the work home keeps the assistant there.
        BubbleCase{"question at work home",
                   BubbleKind::Question,
                   {800, 600},
                   {684, 466},
                   {272, 98},
                   false,
                   {684, 466},
                   {457, 472}},
        // A work dialog at the question home keeps it there too.
        BubbleCase{"work dialog at question home",
                   BubbleKind::WorkDialog,
                   {800, 600},
                   {689, 471},
                   {203, 221},
                   false,
                   {689, 471},
                   {552, 280}},
        // Dragged to the upper left corner: the open-database dialog sends it home.
        BubbleCase{"work dialog, assistant upper left",
                   BubbleKind::WorkDialog,
                   {800, 600},
                   {10, 10},
                   {203, 221},
                   true,
                   {684, 466},
                   {547, 275}},
        BubbleCase{"work dialog, left exactly at the limit",
                   BubbleKind::WorkDialog,
                   {800, 600},
                   {135, 193},
                   {203, 221},
                   false,
                   {135, 193},
                   {-2, 2}},
        BubbleCase{"work dialog, left one short",
                   BubbleKind::WorkDialog,
                   {800, 600},
                   {134, 300},
                   {203, 221},
                   true,
                   {684, 466},
                   {547, 275}},
        BubbleCase{"work dialog, top one short",
                   BubbleKind::WorkDialog,
                   {800, 600},
                   {400, 192},
                   {203, 221},
                   true,
                   {684, 466},
                   {547, 275}},
        // A work dialog beside an assistant dragged below the bottom edge: no clamp.
        BubbleCase{"work dialog, assistant below the screen",
                   BubbleKind::WorkDialog,
                   {800, 600},
                   {400, 700},
                   {203, 221},
                   false,
                   {400, 700},
                   {263, 509}},
        BubbleCase{"question, assistant upper left",
                   BubbleKind::Question,
                   {800, 600},
                   {10, 10},
                   {272, 98},
                   true,
                   {689, 471},
                   {462, 477}},
        BubbleCase{"question, assistant too low",
                   BubbleKind::Question,
                   {800, 600},
                   {500, 472},
                   {272, 98},
                   true,
                   {689, 471},
                   {462, 477}},
        BubbleCase{"question, lowest top that fits",
                   BubbleKind::Question,
                   {800, 600},
                   {500, 471},
                   {272, 98},
                   false,
                   {500, 471},
                   {273, 477}},
        BubbleCase{"question, left exactly at the limit",
                   BubbleKind::Question,
                   {800, 600},
                   {227, 200},
                   {272, 98},
                   false,
                   {227, 200},
                   {0, 206}},
        // A question beside an assistant dragged to the right edge: no clamp.
        BubbleCase{"question, assistant off the right edge",
                   BubbleKind::Question,
                   {800, 600},
                   {790, 300},
                   {272, 98},
                   false,
                   {790, 300},
                   {563, 306}},
        BubbleCase{"loan notice stands 15 lower",
                   BubbleKind::LoanNotice,
                   {800, 600},
                   {684, 466},
                   {272, 98},
                   false,
                   {684, 466},
                   {457, 487}},
        BubbleCase{"loan notice, assistant upper left",
                   BubbleKind::LoanNotice,
                   {800, 600},
                   {10, 10},
                   {272, 98},
                   true,
                   {689, 471},
                   {462, 492}},
        BubbleCase{"help balloon at work home",
                   BubbleKind::HelpBalloon,
                   {1280, 1024},
                   {1164, 890},
                   {300, 250},
                   false,
                   {1164, 890},
                   {928, 670}},
        BubbleCase{"help balloon, top one short",
                   BubbleKind::HelpBalloon,
                   {1280, 1024},
                   {600, 259},
                   {300, 250},
                   true,
                   {1169, 895},
                   {933, 675}},
        BubbleCase{"help balloon, left exactly at the limit",
                   BubbleKind::HelpBalloon,
                   {1280, 1024},
                   {226, 260},
                   {300, 250},
                   false,
                   {226, 260},
                   {-10, 40}}));

// The welcome balloon at 700, 600 stands 300 - 66 = 234 to the left and 200 - 30 = 170 up, the
// work dialog's offsets, which gives 466, 430.
TEST(Placement, WelcomeOpenersFitTests)
{
    const QSize screen(1024, 768);
    const QSize welcome(300, 200);
    const QPoint home = AssistantHome(Home::Work, screen, kAssistant);
    struct Case
    {
        WelcomeOpener opener;
        QPoint at;
        // Each pair of cases sits exactly at a limit and one pixel past it, once for left and once
        // for top.
        bool move;
    } cases[] = {
        // Double-click: left < 300 - 104 + 10 = 206 or top < 172.
        {WelcomeOpener::DoubleClick, {206, 172}, false},
        {WelcomeOpener::DoubleClick, {205, 500}, true},
        {WelcomeOpener::DoubleClick, {500, 171}, true},
        // Start chain: left < 196 or top < 205.
        {WelcomeOpener::StartChain, {196, 205}, false},
        {WelcomeOpener::StartChain, {206, 204}, true},
        {WelcomeOpener::StartChain, {195, 600}, true},
    };
    for (const Case &c : cases) {
        const WelcomePlan plan = PlanWelcomeOpener(
            c.opener, screen, AssistantAt(c.at.x(), c.at.y()), kAssistant, welcome);
        EXPECT_EQ(plan.move, c.move) << c.at.x() << "," << c.at.y();
        // A moved assistant lands on the work home; an assistant that stays keeps its own corner.
        EXPECT_EQ(plan.assistant, c.move ? home : c.at);
    }
    // The balloon itself stands like a work dialog.
    EXPECT_EQ(WelcomePosition(AssistantAt(700, 600), welcome), QPoint(466, 430));
}

TEST(Placement, FollowUpBesideItsOpener)
{
    struct Case
    {
        QPoint opener;
        int dx, dy;
        QPoint expected;
    } cases[] = {
        {{400, 300}, -200, 30, {200, 330}},
        {{400, 300}, -150, 108, {250, 408}},
        {{400, 300}, -100, -40, {300, 260}},
        // Left would be 5: stays; 4 (below 5): 100 right of the opener instead.
        {{105, 300}, -100, 103, {5, 403}},
        {{104, 300}, -100, 103, {204, 403}},
        {{50, 20}, -200, -40, {150, -20}},
    };
    // The opener's corner is moved by dx and dy. If the new left is under 5, the left becomes the
    // opener's plus 100 instead: 50 - 200 = -150 turns into 150. The top is never corrected, as
    // the -20 shows.
    for (const Case &c : cases)
        EXPECT_EQ(BesideOpener(c.opener, c.dx, c.dy), c.expected) << c.opener.x() << " " << c.dx;
}

TEST(Placement, SecondCopyAssistantCentredWarningBeside)
{
    // Screen and assistant are halved separately: 400 - 52 = 348 and 300 - 52 = 248.
    const QPoint a = CentredOnScreen({800, 600}, kAssistant);
    EXPECT_EQ(a, QPoint(348, 248));
    // The warning stands 285 left of the assistant, its 320 width less 35, and 7 lower: 348 - 285
    // = 63 and 248 + 7 = 255.
    EXPECT_EQ(SecondCopyWarning(QRect(a, kAssistant), {320, 97}), QPoint(63, 255));
    // Odd sizes: halves rounded toward zero.
    EXPECT_EQ(CentredOnScreen({1025, 769}, {105, 103}), QPoint(512 - 52, 384 - 51));
}

// ScreenCentre halves what the screen leaves over, with integer division: (1280 - 323) / 2 = 478,
// where halving each separately gives 640 - 161 = 479.
TEST(Placement, OwnScreenCentreHalvesWhatTheScreenLeaves)
{
    // The about box and the tips dialog on 1280 x 1024.
    EXPECT_EQ(ScreenCentre({1280, 1024}, {323, 244}), QPoint(478, 390));
    // (1280 - 374) / 2 = 453 and (1024 - 188) / 2 = 418.
    EXPECT_EQ(ScreenCentre({1280, 1024}, {374, 188}), QPoint(453, 418));
    // Where it differs from the second copy's halves of each.
    EXPECT_EQ(CentredOnScreen({1280, 1024}, {323, 244}), QPoint(479, 390));
}
