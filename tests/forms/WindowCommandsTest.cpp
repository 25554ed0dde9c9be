// The window menu's arrangements of the record windows: cascade order and
// the frames and contents through sequences of minimised and normal windows.
#include "RecordsFixture.h"

namespace {

class WindowCommandsTest : public RecordsFixture
{
protected:
    // Opens record windows 1 to count in turn and returns them in that order.
    QList<TDatabaze1Dialog *> OpenWindows(int count)
    {
        QList<TDatabaze1Dialog *> windows;
        for (int number = 1; number <= count; ++number)
            windows.append(Open(number));
        return windows;
    }

    // A window's frame is sound when it is either an icon (its title bar
    // alone, its contents hidden) or a normal window whose frame fits its
    // client area around contents that show.
    static void ExpectSoundFrame(TDatabaze1Dialog *window, const char *when)
    {
        SCOPED_TRACE(when);
        SCOPED_TRACE(window->objectName().toStdString());
        QMdiSubWindow *sub = window->SubWindow();
        const QMargins frame = sub->contentsMargins();
        if (sub->isMinimized()) {
            EXPECT_FALSE(window->isVisible());
            // An icon is no taller than its frame margins plus 4 pixels and narrower than 300.
            EXPECT_LE(sub->height(), frame.top() + frame.bottom() + 4);
            EXPECT_LT(sub->width(), 300);
        } else {
            EXPECT_TRUE(window->isVisible());
            // A normal frame is exactly the window grown by the frame's margins.
            EXPECT_EQ(sub->size(), window->size().grownBy(frame));
            EXPECT_GT(window->width(), 0);
            EXPECT_GT(window->height(), 0);
        }
    }
};

TEST_F(WindowCommandsTest, CascadeShowsEveryTitleBarWithTheActiveWindowLastInFront)
{
    // Run with two and then three windows, each set closed before the next count.
    for (int count : {2, 3}) {
        SCOPED_TRACE(count);
        QList<TDatabaze1Dialog *> windows = OpenWindows(count);
        // The first window opened is made active: it must not stay on top
        // at the top left.
        windows.first()->ShowWindow();
        main->MO3Click();

        const QList<QMdiSubWindow *> stack =
            main->ClientArea()->subWindowList(QMdiArea::StackingOrder);
        ASSERT_EQ(stack.size(), count);
        // The active window ends last in the stacking order, in front of the others.
        EXPECT_EQ(stack.last(), windows.first()->SubWindow());
        EXPECT_EQ(main->ClientArea()->currentSubWindow(), windows.first()->SubWindow());
        for (int i = 0; i < count; ++i) {
            QMdiSubWindow *sub = stack[i];
            const int titleBar = sub->contentsMargins().top();
            // Each window steps down and right by one title-bar height h, so the i-th in the stack
            // sits at (i·h, i·h), the bottom one at the origin.
            EXPECT_EQ(sub->pos(), QPoint(i * titleBar, i * titleBar)) << i;
            // Nothing above it in the stack covers its title bar.
            if (i + 1 < count) {
                EXPECT_GE(stack[i + 1]->y(), sub->y() + titleBar) << i;
            }
            auto *window = static_cast<TDatabaze1Dialog *>(sub->widget());
            // Cascading gives every window the same client size, 517 by 431.
            EXPECT_EQ(window->ClientSize(), QSize(517, 431));
        }
        for (TDatabaze1Dialog *window : windows)
            CloseWindow(window);
    }
}

// Three sequences of window commands run on two fresh windows each, and both frames are checked
// after every step.
TEST_F(WindowCommandsTest, WindowsKeepSoundFramesThroughTheCommands)
{
    struct Step
    {
        const char *name;
        std::function<void(THlavniDialog *)> run;
    };
    const Step tileColumns{"tile vertically", [](THlavniDialog *m) { m->MO2Click(); }};
    const Step tileStrips{"tile horizontally", [](THlavniDialog *m) { m->MO1Click(); }};
    const Step minimiseAll{"minimise all", [](THlavniDialog *m) { m->MO4Click(); }};
    const Step icons{"arrange icons", [](THlavniDialog *m) { m->MO5Click(); }};
    const Step cascade{"cascade", [](THlavniDialog *m) { m->MO3Click(); }};
    const Step chooseFirst{"choose the first in the list", [](THlavniDialog *m) { m->o11Click(); }};
    const Step chooseSecond{"choose the second in the list",
                            [](THlavniDialog *m) { m->o21Click(); }};
    const QList<QList<Step>> sequences = {
        {tileColumns, minimiseAll, icons, cascade, chooseFirst},
        {minimiseAll, cascade, chooseSecond, cascade, tileStrips},
        {chooseFirst, minimiseAll, chooseSecond, tileColumns, cascade, chooseFirst, icons},
    };
    for (const QList<Step> &sequence : sequences) {
        QList<TDatabaze1Dialog *> windows = OpenWindows(2);
        QString done;
        for (const Step &step : sequence) {
            step.run(main.get());
            QCoreApplication::processEvents();
            // done collects the step names so far, so a failure names the whole sequence that led
            // to it.
            done += QLatin1String(step.name) + QLatin1String("; ");
            for (TDatabaze1Dialog *window : windows)
                ExpectSoundFrame(window, done.toUtf8().constData());
        }
        for (TDatabaze1Dialog *window : windows)
            CloseWindow(window);
    }
}

// After tiling, minimising both, arranging icons and cascading, the chosen window must return to
// its tiled rectangle while the other stays an icon of unchanged size.
TEST_F(WindowCommandsTest, ChosenWindowComesBackAsItWasAndTheOtherStaysAnIcon)
{
    QList<TDatabaze1Dialog *> windows = OpenWindows(2);
    main->MO2Click();
    // The tiled rectangle window 1 must come back to.
    const QRect column = windows[0]->SubWindow()->geometry();
    main->MO4Click();
    main->MO5Click();
    const QRect icon = windows[1]->SubWindow()->geometry();
    main->MO3Click();
    // Nothing to cascade: the icons stay where they were arranged.
    EXPECT_EQ(windows[1]->SubWindow()->geometry(), icon);
    main->o11Click();
    EXPECT_FALSE(windows[0]->SubWindow()->isMinimized());
    EXPECT_EQ(windows[0]->SubWindow()->geometry(), column);
    EXPECT_TRUE(windows[1]->SubWindow()->isMinimized());
    EXPECT_EQ(windows[1]->SubWindow()->size(), icon.size());
}

TEST_F(WindowCommandsTest, FrameMenuOffersTheCzechItemsAndTheyAct)
{
    QList<TDatabaze1Dialog *> windows = OpenWindows(2);
    QMdiSubWindow *sub = windows[1]->SubWindow();
    QStringList captions;
    QMap<QString, QAction *> items;
    for (QAction *action : sub->systemMenu()->actions())
        if (!action->isSeparator()) {
            captions << action->text();
            // Keys drop the mnemonic ampersand and the shortcut after the tab, so
            // "Da&lší\tCtrl+F6" is filed as "Další".
            items.insert(action->text().remove('&').section('\t', 0, 0), action);
        }
    EXPECT_EQ(captions, (QStringList{"&Obnovit", "&Přesunout", "&Velikost", "Mi&nimalizovat",
                                     "Ma&ximalizovat", "&Zavřít\tCtrl+F4", "Da&lší\tCtrl+F6"}));
    // Seven keys show that no two items collapsed into one.
    ASSERT_EQ(items.size(), 7);

    items["Minimalizovat"]->trigger();
    EXPECT_TRUE(sub->isMinimized());
    EXPECT_TRUE(items["Obnovit"]->isEnabled());
    items["Obnovit"]->trigger();
    EXPECT_FALSE(sub->isMinimized());
    items["Maximalizovat"]->trigger();
    EXPECT_TRUE(sub->isMaximized());
    items["Obnovit"]->trigger();
    EXPECT_FALSE(sub->isMaximized());

    // Made active first, so Další moves on to the only other window.
    main->ClientArea()->setActiveSubWindow(sub);
    items["Další"]->trigger();
    EXPECT_EQ(main->ClientArea()->activeSubWindow(), windows[0]->SubWindow());

    items["Zavřít"]->trigger();
    // Closing deletes the window later; flushing deferred deletes lets RecordWindow find it gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(RecordWindow(2));
}

} // namespace
