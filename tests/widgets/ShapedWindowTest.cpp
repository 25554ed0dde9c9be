/*
 * Tests TCoolForm, a child that covers its parent form and sets the form's window mask to the
 * picture's opaque pixels, or to a mask passed with the picture. A left-button drag on it moves
 * the whole form, and a left double click emits doubleClicked. Assistant builds the 104 by 104
 * form before the child, so the child can take the form's size.
 */
#include "widgets/CoolForm.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

// A round figure on a transparent surround, like the assistant.
QPixmap figure()
{
    QPixmap picture(104, 104);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 120, 200));
    painter.drawEllipse(QRect(12, 12, 80, 80));
    return picture;
}

struct Assistant
{
    QWidget form;
    TCoolForm *cool;
    Assistant()
    {
        form.resize(104, 104);
        cool = new TCoolForm(&form);
    }
};

} // namespace

TEST(CoolForm, CutsTheFormToThePicturesOutline)
{
    Assistant a;
    a.cool->setPicture(figure());
    EXPECT_EQ(a.cool->geometry(), a.form.rect());
    EXPECT_TRUE(a.form.windowFlags() & Qt::FramelessWindowHint);
    // The disc is centred at (52, 52) with radius 40. (20, 52) is 32 from the centre, inside. (14,
    // 14) lies within the bounding square but about 53.7 from the centre, outside.
    for (const auto &[point, inside] : std::vector<std::pair<QPoint, bool>>{{{52, 52}, true},
                                                                            {{20, 52}, true},
                                                                            {{2, 2}, false},
                                                                            {{100, 100}, false},
                                                                            {{14, 14}, false}}) {
        EXPECT_EQ(a.cool->region().contains(point), inside) << point.x() << "," << point.y();
        EXPECT_EQ(a.form.mask().contains(point), inside) << point.x() << "," << point.y();
    }
}

TEST(CoolForm, AStoredMaskDecidesTheOutline)
{
    Assistant a;
    QPixmap opaque(104, 104);
    opaque.fill(Qt::yellow);
    QBitmap mask(104, 104);
    mask.clear();
    {
        QPainter painter(&mask);
        painter.fillRect(QRect(0, 50, 104, 54), Qt::color1);
    }
    // The picture is fully opaque, so only the given mask can keep the top half out.
    a.cool->setPicture(opaque, mask);
    EXPECT_FALSE(a.form.mask().contains(QPoint(50, 10)));
    EXPECT_TRUE(a.form.mask().contains(QPoint(50, 80)));
}

TEST(CoolForm, LeftButtonDragsTheFormAndDoubleClickIsReported)
{
    Assistant a;
    a.cool->setPicture(figure());
    a.form.move(300, 200);
    a.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&a.form));
    const QPoint start = a.form.pos();
    QSignalSpy doubleClicks(a.cool, &TCoolForm::doubleClicked);

    // Press and move are 30 right and 20 down apart, the distance the form must travel; the
    // release point plays no part.
    QTest::mousePress(a.cool, Qt::LeftButton, {}, QPoint(52, 52));
    QTest::mouseMove(a.cool, QPoint(82, 72));
    QTest::mouseRelease(a.cool, Qt::LeftButton, {}, QPoint(52, 52));
    EXPECT_EQ(a.form.pos(), start + QPoint(30, 20));
    EXPECT_FALSE(a.cool->isDragging());

    // Moving without the button moves nothing.
    const QPoint moved = a.form.pos();
    QTest::mouseMove(a.cool, QPoint(20, 60));
    EXPECT_EQ(a.form.pos(), moved);

    QTest::mouseDClick(a.cool, Qt::LeftButton, {}, QPoint(52, 52));
    EXPECT_EQ(doubleClicks.count(), 1);
    // Only left-button double clicks are reported.
    QTest::mouseDClick(a.cool, Qt::RightButton, {}, QPoint(52, 52));
    EXPECT_EQ(doubleClicks.count(), 1);
}
