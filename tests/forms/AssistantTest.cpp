/*
 * Tests of the assistant window and of the second-copy warning, built on ShellFixture and driven
 * directly by calls, mouse clicks and key clicks. A test creates a TPomocnikDialog, and for the
 * second copy also a TKopieDialog. It then checks the window's position against
 * placement::AssistantHome or CentredOnScreen over ScreenSize(), its visibility, FormEnabled, the
 * Pomocnik key in the Family() ini, the sound names collected in played, and the messages in
 * failures. Bubble placement goes through PlaceBubbleBesideAssistant, which may move or show the
 * assistant. The warning tests call ShowSecondCopyWarning before the warning is confirmed or
 * closed.
 */
#include "ShellFixture.h"

#include "../core/AnotherCopysLock.h"
#include "Journaling.h"

#include "app/Kopie.h"
#include "app/Pomocnik.h"
#include "shell/DialogRule.h"
#include "shell/FormEnabled.h"
#include "shell/Forms.h"
#include "widgets/FormShape.h"
#include "widgets/OfficeButton.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

using placement::BubbleKind;

class AssistantTest : public ShellFixture
{
};

// Show writes "1" and plays the start sound. Close writes "0" and appends the end sound, so played
// holds both names in that order.
TEST_F(AssistantTest, ShowAndCloseWritePomocnikAndPlayTheirSounds)
{
    TPomocnikDialog assistant;
    EXPECT_FALSE(assistant.isVisible());
    // Before the first show, the window already stands at its work home for its own size.
    EXPECT_EQ(assistant.pos(),
              placement::AssistantHome(placement::Home::Work, ScreenSize(), assistant.size()));
    assistant.show();
    EXPECT_EQ(Family().readString("Nastaveni", "Pomocnik"), QStringLiteral("1"));
    EXPECT_EQ(played, QStringList{"PomocnikStart.wav"});
    assistant.close();
    EXPECT_EQ(Family().readString("Nastaveni", "Pomocnik"), QStringLiteral("0"));
    EXPECT_EQ(played, (QStringList{"PomocnikStart.wav", "PomocnikKonec.wav"}));
    // The product ini is none of the assistant's business.
    EXPECT_FALSE(QFile::exists(folder.filePath("Kazetovna2000.ini")));
}

// No welcome form is registered here, so the double-click has nothing to open and the assistant
// stays enabled.
TEST_F(AssistantTest, DoubleClickWithoutWelcomeBalloonDoesNothing)
{
    TPomocnikDialog assistant;
    assistant.show();
    assistant.FormClick();
    EXPECT_TRUE(FormEnabled(&assistant));
}

TEST_F(AssistantTest, PlacementReHomesAndShowsTheAssistantByTheFamilyIni)
{
    // In each placement case, pomocnik is the key written after any show and visible says whether
    // the window was shown first. at is where the window is moved, and rehomed and visibleAfter
    // are the expected outcome.
    struct Case
    {
        const char *what;
        const char *pomocnik;
        bool visible;
        QPoint at;
        bool rehomed;
        bool visibleAfter;
    } cases[] = {
        {"dragged to the upper left", "1", true, {10, 10}, true, true},
        {"fits where it stands", "1", true, {500, 400}, false, true},
        {"closed before: shown again", "0", false, {500, 400}, false, true},
        {"hidden though the key says shown", "1", false, {500, 400}, false, false},
    };
    // By the rule checked below, a 203 by 221 bubble beside an assistant at (10, 10) would stand
    // at (-127, -181), so the assistant goes home. At (500, 400) the bubble fits at (363, 209) and
    // the assistant stays.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TPomocnikDialog assistant;
        assistant.move(c.at);
        if (c.visible)
            assistant.show();
        // The key is written after show, which itself writes "1", so the case decides what the
        // placement reads. "0" with a hidden window means it is shown again; "1" with a hidden
        // window means it stays hidden.
        Family().writeString("Nastaveni", "Pomocnik", QLatin1String(c.pomocnik));
        // Cleared so that only sounds caused by the placement are counted.
        played.clear();

        QWidget dialog(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        dialog.resize(203, 221);
        PlaceBubbleBesideAssistant(&dialog, BubbleKind::WorkDialog);

        const QPoint home =
            placement::AssistantHome(placement::Home::Work, ScreenSize(), assistant.size());
        EXPECT_EQ(assistant.pos(), c.rehomed ? home : c.at);
        EXPECT_EQ(assistant.isVisible(), c.visibleAfter);
        // The start sound is expected with a re-homing or with a showing done by the placement,
        // and not for a window already up that stays put.
        EXPECT_EQ(played.contains("PomocnikStart.wav"),
                  c.rehomed || (c.visibleAfter && !c.visible));
        const QPoint a = assistant.pos();
        // Measured from the assistant's final position: x = a.x - 137 and y = a.y - 191 for this
        // 203 by 221 bubble.
        EXPECT_EQ(dialog.pos(), QPoint(a.x() + 104 - 203 - 38, a.y() - 221 + 30));
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST_F(AssistantTest, LoanNoticeStandsFifteenLowerThanAQuestion)
{
    TPomocnikDialog assistant;
    assistant.show();
    QWidget question(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    question.resize(272, 98);
    PlaceBubbleBesideAssistant(&question, BubbleKind::Question);
    QWidget notice(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    notice.resize(272, 98);
    PlaceBubbleBesideAssistant(&notice, BubbleKind::LoanNotice);
    // For a 272-wide bubble the left edge is assistant.x - 227, and its bottom lines up with the
    // assistant's bottom.
    EXPECT_EQ(question.x(), assistant.x() - 272 + 45);
    EXPECT_EQ(question.y() + question.height(), assistant.y() + assistant.height());
    EXPECT_EQ(notice.y(), question.y() + 15);
}

class SecondCopyTest : public ShellFixture
{
};

TEST_F(SecondCopyTest, AssistantCentredWarningBesideItAndBlinking)
{
    TPomocnikDialog assistant;
    TKopieDialog warning;
    ShowSecondCopyWarning(&assistant, &warning);

    // The assistant is centred, and the 320 by 97 warning then stands at x = assistant.x - 285 and
    // y = assistant.y + 7.
    EXPECT_EQ(assistant.pos(), placement::CentredOnScreen(ScreenSize(), assistant.size()));
    EXPECT_EQ(warning.size(), QSize(320, 97));
    EXPECT_EQ(warning.pos(), QPoint(assistant.x() - 320 + 35, assistant.y() + 104 - 97));
    EXPECT_EQ(warning.FormShape1->balloonPosition(), widgets::bpRightTop);
    // The assistant is disabled while the warning is up.
    EXPECT_FALSE(FormEnabled(&assistant));
    EXPECT_EQ(warning.Timer1->interval(), 500);
    EXPECT_TRUE(warning.Timer1->isActive());

    // The first tick turns the initial pink into the lighter one.
    EXPECT_EQ(warning.Color(), TKopieDialog::kDark);
    // Starting from kDark, each Timer1Timer call flips between kLight and kDark.
    const int expected[] = {TKopieDialog::kLight, TKopieDialog::kDark, TKopieDialog::kLight};
    for (int colour : expected) {
        warning.Timer1Timer();
        EXPECT_EQ(warning.Color(), colour);
    }
    // Hidden, it stops blinking.
    warning.hide();
    EXPECT_FALSE(warning.Timer1->isActive());
}

TEST_F(SecondCopyTest, ConfirmingClosesTheAssistantAndEndsTheCopy)
{
    struct Case
    {
        const char *how;
        std::function<void(TKopieDialog &)> confirm;
    } cases[] = {
        {"Ok", [](TKopieDialog &w) { QTest::mouseClick(w.OfficeButton2, Qt::LeftButton); }},
        {"Enter", [](TKopieDialog &w) { QTest::keyClick(&w, Qt::Key_Return); }},
        {"Esc", [](TKopieDialog &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    // Each way of confirming (the button, Return, Escape) must emit closed once, hide the
    // assistant and write "0".
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        TPomocnikDialog assistant;
        TKopieDialog warning;
        // The spy is created before the warning is shown, so no emission of closed is missed.
        QSignalSpy ended(&assistant, &TPomocnikDialog::closed);
        ShowSecondCopyWarning(&assistant, &warning);
        EXPECT_EQ(Family().readString("Nastaveni", "Pomocnik"), QStringLiteral("1"));
        c.confirm(warning);
        EXPECT_EQ(ended.count(), 1);
        EXPECT_FALSE(assistant.isVisible());
        EXPECT_EQ(Family().readString("Nastaveni", "Pomocnik"), QStringLiteral("0"));
    }
    // Nothing of the product ini or the data is touched.
    EXPECT_FALSE(QFile::exists(folder.filePath("Kazetovna2000.ini")));
    EXPECT_TRUE(QDir(folder.filePath("Data")).isEmpty());
}

// Another copy changing the family's settings for longer than a change
// waits: the assistant's mark is not stored, which is said, and the second
// copy ends all the same.
TEST_F(SecondCopyTest, ConfirmingEndsTheCopyWhileAnotherCopyChangesTheSettings)
{
    TPomocnikDialog assistant;
    TKopieDialog warning;
    QSignalSpy ended(&assistant, &TPomocnikDialog::closed);
    ShowSecondCopyWarning(&assistant, &warning);
    // Holds the lock file named here, standing for another running copy, across the whole click.
    AnotherCopysLock other(folder.filePath(QStringLiteral(".QP4000.ini.lock")));
    ASSERT_TRUE(other.held());
    QTest::mouseClick(warning.OfficeButton2, Qt::LeftButton);
    // Released only after the click has returned, so the whole write attempt met a held lock.
    other.release();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(assistant.isVisible());
    // Exactly one message is expected, and the key keeps the "1" written when the warning was
    // shown.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().contains(QStringLiteral("právě mění jiná spuštěná kopie")))
        << failures.first().toStdString();
    EXPECT_EQ(Family().readString("Nastaveni", "Pomocnik"), QStringLiteral("1"));
}

TEST_F(SecondCopyTest, ClosingTheWarningOtherwiseGivesTheAssistantBack)
{
    TPomocnikDialog assistant;
    TKopieDialog warning;
    QSignalSpy ended(&assistant, &TPomocnikDialog::closed);
    ShowSecondCopyWarning(&assistant, &warning);
    // Closed directly rather than confirmed: the assistant is enabled and visible again, and
    // closed is not emitted.
    warning.close();
    EXPECT_TRUE(FormEnabled(&assistant));
    EXPECT_TRUE(assistant.isVisible());
    EXPECT_EQ(ended.count(), 0);
}

// With a welcome balloon in place, the double-click opens it after its own
// fit test and holds the main window and the assistant.
TEST_F(AssistantTest, DoubleClickOpensTheWelcomeBalloon)
{
    QWidget main;
    main.setObjectName("HlavniDialog");
    // Both forms are registered under these object names; with nothing registered, the
    // double-click does nothing, as the earlier test shows.
    RegisterForm(&main);
    QWidget welcome(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    welcome.setObjectName("UvitaniDialog");
    welcome.resize(300, 200);
    RegisterForm(&welcome);

    struct Case
    {
        QPoint at;
        bool moves;
    } cases[] = {{{500, 400}, false}, {{205, 400}, true}, {{500, 171}, true}};
    for (const Case &c : cases) {
        TPomocnikDialog assistant;
        assistant.move(c.at);
        assistant.show();
        // Re-enabled each round, since the previous double-click disabled the main window.
        SetFormEnabled(&main, true);
        assistant.FormClick();
        const QPoint home =
            placement::AssistantHome(placement::Home::Work, ScreenSize(), assistant.size());
        EXPECT_EQ(assistant.pos(), c.moves ? home : c.at);
        EXPECT_TRUE(welcome.isVisible());
        EXPECT_FALSE(FormEnabled(&main));
        EXPECT_FALSE(FormEnabled(&assistant));
        // Hidden so that the next case begins with the welcome balloon closed.
        welcome.hide();
    }
}
