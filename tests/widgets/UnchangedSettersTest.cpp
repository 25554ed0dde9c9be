/*
 * Checks that widget setters repaint nothing when given the value the widget already shows, yet
 * repaint once the value changes. For each SetterCase the widget is built inside a shown window.
 * The same-value setter is then called three times with events pumped after each, while
 * PaintCounter counts Paint events on the widget. One changed value must then bring at least one
 * paint. The tformshape test counts paints of its form instead and expects the change to paint at
 * once.
 */
#include "widgets/Colors.h"
#include "widgets/FormShape.h"
#include "widgets/GradProgress.h"
#include "widgets/GradText.h"
#include "widgets/LookOut.h"
#include "widgets/NStatusBar.h"
#include "widgets/OfficeButton.h"
#include "widgets/OfficeLabel.h"
#include "widgets/Toolbar97.h"

#include "TestHelpers.h"

#include <QLabel>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace widgets;
using testing_helpers::PaintCounter;

namespace {

// A timer sets these on every tick: the value it sets again must not paint.
struct SetterCase
{
    const char *name;
    // Creates the widget as a child of the window, which then owns and deletes it, and returns the
    // widget the setters act on.
    std::function<QWidget *(QWidget *window)> make;
    std::function<void(QWidget *)> same;   // sets the value the widget has
    std::function<void(QWidget *)> change; // sets another value
};

template <typename W> W *as(QWidget *w)
{
    // Unchecked cast: a case's setters must name the class its make function builds.
    return static_cast<W *>(w);
}

QWidget *label(QWidget *window)
{
    auto *l = new TOfficeLabel(QStringLiteral("Standardní databáze"), window);
    l->setGeometry(5, 40, 188, 33);
    return l;
}

const SetterCase setterCases[] = {
    {"label caption", label,
     [](QWidget *w) { as<TOfficeLabel>(w)->setCaption(QStringLiteral("Standardní databáze")); },
     [](QWidget *w) { as<TOfficeLabel>(w)->setCaption(QStringLiteral("Jiná")); }},
    {"label enabled", label, [](QWidget *w) { w->setEnabled(true); },
     [](QWidget *w) { w->setEnabled(false); }},
    {"label visible", label, [](QWidget *w) { w->setVisible(true); },
     [](QWidget *w) {
         // Hiding and showing again leaves the state unchanged overall, yet the round trip must
         // repaint, unlike setting visible on a widget already shown.
         w->setVisible(false);
         w->setVisible(true);
     }},
    {"label geometry", label, [](QWidget *w) { w->setGeometry(5, 40, 188, 33); },
     [](QWidget *w) { w->setGeometry(5, 40, 180, 33); }},
    {"text colour",
     [](QWidget *window) {
         QWidget *l = label(window);
         // The colour is set before the window is shown, so the same-value setter afterwards
         // repeats it rather than introducing it.
         setTextColor(l, QColor(128, 128, 128));
         return l;
     },
     [](QWidget *w) { setTextColor(w, QColor(128, 128, 128)); },
     [](QWidget *w) { setTextColor(w, Qt::red); }},
    {"background colour",
     [](QWidget *window) {
         auto *l = new QLabel(QStringLiteral("Půjčeno"), window);
         l->setGeometry(10, 10, 60, 20);
         setBackgroundColor(l, balloonColor());
         return l;
     },
     [](QWidget *w) { setBackgroundColor(w, balloonColor()); },
     [](QWidget *w) { setBackgroundColor(w, Qt::white); }},
    {"button enabled",
     [](QWidget *window) {
         auto *b = new TOfficeButton(QStringLiteral("Ano"), window);
         b->setGeometry(60, 72, 64, 20);
         return b;
     },
     [](QWidget *w) { w->setEnabled(true); }, [](QWidget *w) { w->setEnabled(false); }},
    {"bar position",
     [](QWidget *window) {
         auto *bar = new TGradProgress(window);
         bar->setGeometry(7, 78, 272, 16);
         bar->setPosition(42);
         return bar;
     },
     [](QWidget *w) { as<TGradProgress>(w)->setPosition(42); },
     [](QWidget *w) { as<TGradProgress>(w)->setPosition(56); }},
    {"gradient text caption",
     [](QWidget *window) {
         auto *text = new TGradText(QStringLiteral("verze 5.0"), window);
         text->setGeometry(53, 70, 69, 22);
         return text;
     },
     [](QWidget *w) { as<TGradText>(w)->setCaption(QStringLiteral("verze 5.0")); },
     [](QWidget *w) { as<TGradText>(w)->setCaption(QStringLiteral("verze 5.1")); }},
    {"status panel text",
     [](QWidget *window) {
         auto *bar = new TNStatusBar(window);
         bar->setGeometry(0, 100, 400, 22);
         bar->setPanelWidths({200, 22, 150});
         bar->setPanelText(2, QStringLiteral("      Standardní databáze"));
         return bar;
     },
     [](QWidget *w) {
         as<TNStatusBar>(w)->setPanelText(2, QStringLiteral("      Standardní databáze"));
     },
     [](QWidget *w) { as<TNStatusBar>(w)->setPanelText(2, QStringLiteral("      Jiná")); }},
    {"toolbar position",
     [](QWidget *window) {
         auto *dock = new TDock97(window);
         dock->setGeometry(0, 0, 400, 26);
         auto *toolbar = new TToolbar97(QStringLiteral("Okna"), dock);
         toolbar->addButton();
         toolbar->setDockPos(100);
         // make returns the toolbar, not the dock, so only paints of the toolbar itself are
         // counted.
         return toolbar;
     },
     [](QWidget *w) { as<TToolbar97>(w)->setDockPos(100); },
     [](QWidget *w) { as<TToolbar97>(w)->setDockPos(120); }},
};

class UnchangedSetter : public ::testing::TestWithParam<SetterCase>
{
};

} // namespace

TEST_P(UnchangedSetter, PaintsNothing)
{
    const SetterCase &c = GetParam();
    QWidget window;
    window.resize(420, 140);
    QWidget *target = c.make(&window);
    window.show();
    // Counting starts only after the window is exposed and pending events are drained, so the
    // paints of showing it are not counted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    PaintCounter counter(target);
    // Three ticks stand for a timer setting the same value again and again.
    for (int tick = 0; tick < 3; ++tick) {
        c.same(target);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(counter.paints, 0) << c.name;
    c.change(target);
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, UnchangedSetter, ::testing::ValuesIn(setterCases),
                         [](const auto &info) {
                             // Case names become test names with each non-alphanumeric character
                             // replaced by an underscore, so "label caption" becomes
                             // "label_caption".
                             return testing_helpers::caseName(info.param.name);
                         });

TEST(UnchangedSetter, BalloonColourPaintsNothing)
{
    QWidget form;
    auto *shape = new tformshape(&form);
    form.resize(320, 97);
    shape->setColor(tcolor(10184434));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    // The counter watches the form rather than the shape; an unchanged colour must bring no paint
    // there and a changed one exactly one.
    PaintCounter counter(&form);
    shape->setColor(tcolor(10184434));
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    shape->setColor(tcolor(13547001)); // painted at once, without the event loop
    EXPECT_EQ(counter.paints, 1);
}
