/*
 * Checks the tips dialog and the tip field on the main toolbar of a started program: browsing that
 * wraps at both ends, one row shared by toolbar and dialog, missing, empty and damaged tip tables,
 * keys and focus order, and the show-at-start switch. Each test writes the tip table with
 * WriteTips and settings through Product() or Family() before Start(). Tests that loop over cases
 * call DestroyForms, and where they count reports also clear failures, so each case starts with
 * new forms. Reported errors are collected in failures, whose size the tests compare.
 */
#include "HelpFixture.h"

#include "../core/AnotherCopysLock.h"
#include "Journaling.h"

#include "app/Tipy.h"
#include "widgets/DBEdit.h"
#include "widgets/DBText.h"
#include "widgets/Toolbar97.h"

#include <QCheckBox>
#include <QPushButton>

#include <fcntl.h>
#include <unistd.h>

class TipsTest : public HelpFixture
{
protected:
    // The dialog is looked up by its object name in the fixture's forms on every call, so it
    // returns the live instance after each Start().
    TTipyDialog *Tips() { return Form<TTipyDialog>(u"TipyDialog"); }

    // The program started with the tips dialog switched on.
    void StartWithTips()
    {
        // The switch has to be stored before Start(), which reads it to decide whether the dialog
        // opens.
        Product().writeInteger("Zobrazit", "Tipy", 1);
        Start();
        ASSERT_TRUE(Tips()->isVisible());
    }
    QString Tip() { return Tips()->DBText1->text(); }
};

TEST_F(TipsTest, BrowsingRunsRoundAtBothEnds)
{
    WriteTips({"první", "druhý", "třetí"});
    // A fresh table wraps at once on "Předchozí tip". Reaching an end by pressing takes one more
    // press on the same row before wrapping, as both mirrored cases show.
    const struct
    {
        const char *what;
        std::vector<int> presses; // -1 "Předchozí tip", +1 "Další tip"
        std::vector<const char *> shown;
    } cases[] = {
        {"previous on a fresh table", {-1}, {"třetí"}},
        {"previous from the second", {1, -1, -1, -1}, {"druhý", "první", "první", "třetí"}},
        {"next mirrored", {1, 1, 1, 1}, {"druhý", "třetí", "třetí", "první"}},
        {"next after the last reached by previous", {-1, 1}, {"třetí", "první"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Destroying the forms resets the table position, so each case starts on the first row.
        DestroyForms();
        StartWithTips();
        EXPECT_EQ(Tip(), QStringLiteral("první"));
        for (size_t i = 0; i < c.presses.size(); ++i) {
            Click(c.presses[i] < 0 ? Tips()->Button3 : Tips()->Button2);
            EXPECT_EQ(Tip(), QString::fromUtf8(c.shown[i])) << "press " << i;
        }
    }
}

TEST_F(TipsTest, ToolbarAndDialogShowTheSameTip)
{
    WriteTips({"první", "druhý", "třetí"});
    StartWithTips();
    auto *edit = Main()->Component<widgets::TDBEdit>(u"DBEdit1");
    EXPECT_EQ(edit->text(), QStringLiteral("první"));
    // TT2 steps forward and TT1 steps back. Both move the same row the dialog shows, and Button2
    // moves the toolbar's edit too.
    Main()->TT2Click();
    EXPECT_EQ(Tip(), QStringLiteral("druhý"));
    EXPECT_EQ(edit->text(), QStringLiteral("druhý"));
    Click(Tips()->Button2);
    EXPECT_EQ(edit->text(), QStringLiteral("třetí"));
    Main()->TT1Click();
    EXPECT_EQ(Tip(), QStringLiteral("druhý"));
    // A menu-opened dialog keeps the row the toolbar stands on.
    Click(Tips()->Button1);
    Main()->MN4Click();
    EXPECT_EQ(Tip(), QStringLiteral("druhý"));
    EXPECT_EQ(Tips()->pos(), QPoint(453, 418));
}

TEST_F(TipsTest, MissingEmptyAndDamagedTables)
{
    const struct
    {
        const char *what;
        // A missing or damaged file shows the notice. An empty table shows no notice but still has
        // no tip, and only the damaged file is reported.
        int rows; // -1 no file, -2 a damaged file
        bool notice;
        int failures;
    } cases[] = {
        {"no file", -1, true, 0},
        {"no rows", 0, false, 0},
        {"damaged file", -2, true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DestroyForms();
        failures.clear();
        QFile::remove(folder.filePath("Data/TIPYX.DBF"));
        if (c.rows == 0)
            WriteTips({});
        if (c.rows == -2) {
            QFile file(folder.filePath("Data/TIPYX.DBF"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("no table at all");
        }
        StartWithTips();
        EXPECT_EQ(Tips()->Label5->isVisible(), c.notice);
        EXPECT_EQ(Tips()->DBText1->isVisible(), !c.notice);
        EXPECT_EQ(Tips()->Button2->isEnabled(), !c.notice);
        EXPECT_EQ(Tips()->Button3->isEnabled(), !c.notice);
        EXPECT_EQ(Main()->Button(u"TT1")->isEnabled(), !c.notice);
        EXPECT_TRUE(Tip().isEmpty());
        EXPECT_EQ(failures.size(), c.failures);
        // Browsing after the failure must neither show a tip nor report the error again.
        Click(Tips()->Button2);
        Main()->TT1Click();
        EXPECT_TRUE(Tip().isEmpty());
        EXPECT_EQ(failures.size(), c.failures);
    }
}

// A damaged table says so once at start, whether the tips dialog follows the
// main window's first showing or not; opening the dialog later tries again.
TEST_F(TipsTest, ADamagedTableIsReportedOnceAtStart)
{
    // Runs once with the dialog opening at start and once without. In both cases the start reports
    // the damage exactly once.
    for (const int tipsOn : {1, 0}) {
        SCOPED_TRACE(tipsOn);
        DestroyForms();
        failures.clear();
        QFile file(folder.filePath("Data/TIPYX.DBF"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("no table at all");
        file.close();
        Product().writeInteger("Zobrazit", "Tipy", tipsOn);
        Start();
        EXPECT_EQ(Tips()->isVisible(), tipsOn == 1);
        ASSERT_EQ(failures.size(), 1);
        EXPECT_FALSE(Main()->Button(u"TT1")->isEnabled());
        if (tipsOn == 0) {
            // Opening the dialog from the menu tries the table again and reports the same message
            // a second time.
            Main()->MN4Click();
            EXPECT_TRUE(Tips()->Label5->isVisible());
            EXPECT_EQ(failures.size(), 2);
            EXPECT_EQ(failures[1], failures[0]);
        }
    }
}

TEST_F(TipsTest, NoTipIsDrawnUnderTheNotice)
{
    WriteTips({"první"});
    StartWithTips();
    Click(Tips()->Button1);
    // The table stays open for the toolbar; its file is gone meanwhile.
    QFile::remove(folder.filePath("Data/TIPYX.DBF"));
    Main()->MN4Click();
    EXPECT_TRUE(Tips()->Label5->isVisible());
    EXPECT_FALSE(Tips()->DBText1->isVisible());
}

TEST_F(TipsTest, TipsAreShownAsPlainTextFromAnyLetterCase)
{
    // A lower-case file name must still be found. The tip's markup is shown as literal text in
    // both the dialog and the toolbar edit.
    WriteTips({"<b>x</b>"}, QStringLiteral("tipyx.dbf"));
    StartWithTips();
    EXPECT_FALSE(Tips()->Label5->isVisible());
    EXPECT_EQ(Tip(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(Tips()->DBText1->textFormat(), Qt::PlainText);
    EXPECT_EQ(Main()->Component<widgets::TDBEdit>(u"DBEdit1")->text(), QStringLiteral("<b>x</b>"));
}

TEST_F(TipsTest, KeysOfTheDialog)
{
    WriteTips({"první", "druhý", "třetí"});
    StartWithTips();
    TTipyDialog *tips = Tips();
    // The focus starts on "Zavřít"; Tab goes "Předchozí tip", "Další tip",
    // "Zavřít", the check box.
    EXPECT_EQ(tips->focusWidget(), tips->Button1);
    // Follows the focus chain from a widget, skipping widgets that Tab cannot reach, to find what
    // Tab would focus next.
    const auto next = [](QWidget *w) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    EXPECT_EQ(next(tips->Button3), tips->Button2);
    EXPECT_EQ(next(tips->Button2), tips->Button1);
    EXPECT_EQ(next(tips->Button1), tips->CheckBox1);
    EXPECT_EQ(next(tips->CheckBox1), tips->Button3);

    // Space presses the focused button and Return activates it too; Return on the check box
    // neither toggles it nor closes the dialog.
    QTest::keyClick(tips->Button2, Qt::Key_Space);
    EXPECT_EQ(Tip(), QStringLiteral("druhý"));
    QTest::keyClick(tips->Button3, Qt::Key_Return);
    EXPECT_EQ(Tip(), QStringLiteral("první"));
    QTest::keyClick(tips->CheckBox1, Qt::Key_Space);
    EXPECT_FALSE(tips->CheckBox1->isChecked());
    QTest::keyClick(tips->CheckBox1, Qt::Key_Return);
    EXPECT_TRUE(tips->isVisible());
    QTest::keyClick(tips->CheckBox1, Qt::Key_Escape);
    EXPECT_FALSE(tips->isVisible());
    // The unchecked box switches the dialog off for the next start.
    EXPECT_EQ(Product().readInteger("Zobrazit", "Tipy", -1), 0);

    // Escape closes the dialog whichever button has focus.
    for (QWidget *control :
         {static_cast<QWidget *>(tips->Button1), static_cast<QWidget *>(tips->Button3)}) {
        Main()->MN4Click();
        ASSERT_TRUE(tips->isVisible());
        EXPECT_FALSE(tips->CheckBox1->isChecked());
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_FALSE(tips->isVisible());
    }
    Main()->MN4Click();
    QTest::keyClick(tips->Button1, Qt::Key_Return);
    EXPECT_FALSE(tips->isVisible());
}

// Another copy changing the settings when the dialog closes: the switch is
// not stored, which is said, and the start's chain goes on to the assistant.
TEST_F(TipsTest, AnotherCopyChangingTheSettingsStopsNotTheChainAtClosing)
{
    WriteTips({"první"});
    Family().writeString("Nastaveni", "Pomocnik", "1");
    Family().writeString("Nastaveni", "Uvitani", "0");
    StartWithTips();
    ASSERT_FALSE(Assistant()->isVisible());
    // Snapshot of the settings file, compared at the end to prove that nothing was written while
    // the other copy held the lock.
    const QByteArray before = [&] {
        QFile ini(folder.filePath(QStringLiteral("Kazetovna2000.ini")));
        return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    }();
    AnotherCopysLock other(folder.filePath(QStringLiteral(".Kazetovna2000.ini.lock")));
    ASSERT_TRUE(other.held());
    // The dialog is closed while the lock is held, so storing the switch fails. The start's chain
    // still has to go on to the assistant.
    QTest::keyClick(Tips()->Button1, Qt::Key_Escape);
    other.release();
    EXPECT_FALSE(Tips()->isVisible());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().contains(QStringLiteral("právě mění jiná spuštěná kopie")))
        << failures.first().toStdString();
    EXPECT_TRUE(Assistant()->isVisible());
    QFile ini(folder.filePath(QStringLiteral("Kazetovna2000.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), before);
}

TEST_F(TipsTest, ToolbarTipIsReadOnlyAndShowsItsBeginning)
{
    const QString longTip = QStringLiteral("Tip, který je mnohem delší než políčko na liště, ") +
                            QString(200, QLatin1Char('x'));
    WriteTips({longTip, longTip});
    Start();
    widgets::TDBEdit *edit = Main()->Component<widgets::TDBEdit>(u"DBEdit1");
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->focusPolicy(), Qt::ClickFocus);
    // The cursor is moved to the end first, so the check below shows that stepping to the next tip
    // resets it to 0 and the text's start stays in view.
    edit->setCursorPosition(edit->text().size());
    Main()->TT2Click();
    EXPECT_EQ(edit->text(), longTip);
    EXPECT_EQ(edit->cursorPosition(), 0);
}
