// The delete and save questions, closing a record window and the main
// window, and the printer set-up, driven on the real forms.
#include "CommandsFixture.h"

#include "core/CatalogueRegistry.h"
#include "core/FolderUse.h"
#include "report/Output.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

using QuestionsTest = CommandsFixture;

// How a question is answered.
enum class Answer { YesButton, EnterKey, NoButton, EscKey };

// Maps an answer to the caption of its button ("Ano", "Ne") or to the name of its key. It serves
// only as text in failure messages and traces. The return after the switch covers a value outside
// the four enumerators.
const char *NameOf(Answer answer)
{
    switch (answer) {
    case Answer::YesButton:
        return "Ano";
    case Answer::EnterKey:
        return "Enter";
    case Answer::NoButton:
        return "Ne";
    case Answer::EscKey:
        return "Esc";
    }
    return "";
}

// Sends the answer the way a user gives it. Buttons get a left mouse click, while Enter and Esc go
// as key clicks to the question widget itself. Callers pass OfficeButton1 as yes and OfficeButton2
// as no.
void Give(Answer answer, QWidget *question, widgets::TOfficeButton *yes, widgets::TOfficeButton *no)
{
    switch (answer) {
    case Answer::YesButton:
        QTest::mouseClick(yes, Qt::LeftButton);
        break;
    case Answer::NoButton:
        QTest::mouseClick(no, Qt::LeftButton);
        break;
    case Answer::EnterKey:
        QTest::keyClick(question, Qt::Key_Return);
        break;
    case Answer::EscKey:
        QTest::keyClick(question, Qt::Key_Escape);
        break;
    }
}

// Yes and Enter confirm, so the question acts by deleting or storing. No and Esc decline. The
// tests use this to pick the expected record count or stored values.
bool Stores(Answer answer)
{
    return answer == Answer::YesButton || answer == Answer::EnterKey;
}

} // namespace

// The delete question ------------------------------------------------------------------

TEST_F(QuestionsTest, DeleteFromEachCatalogueChangesOnlyThatTable)
{
    // All four catalogues stay open for the whole loop, so a delete in one can be checked against
    // the three tables that must not change.
    for (int n = 1; n <= 4; ++n)
        ASSERT_TRUE(Open(n));
    // files[k] is the table of catalogue k+1, so files[n - 1] is the one under test.
    const char *const files[] = {"VideoS", "Video1", "Video2", "Video3"};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        TDatabaze1Dialog *window = RecordWindow(n);
        window->ShowWindow();
        // For n = 2 this selects cassette 22, which is the key expected to vanish from Video1's
        // map below.
        window->MP10Click(); // the middle cassette, 20 + n
        // Takes a snapshot of every table's FILM1 column, keyed by cassette number, before the
        // question is even asked.
        QMap<int, QString> before[4];
        for (int k = 0; k < 4; ++k)
            before[k] = Stored(files[k], "FILM1");

        // From the menu for odd catalogues, from the popup for even ones.
        if (n % 2)
            main->MU4Click();
        else
            window->MP4Click();
        // The command only raises the question. Kontrola carries the catalogue number as text,
        // which tells the answer which window to act on.
        ASSERT_TRUE(odstranit->isVisible());
        EXPECT_EQ(odstranit->Kontrola->text(), QString::number(n));
        // While the question is up, indicator 6 shows, indicator 10 is hidden and the main form is
        // disabled.
        EXPECT_TRUE(Shown(main->Indicator(6)));
        EXPECT_FALSE(Shown(main->Indicator(10)));
        EXPECT_FALSE(FormEnabled(main.get()));
        EXPECT_EQ(window->Table()->recordCount(), 3) << "the command deletes nothing itself";

        // Confirming hides the question, swaps indicator 6 for 10 and enables the main form again.
        QTest::mouseClick(odstranit->OfficeButton1, Qt::LeftButton);
        EXPECT_FALSE(odstranit->isVisible());
        EXPECT_FALSE(Shown(main->Indicator(6)));
        EXPECT_TRUE(Shown(main->Indicator(10)));
        EXPECT_TRUE(FormEnabled(main.get()));
        // The window shows the following cassette.
        EXPECT_EQ(window->C1->text(), QString::number(30 + n));
        // Only the tested catalogue loses its key. For n = 3, key 23 is removed from Video2's
        // snapshot, and the other three maps must match their snapshots unchanged.
        for (int k = 0; k < 4; ++k) {
            QMap<int, QString> expected = before[k];
            if (k == n - 1)
                expected.remove(20 + n);
            EXPECT_EQ(Stored(files[k], "FILM1"), expected) << files[k];
        }
    }
    // Each of the four questions plays the sound once.
    EXPECT_EQ(played.count("Dotaz.wav"), 4);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// Each round moves to the last cassette with MP11Click before asking. In the order No, Esc, Enter,
// Yes the count goes 3, 3, 2, 1, so 33 and then 23 are deleted and 13 is left.
TEST_F(QuestionsTest, DeleteQuestionAnsweredByButtonAndByKey)
{
    TDatabaze1Dialog *window = Open(3); // 13, 23, 33
    ASSERT_TRUE(window);
    for (Answer answer : {Answer::NoButton, Answer::EscKey, Answer::EnterKey, Answer::YesButton}) {
        window->MP11Click();
        const int count = window->Table()->recordCount();
        window->MP4Click();
        ASSERT_TRUE(odstranit->isVisible());
        Give(answer, odstranit.get(), odstranit->OfficeButton1, odstranit->OfficeButton2);
        EXPECT_FALSE(odstranit->isVisible()) << NameOf(answer);
        EXPECT_EQ(window->Table()->recordCount(), count - (Stores(answer) ? 1 : 0))
            << NameOf(answer);
        EXPECT_TRUE(FormEnabled(main.get()));
    }
    // Deleting the last one leaves the new last cassette.
    EXPECT_EQ(window->C1->text(), QStringLiteral("13"));
    // Other keys do nothing.
    window->MP4Click();
    // A and Space are not answers, so the question stays open. Esc then closes it without
    // deleting, which leaves the single record.
    QTest::keyClick(odstranit.get(), Qt::Key_A);
    QTest::keyClick(odstranit.get(), Qt::Key_Space);
    EXPECT_TRUE(odstranit->isVisible());
    QTest::keyClick(odstranit.get(), Qt::Key_Escape);
    EXPECT_EQ(window->Table()->recordCount(), 1);
}

TEST_F(QuestionsTest, DeleteQuestionOfNoCatalogueOrOfAnEmptyOne)
{
    // Catalogue 2's table is written with no cassettes at all.
    WriteCatalogue("Video1", {});
    TDatabaze1Dialog *window = Open(2);
    ASSERT_TRUE(window);
    // With Kontrola "0" no window has that number, so Enter only hides the question and reports
    // nothing.
    odstranit->Kontrola->setText(QStringLiteral("0"));
    PlaceBubbleBesideAssistant(odstranit.get(), placement::BubbleKind::Question);
    QTest::keyClick(odstranit.get(), Qt::Key_Return);
    EXPECT_FALSE(odstranit->isVisible());
    EXPECT_TRUE(failures.isEmpty());

    // The engine refuses: its message, and the question stays for "Ne".
    window->MP4Click();
    // On the empty table the engine refuses the delete and reports one failure. The question stays
    // up with the main form still disabled, and only "Ne" closes it.
    QTest::mouseClick(odstranit->OfficeButton1, Qt::LeftButton);
    EXPECT_EQ(failures.size(), 1);
    EXPECT_TRUE(odstranit->isVisible());
    EXPECT_FALSE(FormEnabled(main.get()));
    QTest::mouseClick(odstranit->OfficeButton2, Qt::LeftButton);
    EXPECT_FALSE(odstranit->isVisible());
    EXPECT_TRUE(FormEnabled(main.get()));
}

TEST_F(QuestionsTest, DeleteQuestionLooksAsDesigned)
{
    // Pins the designed pixel sizes and geometries, the Czech texts and the button hints of both
    // questions.
    EXPECT_EQ(odstranit->size(), QSize(272, 98));
    EXPECT_EQ(odstranit->Label2->text(),
              QStringLiteral("Opravdu chcete tento záznam trvale odstranit ?"));
    EXPECT_EQ(odstranit->Label1->pos(), QPoint(45, 25));
    EXPECT_EQ(odstranit->OfficeButton1->geometry(), QRect(60, 72, 64, 20));
    EXPECT_EQ(odstranit->OfficeButton2->geometry(), QRect(132, 72, 64, 20));
    EXPECT_EQ(widgets::hint(odstranit->OfficeButton1),
              QStringLiteral("Odstraní aktuální záznam a uzavře dialogové okno"));
    EXPECT_EQ(widgets::hint(odstranit->OfficeButton2),
              QStringLiteral("Uzavře dialogové okno bez odstranění záznamu"));
    EXPECT_EQ(konec->size(), QSize(305, 102));
    EXPECT_EQ(konec->Label2->text(),
              QStringLiteral("Chcete uložit právě prováděné změny v databázi ?"));
    EXPECT_EQ(konec->Label3->geometry(), QRect(45, 25, 240, 15));
    EXPECT_EQ(widgets::hint(konec->OfficeButton1),
              QStringLiteral("Uloží prováděné změny a uzavře dialogové okno"));
    EXPECT_EQ(widgets::hint(konec->OfficeButton2),
              QStringLiteral("Uzavře dialogové okno bez uložení prováděných změn"));
    // FindForm must resolve each question by its object name to the fixture's own instance.
    EXPECT_EQ(FindForm(u"DotazKonecDialog"), konec.get());
    EXPECT_EQ(FindForm(u"DotazOdstranitDialog"), odstranit.get());
}

// The save question --------------------------------------------------------------------

TEST_F(QuestionsTest, SaveQuestionAnsweredByButtonAndByKey)
{
    // Every round rewrites Video1 with cassettes 12 and 22 and reopens it. This way a value stored
    // in one round cannot hide a failure to store in the next.
    for (Answer answer : {Answer::YesButton, Answer::EnterKey, Answer::NoButton, Answer::EscKey}) {
        SCOPED_TRACE(NameOf(answer));
        WriteCatalogue("Video1", {12, 22});
        TDatabaze1Dialog *window = Open(2);
        ASSERT_TRUE(window);
        dbase::Table *table = window->Table();
        // Enters edit mode, then changes the title (J1) and length (DE1) and picks speed 1, so an
        // unsaved edit is pending when the window is closed.
        window->MP5Click();
        Type(window, "J1", "Pelíšky");
        Type(window, "DE1", "110");
        ChooseSpeed(window, 1, true);
        // The frame's close button: the window stays, minimised in edit mode,
        // while the question asks.
        EXPECT_FALSE(CloseWindow(window));
        ASSERT_TRUE(konec->isVisible());
        EXPECT_TRUE(window->SubWindow()->isMinimized());
        EXPECT_TRUE(window->EditMode());
        EXPECT_EQ(table->state(), dbase::TableState::Edit);
        // IniKey(2) equal to 1 marks catalogue 2 as open. The question names it by number in
        // Kontrola and by display name in Label3.
        EXPECT_EQ(IniKey(2), 1);
        EXPECT_EQ(konec->Kontrola->text(), QStringLiteral("2"));
        EXPECT_EQ(konec->Label3->text(), QStringLiteral("Filmy & seriály"));
        EXPECT_TRUE(Shown(main->Indicator(6)));
        EXPECT_FALSE(FormEnabled(main.get()));

        Give(answer, konec.get(), konec->OfficeButton1, konec->OfficeButton2);
        // Flushes deleteLater, so the closed window and its sub-window are really gone before
        // RecordWindow(2) and the table are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(konec->isVisible());
        EXPECT_FALSE(RecordWindow(2));
        EXPECT_FALSE(table->isActive());
        // Whatever the answer, the window closes, its ini mark and Kontrola return to 0, and
        // neither indicator stays shown.
        EXPECT_EQ(IniKey(2), 0);
        EXPECT_EQ(konec->Kontrola->text(), QStringLiteral("0"));
        EXPECT_FALSE(Shown(main->Indicator(6)));
        EXPECT_FALSE(Shown(main->Indicator(10)));
        EXPECT_TRUE(FormEnabled(main.get()));
        // Yes or Enter stores the typed title, today's date and the recomputed free time. No or
        // Esc leaves the original title and an empty date and free time.
        const bool stores = Stores(answer);
        EXPECT_EQ(Stored("Video1", "FILM1").value(12),
                  stores ? QStringLiteral("Pelíšky") : QStringLiteral("Film kazety 12"));
        EXPECT_EQ(Stored("Video1", "DATUM").value(12), stores ? TodayText() : QString());
        // Stored with its free time, not with the one it had before.
        EXPECT_EQ(Stored("Video1", "ZBYTEK").value(12), stores ? QStringLiteral("130") : "");
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    }
}

TEST_F(QuestionsTest, NewCassetteStoredByTheQuestionHasItsFreeTime)
{
    TDatabaze1Dialog *window = Open(1);
    ASSERT_TRUE(window);
    // Starts a new cassette numbered 5. Closing the sub-window directly asks the same question as
    // the frame's close button.
    window->MP12Click();
    Type(window, "C1", "5");
    Type(window, "DELKA1", "180");
    window->SubWindow()->close();
    ASSERT_TRUE(konec->isVisible());
    // Catalogue 1 always has the fixed standard name in the question.
    EXPECT_EQ(konec->Label3->text(), QStringLiteral("Standardní databáze programu Kazetovna"));
    QTest::keyClick(konec.get(), Qt::Key_Return);
    // The free time is written by the answer that stores the new cassette. The window then closes.
    EXPECT_EQ(Stored("VideoS", "ZBYTEK").value(5), QStringLiteral("360"));
    EXPECT_FALSE(RecordWindow(1));
}

TEST_F(QuestionsTest, WithTheLoanCardInEditTheAnswerKeepsTableAndWindow)
{
    for (Answer answer : {Answer::YesButton, Answer::EscKey}) {
        // Reuses the window if the previous round left it open, and opens catalogue 3 only the
        // first time.
        TDatabaze1Dialog *window = RecordWindow(3) ? RecordWindow(3) : Open(3);
        ASSERT_TRUE(window);
        window->MP5Click();
        Type(window, "J1", "Kolja");
        // With the loan card also in edit, answering ends only the record's edit. The window, its
        // open table and its minimised state all stay, for the loan card.
        EditCard(window); // the loan card in edit
        window->SubWindow()->close();
        ASSERT_TRUE(konec->isVisible());
        Give(answer, konec.get(), konec->OfficeButton1, konec->OfficeButton2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(konec->isVisible()) << NameOf(answer);
        EXPECT_EQ(RecordWindow(3), window) << NameOf(answer);
        EXPECT_FALSE(window->EditMode()) << NameOf(answer);
        EXPECT_TRUE(window->Table()->isActive()) << NameOf(answer);
        EXPECT_EQ(IniKey(3), 1);
        // Still minimised, now for the loan card.
        EXPECT_TRUE(window->SubWindow()->isMinimized()) << NameOf(answer);
        EXPECT_TRUE(window->LoanCardEditing()) << NameOf(answer);
        // Undoes the card edit and restores the window, so the next round starts from the same
        // state.
        RevertCard(window);
        window->ShowWindow();
    }
    // The Yes round stored "Kolja". The Esc round typed the same title and dropped it, so the
    // stored value comes from the first round.
    EXPECT_EQ(Stored("Video2", "FILM1").value(13), QStringLiteral("Kolja"));
}

TEST_F(QuestionsTest, StoreThatFailsLeavesTheWindowEditing)
{
    TDatabaze1Dialog *window = Open(4);
    ASSERT_TRUE(window);
    window->MP5Click();
    // "45.5" is refused by an integer field. The single failure quotes the edit's text as it is
    // shown.
    Type(window, "DE2", "45.5");
    window->SubWindow()->close();
    ASSERT_TRUE(konec->isVisible());
    QTest::mouseClick(konec->OfficeButton1, Qt::LeftButton);
    EXPECT_EQ(
        failures,
        QStringList{
            QStringLiteral("'%1' is not a valid integer value").arg(Edit(window, "DE2")->text())});
    EXPECT_FALSE(konec->isVisible());
    ASSERT_EQ(RecordWindow(4), window);
    EXPECT_TRUE(window->EditMode());
    // Back from its minimised state, to be mended.
    EXPECT_FALSE(window->SubWindow()->isMinimized());
    EXPECT_TRUE(window->Table()->isActive());
    EXPECT_TRUE(FormEnabled(main.get()));
    EXPECT_EQ(Stored("Video3", "DATUM").value(14), QString());
    // Mended, the same close stores it.
    failures.clear();
    Type(window, "DE2", "45");
    window->SubWindow()->close();
    QTest::mouseClick(konec->OfficeButton1, Qt::LeftButton);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_EQ(Stored("Video3", "ZBYTEK").value(14), QStringLiteral("435"));
}

// The window minimised behind the question does not write the value still
// in its edit: the answer does, and a value its field refuses is reported
// once.
TEST_F(QuestionsTest, AValueTheFieldRefusesIsReportedOnceByTheAnswer)
{
    TDatabaze1Dialog *window = Open(4);
    ASSERT_TRUE(window);
    window->MP5Click();
    Type(window, "DE2", "1-2");
    // Ctrl+F4 in the edit asks the question. processEvents lets the posted close and the question
    // run before the checks.
    QTest::keyClick(Edit(window, "DE2"), Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(konec->isVisible());
    EXPECT_TRUE(window->SubWindow()->isMinimized());
    // No failure yet: the refused value is reported only when the answer stores it.
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    QTest::mouseClick(konec->OfficeButton1, Qt::LeftButton);
    QCoreApplication::processEvents();
    // Exactly one message, for the floating point field. The window stays editing and is restored.
    EXPECT_EQ(failures, QStringList{"'1-2' is not a valid floating point value"});
    ASSERT_EQ(RecordWindow(4), window);
    EXPECT_TRUE(window->EditMode());
    EXPECT_FALSE(window->SubWindow()->isMinimized());
}

TEST_F(QuestionsTest, SaveQuestionNamesTheCatalogue)
{
    // The standard database's fixed name, whatever the open dialog shows.
    CatalogueRegistry::Instance().SetDisplayName(1, QStringLiteral("Něco jiného"));
    // Catalogue 1 ignores a display name set in the registry, while catalogue 3 takes it.
    CatalogueRegistry::Instance().SetDisplayName(3, QStringLiteral("Koncerty 2"));
    struct Case
    {
        const char *kontrola, *label3;
    } cases[] = {
        {"1", "Standardní databáze programu Kazetovna"},
        {"3", "Koncerty 2"},
        {"9", "Koncerty 2"}, // any other value leaves it as it was
    };
    for (const Case &c : cases) {
        konec->Kontrola->setText(QString::fromLatin1(c.kontrola));
        // Placing the bubble refreshes Label3 from Kontrola, so the text is checked after it.
        PlaceBubbleBesideAssistant(konec.get(), placement::BubbleKind::Question);
        EXPECT_EQ(konec->Label3->text(), QString::fromUtf8(c.label3)) << c.kontrola;
        // Without a window of that number either answer only closes.
        QTest::keyClick(konec.get(), Qt::Key_Return);
        EXPECT_FALSE(konec->isVisible());
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// Closing a window and the main window ---------------------------------------------

TEST_F(QuestionsTest, CloseItemFollowsTheActiveWindow)
{
    // Opening the Soubor menu updates its items. MS3 (close) is enabled only while a record window
    // exists.
    main->SouborClick();
    EXPECT_FALSE(Item("MS3")->isEnabled());
    TDatabaze1Dialog *window = Open(1);
    ASSERT_TRUE(window);
    main->SouborClick();
    EXPECT_TRUE(Item("MS3")->isEnabled());
    // Ctrl+F4 while editing brings the question instead of closing at once.
    window->MP5Click();
    QTest::keyClick(window->C1, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(konec->isVisible());
    EXPECT_EQ(RecordWindow(1), window);
    // Esc drops the edit and ends the window at once. The flush then removes the deleted object.
    QTest::keyClick(konec.get(), Qt::Key_Escape);
    EXPECT_FALSE(RecordWindow(1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // "Zavřít" in browse mode ends the window.
    window = Open(1);
    // In browse mode MS3 closes the window without asking.
    main->MS3Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(RecordWindow(1));
    main->SouborClick();
    EXPECT_FALSE(Item("MS3")->isEnabled());
}

TEST_F(QuestionsTest, ClosingTheMainWindowAsksAnEditingWindowFirst)
{
    struct Case
    {
        const char *name;
        QList<int> editing;
        QList<int> loanCard;
        // Two editing windows ask about 1 even though 3 was put into edit first. An editing window
        // is asked about before a window with only a loan card in edit. A loan card alone refuses
        // the close with no question.
        const char *asked; // Kontrola of the save question; nullptr: the close is accepted
    } cases[] = {
        {"two editing", {3, 1}, {}, "1"},
        {"editing before a loan card", {3}, {1}, "3"},
        {"loan card only", {}, {2}, nullptr},
        {"browsing", {}, {}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases may have closed a window, so any missing one of 1 to 3 is reopened.
        for (int n : {1, 2, 3}) {
            if (!RecordWindow(n)) {
                ASSERT_TRUE(Open(n));
            }
        }
        for (int n : c.editing)
            RecordWindow(n)->MP5Click();
        for (int n : c.loanCard)
            EditCard(RecordWindow(n));
        // Seeds Kontrola and the ini keys Pomocna and Tipy with values a refused close must keep
        // and an accepted close resets to 0 and "0".
        konec->Kontrola->setText(QStringLiteral("0"));
        Ini().writeInteger("Kontrola", "Pomocna", 2);
        Ini().writeString("Kontrola", "Tipy", "1");

        // close() returns whether the main window accepted the close event.
        const bool closed = main->close();
        if (c.asked) {
            EXPECT_FALSE(closed);
            EXPECT_TRUE(main->isVisible());
            EXPECT_TRUE(konec->isVisible());
            EXPECT_EQ(konec->Kontrola->text(), QString::fromLatin1(c.asked));
            // Answering does not close the main window.
            QTest::keyClick(konec.get(), Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(main->isVisible());
            EXPECT_FALSE(RecordWindow(QString::fromLatin1(c.asked).toInt()));
            EXPECT_EQ(Ini().readInteger("Kontrola", "Pomocna", -1), 2);
        } else if (!c.loanCard.isEmpty()) {
            // The loan notice is the loan card's; the window stays and the
            // main window with it.
            EXPECT_FALSE(closed);
            EXPECT_TRUE(RecordWindow(c.loanCard.first()));
        } else {
            EXPECT_TRUE(closed);
            for (int n = 1; n <= 4; ++n)
                EXPECT_EQ(IniKey(n), 0) << n;
            EXPECT_EQ(Ini().readInteger("Kontrola", "Pomocna", -1), 0);
            EXPECT_EQ(Ini().readString("Kontrola", "Tipy"), QStringLiteral("0"));
        }
        // Reverts loan cards and leaves any remaining edit, so the next case starts with every
        // window browsing.
        for (int n : {1, 2, 3})
            if (TDatabaze1Dialog *window = RecordWindow(n)) {
                RevertCard(window);
                if (window->EditMode())
                    window->MP13Click();
            }
        // Shows the main window again after an accepted close, for the next case.
        main->show();
    }
}

TEST_F(QuestionsTest, ClosingTheMainWindowWithNoWindowResetsTheIni)
{
    // A stale open mark with no window behind it is still cleared by the close.
    Ini().writeInteger("Otevreni", "Databaze3", 1); // left by an abnormal end
    Ini().writeInteger("Kontrola", "Pomocna", 4);
    EXPECT_TRUE(main->close());
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(IniKey(n), 0) << n;
    EXPECT_EQ(Ini().readInteger("Kontrola", "Pomocna", -1), 0);
    EXPECT_EQ(Ini().readString("Kontrola", "Tipy"), QStringLiteral("0"));
}

// A copy on another desktop may share the program folder and have its own
// catalogues open: the main window's end leaves their marks, and clears
// only those of this copy's windows. Alone, it clears all four.
TEST_F(QuestionsTest, ClosingTheMainWindowBesideAnotherCopyLeavesItsMarks)
{
    ASSERT_TRUE(Open(3));
    for (const bool another : {true, false}) {
        SCOPED_TRACE(another ? "another copy runs" : "alone");
        // In the "another copy runs" round, other joins the same program folder, so the close must
        // keep marks it did not set itself. other is destroyed at the end of each round.
        TFolderUse other;
        if (another)
            other.Join(folder.path());
        Ini().writeInteger("Otevreni", "Databaze1", 1); // the other copy's
        Ini().writeInteger("Otevreni", "Databaze3", 1);
        Ini().writeInteger("Kontrola", "Pomocna", 4);
        EXPECT_TRUE(main->close());
        // Mark 1 belongs to no window of this copy. It survives only while another copy shares the
        // folder, while this copy's mark 3 is cleared either way.
        EXPECT_EQ(IniKey(1), another ? 1 : 0);
        EXPECT_EQ(IniKey(3), 0);
        EXPECT_EQ(Ini().readInteger("Kontrola", "Pomocna", -1), 0);
        EXPECT_EQ(Ini().readString("Kontrola", "Tipy"), QStringLiteral("0"));
        main->show();
    }
}

// The printer set-up ---------------------------------------------------------------------

TEST_F(QuestionsTest, PrinterSetUpWorksOnTheCurrentPrinterWithoutAnyWindow)
{
    // What the set-up shows of Qt's printer dialog and of the printer's
    // properties: the printer, its paper and the orientation, nothing of a
    // print's own settings.
    QStringList seen;
    // QPointer becomes null if the dialog is destroyed. singleShot(0) runs only once MS9Click's
    // modal dialog is spinning its own event loop.
    QPointer<QPrintDialog> dialog;
    QTimer::singleShot(0, [&] {
        dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen << "dialog";
        // The set-up works on the shared current printer, not on a copy.
        EXPECT_EQ(dialog->printer(), &report::currentPrinter());
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Nastavení tiskárny"));
        if (auto *buttons = dialog->findChild<QDialogButtonBox *>()) {
            for (QAbstractButton *button : buttons->buttons()) {
                // Reset-role buttons of the button box must be hidden.
                if (buttons->buttonRole(button) == QDialogButtonBox::ResetRole) {
                    EXPECT_TRUE(button->isHidden());
                }
            }
        }
        auto *properties = dialog->findChild<QPushButton *>(QStringLiteral("properties"));
        // Without a properties button (it is platform dependent) the dialog is rejected. In that
        // case neither "properties button" nor "properties" is recorded.
        if (!properties) {
            dialog->reject();
            return;
        }
        seen << "properties button";
        // Queued before the click, because click() opens a second modal window and blocks until it
        // closes.
        QTimer::singleShot(0, [&] {
            QWidget *window = QApplication::activeModalWidget();
            // Checks only when a modal window other than the printer dialog came up. Only paper
            // size and orientation may be visible there.
            if (window && window != dialog) {
                seen << "properties";
                auto visible = [window](const char *name) {
                    QWidget *part = window->findChild<QWidget *>(QLatin1String(name));
                    return part && part->isVisibleTo(window);
                };
                EXPECT_TRUE(visible("pageSizeCombo"));
                EXPECT_TRUE(visible("portrait"));
                EXPECT_TRUE(visible("landscape"));
                EXPECT_FALSE(visible("topMargin"));
                EXPECT_FALSE(visible("pagesPerSheetCombo"));
                // The only tab left visible is the one holding the page set-up.
                for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
                    for (int i = 0; i < tabs->count(); ++i)
                        EXPECT_EQ(tabs->isTabVisible(i),
                                  tabs->widget(i)->isAncestorOf(
                                      window->findChild<QWidget *>(QStringLiteral("pageSetup"))));
                window->close();
            }
            // Queued after the properties window closes, so the printer dialog is rejected from
            // its own loop.
            QTimer::singleShot(0, [&] {
                if (dialog)
                    dialog->reject();
            });
        });
        properties->click();
    });
    main->MS9Click();
    EXPECT_TRUE(seen.contains("dialog")) << seen.join(' ').toStdString();
    // The button and the properties window are seen together or not at all.
    EXPECT_EQ(seen.contains("properties button"), seen.contains("properties"))
        << seen.join(' ').toStdString();
    // After the set-up, with no record window open, its menu item and toolbar button stay enabled.
    EXPECT_TRUE(Item("MS9")->isEnabled());
    EXPECT_TRUE(main->Button(u"TS4")->isEnabled());
}
