/*
 * Tests TGradProgress, TAnimate and TGradText. The parameterised bar cases apply a list of
 * position and maximum changes in order, then check the stored values and the filled width. The
 * later tests check what is painted and how often. TestClock swaps TAnimate's clock for a plain
 * number, so frame choice depends only on time the test sets and not on how long the run takes.
 */
#include "widgets/GradProgress.h"
#include "widgets/Animate.h"
#include "widgets/GradText.h"

#include "TestHelpers.h"

#include <QPainter>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace widgets;
using testing_helpers::PaintCounter;

namespace {

// One step of a bar case: kind says whether value goes to setPosition or setMaxValue.
struct Op
{
    enum Kind { Position, Max } kind;
    int value;
};

struct BarCase
{
    const char *name;
    std::vector<Op> ops;
    int position;
    int maxValue;
    int filled; // of a 270-pixel bar
};

// Filled width is position over maximum times 270, rounded down: 3 of 7 gives 810 / 7 = 115.7, so
// 115. A lower maximum clamps an earlier position, so 80 then maximum 50 leaves 50 and a full bar.
const BarCase barCases[] = {
    {"half", {{Op::Position, 50}}, 50, 100, 135},
    {"negative position ignored", {{Op::Position, 50}, {Op::Position, -5}}, 50, 100, 135},
    {"above maximum shows full", {{Op::Position, 150}}, 100, 100, 270},
    {"lower maximum pulls position down", {{Op::Position, 80}, {Op::Max, 50}}, 50, 50, 270},
    {"higher maximum keeps position", {{Op::Position, 40}, {Op::Max, 200}}, 40, 200, 54},
    {"maximum zero shows empty", {{Op::Position, 30}, {Op::Max, 0}}, 0, 0, 0},
    {"position against maximum zero", {{Op::Max, 0}, {Op::Position, 10}}, 0, 0, 0},
    {"negative maximum ignored", {{Op::Position, 20}, {Op::Max, -1}}, 20, 100, 54},
    {"film count as maximum", {{Op::Max, 7}, {Op::Position, 3}}, 3, 7, 115},
};

class GradBar : public ::testing::TestWithParam<BarCase>
{
};

} // namespace

TEST_P(GradBar, FollowsThePositionRules)
{
    const BarCase &c = GetParam();
    TGradProgress bar;
    bar.resize(272, 16); // bevel of 1: 270 pixels inside
    for (const Op &op : c.ops) {
        // Order matters: maximum 0 before position 10 must still end at 0, and position 80 before
        // maximum 50 is clamped.
        if (op.kind == Op::Position)
            bar.setPosition(op.value);
        else
            bar.setMaxValue(op.value);
    }
    EXPECT_EQ(bar.position(), c.position) << c.name;
    EXPECT_EQ(bar.maxValue(), c.maxValue) << c.name;
    EXPECT_EQ(bar.filledWidth(), c.filled) << c.name;
    bar.grab(); // paints without dividing by zero
}

INSTANTIATE_TEST_SUITE_P(Cases, GradBar, ::testing::ValuesIn(barCases), [](const auto &info) {
    return testing_helpers::caseName(info.param.name);
});

TEST(GradBar, FilledPartShowsTheWholeGradient)
{
    TGradProgress bar;
    bar.resize(272, 16);
    bar.setBackColor(QColor(255, 255, 224));
    for (int position : {25, 100}) {
        bar.setPosition(position);
        const QImage image = bar.grab().toImage();
        const QRect inner = bar.barRect();
        // Column of the last filled pixel; the gradient is expected to be fully stretched over the
        // filled part, not cut off at the bar's full width.
        const int last = inner.left() + bar.filledWidth() - 1;
        const QColor first(image.pixel(inner.left(), 8));
        const QColor end(image.pixel(last, 8));
        EXPECT_GE(first.green(), 240) << position; // white at the start
        EXPECT_GE(end.red(), 240) << position;     // red at the end
        EXPECT_LE(end.green(), 20) << position;
        // At position 100 the fill ends at the inner right edge, so there may be no background
        // column to compare.
        if (last + 1 <= inner.right()) {
            EXPECT_EQ(QColor(image.pixel(last + 1, 8)), QColor(255, 255, 224)) << position;
        }
    }
    // Lowered bevel: dark above, light below.
    const QImage image = bar.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(100, 0)), QColor(128, 128, 128));
    EXPECT_EQ(QColor(image.pixel(100, 15)), QColor(Qt::white));
}

TEST(GradBar, AcceptedChangesPaintAtOnceAndRepeatsPaintNothing)
{
    TGradProgress bar;
    bar.resize(272, 16);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // Flushes the paints from showing the bar, so the counter starts from zero.
    QCoreApplication::processEvents(); // the first showing's paints
    PaintCounter counter(&bar);
    // The accepted change must paint synchronously: one paint with no event loop run.
    bar.setPosition(10); // no event loop runs after this
    EXPECT_EQ(counter.paints, 1);
    // Same value, negative position and unchanged maximum are all rejected, so processEvents finds
    // nothing queued.
    bar.setPosition(10);
    bar.setPosition(-3);
    bar.setMaxValue(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    // Maximum 5 pulls position 10 down to 5, a real change, so it paints.
    bar.setMaxValue(5);
    EXPECT_EQ(counter.paints, 2);
}

namespace {
// Each frame gets its own hue, i * 360 / count, so frames can be told apart by colour; with 23
// frames, frame 1 has hue 15.
QList<QPixmap> numberedFrames(int count)
{
    QList<QPixmap> frames;
    for (int i = 0; i < count; ++i) {
        QPixmap frame(48, 50);
        frame.fill(QColor::fromHsv(i * 360 / count, 255, 255));
        frames.append(frame);
    }
    return frames;
}
} // namespace

// The animations read the test's clock while one lives.
class TestClock
{
public:
    TestClock()
    {
        // The lambda captures this, so the destructor must reset the clock before the object goes
        // away.
        TAnimate::setClockForTesting([this] { return now; });
    }
    ~TestClock() { TAnimate::setClockForTesting({}); }
    qint64 now = 1000;
};

TEST(Animation, KeepsMovingWhileTheGuiThreadIsBusy)
{
    TestClock clock;
    QWidget window;
    window.resize(347, 60);
    auto *animation = new TAnimate(&window);
    animation->setGeometry(8, 2, 48, 50);
    animation->setFrames(numberedFrames(23));
    animation->setFrameInterval(20);
    auto *bar = new TGradProgress(&window);
    bar->setGeometry(64, 32, 272, 16);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Frames count from 1; playing shows frame 1 at once.
    animation->play();
    EXPECT_EQ(animation->currentFrame(), 1);
    // A long run: no event loop, only the bar's changes.
    for (int step = 1; step <= 5; ++step) {
        // 45 ms is more than two 20 ms intervals, so every step is due a new frame.
        clock.now += 45;
        const int before = animation->currentFrame();
        // The bar's synchronous repaint is the only chance the animation gets to advance here.
        bar->setPosition(step * 20);
        EXPECT_NE(animation->currentFrame(), before) << step;
    }
    // A repaint of the whole window moves it too.
    clock.now += 45;
    const int before = animation->currentFrame();
    window.repaint();
    EXPECT_NE(animation->currentFrame(), before);

    // After stop, time and repaints must leave the frame alone.
    animation->stop();
    const int stopped = animation->currentFrame();
    clock.now += 45;
    bar->setPosition(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(animation->currentFrame(), stopped);
}

TEST(Animation, LoopsFromStartToStopFrame)
{
    TestClock clock;
    TAnimate animation;
    animation.setFrames(numberedFrames(34));
    animation.setStopFrame(26);
    // A 1 ms interval makes every clock tick a new frame; 200 ticks cover frames 1 to 26 several
    // times over.
    animation.setFrameInterval(1);
    animation.play();
    QSet<int> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(animation.dueFrame());
        ++clock.now;
    }
    EXPECT_GE(*std::min_element(seen.begin(), seen.end()), 1);
    EXPECT_LE(*std::max_element(seen.begin(), seen.end()), 26);
    EXPECT_EQ(seen.size(), 26);
    animation.stop();

    TAnimate search;
    search.setFrames(numberedFrames(23));
    // Without setStopFrame the stop frame is the frame count.
    EXPECT_EQ(search.stopFrame(), 23);
    EXPECT_EQ(search.dueFrame(), 1); // inactive: the first frame
    TAnimate empty;
    empty.play();
    // With no frames, dueFrame is 0 and painting must still succeed.
    EXPECT_EQ(empty.dueFrame(), 0);
    empty.grab();
}

TEST(GradText, RunsFromStartColourToEndColour)
{
    TGradText text(QStringLiteral("Kazetovna 2000"));
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(37);
    font.setBold(true);
    font.setItalic(true);
    text.setFont(font);
    text.resize(237, 43);
    QImage image(text.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    text.render(&image);
    // The leftmost inked pixels are reddish, the rightmost bluish.
    int leftX = -1;
    QColor left, right;
    // Scans column by column, so the first dark pixel is in the leftmost inked column and the last
    // one kept is in the rightmost.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor c(image.pixel(x, y));
            if (c.lightness() < 160) {
                if (leftX < 0) {
                    leftX = x;
                    left = c;
                }
                right = c;
            }
        }
    ASSERT_GE(leftX, 0);
    EXPECT_GT(left.red(), left.blue());
    EXPECT_GT(right.blue(), right.red());
}
