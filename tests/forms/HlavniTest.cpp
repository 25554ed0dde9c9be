/*
 * Checks the main window THlavniDialog against its menu, toolbar and outlook tables, against the
 * Zobrazit section of the product ini and against its first showing. Bar values are written with
 * WriteBars before a window is constructed, because the window reads them while it is built, and
 * the toggles write them back for the next window to read. Menu items, buttons, toolbars and docks
 * are fetched by object name through Item, Button, Toolbar and Component. FirstShowing adds a show
 * followed by processEvents, so the first showing runs before its checks on the manual commands,
 * the tips buttons, the assistant and the welcome dialog.
 */
#include "ShellFixture.h"

#include "app/Hlavni.h"
#include "app/HlavniTables.h"
#include "app/Pomocnik.h"
#include "app/Uvitani.h"
#include "core/Data.h"
#include "core/Placement.h"
#include "shell/DialogRule.h"
#include "shell/Forms.h"
#include "shell/MenuKeys.h"
#include "widgets/Hint.h"
#include "widgets/LookOut.h"
#include "widgets/NStatusBar.h"
#include "widgets/Toolbar97.h"

#include <QAction>
#include <QCheckBox>
#include <QMdiArea>
#include <QMenu>
#include <QMetaMethod>
#include <QTest>

using namespace hlavni;

namespace {

// Keys of section Zobrazit in the order BarSettings() lists its bars; the tests pair the n-th
// value with the n-th setting, so both orders must agree.
const char *const kBarKeys[] = {"Standardni", "Databaze",     "Okna",
                                "TipyDne",    "StavovyRadek", "PanelOutlook"};

} // namespace

class HlavniTest : public ShellFixture
{
protected:
    // Values pair with keys by position; more than six would run past kBarKeys, and fewer leave
    // the later keys as they were.
    void WriteBars(std::initializer_list<int> values)
    {
        int i = 0;
        for (int value : values)
            Product().writeInteger(QStringLiteral("Zobrazit"), QLatin1String(kBarKeys[i++]), value);
    }

    bool BarShown(THlavniDialog &main, const char *bar)
    {
        // isHidden, unlike isVisible, answers for a window that was never shown; the name must
        // exist, as findChild gives null otherwise.
        return !main.findChild<QWidget *>(QLatin1String(bar))->isHidden();
    }
};

// Every handler the tables name is a slot of the main window, so no command
// is silently dead.
TEST_F(HlavniTest, EveryHandlerOfTheTablesExists)
{
    // The window is never shown; only its meta-object is read.
    THlavniDialog main;
    QStringList names;
    for (const MenuItem &row : MainMenu())
        if (row.handler)
            names << QLatin1String(row.handler);
    for (const MenuItem &row : PopupMenus())
        if (row.handler)
            names << QLatin1String(row.handler);
    for (const ToolButton &row : ToolButtons())
        if (row.handler)
            names << QLatin1String(row.handler);
    for (const LookOutButton &row : LookOutButtons())
        if (row.handler)
            names << QLatin1String(row.handler);
    for (const QString &name : names)
        EXPECT_GE(main.metaObject()->indexOfSlot(QString(name + "()").toLatin1()), 0)
            << name.toStdString();
}

TEST_F(HlavniTest, CommandsCarryTheirTextsKeysAndStates)
{
    THlavniDialog main;
    struct Case
    {
        const char *item;
        const char *text; // as the menu shows it, key after a tab
        bool enabled;
        bool visible;
    } cases[] = {
        {"MS2", "&Otevřít databázi...\tCtrl+O", true, true},
        {"MS3", "&Zavřít\tCtrl+F4", false, true},
        {"MU6", "&Uložit záznam\tEnter", false, true},
        {"MU4", "Odstranit zázna&m\tCtrl+Del", false, true},
        {"PNa5", "&Nový záznam\tIns", true, true},
        {"MU8", "Přejít n&a", false, true},
        {"MZ1", "Panely &nástrojů          ", true, true},
        // A hidden item also reads as disabled in Qt until it is shown again.
        {"o41", "o4", false, false},
        {"Napoveda1", "Nápo&věda pro Kazetovnu 2000\tF1", true, true},
        {"Otevtdatabzi1", "Otevřít databázi\tCtrl+O", true, true},
    };
    for (const Case &c : cases) {
        // Items are looked up by object name, so a renamed item stops the test at ASSERT_NE before
        // its text is read.
        QAction *item = main.Item(QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr) << c.item;
        // Texts are compared whole, including accelerator ampersands, the key after the tab and
        // any trailing blanks.
        EXPECT_EQ(item->text(), QString::fromUtf8(c.text)) << c.item;
        EXPECT_EQ(item->isEnabled(), c.enabled) << c.item;
        EXPECT_EQ(item->isVisible(), c.visible) << c.item;
    }
    // Hints, toolbar captions and check marks are compared letter for letter with what the window
    // builds.
    EXPECT_EQ(widgets::hint(main.Item(u"PN2")),
              QStringLiteral("Zobraz nebo skryje panel Databáze"));
    EXPECT_EQ(widgets::hint(main.Item(u"DR16")), QStringLiteral("Vybere puflicistické pořady"));
    EXPECT_EQ(main.Toolbar(u"StandardniL")->caption(), QStringLiteral("Srandardní"));
    EXPECT_TRUE(main.Item(u"D0")->isChecked());
    EXPECT_FALSE(main.Item(u"DR6")->isChecked());

    // Genre items follow the menu's own order, not their numbers.
    const QList<QAction *> genres = main.Menu(u"MN7")->actions();
    ASSERT_GE(genres.size(), 5);
    // The fifth genre action is DR28, which shows that the menu's order, not the item number,
    // decides the position.
    EXPECT_EQ(genres[4]->objectName(), QStringLiteral("DR28"));
    EXPECT_EQ(genres[4]->text(), QStringLiteral("Bojový film"));

    EXPECT_EQ(main.Button(u"TD10")->isEnabled(), false);
    EXPECT_EQ(main.LookOutButton(u"OS1")->isEnabled(), true);
    EXPECT_EQ(widgets::hint(main.LookOutButton(u"UD10")),
              QStringLiteral("Vrátí změny aktuálního záznamu ve vybrané databázi"));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Kazetovna 2000"));

    // The toolbars on their docks at their design positions.
    const struct
    {
        widgets::TToolbar97 *bar;
        widgets::TDock97 *dock;
        int position;
    } bars[] = {{main.Toolbar(u"StandardniL"), main.Component<widgets::TDock97>(u"DockListy"), 0},
                {main.Toolbar(u"DatabazeL"), main.Component<widgets::TDock97>(u"DockListy"), 209},
                {main.Toolbar(u"OknaL"), main.Component<widgets::TDock97>(u"DockListy"), 459},
                {main.Toolbar(u"TipyDneL"), main.Component<widgets::TDock97>(u"DockTipy"), 0}};
    // Each toolbar must sit on its designed dock at its designed offset; three share DockListy and
    // the tips toolbar has DockTipy to itself.
    for (const auto &b : bars) {
        EXPECT_EQ(b.bar->dockedTo(), b.dock) << b.bar->objectName().toStdString();
        EXPECT_EQ(b.bar->dockPos(), b.position) << b.bar->objectName().toStdString();
    }
}

TEST_F(HlavniTest, BarsFollowSectionZobrazitAtCreation)
{
    struct Case
    {
        std::initializer_list<int> keys;
    } cases[] = {{{1, 1, 1, 1, 1, 1}}, {{0, 0, 0, 0, 0, 0}}, {{1, 0, 2, 1, 0, 1}}};
    // Only 1 shows a bar: the third case's value 2 is expected to hide its bar and uncheck both
    // items just as 0 does.
    for (const Case &c : cases) {
        WriteBars(c.keys);
        // A new window per case, as the settings are read while it is built.
        THlavniDialog main;
        int i = 0;
        for (int value : c.keys) {
            const BarSetting &s = BarSettings()[i++];
            const bool shown = value == 1;
            EXPECT_EQ(BarShown(main, s.bar), shown) << s.key << "=" << value;
            EXPECT_EQ(main.Item(QString::fromLatin1(s.menuItem))->isChecked(), shown) << s.menuItem;
            EXPECT_EQ(main.Item(QString::fromLatin1(s.popupItem))->isChecked(), shown)
                << s.popupItem;
        }
    }
}

TEST_F(HlavniTest, TogglesChangeBarChecksAndKeyTogether)
{
    WriteBars({1, 1, 1, 1, 1, 1});
    THlavniDialog main;
    main.show();
    for (const BarSetting &s : BarSettings()) {
        // The popup twin hides, the main menu's item shows again.
        main.Item(QString::fromLatin1(s.popupItem))->trigger();
        EXPECT_FALSE(BarShown(main, s.bar)) << s.bar;
        EXPECT_FALSE(main.Item(QString::fromLatin1(s.menuItem))->isChecked()) << s.menuItem;
        EXPECT_FALSE(main.Item(QString::fromLatin1(s.popupItem))->isChecked()) << s.popupItem;
        EXPECT_EQ(Product().readInteger("Zobrazit", QLatin1String(s.key), -1), 0) << s.key;

        main.Item(QString::fromLatin1(s.menuItem))->trigger();
        EXPECT_TRUE(BarShown(main, s.bar)) << s.bar;
        EXPECT_TRUE(main.Item(QString::fromLatin1(s.popupItem))->isChecked()) << s.popupItem;
        EXPECT_EQ(Product().readInteger("Zobrazit", QLatin1String(s.key), -1), 1) << s.key;
    }
    // The next start reads what the toggles wrote.
    main.Item(u"PN3")->trigger();
    THlavniDialog next;
    EXPECT_FALSE(BarShown(next, "OknaL"));
    EXPECT_FALSE(next.Item(u"P1M3")->isChecked());
}

TEST_F(HlavniTest, HiddenStatusBarStillTakesItsTexts)
{
    // The fifth key, StavovyRadek, is 0, so the status bar starts hidden.
    WriteBars({1, 1, 1, 1, 0, 1});
    THlavniDialog main;
    // Panel texts are stored even while the bar is hidden, and MZ2 then shows the bar with the
    // text still in place.
    main.SetPanelText(2, QStringLiteral("      Standardní databáze"));
    EXPECT_EQ(main.Component<widgets::TNStatusBar>(u"StavovyRadek")->panelText(2),
              QStringLiteral("      Standardní databáze"));
    main.Item(u"MZ2")->trigger();
    // isVisibleTo is used because the main window itself is never shown.
    EXPECT_TRUE(main.Component<widgets::TNStatusBar>(u"StavovyRadek")->isVisibleTo(&main));
    EXPECT_EQ(main.PanelText(2), QStringLiteral("      Standardní databáze"));
}

TEST_F(HlavniTest, DockRulesKeepEachToolbarOnItsOwnDock)
{
    THlavniDialog main;
    main.show();
    auto *listy = main.Component<widgets::TDock97>(u"DockListy");
    auto *tipy = main.Component<widgets::TDock97>(u"DockTipy");
    // Docking a list toolbar onto DockTipy leaves it on DockListy, while nullptr frees it; each
    // bar goes back to DockListy before the next one is tried.
    for (widgets::TToolbar97 *bar :
         {main.Toolbar(u"StandardniL"), main.Toolbar(u"DatabazeL"), main.Toolbar(u"OknaL")}) {
        bar->setDockedTo(tipy);
        EXPECT_EQ(bar->dockedTo(), listy) << bar->objectName().toStdString();
        bar->setDockedTo(nullptr);
        EXPECT_TRUE(bar->isFloating()) << bar->objectName().toStdString();
        bar->setDockedTo(listy);
    }
    widgets::TToolbar97 *tips = main.Toolbar(u"TipyDneL");
    // The tips toolbar is held to DockTipy in the same way.
    tips->setDockedTo(listy);
    EXPECT_EQ(tips->dockedTo(), tipy);
    tips->setDockedTo(nullptr);
    EXPECT_TRUE(tips->isFloating());
}

TEST_F(HlavniTest, FloatingToolbarsCloseButtonUnchecksAndWritesZero)
{
    WriteBars({1, 1, 1, 1, 1, 1});
    THlavniDialog main;
    main.show();
    struct Case
    {
        widgets::TToolbar97 *bar;
        const char *item, *twin, *key;
    } cases[] = {{main.Toolbar(u"StandardniL"), "PN1", "P1M1", "Standardni"},
                 {main.Toolbar(u"DatabazeL"), "PN2", "P1M2", "Databaze"},
                 {main.Toolbar(u"OknaL"), "PN3", "P1M3", "Okna"},
                 {main.Toolbar(u"TipyDneL"), "PN4", "P1M4", "TipyDne"}};
    for (const Case &c : cases) {
        c.bar->setDockedTo(nullptr);
        // Once undocked the bar has its own top-level window, which must be exposed before it
        // takes clicks.
        QWidget *floating = c.bar->window();
        ASSERT_NE(floating, &main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(floating));
        // Clicks ten pixels in from the right and top edges of the floating window, where its
        // close box is expected.
        const QPoint closeBox(floating->width() - 10, 10);
        QTest::mouseClick(floating, Qt::LeftButton, {}, closeBox);
        EXPECT_TRUE(c.bar->isHidden()) << c.key;
        EXPECT_FALSE(main.Item(QString::fromLatin1(c.item))->isChecked()) << c.key;
        EXPECT_FALSE(main.Item(QString::fromLatin1(c.twin))->isChecked()) << c.key;
        // Closing writes 0 for the bar just as the menu toggles do; the -1 default would reveal a
        // missing key.
        EXPECT_EQ(Product().readInteger("Zobrazit", QLatin1String(c.key), -1), 0) << c.key;
        // Only the menus bring it back.
        main.Item(QString::fromLatin1(c.item))->trigger();
        EXPECT_FALSE(c.bar->isHidden()) << c.key;
    }
}

TEST_F(HlavniTest, RestoredWindowIsTheDesignedSizeCentred)
{
    WriteBars({1, 1, 1, 1, 1, 1});
    THlavniDialog main;
    // Maximising first makes showNormal restore the normal geometry, which must be 607 x 416
    // placed by placement::CentredOnScreen for the fixture's screen.
    main.showMaximized();
    QCoreApplication::processEvents();
    main.showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(main.size(), QSize(607, 416));
    EXPECT_EQ(main.pos(), placement::CentredOnScreen(ScreenSize(), QSize(607, 416)));
}

TEST_F(HlavniTest, OutlookCaptionsAndStatusBarInTimesNewRoman13)
{
    THlavniDialog main;
    QList<QWidget *> texts = {main.findChild<QWidget *>("StavovyRadek")};
    for (widgets::TLookOutButton *button : main.findChildren<widgets::TLookOutButton *>())
        texts.append(button);
    // One status bar and nineteen outlook buttons; asserting the count keeps a new button from
    // escaping the font check.
    ASSERT_EQ(texts.size(), 1 + 19);
    for (QWidget *text : texts) {
        EXPECT_EQ(text->font().family(), "Times New Roman") << text->objectName().toStdString();
        EXPECT_EQ(text->font().pixelSize(), 13) << text->objectName().toStdString();
    }
}

TEST_F(HlavniTest, HintUnderTheMouseStandsInTheStatusBar)
{
    THlavniDialog main;
    main.resize(800, 500);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    widgets::TToolbarButton97 *open = main.Button(u"TS2");
    // Hovering TS2 should put its hint, led by six blanks as the panel shows it, into panel 0.
    QTest::mouseMove(open, open->rect().center());
    // The hint follows the mouse through the event loop; a failing wait
    // ends at the bound.
    const auto shows = [&](const char *text) {
        const QString expected = QString::fromUtf8(text);
        // qWaitFor keeps the event loop running and polls until the text matches or ten seconds
        // pass.
        return QTest::qWaitFor([&] { return main.PanelText(0) == expected; }, 10000);
    };
    EXPECT_TRUE(shows("      Zobrazí dialog pro otevření databáze"))
        << main.PanelText(0).toStdString();
    // A place without a hint of its own shows the window's.
    QTest::mouseMove(main.ClientArea(), main.ClientArea()->rect().center());
    EXPECT_TRUE(shows("      Stiskněte klávesu F1 pro nápovědu"))
        << main.PanelText(0).toStdString();
}

TEST_F(HlavniTest, OutlookPageHeadingPlaysItsSound)
{
    THlavniDialog main;
    main.show();
    widgets::TLookOutPage *page = main.LookOutPage(u"LookOutPage2");
    // Emitting clicked directly runs the heading's handler without a mouse; played must then hold
    // exactly one file, Lista.wav.
    emit page->clicked();
    EXPECT_EQ(played, QStringList{QStringLiteral("Lista.wav")});
}

class FirstShowing : public HlavniTest
{
protected:
    void Show(THlavniDialog &main)
    {
        // The first showing runs once the window is on the screen.
        main.show();
        // processEvents runs the work queued by the show, which is where the first showing
        // happens.
        QCoreApplication::processEvents();
    }
};

TEST_F(FirstShowing, ManualCommandsNeedProgramAndStartPage)
{
    // Both program names, with and without .exe, must enable the commands when the start page
    // exists; either part alone leaves them disabled.
    struct Case
    {
        const char *program;
        bool page;
        bool enabled;
    } cases[] = {{"ManualQP4000.exe", true, true},
                 {"ManualQP4000", true, true},
                 {"ManualQP4000.exe", false, false},
                 {nullptr, true, false}};
    for (const Case &c : cases) {
        // The program folder is emptied and remade for each case so no file from an earlier case
        // is left behind.
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        if (c.program) {
            Touch(QLatin1String(c.program));
            // The file gets owner read, write and execute permission before the window is made.
            QFile(folder.filePath(QLatin1String(c.program)))
                .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        if (c.page) {
            QDir(folder.path()).mkpath("Html/Kazetovna2000");
            Touch("Html/Kazetovna2000/Index.htm");
        }
        THlavniDialog main;
        Show(main);
        // EM in the menu and EM1 on the toolbar must agree in every case.
        EXPECT_EQ(main.Item(u"EM")->isEnabled(), c.enabled) << (c.program ? c.program : "-");
        EXPECT_EQ(main.Button(u"EM1")->isEnabled(), c.enabled);
    }
}

TEST_F(FirstShowing, TipsButtonsFollowTheTipsTableFile)
{
    {
        THlavniDialog main;
        Show(main);
        EXPECT_FALSE(main.Button(u"TT1")->isEnabled());
        EXPECT_FALSE(main.Button(u"TT2")->isEnabled());
    }
    // A file touched at Data/TIPYX.DBF is enough to enable both tips buttons in a new window.
    Touch("Data/TIPYX.DBF");
    THlavniDialog main;
    Show(main);
    EXPECT_TRUE(main.Button(u"TT1")->isEnabled());
    EXPECT_TRUE(main.Button(u"TT2")->isEnabled());
}

// Until the tips and welcome dialogs exist, the chain shows the assistant by
// the family ini alone.
TEST_F(FirstShowing, AssistantFollowsThePomocnikKey)
{
    struct Case
    {
        const char *pomocnik;
        bool shown;
    } cases[] = {{"1", true}, {"0", false}, {"", false}};
    for (const Case &c : cases) {
        Family().writeString("Nastaveni", "Pomocnik", QLatin1String(c.pomocnik));
        Family().writeString("Nastaveni", "Uvitani", "1");
        Product().writeInteger("Zobrazit", "Tipy", 1);
        // The assistant exists before the main window is shown, and its visibility afterwards is
        // what the case checks.
        TPomocnikDialog assistant;
        THlavniDialog main;
        Show(main);
        EXPECT_EQ(assistant.isVisible(), c.shown) << c.pomocnik;
    }
}

TEST_F(FirstShowing, DamagedTipsTableSaysSoAndTheChainGoesOn)
{
    TDataModule1 data;
    {
        QFile file(folder.filePath("Data/TIPYX.DBF"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file exists but holds bytes that are no table at all, so opening it fails.
        file.write("no table at all");
    }
    Family().writeString("Nastaveni", "Pomocnik", "1");
    TPomocnikDialog assistant;
    THlavniDialog main;
    Show(main);
    // Exactly one failure is reported, the tips buttons stay disabled and the chain still goes on
    // to show the assistant.
    EXPECT_EQ(failures.size(), 1);
    EXPECT_FALSE(main.Button(u"TT1")->isEnabled());
    EXPECT_TRUE(assistant.isVisible());
}

TEST_F(FirstShowing, WelcomeComesWithTheAssistantAboveIt)
{
    Family().writeString("Nastaveni", "Pomocnik", "1");
    Family().writeString("Nastaveni", "Uvitani", "1");
    TUvitaniDialog welcome;
    QCheckBox *check = welcome.CheckBox1;

    TPomocnikDialog assistant;
    assistant.move(100, 100); // the start chain's fit test fails here
    THlavniDialog main;
    Show(main);
    EXPECT_TRUE(welcome.isVisible());
    // The welcome's check box is expected ticked when Uvitani is 1.
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(assistant.isVisible());
    // The chain moves the assistant from 100, 100 to its work home for this screen and its own
    // size.
    EXPECT_EQ(assistant.pos(),
              placement::AssistantHome(placement::Home::Work, ScreenSize(), assistant.size()));
}
