/*
 * These tests drive the program's bar widgets on screen through QTest. They cover a side bar of
 * pages with headings and buttons, docks holding toolbars at set positions that can be dragged,
 * floated and closed, a status bar made of panels, and a picture drawn on an MDI area's
 * background. Two fixtures, Bar and Frame, build and show widget trees the way the forms do. Each
 * test makes its own fixture, so no state passes from one test to the next. Tests that check
 * geometry or grab pixels first wait for the window to be exposed, because layout and painting
 * follow the show.
 */
#include "widgets/Hint.h"
#include "widgets/LookOut.h"
#include "widgets/MDIImage.h"
#include "widgets/NStatusBar.h"
#include "widgets/Toolbar97.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace widgets;

// --- Outlook-style bar -------------------------------------------------------

namespace {
// There are three pages: Soubor has two buttons, Úpravy one, and Okna none. Members initialise in
// declaration order, so lookOut exists before the pages are added in this order.
struct Bar
{
    TLookOut lookOut;
    TLookOutPage *soubor = lookOut.addPage(QStringLiteral("Soubor"));
    TLookOutPage *upravy = lookOut.addPage(QStringLiteral("Úpravy"));
    TLookOutPage *okna = lookOut.addPage(QStringLiteral("Okna"));
    Bar()
    {
        soubor->addButton(QStringLiteral("Volitelná databáze ..."));
        soubor->addButton(QStringLiteral("Otevřít databázi ..."));
        upravy->addButton(QStringLiteral("První záznam"));
        lookOut.resize(126, 400);
        lookOut.show();
    }
};
} // namespace

TEST(LookOut, FirstPageOpenAndAHeadingClickOpensItsPage)
{
    Bar bar;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar.lookOut));
    // The first page added is open without any click.
    EXPECT_EQ(bar.lookOut.activePage(), bar.soubor);
    EXPECT_TRUE(bar.soubor->isVisible());
    EXPECT_FALSE(bar.upravy->isVisible());
    EXPECT_EQ(bar.soubor->buttons().size(), 2);

    QSignalSpy pageClicks(bar.okna, &TLookOutPage::clicked);
    // A click on a heading opens its page and emits that page's clicked signal once.
    QTest::mouseClick(bar.okna->heading(), Qt::LeftButton);
    EXPECT_EQ(bar.lookOut.activePage(), bar.okna);
    EXPECT_TRUE(bar.okna->isVisible());
    EXPECT_FALSE(bar.soubor->isVisible());
    EXPECT_EQ(pageClicks.count(), 1);
    // Headings of the pages before the open one stay above it, later ones
    // go to the bottom.
    EXPECT_LT(bar.soubor->heading()->y(), bar.okna->heading()->y());
    QTest::mouseClick(bar.soubor->heading(), Qt::LeftButton);
    // After Soubor reopens, the heading of the later page Úpravy lies below Soubor's page area.
    EXPECT_GT(bar.upravy->heading()->y(), bar.soubor->geometry().bottom());
    // A click on the open page's heading is a click too.
    QSignalSpy again(bar.soubor, &TLookOutPage::clicked);
    QTest::mouseClick(bar.soubor->heading(), Qt::LeftButton);
    EXPECT_EQ(again.count(), 1);
}

TEST(LookOut, DisabledPageStaysOpenWithGreyHeadingAndButtons)
{
    Bar bar;
    // Disabling the open page does not switch to another page. The enabled state reaches the
    // heading and each button, and it comes back the same way.
    bar.lookOut.setActivePage(bar.upravy);
    bar.upravy->setEnabled(false);
    EXPECT_EQ(bar.lookOut.activePage(), bar.upravy);
    EXPECT_FALSE(bar.upravy->heading()->isEnabled());
    EXPECT_FALSE(bar.upravy->buttons().first()->isEnabled());
    bar.upravy->setEnabled(true);
    EXPECT_TRUE(bar.upravy->heading()->isEnabled());
    EXPECT_TRUE(bar.upravy->buttons().first()->isEnabled());
}

TEST(LookOut, PageHintIsItsHeadingsHint)
{
    Bar bar;
    // The hint is set on the page and read back through effectiveHint on its heading and on its
    // first button.
    setHint(bar.soubor, QStringLiteral("Obsahuje příkazy pro práci s vybranými databázemi"));
    EXPECT_EQ(effectiveHint(bar.soubor->heading()),
              QStringLiteral("Obsahuje příkazy pro práci s vybranými databázemi"));
    // Buttons without a hint of their own show the page's.
    EXPECT_EQ(effectiveHint(bar.soubor->buttons().first()),
              QStringLiteral("Obsahuje příkazy pro práci s vybranými databázemi"));
    // The page hint is not copied into a tooltip, unlike a toolbar button's hint.
    EXPECT_TRUE(bar.soubor->heading()->toolTip().isEmpty());
}

TEST(LookOut, ADeletedPageTakesItsHeadingAndTheNextPageOpens)
{
    Bar bar;
    // A QPointer turns null when its widget is destroyed, so this shows that deleting the page
    // deletes its heading.
    const QPointer<QPushButton> heading = bar.soubor->heading();
    delete bar.soubor;
    EXPECT_TRUE(heading.isNull());
    EXPECT_EQ(bar.lookOut.pages(), (QList<TLookOutPage *>{bar.upravy, bar.okna}));
    // With the open first page gone, Úpravy is open, and the headings that remain still respond to
    // clicks.
    EXPECT_EQ(bar.lookOut.activePage(), bar.upravy);
    EXPECT_TRUE(bar.upravy->isVisible());
    QTest::mouseClick(bar.okna->heading(), Qt::LeftButton);
    EXPECT_EQ(bar.lookOut.activePage(), bar.okna);
}

// --- docks and toolbars -----------------------------------------------------

namespace {
// The window holds two docks stacked at the top with a stretch below them. Three toolbars sit in
// the upper dock and one label toolbar in the lower.
struct Frame
{
    QWidget window;
    // Docks made before they are put in the window's layout, as forms do.
    TDock97 *listy = new TDock97;
    TDock97 *tipy = new TDock97;
    TToolbar97 *standardni = new TToolbar97(QStringLiteral("Srandardní"), listy);
    TToolbar97 *databaze = new TToolbar97(QStringLiteral("Databáze"), listy);
    TToolbar97 *okna = new TToolbar97(QStringLiteral("Okna"), listy);
    TToolbar97 *tipyDne = new TToolbar97(QStringLiteral("Tipy"), tipy);
    Frame()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(listy);
        layout->addWidget(tipy);
        layout->addStretch(1);
        // Standardní gets two buttons, a separator, then three buttons; the expected width is 11 +
        // 5 × 23 + 6 + 2 = 134.
        for (int i = 0; i < 2; ++i)
            standardni->addButton();
        standardni->addSeparator();
        for (int i = 0; i < 3; ++i)
            standardni->addButton();
        for (int i = 0; i < 9; ++i)
            databaze->addButton();
        for (int i = 0; i < 3; ++i)
            okna->addButton();
        tipyDne->addWidget(new QLabel(QStringLiteral(" Víte že ...  ")));
        // Positions are set after the buttons are added. The tests expect exactly 209 and 459.
        databaze->setDockPos(209);
        okna->setDockPos(459);
        // At 800 wide, all three toolbars fit in one row.
        window.resize(800, 300);
        window.move(50, 50);
        window.show();
    }
};
} // namespace

TEST(Docks, ToolbarsStandAtTheirPositionsInOneRow)
{
    Frame f;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
    EXPECT_EQ(f.listy->height(), TDock97::RowHeight);
    EXPECT_EQ(f.standardni->geometry(), QRect(QPoint(0, 0), f.standardni->sizeHint()));
    EXPECT_EQ(f.databaze->x(), 209);
    EXPECT_EQ(f.okna->x(), 459);
    EXPECT_EQ(f.okna->y(), 0);
    EXPECT_EQ(f.standardni->width(), 11 + 5 * 23 + 6 + 2);

    // The command-state line-up: positions equal to the widths close the gaps.
    f.databaze->setDockPos(f.standardni->width());
    f.okna->setDockPos(f.standardni->width() + f.databaze->width());
    // Each toolbar starts one pixel past the previous toolbar's right edge.
    EXPECT_EQ(f.databaze->x(), f.standardni->geometry().right() + 1);
    EXPECT_EQ(f.okna->x(), f.databaze->geometry().right() + 1);

    // A position that would overlap pushes the toolbar right.
    f.okna->setDockPos(10);
    f.databaze->setDockPos(0);
    // All three positions overlap. The check is only that databaze ends at or right of
    // standardni's end.
    f.standardni->setDockPos(0);
    EXPECT_GE(f.databaze->x(), f.standardni->geometry().right() + 1);

    // A hidden toolbar keeps its width for the line-up and takes no room.
    f.standardni->setDockPos(0);
    f.databaze->setDockPos(300);
    f.okna->setDockPos(600);
    f.standardni->hide();
    // Once standardni is hidden, position 0 is free for databaze, yet standardni still reports a
    // width above zero.
    f.databaze->setDockPos(0);
    EXPECT_EQ(f.databaze->x(), 0);
    EXPECT_GT(f.standardni->width(), 0);
}

TEST(Docks, EmptyDockTakesNoHeight)
{
    Frame f;
    // The lower dock's only toolbar is hidden, so the dock collapses to height 0; showing it again
    // gives back one row.
    f.tipyDne->hide();
    EXPECT_EQ(f.tipy->height(), 0);
    f.tipyDne->show();
    EXPECT_EQ(f.tipy->height(), TDock97::RowHeight);
}

TEST(Docks, DockChangeHandlerCanPutAToolbarBack)
{
    Frame f;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
    // The rule of the main window: command toolbars stay off the lower dock.
    int handled = 0;
    // The handler runs once for the move to tipy. Putting the toolbar back emits dockChanged
    // again, hence the count of 2.
    QObject::connect(f.databaze, &TToolbar97::dockChanged, [&] {
        ++handled;
        if (f.databaze->dockedTo() == f.tipy)
            f.databaze->setDockedTo(f.listy);
    });
    f.databaze->setDockedTo(f.tipy);
    EXPECT_EQ(f.databaze->dockedTo(), f.listy);
    EXPECT_EQ(f.databaze->parentWidget(), f.listy);
    EXPECT_TRUE(f.databaze->isVisible());
    EXPECT_EQ(handled, 2);
    EXPECT_FALSE(f.tipy->toolbars().contains(f.databaze));
}

TEST(Docks, FloatingToolbarHasCaptionAndCloseButton)
{
    Frame f;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
    QSignalSpy dockChanged(f.okna, &TToolbar97::dockChanged);
    QSignalSpy closed(f.okna, &TToolbar97::closed);
    // A null dock makes the toolbar float in a separate Tool window.
    f.okna->setDockedTo(nullptr);
    EXPECT_TRUE(f.okna->isFloating());
    EXPECT_EQ(dockChanged.count(), 1);
    QWidget *floating = f.okna->window();
    ASSERT_NE(floating, &f.window);
    EXPECT_TRUE(floating->isVisible());
    EXPECT_TRUE(floating->windowFlags() & Qt::Tool);
    // The caption strip shows the caption; the close box sits at its right.
    const QImage look = floating->grab().toImage();
    // Pixel (4, 4) falls in the caption strip, which is expected in 0, 0, 128.
    EXPECT_EQ(QColor(look.pixel(4, 4)), QColor(0, 0, 128));

    // Hiding and showing follow the toolbar while it floats.
    f.okna->hide();
    EXPECT_FALSE(floating->isVisible());
    f.okna->show();
    EXPECT_TRUE(floating->isVisible());

    // The close box is hit 8 px in from the right and from the top. Clicking it emits closed once
    // and hides both the toolbar and its window.
    const QPoint closeBox(floating->width() - 8, 8);
    QTest::mouseClick(floating, Qt::LeftButton, {}, closeBox);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(f.okna->isHidden());
    EXPECT_FALSE(floating->isVisible());

    // Docking again does not show a closed toolbar. show() puts it back inside the main window.
    f.okna->setDockedTo(f.listy);
    EXPECT_TRUE(f.okna->isHidden()); // stays closed until shown through its menu item
    f.okna->show();
    EXPECT_TRUE(f.okna->isVisible());
    EXPECT_EQ(f.okna->window(), &f.window);
}

TEST(Docks, DeletingAFloatingToolbarTakesItsWindowAlong)
{
    Frame f;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
    f.okna->setDockedTo(nullptr);
    const QPointer<QWidget> floating = f.okna->window();
    ASSERT_TRUE(floating->isVisible());
    delete f.okna;
    // Not a moment of an empty window whose caption would ask the deleted
    // toolbar, even before the event loop runs again.
    EXPECT_TRUE(floating.isNull());
    if (floating)
        floating->grab();
}

TEST(Docks, DraggingByTheGripMovesDocksAndFloats)
{
    Frame f;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
    QSignalSpy dockChanged(f.databaze, &TToolbar97::dockChanged);
    // A press at (4, 12), at the toolbar's left end, takes it by the grip.
    const QPoint grip(4, 12);

    // Along the same dock: a new position, no dock change.
    QTest::mousePress(f.databaze, Qt::LeftButton, {}, grip);
    QTest::mouseMove(f.databaze, grip + QPoint(40, 0));
    QTest::mouseMove(f.databaze, grip + QPoint(60, 2));
    // Only the final offset counts: the move of 60 gives 209 + 60. The 2 px vertical wobble keeps
    // the toolbar in the same dock.
    QTest::mouseRelease(f.databaze, Qt::LeftButton, {}, grip + QPoint(60, 2));
    EXPECT_EQ(f.databaze->dockedTo(), f.listy);
    EXPECT_EQ(f.databaze->dockPos(), 209 + 60);
    EXPECT_EQ(dockChanged.count(), 0);

    // Onto the lower dock.
    QTest::mousePress(f.databaze, Qt::LeftButton, {}, grip);
    QTest::mouseMove(f.databaze, grip + QPoint(0, 20));
    QTest::mouseMove(f.databaze, grip + QPoint(0, 27));
    // 27 px down lands in the lower dock, with one dock change.
    QTest::mouseRelease(f.databaze, Qt::LeftButton, {}, grip + QPoint(0, 27));
    EXPECT_EQ(f.databaze->dockedTo(), f.tipy);
    EXPECT_EQ(dockChanged.count(), 1);

    // Far below both docks: it floats there.
    QTest::mousePress(f.databaze, Qt::LeftButton, {}, grip);
    QTest::mouseMove(f.databaze, grip + QPoint(0, 80));
    QTest::mouseMove(f.databaze, grip + QPoint(10, 150));
    // 150 px down is past both docks, so the toolbar floats and a second dock change is emitted.
    QTest::mouseRelease(f.databaze, Qt::LeftButton, {}, grip + QPoint(10, 150));
    EXPECT_TRUE(f.databaze->isFloating());
    EXPECT_EQ(dockChanged.count(), 2);
}

TEST(Docks, ToolbarButtonHintIsAlsoItsTooltip)
{
    Frame f;
    // This button is added after setup. Its hint becomes its tooltip, it is fixed at 23 by 22, and
    // it takes no focus.
    TToolbarButton97 *button = f.standardni->addButton();
    setHint(button, QStringLiteral("Zobrazí dialog pro otevření databáze"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Zobrazí dialog pro otevření databáze"));
    EXPECT_EQ(button->size(), QSize(23, 22));
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

// --- status bar ------------------------------------------------------------

TEST(StatusBar, PanelsOfGivenWidthsHoldTextAndPictures)
{
    QMainWindow window;
    auto *bar = new TNStatusBar;
    window.setStatusBar(bar);
    // Each panel starts 2 px past the previous widths: panel 1 runs from 500 + 2 = 502 to 521, and
    // panel 2 starts at 500 + 22 + 2 = 524.
    bar->setPanelWidths({500, 22, 150});
    auto *indicator = new QLabel(bar);
    // The indicator is a plain child placed inside panel 1. The bar must leave its geometry as
    // set.
    indicator->setGeometry(504, 4, 15, 15);
    window.resize(800, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(bar->height(), 22);
    EXPECT_EQ(bar->panelRect(0).left(), 0);
    EXPECT_EQ(bar->panelRect(0).width(), 500);
    EXPECT_EQ(bar->panelRect(1).left(), 502);
    EXPECT_EQ(bar->panelRect(1).right(), 521);
    EXPECT_EQ(bar->panelRect(2).left(), 524);
    EXPECT_EQ(bar->panelRect(2).right(), bar->width() - 1); // the last reaches the edge
    EXPECT_TRUE(bar->panelRect(1).contains(indicator->geometry()));
    EXPECT_EQ(indicator->geometry(), QRect(504, 4, 15, 15));

    // Text written while the bar is hidden is there when it is shown again.
    bar->hide();
    bar->setPanelText(0, QStringLiteral("      Stiskněte klávesu F1 pro nápovědu"));
    bar->show();
    EXPECT_EQ(bar->panelText(0), QStringLiteral("      Stiskněte klávesu F1 pro nápovědu"));
    // An index past the three panels reads as an empty string.
    EXPECT_EQ(bar->panelText(5), QString());
    // A status tip of Qt's own does not wipe a panel.
    bar->showMessage(QStringLiteral("x"));
    EXPECT_EQ(bar->panelText(0), QStringLiteral("      Stiskněte klávesu F1 pro nápovědu"));
}

// --- MDI background picture -------------------------------------------------

TEST(MDIImage, DrawsThePictureOnceAtItsOffset)
{
    QMdiArea area;
    area.resize(400, 300);
    auto *image = new TMDIImage(&area);
    // The logo is 189 by 43 in one red, so its edges can be found pixel by pixel.
    QPixmap logo(189, 43);
    logo.fill(QColor(200, 10, 10));
    image->setPicture(logo);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // The background is grey 128. The logo covers from (3, 3) to (3 + 188, 3 + 42), and (3 + 189,
    // 3 + 43) is grey again.
    auto check = [&] {
        const QImage shot = area.viewport()->grab().toImage();
        EXPECT_EQ(QColor(shot.pixel(1, 1)), QColor(128, 128, 128));
        EXPECT_EQ(QColor(shot.pixel(3, 3)), QColor(200, 10, 10));
        EXPECT_EQ(QColor(shot.pixel(3 + 188, 3 + 42)), QColor(200, 10, 10));
        EXPECT_EQ(QColor(shot.pixel(3 + 189, 3 + 43)), QColor(128, 128, 128));
        // Not tiled.
        EXPECT_EQ(QColor(shot.pixel(shot.width() - 2, shot.height() - 2)), QColor(128, 128, 128));
    };
    check();
    area.resize(700, 500);
    // The short wait lets the resized area repaint; the picture keeps its offset and is still
    // drawn only once.
    QTest::qWait(20);
    check();
}
