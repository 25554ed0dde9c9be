/*
 * Checks the hot-tracking behaviour shared by three controls, and a few behaviours of the label
 * and the button on their own, using Google Test over Qt widgets. A table of Control entries gives
 * each control a factory, a way to read its lit state, and a colour test for the ink it paints
 * only while lit. The parameterised HotTracking suite runs one scenario over every entry. It grabs
 * the widget to an image and counts the pixels that pass the colour test. Mouse entry and exit
 * come from the enter and leave helpers, so each check depends on the steps before it in the same
 * widget's life.
 */
#include "widgets/HotLight.h"
#include "widgets/LookOut.h"
#include "widgets/OfficeButton.h"
#include "widgets/OfficeLabel.h"

#include "TestHelpers.h"

#include <QApplication>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace widgets;
using testing_helpers::enter;
using testing_helpers::leave;

namespace {

// Counts the pixels of the whole image for which test holds, row by row; an empty image gives 0.
// Every use here compares the result with 0, as "no such ink" or "some such ink", never as an
// exact count.
int countPixels(const QImage &image, const std::function<bool(const QColor &)> &test)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(QColor(image.pixel(x, y))))
                ++count;
    return count;
}

// Strong blue with little red or green. For example, (0, 0, 255) passes, but navy (0, 0, 128)
// fails because its blue is not above 200.
bool isBlue(const QColor &c)
{
    return c.blue() > 200 && c.red() < 80 && c.green() < 80;
}
// Looser than isBlue: blue from 100 up, so both (0, 0, 128) and (0, 0, 255) pass, while red and
// green must stay under 40.
bool isNavy(const QColor &c)
{
    return c.blue() >= 100 && c.red() < 40 && c.green() < 40;
}
// Neutral grey from 100 to 160 inclusive, such as (128, 128, 128). Pure black and pure white both
// fail, so this picks out mid-grey ink only.
bool isGreyInk(const QColor &c)
{
    return c.red() == c.green() && c.green() == c.blue() && c.red() >= 100 && c.red() <= 160;
}

// The three hot-tracking controls behave alike.
template <typename W> bool hotOf(QWidget *w)
{
    return static_cast<W *>(w)->isHot();
}

// One parameter of the suite. name labels failure output and instance names, make returns a new
// unparented widget that the test owns, hot reads the lit state, and hotInk names the colour that
// marks lit painting for that control.
struct Control
{
    const char *name;
    std::function<QWidget *()> make;
    std::function<bool(QWidget *)> hot;
    std::function<bool(const QColor &)> hotInk;
};

// The button and the label get fixed sizes, and the LookOut button gets its size hint with an
// empty pixmap, so each grab covers a known area.
const Control controls[] = {
    {"OfficeButton",
     [] {
         auto *b = new TOfficeButton(QStringLiteral("Storno"));
         b->resize(64, 20);
         return b;
     },
     hotOf<TOfficeButton>, isNavy},
    {"OfficeLabel",
     [] {
         auto *l = new TOfficeLabel(QStringLiteral("Standardní databáze programu Kazetovna"));
         l->resize(188, 33);
         return l;
     },
     hotOf<TOfficeLabel>, isBlue},
    {"LookOutButton",
     [] {
         auto *b = new TLookOutButton(QStringLiteral("Otevřít databázi ..."), QPixmap());
         b->resize(b->sizeHint());
         return b;
     },
     hotOf<TLookOutButton>, isBlue},
};

// An empty fixture; each case takes its Control through GetParam.
class HotTracking : public ::testing::TestWithParam<Control>
{
};

} // namespace

// One widget is reused through every step (at rest, under the mouse, window hidden, window input
// suspended, disabled), so each step starts from the state the previous step leaves.
TEST_P(HotTracking, LightsUpUnderTheMouseOnlyWhenEnabled)
{
    const Control &c = GetParam();
    std::unique_ptr<QWidget> w(c.make());
    const QImage rest = w->grab().toImage();
    // A single hot-ink pixel at rest fails this check.
    EXPECT_EQ(countPixels(rest, c.hotInk), 0) << c.name;

    enter(w.get());
    EXPECT_TRUE(c.hot(w.get())) << c.name;
    // Painting is checked as well as the state, so a control that reports itself hot without
    // repainting fails here.
    EXPECT_GT(countPixels(w->grab().toImage(), c.hotInk), 0) << c.name;
    leave(w.get());
    EXPECT_FALSE(c.hot(w.get())) << c.name;

    // A control whose window is hidden under the mouse comes back dark.
    QWidget window;
    w->setParent(&window);
    window.show();
    enter(w.get());
    // Hiding the window while the mouse is still inside must clear the lit state, with no leave
    // event sent.
    window.hide();
    EXPECT_FALSE(c.hot(w.get())) << c.name;

    // A window that stops taking input puts out the light of the control
    // the mouse is on, lights none while it takes none, and lights the
    // control under the mouse again when it takes input again.
    window.show();
    enter(w.get());
    // The relight check after input resumes is made with this attribute set, which is the state a
    // real pointer would leave.
    w->setAttribute(Qt::WA_UnderMouse); // as the window system sets it
    // Suspension is set on the window, not on the control, and must put out a control inside it
    // that is already lit.
    setHotLightSuspended(&window, true);
    EXPECT_FALSE(c.hot(w.get())) << c.name;
    EXPECT_EQ(countPixels(w->grab().toImage(), c.hotInk), 0) << c.name;
    // An enter that arrives while suspended must not light the control.
    enter(w.get());
    EXPECT_FALSE(c.hot(w.get())) << c.name;
    setHotLightSuspended(&window, false);
    EXPECT_TRUE(c.hot(w.get())) << c.name;
    // Clearing the attribute and then leaving brings the control back to dark, so the disabled
    // step starts from rest.
    w->setAttribute(Qt::WA_UnderMouse, false);
    leave(w.get());
    window.hide();
    // Unparenting is required: window was declared after w, so it is destroyed first and would
    // delete w, which unique_ptr would then delete a second time.
    w->setParent(nullptr);

    // Disabling a lit control puts the light out; a disabled one stays dark.
    enter(w.get());
    // Disabling alone, with no leave event, must darken a lit control.
    w->setEnabled(false);
    EXPECT_FALSE(c.hot(w.get())) << c.name;
    enter(w.get());
    EXPECT_FALSE(c.hot(w.get())) << c.name;
    const QImage disabled = w->grab().toImage();
    EXPECT_EQ(countPixels(disabled, c.hotInk), 0) << c.name;
    // Disabled captions are grey (embossed on white).
    EXPECT_GT(countPixels(disabled, isGreyInk), 0) << c.name;
    // No pixel may be pure black anywhere in the disabled image.
    EXPECT_EQ(countPixels(disabled, [](const QColor &k) { return k == Qt::black; }), 0) << c.name;
}

// The name lambda turns each entry's name into the instance name, for example
// Controls/HotTracking.LightsUpUnderTheMouseOnlyWhenEnabled/OfficeButton.
INSTANTIATE_TEST_SUITE_P(Controls, HotTracking, ::testing::ValuesIn(controls),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(OfficeLabel, ClicksOnlyWhileEnabled)
{
    TOfficeLabel label(QStringLiteral("Otevře Standardní databázi"));
    label.resize(188, 33);
    QSignalSpy clicked(&label, &TOfficeLabel::clicked);
    // The click at (10, 10) falls inside the 188 by 33 label.
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);
    label.setEnabled(false);
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);
    // A press that is released outside is no click.
    label.setEnabled(true);
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 10));
    // x = 300 is beyond the label's width of 188, so the release lands outside it.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(300, 10));
    EXPECT_EQ(clicked.count(), 1);
}

TEST(OfficeLabel, ShowsTextAsPlainText)
{
    // Markup in the caption must not be interpreted; the test checks the label's text format
    // directly.
    TOfficeLabel label(QStringLiteral("<b>Akční</b> & film"));
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}

TEST(OfficeLabel, ACaptionTooTallShowsItsFirstLinesWhole)
{
    // Ink of one line is one band of rows: capitals and no dots or accents.
    auto bands = [](const QImage &image, int *firstRow, int *lastRow) {
        int count = 0;
        bool inked = false;
        *firstRow = *lastRow = -1;
        for (int y = 0; y < image.height(); ++y) {
            bool row = false;
            // The scan of a row stops at its first dark pixel.
            for (int x = 0; x < image.width() && !row; ++x)
                row = qGray(image.pixel(x, y)) < 128;
            if (row) {
                if (*firstRow < 0)
                    *firstRow = y;
                *lastRow = y;
            }
            // A new band starts where a row is inked and the row above it was not.
            count += row && !inked;
            inked = row;
        }
        return count;
    };
    // lines is both the count the label reports as shown and the number of ink bands in its grab.
    // The longest caption is cut to two lines.
    struct Case
    {
        const char *caption;
        int lines;
    } cases[] = {
        {"HALLO", 1},
        {"HALLO HALLO HALLO HALLO", 2},
        {"HALLO HALLO HALLO HALLO HALLO HALLO HALLO HALLO HALLO HALLO", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        TOfficeLabel label(QString::fromLatin1(c.caption));
        label.setAlignment(Qt::AlignCenter);
        label.resize(120, 33);
        const int lineHeight = label.fontMetrics().height();
        // These guards pin the height to room for two full lines but not three, which the expected
        // counts assume. If a font breaks that, the test stops here instead of checking wrong
        // counts.
        ASSERT_LE(2 * lineHeight, label.height());
        ASSERT_GT(3 * lineHeight, label.height());
        EXPECT_EQ(label.shownLineCount(), c.lines);
        int first = 0, last = 0;
        EXPECT_EQ(bands(label.grab().toImage(), &first, &last), c.lines);
        // Ink must touch neither the top row nor the bottom row, so no shown line is clipped.
        EXPECT_GT(first, 0);
        EXPECT_LT(last, label.height() - 1);
    }
}

TEST(OfficeButton, TakesNoFocusAndClicks)
{
    TOfficeButton button(QStringLiteral("Ok"));
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    QSignalSpy clicked(&button, &TOfficeButton::clicked);
    button.resize(64, 20);
    // Without a position, mouseClick clicks the centre of the widget.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}
