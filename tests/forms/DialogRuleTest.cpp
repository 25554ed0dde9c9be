/*
 * Checks the rule that TDialogRule::Install attaches to named dialogs. On show and close, the rule
 * toggles the status-bar indicators SBO1 to SBO10, appends sound names to the fixture's played
 * list, and disables or re-enables the main window, the assistant or an opener form. Each test
 * builds a frameless tool widget through Dialog, which registers it and installs the rule before
 * returning. The test then drives show and close and reads the result through Shown, MainEnabled,
 * AssistantEnabled and FormEnabled. SetUp clears played after showing the two forms, so every
 * recorded sound comes from the test's own steps.
 */
#include "ShellFixture.h"

#include "app/Hlavni.h"
#include "app/Pomocnik.h"
#include "core/CatalogueRegistry.h"
#include "shell/DialogRule.h"
#include "shell/FormEnabled.h"
#include "shell/Forms.h"

#include "widgets/NStatusBar.h"
#include "widgets/Toolbar97.h"
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <memory>

namespace {

// A stand-in dialog of a given name: the rule cares only about the name.
std::unique_ptr<QWidget> Dialog(const char *name, QSize size = {200, 120})
{
    auto dialog = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    dialog->setObjectName(QLatin1String(name));
    dialog->resize(size);
    RegisterForm(dialog.get());
    // Install runs here, before the caller shows the widget, so kinds that act on creation already
    // hold the main window disabled when Dialog returns; the InfoOtevritDialog test relies on
    // this.
    TDialogRule::Install(dialog.get());
    // The caller's unique_ptr owns the widget, so letting it go out of scope without close
    // destroys an unclosed dialog, which the progress-window test exercises.
    return dialog;
}

} // namespace

class DialogRuleTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        main = std::make_unique<THlavniDialog>();
        assistant = std::make_unique<TPomocnikDialog>();
        main->show();
        assistant->show();
        played.clear();
    }
    void TearDown() override
    {
        // The assistant is reset before the main window, the reverse of creation, and only then
        // does the base fixture tear down.
        assistant.reset();
        main.reset();
        ShellFixture::TearDown();
    }

    // isVisibleTo(main) asks whether the indicator would show relative to the main window, so the
    // answer does not depend on the main window itself being on screen.
    bool Shown(int indicator) const { return main->Indicator(indicator)->isVisibleTo(main.get()); }
    bool MainEnabled() const { return FormEnabled(main.get()); }
    bool AssistantEnabled() const { return FormEnabled(assistant.get()); }

    // A record window in the client area, as a catalogue's opening makes it.
    void OpenRecordWindow()
    {
        auto *window = new QWidget;
        window->setObjectName(QStringLiteral("Databaze2Dialog"));
        // The registry learns that catalogue 2 is open in this window before the window enters the
        // client area, as the opening of a catalogue does.
        CatalogueRegistry::Instance().MarkOpen(2, window);
        main->AddRecordWindow(window)->show();
    }

    std::unique_ptr<THlavniDialog> main;
    std::unique_ptr<TPomocnikDialog> assistant;
};

TEST_F(DialogRuleTest, WorkDialogShowsItsIndicatorSoundAndDisablesBoth)
{
    // SBO10 is shown first so the test can see the work dialog hide it and its close bring it
    // back.
    main->Indicator(10)->show();
    auto nahled = Dialog("NahledDialog");
    nahled->show();
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(10));
    EXPECT_EQ(played, QStringList{"Dialog.wav"});
    EXPECT_FALSE(MainEnabled());
    EXPECT_FALSE(AssistantEnabled());

    nahled->close();
    EXPECT_FALSE(Shown(1));
    EXPECT_TRUE(Shown(10));
    EXPECT_TRUE(MainEnabled());
    EXPECT_TRUE(AssistantEnabled());
}

// The ways closing sets SBO10 back.
TEST_F(DialogRuleTest, Sbo10OnClosingFollowsTheRow)
{
    // Each row gives a dialog name, the two conditions set up before it, and whether SBO10 must be
    // visible after close. For example, VymazatDialog ends hidden with only the catalogue key set
    // but shown with a record window open.
    struct Case
    {
        const char *dialog;
        bool recordWindow;
        bool catalogueKey; // catalogue 3 open in another copy
        bool sbo10After;
    } cases[] = {
        {"DotazOdstranitDialog", false, false, true}, // shown
        {"VymazatDialog", false, true, false},        // if a record window is open
        {"VymazatDialog", true, false, true},
        {"IniDialog", false, false, false},
        {"NapovedaDialog", true, false, true},
        {"DotazKonecDialog", true, true, false}, // kept hidden
        {"PrevodDialog", false, false, false},   // if a catalogue is open
        {"PrevodDialog", false, true, true},
        {"DotazVypujckaDialog", true, false, true},
        {"DotazPrevodDialog", false, true, true},
    };
    Touch("Data/Video2.dbf");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialog);
        // Each row undoes the previous one: other copies are killed, Databaze3 under Otevreni is
        // written as 0, and every client-area sub-window is deleted. This way only the row's own
        // catalogueKey and recordWindow flags decide the outcome.
        KillOtherCopies();
        Product().writeInteger("Otevreni", "Databaze3", 0);
        if (c.catalogueKey)
            OpenInOtherCopy(3);
        for (QMdiSubWindow *sub : main->ClientArea()->subWindowList())
            delete sub;
        if (c.recordWindow)
            OpenRecordWindow();
        main->Indicator(10)->show();
        auto dialog = Dialog(c.dialog);
        dialog->show();
        // Every dialog in the table hides SBO10 while it is shown; the rows differ only in what
        // close does.
        EXPECT_FALSE(Shown(10));
        dialog->close();
        EXPECT_EQ(Shown(10), c.sbo10After);
    }
}

TEST_F(DialogRuleTest, DialogsThatLeaveSbo10Alone)
{
    for (const char *name : {"OtevreniDialog", "NovyDialog", "UvitaniDialog", "TipyDialog"}) {
        SCOPED_TRACE(name);
        // Each name runs with SBO10 first hidden, then shown, and neither show nor close may
        // change it.
        for (bool shown : {false, true}) {
            main->Indicator(10)->setVisible(shown);
            auto dialog = Dialog(name);
            dialog->show();
            EXPECT_EQ(Shown(10), shown);
            dialog->close();
            EXPECT_EQ(Shown(10), shown);
        }
    }
}

TEST_F(DialogRuleTest, SoundsAndIndicatorsByKind)
{
    struct Case
    {
        const char *dialog;
        const char *sound; // nullptr: silent
        int indicator;     // 0: none
    } cases[] = {
        {"OtevreniDialog", "Dialog.wav", 3},    {"NovyDialog", "Dialog.wav", 4},
        {"NajitDialog", "Dialog.wav", 2},       {"VymazatDialog", "Dotaz.wav", 6},
        {"DotazVypujckaDialog", "Info.wav", 7}, {"NapovedaDialog", nullptr, 8},
        {"UvitaniDialog", nullptr, 8},          {"TipyDialog", nullptr, 0},
        {"OProgramuDialog", nullptr, 0},        {"JmenoDialog", nullptr, 4},
        {"VysledekDialog", nullptr, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialog);
        // Cleared per row, because each show appends to played.
        played.clear();
        auto dialog = Dialog(c.dialog);
        dialog->show();
        EXPECT_EQ(played, c.sound ? QStringList{QLatin1String(c.sound)} : QStringList());
        // Exactly the row's indicator among SBO1 to SBO9 must be lit; with indicator 0 all nine
        // must be hidden.
        for (int n = 1; n <= 9; ++n)
            EXPECT_EQ(Shown(n), n == c.indicator) << "SBO" << n;
        dialog->close();
        // For indicator 0 the && short-circuits to false, so the check passes without calling
        // Shown(0).
        EXPECT_FALSE(c.indicator && Shown(c.indicator));
    }
}

TEST_F(DialogRuleTest, FollowUpDisablesOnlyItsOpenerAndLeavesTheIndicator)
{
    auto nahled = Dialog("NahledDialog", {200, 214});
    auto stitky = Dialog("StitkyDialog", {150, 90});
    // nahled is placed as a work dialog first, and played is cleared afterwards so the emptiness
    // check below covers only the follow-up.
    PlaceBubbleBesideAssistant(nahled.get(), placement::BubbleKind::WorkDialog);
    played.clear();
    // The follow-up appears at placement::BesideOpener of nahled's position offset by -200, 71. It
    // disables nahled only, plays nothing and leaves SBO1 to its opener.
    PlaceBesideOpener(stitky.get(), nahled.get(), -200, 71);
    EXPECT_FALSE(FormEnabled(nahled.get()));
    EXPECT_TRUE(stitky->isVisible());
    EXPECT_EQ(stitky->pos(), placement::BesideOpener(nahled->pos(), -200, 71));
    EXPECT_TRUE(played.isEmpty());
    EXPECT_TRUE(Shown(1));

    stitky->close();
    EXPECT_TRUE(FormEnabled(nahled.get()));
    EXPECT_TRUE(Shown(1)); // the opener's close hides it
    // Closing the follow-up re-enables its opener alone; the main window stays disabled until
    // nahled itself closes.
    EXPECT_FALSE(MainEnabled());
    nahled->close();
    EXPECT_FALSE(Shown(1));
    EXPECT_TRUE(MainEnabled());
}

TEST_F(DialogRuleTest, SourceDriveChooserHasNoCloseHandler)
{
    main->Indicator(10)->show();
    auto prevod = Dialog("PrevodDialog");
    auto disketa = Dialog("DisketaDialog");
    prevod->show();
    PlaceBesideOpener(disketa.get(), prevod.get(), -100, -40);
    // Nothing runs on this close, so prevod stays disabled, SBO9 stays lit and SBO10 stays hidden.
    disketa->close();
    // Its commands enable the conversion dialog themselves.
    EXPECT_FALSE(FormEnabled(prevod.get()));
    EXPECT_TRUE(Shown(9));
    EXPECT_FALSE(Shown(10));
}

TEST_F(DialogRuleTest, NameNoticeAlsoDisablesTheNameWindow)
{
    main->Indicator(4)->show();
    auto jmeno = Dialog("JmenoDialog");
    auto notice = Dialog("DotazJmenoDialog");
    jmeno->show();
    // The notice lights SBO7, hides SBO4 and disables jmeno on top of what jmeno already disables;
    // its close restores only SBO4 and jmeno.
    notice->show();
    EXPECT_FALSE(FormEnabled(jmeno.get()));
    EXPECT_FALSE(Shown(4));
    EXPECT_TRUE(Shown(7));
    notice->close();
    EXPECT_TRUE(FormEnabled(jmeno.get()));
    EXPECT_TRUE(Shown(4));
    EXPECT_FALSE(Shown(7));
    // The name window still holds the main window and the assistant.
    EXPECT_FALSE(MainEnabled());
    EXPECT_FALSE(AssistantEnabled());
    jmeno->close();
    EXPECT_TRUE(MainEnabled());
}

TEST_F(DialogRuleTest, ProgressWindowDisablesTheMainWindowFromItsCreation)
{
    {
        auto progress = Dialog("InfoOtevritDialog");
        // The main window is already disabled before show, while the assistant stays enabled.
        EXPECT_FALSE(MainEnabled());
        EXPECT_TRUE(AssistantEnabled());
        progress->show();
        EXPECT_TRUE(Shown(3));
        EXPECT_EQ(played, QStringList{"Info.wav"});
        progress->close();
        EXPECT_TRUE(MainEnabled());
        EXPECT_FALSE(Shown(3));
    }
    // A run that fails frees its window unclosed: the main window comes back.
    {
        auto progress = Dialog("InfoNajitDialog");
        progress->show();
        EXPECT_FALSE(MainEnabled());
    }
    // The main window is re-enabled by destroying the unclosed widget, with no close event
    // involved.
    EXPECT_TRUE(MainEnabled());
}

TEST_F(DialogRuleTest, SecondCopyWarningDisablesOnlyTheAssistant)
{
    auto kopie = Dialog("KopieDialog");
    // This kind disables only the assistant and plays no sound.
    kopie->show();
    EXPECT_FALSE(AssistantEnabled());
    EXPECT_TRUE(MainEnabled());
    EXPECT_TRUE(played.isEmpty());
    kopie->close();
    EXPECT_TRUE(AssistantEnabled());
}

// A disabled form takes no input but keeps its looks.
TEST_F(DialogRuleTest, DisabledMainWindowTakesNoClicksButLooksTheSame)
{
    auto nahled = Dialog("NahledDialog");
    nahled->show();
    QAction *twin = main->Item(u"P1M5");
    // Both the status bar and the button still report isEnabled while the form is disabled, so the
    // block is not done with setEnabled; only the click count shows that input is refused.
    EXPECT_TRUE(main->Component<widgets::TNStatusBar>(u"StavovyRadek")->isEnabled());
    EXPECT_TRUE(main->Button(u"TS2")->isEnabled());
    int clicks = 0;
    QObject::connect(main->Button(u"TS2"), &QAbstractButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(main->Button(u"TS2"), Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    nahled->close();
    QTest::mouseClick(main->Button(u"TS2"), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // The one TS2 click that got through must leave the action P1M5 checked.
    EXPECT_TRUE(twin->isChecked());
}

TEST_F(DialogRuleTest, FloatingToolbarBelongsToTheDisabledMainWindow)
{
    // Undocking gives the toolbar its own top-level window, asserted next, so the test checks that
    // the block reaches buttons floating outside the main window.
    main->Toolbar(u"StandardniL")->setDockedTo(nullptr);
    ASSERT_NE(main->Toolbar(u"StandardniL")->window(), main.get());
    int clicks = 0;
    QObject::connect(main->Button(u"TS2"), &QAbstractButton::clicked, [&] { ++clicks; });
    auto otevreni = Dialog("OtevreniDialog");
    otevreni->show();
    QTest::mouseClick(main->Button(u"TS2"), Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    otevreni->close();
    QTest::mouseClick(main->Button(u"TS2"), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}
