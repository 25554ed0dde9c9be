// The window menu's arrangements as geometry.
#include "core/Arrangement.h"

#include <gtest/gtest.h>

using namespace arrangement;

TEST(Arrangement, StripsAreFullWidthAndStackedWithoutGaps)
{
    // 601 does not divide by 3, so three strips come out 200, 200 and 201 high.
    const QRect area(0, 0, 800, 601);
    for (int count = 1; count <= 4; ++count) {
        const QList<QRect> rects = Strips(area, count);
        ASSERT_EQ(rects.size(), count);
        int top = 0;
        for (const QRect &rect : rects) {
            EXPECT_EQ(rect.left(), 0);
            EXPECT_EQ(rect.width(), 800);
            EXPECT_EQ(rect.top(), top);
            // Each strip must start on the row after the previous one's bottom, leaving no gap or
            // overlap.
            top = rect.bottom() + 1;
        }
        EXPECT_EQ(top, 601) << count; // the last strip takes the remainder
    }
    EXPECT_EQ(Strips(area, 3)[0].height(), 200);
}

TEST(Arrangement, ColumnsAreFullHeightSideBySide)
{
    // 1001 over 4 gives 250 with 1 left over for the last column: lefts 10, 260, 510 and 760, the
    // last 251 wide.
    const QRect area(10, 20, 1001, 500);
    const QList<QRect> rects = Columns(area, 4);
    ASSERT_EQ(rects.size(), 4);
    EXPECT_EQ(rects[0], QRect(10, 20, 250, 500));
    EXPECT_EQ(rects[1], QRect(260, 20, 250, 500));
    EXPECT_EQ(rects[3], QRect(760, 20, 251, 500));
    EXPECT_TRUE(Columns(area, 0).isEmpty());
}

TEST(Arrangement, IconsFillTheBottomRowFromTheLeftThenRowsAbove)
{
    const QRect area(0, 0, 350, 400);
    // Two 160-wide icons fit in 350 but three would need 480, so the third starts a row 30 above
    // the bottom one.
    const QList<QRect> rects = Icons(area, {{160, 30}, {160, 30}, {160, 30}});
    ASSERT_EQ(rects.size(), 3);
    EXPECT_EQ(rects[0], QRect(0, 370, 160, 30));
    EXPECT_EQ(rects[1], QRect(160, 370, 160, 30));
    EXPECT_EQ(rects[2], QRect(0, 340, 160, 30)); // the row was full
    // Three icons take two rows of 30; none take no height.
    EXPECT_EQ(IconRows(area, {160, 30}, 3), 60);
    EXPECT_EQ(IconRows(area, {160, 30}, 0), 0);
}
