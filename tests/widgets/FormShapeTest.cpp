#include "widgets/FormShape.h"
#include "widgets/Colors.h"
#include "widgets/OfficeButton.h"

#include "TestHelpers.h"

#include <QCloseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

struct ShapeCase
{
    const char *name;
    QSize size;
    BalloonPosition position;
    QPoint point;
    bool inside;
};

// Sizes of real balloons: the open-database work dialog, a question, a
// follow-up choice.
const ShapeCase shapeCases[] = {
    {"work body", {203, 221}, bpBottomRight, {100, 100}, true},
    {"work top edge is outline", {203, 221}, bpBottomRight, {100, 0}, true},
    {"work rounded corner", {203, 221}, bpBottomRight, {1, 1}, false},
    {"work inside corner arc", {203, 221}, bpBottomRight, {5, 5}, true},
    {"work below body left", {203, 221}, bpBottomRight, {100, 212}, false},
    {"work tail middle", {203, 221}, bpBottomRight, {180, 214}, true},
    {"work tail near tip", {203, 221}, bpBottomRight, {182, 219}, true},
    {"work left of tail", {203, 221}, bpBottomRight, {170, 215}, false},
    {"work right of tail", {203, 221}, bpBottomRight, {190, 212}, false},
    {"work right of tip", {203, 221}, bpBottomRight, {183, 220}, false},
    {"work lower right corner", {203, 221}, bpBottomRight, {202, 220}, false},
    {"question body", {272, 98}, bpRightTop, {150, 50}, true},
    {"question body right edge", {272, 98}, bpRightTop, {256, 60}, true},
    {"question tail middle", {272, 98}, bpRightTop, {262, 23}, true},
    {"question above tail", {272, 98}, bpRightTop, {262, 18}, false},
    {"question below tail", {272, 98}, bpRightTop, {266, 32}, false},
    {"question right of body low", {272, 98}, bpRightTop, {262, 60}, false},
    {"question top right corner", {272, 98}, bpRightTop, {271, 0}, false},
    {"question lower left corner", {272, 98}, bpRightTop, {0, 97}, false},
    {"choice body", {150, 80}, bpNone, {75, 40}, true},
    {"choice right edge", {150, 80}, bpNone, {149, 40}, true},
    {"choice bottom edge", {150, 80}, bpNone, {75, 79}, true},
    {"choice corner", {150, 80}, bpNone, {149, 79}, false},
};

class BalloonShape : public ::testing::TestWithParam<ShapeCase>
{
};

} // namespace

TEST_P(BalloonShape, DecidesWhichPointsBelongToTheWindow)
{
    const ShapeCase &c = GetParam();
    QWidget form;
    auto *shape = new tformshape(&form);
    shape->setBalloonPosition(c.position);
    form.resize(c.size);
    EXPECT_EQ(shape->region().contains(c.point), c.inside) << c.name;
    // The window's mask is what decides where clicks land.
    EXPECT_EQ(form.mask().contains(c.point), c.inside) << c.name;
    // The painted balloon covers exactly the window's pixels.
    EXPECT_EQ(qAlpha(shape->image().pixel(c.point)) > 0, c.inside) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BalloonShape, ::testing::ValuesIn(shapeCases),
                         [](const auto &info) {
                             return testing_helpers::caseName(info.param.name);
                         });

TEST(BalloonShape, TailStandsTwentyPixelsFromTheCorner)
{
    QWidget form;
    auto *shape = new tformshape(&form);
    shape->setBalloonPosition(bpBottomRight);
    form.resize(203, 221);
    // The tail's vertical side is the column just left of x = 203 - 20, and
    // its tip reaches the bottom row.
    const QRegion region = shape->region();
    const QRect lowest = (region & QRect(0, 220, 203, 1)).boundingRect();
    EXPECT_FALSE(lowest.isEmpty());
    EXPECT_EQ(lowest.right(), 203 - 20 - 1);
    const QRect tailRow = (region & QRect(0, 207, 203, 1)).boundingRect();
    EXPECT_EQ(tailRow.right(), 182);
    // The slanted side runs from (203 - 35, 206) to the tip.
    EXPECT_NEAR(tailRow.left(), 169, 1);

    shape->setBalloonPosition(bpRightTop);
    form.resize(272, 98);
    const QRegion question = shape->region();
    // Only the tail reaches the right column; its horizontal side is at y 20.
    const QRect rightColumn = (question & QRect(271, 0, 1, 98)).boundingRect();
    EXPECT_FALSE(rightColumn.isEmpty());
    EXPECT_EQ(rightColumn.top(), 20);
    const QRect tailColumn = (question & QRect(258, 0, 1, 98)).boundingRect();
    EXPECT_EQ(tailColumn.top(), 20);
    // The slanted side runs from the tip (272, 20) to (272 - 15, 35).
    EXPECT_NEAR(tailColumn.bottom(), 33, 1);
}

TEST(BalloonShape, PaintsTheBalloonColourInsideABlackOutline)
{
    QWidget form;
    auto *shape = new tformshape(&form);
    shape->setBalloonPosition(bpRightTop);
    form.resize(272, 98);
    EXPECT_EQ(shape->color(), QColor(255, 255, 224));
    EXPECT_EQ(tcolorValue(shape->color()), 14745599);
    const QImage image = shape->image();
    EXPECT_EQ(QColor(image.pixel(100, 50)), QColor(255, 255, 224));
    EXPECT_EQ(QColor(image.pixel(100, 0)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(0, 50)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(100, 97)), QColor(Qt::black));

    // The second-copy warning blinks between two pinks.
    shape->setColor(tcolor(13547001));
    EXPECT_EQ(QColor(shape->image().pixel(100, 50)), QColor(249, 181, 206));
    shape->setColor(tcolor(10184434));
    EXPECT_EQ(QColor(shape->image().pixel(100, 50)), QColor(242, 102, 155));
}

TEST(BalloonShape, CompositedBalloonHasTheSameOutlineWithSoftEdges)
{
    // With a compositor the balloon is drawn antialiased, without one
    // aliased: the same outline either way, soft only in the first.
    for (BalloonPosition position : {bpNone, bpBottomRight, bpRightTop}) {
        const QSize size(203, 221);
        const QImage smooth = tformshape::renderBalloon(size, position, balloonColor(), true);
        const QImage sharp = tformshape::renderBalloon(size, position, balloonColor(), false);
        int partial = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const int a = qAlpha(smooth.pixel(x, y));
                partial += a > 0 && a < 255;
                if (qAlpha(sharp.pixel(x, y)) == 255) {
                    // The same outline within a pixel.
                    int near = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (smooth.rect().contains(x + dx, y + dy))
                                near = qMax(near, qAlpha(smooth.pixel(x + dx, y + dy)));
                    EXPECT_GT(near, 0) << position << " " << x << "," << y;
                }
                if (a == 255) {
                    EXPECT_EQ(qAlpha(sharp.pixel(x, y)), 255) << position << " " << x << "," << y;
                }
            }
        EXPECT_GT(partial, 20) << position; // soft corners
    }
}

// Balloons are made hidden at start and most are never shown: the outline is
// drawn when the form is first shown, and a shown form follows its size and
// settings at once.
TEST(BalloonShape, AHiddenFormIsShapedWhenShownAndAShownOneAtOnce)
{
    QWidget form;
    auto *shape = new tformshape(&form);
    shape->setBalloonPosition(bpRightTop);
    form.resize(272, 98);
    EXPECT_TRUE(form.mask().isEmpty()) << "shaped while hidden";

    form.show();
    // The mask is the question balloon's, without anyone asking for it.
    EXPECT_TRUE(form.mask().contains(QPoint(150, 50)));
    EXPECT_TRUE(form.mask().contains(QPoint(262, 23)));  // the tail
    EXPECT_FALSE(form.mask().contains(QPoint(271, 0)));  // the top right corner
    EXPECT_FALSE(form.mask().contains(QPoint(262, 60))); // beside the body, under the tail

    form.resize(200, 80);
    EXPECT_TRUE(form.mask().contains(QPoint(190, 23)));
    EXPECT_FALSE(form.mask().contains(QPoint(262, 23)));

    shape->setBalloonPosition(bpNone);
    EXPECT_TRUE(form.mask().contains(QPoint(190, 60))); // the body reaches the right edge
    EXPECT_EQ(shape->image().size(), QSize(200, 80));
}

TEST(BalloonShape, MakesTheFormBorderlessAndOnTop)
{
    QWidget form;
    new tformshape(&form);
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
}

namespace {
class BalloonForm : public QWidget
{
public:
    BalloonForm()
    {
        shape = new tformshape(this);
        shape->setBalloonPosition(bpRightTop);
        resize(272, 98);
        button = new TOfficeButton(QStringLiteral("Ano"), this);
        button->setGeometry(60, 72, 64, 20);
    }
    int closes = 0;
    QList<int> keys;
    tformshape *shape;
    TOfficeButton *button;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        QWidget::closeEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override { keys.append(event->key()); }
};
} // namespace

TEST(BalloonShape, EscAndEnterReachTheFormWithoutAFocusedControl)
{
    BalloonForm form;
    QSignalSpy keyDown(form.shape, &tformshape::keyDown);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(form.button, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    QTest::keyClick(form.windowHandle(), Qt::Key_Escape);
    QTest::keyClick(form.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(form.keys, (QList<int>{Qt::Key_Escape, Qt::Key_Return}));
    ASSERT_EQ(keyDown.count(), 2);
    EXPECT_EQ(keyDown.at(0).at(0).toInt(), int(Qt::Key_Escape));
}

TEST(BalloonShape, ClosingHidesTheFormAndRunsItsCloseHandler)
{
    BalloonForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.closes, 1);
    form.show();
    EXPECT_TRUE(form.isVisible());
}
