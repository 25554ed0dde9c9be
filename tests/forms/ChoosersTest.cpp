// The report-kind chooser and its follow-up choosers: placement, hand-over of
// mode and catalogue number, keys, and the film rows a cassette's outputs
// show.
#include "ChoosersFixture.h"

#include <QEnterEvent>

namespace {

// 'x' gives true and any other character false; an empty pattern gives an empty list.
QList<bool> Filled(const char *pattern)
{
    QList<bool> filled;
    for (const char *c = pattern; *c; ++c)
        filled.append(*c == 'x');
    return filled;
}

} // namespace

// The case size is the highest filled slot among the first slotCount slots, and slots past
// slotCount are ignored. For "xxx-x" in 4 only "xxx-" counts, so films is 3. A list shorter than
// slotCount counts as empty at the end: "xx" in 5 shows "xx---".
TEST(FilmRows, CaseIsTheHighestFilledSlotAndEmptyTitlesBelowItAreHidden)
{
    struct Case
    {
        const char *titles; // 'x' filled, '-' empty, title 1 first
        int slotCount;
        int films;
        const char *shown;
    } cases[] = {
        {"xxxxx", 4, 4, "xxxx"},  {"xxxx-", 4, 4, "xxxx"},  {"xxx--", 4, 3, "xxx-"},
        {"xx---", 4, 2, "xx--"},  {"x----", 4, 1, "x---"},  {"-----", 4, 0, "----"},
        {"xxx-x", 4, 3, "xxx-"},  {"-x---", 4, 2, "-x--"},  {"xxx-x", 5, 5, "xxx-x"},
        {"xxxxx", 5, 5, "xxxxx"}, {"----x", 5, 5, "----x"}, {"----x", 4, 0, "----"},
        {"xx", 5, 2, "xx---"},    {"", 4, 0, "----"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.titles) + " in " + std::to_string(c.slotCount));
        const FilmRows rows = ChooseFilmRows(Filled(c.titles), c.slotCount);
        EXPECT_EQ(rows.films, c.films);
        EXPECT_EQ(rows.shown, Filled(c.shown));
        // Shown(k) takes a 1-based slot and agrees with the shown list.
        for (int k = 1; k <= c.slotCount; ++k)
            EXPECT_EQ(rows.Shown(k), c.shown[k - 1] == 'x');
        // Slot 0 and the slot past the last one are never shown.
        EXPECT_FALSE(rows.Shown(0));
        EXPECT_FALSE(rows.Shown(c.slotCount + 1));
    }
}

class ChoosersTest : public ChoosersFixture
{
public:
    void SetUp() override
    {
        ChoosersFixture::SetUp();
        window = Open(1);
        ASSERT_TRUE(window);
    }
    // Visible to the main window, whatever the main window's own visibility.
    bool Indicator(int n) const { return main->Indicator(n)->isVisibleTo(main.get()); }
    TDatabaze1Dialog *window = nullptr;
};

// Each pass reopens the report-kind chooser at a new left edge. Both follow-ups are placed again
// from it: 71 and 103 pixels below its top, at the left edges the cases give. With the chooser at
// 150 the label chooser goes to 250 and the card chooser to 50.
TEST_F(ChoosersTest, FollowUpsOpenBesideTheReportKindChooserAtEveryOpening)
{
    struct Case
    {
        int nahledLeft, labelLeft, cardLeft;
    } cases[] = {{150, 250, 50}, {205, 5, 105}, {204, 304, 104}, {104, 204, 204}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nahledLeft);
        ShowNahled(true, {c.nahledLeft, 400});
        for (auto [item, chooser, left, below] :
             {std::tuple{nahled->OfficeLabel2, static_cast<TFollowUpChooser *>(stitky.get()),
                         c.labelLeft, 71},
              std::tuple{nahled->OfficeLabel3, static_cast<TFollowUpChooser *>(karty.get()),
                         c.cardLeft, 103}}) {
            Click(item);
            ASSERT_TRUE(chooser->isVisible());
            EXPECT_EQ(chooser->frameGeometry().topLeft(), QPoint(left, 400 + below));
            EXPECT_FALSE(FormEnabled(nahled.get()));
            // The follow-up shares the report-kind chooser's own catalogue field, not a copy, so a
            // number changed there is seen by the follow-up.
            EXPECT_EQ(chooser->Kontrola2->text(), "T");
            EXPECT_EQ(chooser->Kontrola.data(), nahled->Kontrola);
            Click(chooser->OfficeButton1);
            EXPECT_FALSE(chooser->isVisible());
        }
        nahled->close();
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The entry that opened a follow-up stays dark while the follow-up is shown, even when the mouse
// enters it again. It lights up once more when the follow-up closes.
TEST_F(ChoosersTest, TheClickedEntryIsDarkWhileItsFollowUpIsShown)
{
    ShowNahled(false);
    for (auto [item, chooser] :
         {std::pair{nahled->OfficeLabel2, static_cast<TFollowUpChooser *>(stitky.get())},
          std::pair{nahled->OfficeLabel3, static_cast<TFollowUpChooser *>(karty.get())}}) {
        SCOPED_TRACE(chooser->objectName().toStdString());
        // The mouse rests on the entry, as the window system tells it.
        item->setAttribute(Qt::WA_UnderMouse);
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), item->mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(item, &enter);
        ASSERT_TRUE(item->isHot());
        Click(item);
        ASSERT_TRUE(chooser->isVisible());
        EXPECT_FALSE(item->isHot());
        QCoreApplication::sendEvent(item, &enter);
        EXPECT_FALSE(item->isHot());
        // Back in the chooser the entry under the mouse lights up again.
        Click(chooser->OfficeButton1);
        EXPECT_TRUE(item->isHot());
        // Cleared, and a Leave event sent, so the next entry starts unlit.
        item->setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(item, &leave);
    }
    nahled->close();
}

TEST_F(ChoosersTest, EscEnterAndStornoCloseTheReportKindChooserWithNothingChosen)
{
    // Way 0 is Escape, way 1 is Return and way 2 is the Storno button.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        played.clear();
        ShowNahled(false);
        // Showing the chooser plays Dialog.wav once.
        EXPECT_EQ(played, QStringList{"Dialog.wav"});
        ASSERT_TRUE(QTest::qWaitForWindowActive(nahled.get()));
        EXPECT_FALSE(FormEnabled(main.get()));
        EXPECT_FALSE(FormEnabled(assistant.get()));
        // Indicator 1 is shown only while the chooser is open. Indicator 10, shown by the fixture,
        // comes back when the chooser closes.
        EXPECT_TRUE(Indicator(1));
        EXPECT_FALSE(Indicator(10));
        if (way == 0)
            QTest::keyClick(nahled.get(), Qt::Key_Escape);
        else if (way == 1)
            QTest::keyClick(nahled.get(), Qt::Key_Return);
        else
            Click(nahled->OfficeButton1);
        EXPECT_FALSE(nahled->isVisible());
        EXPECT_FALSE(stitky->isVisible());
        EXPECT_TRUE(FormEnabled(main.get()));
        EXPECT_TRUE(FormEnabled(assistant.get()));
        EXPECT_TRUE(Indicator(10));
        EXPECT_FALSE(Indicator(1));
    }
    // None of the three ways wrote any PDF.
    EXPECT_TRUE(LastPdf().isEmpty());
}

TEST_F(ChoosersTest, EscEnterAndStornoInAFollowUpGoBackToTheReportKindChooser)
{
    ShowNahled(false, {250, 300});
    const QRect place = nahled->frameGeometry();
    for (TFollowUpChooser *chooser : {static_cast<TFollowUpChooser *>(stitky.get()),
                                      static_cast<TFollowUpChooser *>(karty.get())}) {
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(chooser->objectName().toStdString() + std::to_string(way));
            played.clear();
            Click(chooser == stitky.get() ? nahled->OfficeLabel2 : nahled->OfficeLabel3);
            // Opening a follow-up plays no sound.
            EXPECT_TRUE(played.isEmpty());
            ASSERT_TRUE(QTest::qWaitForWindowActive(chooser));
            // In the follow-up Enter is sent rather than Return; either way the follow-up closes
            // with nothing chosen.
            if (way == 0)
                QTest::keyClick(chooser, Qt::Key_Escape);
            else if (way == 1)
                QTest::keyClick(chooser, Qt::Key_Enter);
            else
                Click(chooser->OfficeButton1);
            EXPECT_FALSE(chooser->isVisible());
            EXPECT_TRUE(nahled->isVisible());
            EXPECT_TRUE(FormEnabled(nahled.get()));
            EXPECT_TRUE(QTest::qWaitForWindowActive(nahled.get()));
            // The report-kind chooser comes back where it was, still in preview mode and on
            // catalogue 1, and the main window still takes no input.
            EXPECT_EQ(nahled->frameGeometry(), place);
            EXPECT_EQ(nahled->Label2->text(), "náhledových sestav");
            EXPECT_EQ(nahled->Kontrola->text(), "1");
            EXPECT_TRUE(Indicator(1));
            EXPECT_FALSE(FormEnabled(main.get()));
        }
    }
    // Only this Escape closes the report-kind chooser, and the main state comes back.
    QTest::keyClick(nahled.get(), Qt::Key_Escape);
    EXPECT_FALSE(nahled->isVisible());
    EXPECT_FALSE(Indicator(1));
    EXPECT_TRUE(FormEnabled(main.get()));
    EXPECT_TRUE(LastPdf().isEmpty());
}

// Ctrl+F4, Ctrl+P and Ctrl+O are sent to the chooser, the main window and the record window in
// turn.
TEST_F(ChoosersTest, NoMenuKeyActsWhileAChooserIsShown)
{
    for (bool followUp : {false, true}) {
        SCOPED_TRACE(followUp);
        ShowNahled(false);
        if (followUp)
            Click(nahled->OfficeLabel2);
        QWidget *shown = followUp ? static_cast<QWidget *>(stitky.get()) : nahled.get();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
        // A click on the main window can make it the active window even
        // though it takes no input: its keys must stay dead as well.
        for (QWidget *target :
             {shown, static_cast<QWidget *>(main.get()), static_cast<QWidget *>(window)}) {
            target->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(target));
            QTest::keyClick(target, Qt::Key_F4, Qt::ControlModifier);
            // Runs pending deletions at once, so a window that Ctrl+F4 scheduled for deletion
            // would already be gone when RecordWindow(1) is checked.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::keyClick(target, Qt::Key_P, Qt::ControlModifier);
            QTest::keyClick(target, Qt::Key_O, Qt::ControlModifier);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(RecordWindow(1), window);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(nahled->Label2->text(), "náhledových sestav");
        // The otevreni form stays hidden, so Ctrl+O opened nothing.
        EXPECT_FALSE(otevreni->isVisible());
        // Closing the label chooser has no effect on the pass in which it was never shown.
        stitky->close();
        nahled->close();
    }
}

// The record window's preview command takes its own catalogue 3. The main window's later print
// command then takes catalogue 1 from the active window. Nothing of the earlier showing remains,
// and the spine label carries only catalogue 1's film.
TEST_F(ChoosersTest, EachShowingCarriesItsOwnCatalogueAndMode)
{
    TDatabaze1Dialog *third = Open(3);
    ASSERT_TRUE(third);
    SetFilms(window, {"Jednicka"});
    SetFilms(third, {"Trojka"});
    third->MP0Click();
    EXPECT_EQ(nahled->Kontrola->text(), "3");
    EXPECT_EQ(nahled->Label2->text(), "náhledových sestav");
    nahled->close();

    window->ShowWindow();
    main->MS5Click();
    EXPECT_EQ(nahled->Kontrola->text(), "1");
    EXPECT_EQ(nahled->Label2->text(), "tiskových sestav");
    Click(nahled->OfficeLabel2);
    // "T" is the print mode handed on to the follow-up.
    EXPECT_EQ(stitky->Kontrola2->text(), "T");
    EXPECT_EQ(stitky->CatalogueText(), "1");
    Click(stitky->OfficeLabel1);
    const QString pdf = LastPdf();
    EXPECT_TRUE(pdf.endsWith("TiskBokuDialog-print-1.pdf")) << pdf.toStdString();
    const QString text = pdfPageText(pdfWords(pdf), 0);
    EXPECT_TRUE(text.contains("Jednicka"));
    EXPECT_FALSE(text.contains("Trojka"));
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The catalogue number is changed after the label chooser opened. The body label follows the new
// number: it prints catalogue 3's film and binds its first title to the third window's table.
TEST_F(ChoosersTest, TheLabelFollowsTheCatalogueNumberReadWhenChosen)
{
    TDatabaze1Dialog *third = Open(3);
    ASSERT_TRUE(third);
    SetFilms(window, {"Jednicka"});
    SetFilms(third, {"Trojka"});
    window->ShowWindow();
    ShowNahled(false);
    Click(nahled->OfficeLabel2);
    nahled->Kontrola->setText("3");
    Click(stitky->OfficeLabel2);
    const QString pdf = LastPdf();
    EXPECT_TRUE(pdf.endsWith("TiskTeloDialog-preview-1.pdf")) << pdf.toStdString();
    const QString text = pdfPageText(pdfWords(pdf), 0);
    EXPECT_TRUE(text.contains("Trojka"));
    EXPECT_FALSE(text.contains("Jednicka"));
    EXPECT_EQ(telo->FilmSlot(1).title->dataSet(), report::tableDataSet(third->Table()));
}

TEST_F(ChoosersTest, ALabelClosesBothChoosersBeforeItsOutput)
{
    bool closedFirst = false;
    // The chooser must already be closed, with the indicators switched back, when the spine
    // label's output starts.
    QObject::connect(boku.get(), &report::Report::beforePrint, [&] {
        closedFirst = !nahled->isVisible() && !stitky->isVisible() && FormEnabled(main.get()) &&
                      Indicator(10) && !Indicator(1);
    });
    SetFilms(window, {"Alfa"});
    EXPECT_FALSE(MakeLabel(true, false).isEmpty());
    EXPECT_TRUE(closedFirst);
    // The report-kind chooser takes input again after the output, ready for its next opening.
    EXPECT_TRUE(FormEnabled(nahled.get()));
}

TEST_F(ChoosersTest, SymbolPageItemClosesTheChooserAndOutputsOnePage)
{
    for (bool print : {false, true}) {
        bool closedFirst = false;
        // The lambda holds closedFirst of this pass by reference, so it is disconnected before the
        // pass ends and the next pass connects its own.
        const auto connection = QObject::connect(symbolu.get(), &report::Report::beforePrint, [&] {
            closedFirst = !nahled->isVisible() && FormEnabled(main.get()) && Indicator(10);
        });
        ShowNahled(print);
        // The symbol page needs no follow-up chooser; its entry outputs at once.
        Click(nahled->OfficeLabel1);
        QObject::disconnect(connection);
        EXPECT_TRUE(closedFirst);
        EXPECT_FALSE(stitky->isVisible());
        const QString pdf = LastPdf();
        EXPECT_TRUE(pdf.contains(print ? "TiskSymboluDialog-print" : "TiskSymboluDialog-preview"))
            << pdf.toStdString();
        EXPECT_EQ(pdfPageCount(pdf), 1);
        const QString text = pdfPageText(pdfWords(pdf), 0);
        int captions = 0;
        for (const QString &caption : GenreCaptions())
            captions += text.contains(caption) ? 1 : 0;
        // 30 of the genre captions must appear on the one page.
        EXPECT_EQ(captions, 30);
    }
}

// The list entry must leave the chooser taking input, write no PDF and raise no failure message.
TEST_F(ChoosersTest, TheListItemOutputsNothingYet)
{
    ShowNahled(false);
    Click(nahled->OfficeLabel4);
    EXPECT_TRUE(FormEnabled(nahled.get()));
    EXPECT_TRUE(LastPdf().isEmpty());
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}
