// The index cards through the real choosers: which films, pictures and
// values a card of the record window's cassette shows, and what happens to
// the choosers around the output.
#include "CardWords.h"
#include "ChoosersFixture.h"

#include "cards/TiskFoto.h"
#include "cards/TiskNav.h"

namespace {

// "Titul<k>" in the slots given, "" in the others, of slots 1 to 5.
QStringList Titles(const QList<int> &filled)
{
    // Five empty strings, one per slot, where slot k sits at index k-1; Titles({1, 3}) gives
    // "Titul1", "", "Titul3", "", "". A slot number outside 1 to 5 would index past the list.
    QStringList titles(5);
    for (int k : filled)
        titles[k - 1] = QStringLiteral("Titul%1").arg(k);
    return titles;
}

// Used with EXPECT_PRED2, so a failing check prints both colours. The match itself is decided by
// closeColours.
bool Close(QRgb actual, QRgb expected)
{
    return closeColours(QColor(actual), QColor(expected));
}

} // namespace

// Adds the two card reports to the chooser fixture and opens the record window of catalogue 1, on
// whose current cassette every card here is made.
class CardsTest : public ChoosersFixture
{
public:
    void SetUp() override
    {
        ChoosersFixture::SetUp();
        // Both reports exist before any card is chosen, so each card choice finds its layout.
        // TearDown drops them again before the fixture's own teardown.
        nav = std::make_unique<TTiskNavDialog>();
        foto = std::make_unique<TTiskFotoDialog>();
        window = Open(1);
        ASSERT_TRUE(window);
    }
    void TearDown() override
    {
        // Reverse order of SetUp, so the card reports go before the fixture's windows and dialogs
        // they may refer to.
        foto.reset();
        nav.reset();
        ChoosersFixture::TearDown();
    }

    // A card of the active window's cassette through both choosers; the PDF
    // it became, empty when there is none.
    QString MakeCard(bool business, bool print = true)
    {
        // Opens the report-kind chooser through the main window's print or preview command and
        // picks its card entry. The card chooser must then be shown, and its first entry gives the
        // business card, the second the photo card. LastPdf only reports a file not seen before,
        // so a failed output yields an empty string rather than an earlier card.
        ShowNahled(print);
        Click(nahled->OfficeLabel3);
        EXPECT_TRUE(karty->isVisible());
        Click(business ? karty->OfficeLabel1 : karty->OfficeLabel2);
        return LastPdf();
    }
    void SetField(const char *name, const QString &value)
    {
        // Edits and posts the record's field, then lets pending events run, so the record window
        // shows the new value before the next card reads it.
        dbase::Table *table = window->Table();
        table->edit();
        table->fieldByName(QLatin1String(name)).setAsString(value);
        table->post();
        QCoreApplication::processEvents();
    }
    void SetTitles(const QList<int> &filled, const QStringList &genres = {})
    {
        // Every slot gets length "90", so each filled title has a length and the rows can be
        // counted by their length captions.
        SetFilms(window, Titles(filled), genres, QStringList(5, QStringLiteral("90")));
    }

    TDatabaze1Dialog *window = nullptr;
    std::unique_ptr<TTiskNavDialog> nav;
    std::unique_ptr<TTiskFotoDialog> foto;
};

// The cases run in order on one record without reopening it. Cases such as "five again" and "after
// five" check that a card lays out its rows from the current titles only, never from the rows of
// the card before.
TEST_F(CardsTest, BusinessCardRowsFollowTheCassettesOwnTitles)
{
    struct Case
    {
        const char *name;
        QList<int> titles;
        QList<double> tops;
    };
    const QList<int> five{1, 2, 3, 4, 5};
    // With five titles the rows lie about 9 mm apart. With fewer titles the rows spread out: in
    // "1-2" they sit at 28.5 and 52.3.
    const QList<double> fiveTops{22.2, 31.2, 40.4, 49.7, 58.9};
    const Case cases[] = {
        {"1-5", five, fiveTops},
        {"1-4", {1, 2, 3, 4}, {22.2, 33.3, 44.7, 58.2}},
        {"1-3", {1, 2, 3}, {24.3, 39.6, 57.4}},
        {"1-2", {1, 2}, {28.5, 52.3}},
        {"1", {1}, {28.5}},
        {"five again", five, fiveTops},
        {"1, 2 and 4 after five", {1, 2, 4}, {22.2, 33.3, 58.2}},
        {"five once more", five, fiveTops},
        {"only 6 and 7 after five", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetTitles(c.titles);
        // An empty title list is the only case that puts text into films 6 and 7. The card has no
        // rows for them, so its frame must stay empty.
        const bool late = c.titles.isEmpty();
        // Every other case clears films 6 and 7, so a value from the late case cannot stay behind.
        SetField("FILM6", late ? QStringLiteral("Šestý") : QString());
        SetField("FILM7", late ? QStringLiteral("Sedmý") : QString());
        const QString pdf = MakeCard(true);
        ASSERT_FALSE(pdf.isEmpty());
        const auto words = pdfWords(pdf);
        // Titles are taken from the column whose left edge is at 44.1 mm. In "1, 2 and 4" the tops
        // equal the first, second and fourth tops of "1-4", with the third row left out.
        ExpectTops(TitleTops(words, 44.1), c.tops);
        // One "Délka" caption for each filled title, so a hidden row leaves no caption behind.
        EXPECT_EQ(WordsNamed(words, "Délka").size(), c.titles.size());
        // No word may reach below 74.4 mm, whatever the number of rows.
        for (const PdfWord &w : words)
            EXPECT_LT(w.rectMm.bottom(), 74.4) << w.text.toStdString();
        if (late) {
            // The frame holds only the caption and the number.
            QStringList texts;
            for (const PdfWord &w : words)
                texts << w.text;
            texts.sort();
            // Sorted, so the order in which the PDF lists its words does not matter.
            EXPECT_EQ(texts, QStringList({"11", "Kazeta", "číslo"}));
        }
    }
    // Failure messages gathered by the fixture over all cases; none may appear.
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The first card made on this record has no titles at all. It must print neither the length
// caption nor the "min." unit.
TEST_F(CardsTest, FirstBusinessCardWithoutTitlesPrintsNoRow)
{
    SetTitles({});
    const auto words = pdfWords(MakeCard(true));
    EXPECT_EQ(WordsNamed(words, "Délka").size(), 0);
    EXPECT_EQ(WordsNamed(words, "min.").size(), 0);
    for (const PdfWord &w : words)
        EXPECT_LT(w.rectMm.bottom(), 74.4) << w.text.toStdString();
}

TEST_F(CardsTest, BusinessCardNumberAndCaptionStandInTheirBoxes)
{
    // A missing word (null) fails the check. The box is widened by CardSlack on every side to
    // allow for the font's ascent and descent.
    auto inBox = [](const PdfWord *w, QRectF box) {
        return w && box.adjusted(-CardSlack, -CardSlack, CardSlack, CardSlack).contains(w->rectMm);
    };
    // Holds both a one-digit and a four-digit number.
    const QRectF numberBox(QPointF(20.1, 20.6), QPointF(26.9, 33.3));
    for (const char *number : {"7", "1234"}) {
        SCOPED_TRACE(number);
        SetField("CISLO", QString::fromLatin1(number));
        const auto words = pdfWords(MakeCard(true));
        // On failure the page's text is printed, so a number placed elsewhere can still be found.
        EXPECT_TRUE(inBox(findPdfWord(words, QString::fromLatin1(number)), numberBox))
            << pdfPageText(words, 0).toStdString();
        const PdfWord *kazeta = findPdfWord(words, "Kazeta");
        const PdfWord *cislo = findPdfWord(words, "číslo");
        const QRectF captionBox(QPointF(20.1, 37.0), QPointF(26.4, 69.5));
        EXPECT_TRUE(inBox(kazeta, captionBox));
        EXPECT_TRUE(inBox(cislo, captionBox));
        // Asserted only after both box checks, so a missing word is still reported by them before
        // the dereference below is guarded.
        ASSERT_TRUE(kazeta && cislo);
        // Top grows downward, so the larger top puts "Kazeta" below "číslo". The caption is read
        // from bottom to top.
        EXPECT_GT(kazeta->rectMm.top(), cislo->rectMm.top()); // bottom to top
    }
}

// The photo card has a front column at 35.7 mm and a back column at 122.4 mm. Unlike the business
// card, each slot keeps its place, as in "1 and 3", which reuses the first and third of the five
// tops.
TEST_F(CardsTest, PhotoCardMasksFollowTheCassettesOwnTitles)
{
    struct Case
    {
        const char *name;
        QList<int> titles;
        QList<double> front;
        QList<double> back;
    };
    const QList<int> five{1, 2, 3, 4, 5};
    // Front rows lie about 21.2 mm apart and back rows about 25.4 mm apart.
    const QList<double> frontFive{49.4, 70.6, 91.8, 112.9, 134.1};
    const QList<double> backFive{30.4, 55.8, 81.2, 106.6, 132.0};
    const Case cases[] = {
        {"1-5", five, frontFive, backFive},
        {"1-2", {1, 2}, {49.4, 70.6}, {30.4, 55.8}},
        {"none after two", {}, {}, {}},
        {"five again", five, frontFive, backFive},
        {"1 and 3 after five", {1, 3}, {49.4, 91.8}, {30.4, 81.2}},
        {"1", {1}, {49.4}, {30.4}},
        {"1 and 3 after one", {1, 3}, {49.4, 91.8}, {30.4, 81.2}},
        {"only 6 and 7", {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetTitles(c.titles);
        // Chosen by name, not by empty titles, because "none after two" also has no titles yet
        // must leave films 6 and 7 empty.
        const bool late = QLatin1String(c.name).startsWith(QLatin1String("only"));
        SetField("FILM6", late ? QStringLiteral("Šestý") : QString());
        SetField("FILM7", late ? QStringLiteral("Sedmý") : QString());
        const QString pdf = MakeCard(false);
        ASSERT_FALSE(pdf.isEmpty());
        // Front and back share one page.
        EXPECT_EQ(pdfPageCount(pdf), 1);
        const auto words = pdfWords(pdf);
        ExpectTops(TitleTops(words, 35.7), c.front);
        ExpectTops(TitleTops(words, 122.4), c.back);
        // One "Obsazení" caption per filled title.
        EXPECT_EQ(WordsNamed(words, "Obsazení").size(), c.titles.size());
        // Film 6 must never reach the page, even when it is the only text the record holds.
        EXPECT_EQ(pdfPageText(words, 0).count(QStringLiteral("Šestý")), 0);
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// Checks that the record's values land at fixed places on the photo card.
TEST_F(CardsTest, PhotoCardPrintsTheCassettesValues)
{
    SetTitles({1});
    SetField("ZBYTEK", "35");
    SetField("DATUM", "14.12.2026");
    const auto words = pdfWords(MakeCard(false));
    const PdfWord *remaining = findPdfWord(words, "35");
    const PdfWord *date = findPdfWord(words, "14.12.2026");
    ASSERT_TRUE(remaining && date) << pdfPageText(words, 0).toStdString();
    // The remaining value and the date share one left edge and lie about 4.3 mm apart.
    EXPECT_NEAR(remaining->rectMm.left(), 48.1, CardSlack);
    EXPECT_NEAR(remaining->rectMm.top(), 147.8, CardSlack);
    EXPECT_NEAR(date->rectMm.left(), 48.1, CardSlack);
    EXPECT_NEAR(date->rectMm.top(), 152.1, CardSlack);
    EXPECT_EQ(WordsNamed(words, "90").size(), 2); // front and back, no decimals
    EXPECT_EQ(WordsNamed(words, "240").size(), 1);
    const auto numbers = WordsNamed(words, "11");
    ASSERT_EQ(numbers.size(), 2);
    // Either of the two "11" words may be the one at 149.4 mm, since no order of words in the PDF
    // is assumed.
    EXPECT_TRUE(std::abs(numbers[0].rectMm.left() - 149.4) < CardSlack ||
                std::abs(numbers[1].rectMm.left() - 149.4) < CardSlack);
}

// Each genre picture is one solid colour, so the colour sampled at a symbol's place shows which
// picture was drawn.
TEST_F(CardsTest, GenreSymbolsOnBothCards)
{
    // Five titles put the business card's first symbol at its case's place.
    const QList<int> five{1, 2, 3, 4, 5};
    // Points in millimetres on the first page. The first is the business card's symbol; the others
    // are the photo card's front and back symbols.
    const QPointF navSymbol(35.8, 26.4), front(27.3, 54.1), back(114.1, 35.0);
    auto expectSymbols = [&](QRgb colour) {
        // Each check makes a business card, then a photo card, so both reports run for every genre
        // value.
        EXPECT_PRED2(Close, ColourAt(MakeCard(true), navSymbol), colour);
        const QString photo = MakeCard(false);
        EXPECT_PRED2(Close, ColourAt(photo, front), colour);
        EXPECT_PRED2(Close, ColourAt(photo, back), colour);
    };
    {
        SCOPED_TRACE("Drama");
        SetTitles(five, {"Drama"});
        expectSymbols(DramaColour);
    }
    {
        SCOPED_TRACE("drama after Drama");
        // Lower-case "drama" draws the fallback picture, even right after a card that drew the
        // Drama one.
        SetTitles(five, {"drama"});
        expectSymbols(FallbackColour);
    }
    {
        SCOPED_TRACE("empty");
        // An empty genre also draws the fallback.
        SetTitles(five, {""});
        expectSymbols(FallbackColour);
    }
    {
        SCOPED_TRACE("Drama without its picture");
        // The Drama picture stays removed for the rest of this test. A genre whose picture is gone
        // draws the fallback instead of failing.
        RemovePicture("Drama.bmp");
        SetTitles(five, {"Drama"});
        expectSymbols(FallbackColour);
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// With the fallback picture gone, both kinds of card must fail with exactly one message naming the
// missing file's full native path.
TEST_F(CardsTest, AMissingFallbackPictureStopsTheCardWithTheChoosersOpen)
{
    RemovePicture("Neurceno.bmp");
    SetTitles({1});
    const QString expected =
        "Cannot open file " + QDir::toNativeSeparators(folder.filePath("Obrazky/Neurceno.bmp"));
    for (bool business : {true, false}) {
        SCOPED_TRACE(business ? "business card" : "photo card");
        // Cleared on each pass, so the single message is checked for each kind of card on its own.
        failures.clear();
        EXPECT_TRUE(MakeCard(business).isEmpty());
        EXPECT_EQ(failures, QStringList{expected});
        EXPECT_TRUE(karty->isVisible());
        EXPECT_TRUE(nahled->isVisible());
        // While the card chooser stays shown, the report-kind chooser and the main window take no
        // input.
        EXPECT_FALSE(FormEnabled(nahled.get()));
        EXPECT_FALSE(FormEnabled(main.get()));
        // The chooser's button closes only the card chooser; the report-kind chooser is closed by
        // hand so the next pass starts from the main window.
        Click(karty->OfficeButton1);
        EXPECT_FALSE(karty->isVisible());
        nahled->close();
    }
}

// Every output that loads the cut picture must fail with one message, write no PDF and leave its
// choosers open.
TEST_F(CardsTest, APictureCutShortStopsEveryOutputThatLoadsIt)
{
    // A copy of the picture that broke off after 300 bytes: its header
    // promises rows the file does not hold.
    {
        // The scope closes the file before any output loads it.
        QFile file(folder.filePath("Obrazky/Drama.bmp"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 300);
        ASSERT_TRUE(file.resize(300));
    }
    // Title 2's genre is Drama, so each of the four outputs loads the cut picture. Title 1's empty
    // genre only needs the fallback.
    SetTitles({1, 2}, {"", "Drama"});
    struct Case
    {
        const char *output;
        bool fromRecordWindow; // the record window's own command, else the main window's
        bool print;
        QWidget *kindItem; // the report-kind chooser's item
        QWidget *item;     // the follow-up chooser's item
    } cases[] = {
        {"spine label", false, true, nahled->OfficeLabel2, stitky->OfficeLabel1},
        {"body label", true, false, nahled->OfficeLabel2, stitky->OfficeLabel2},
        {"business card", false, false, nahled->OfficeLabel3, karty->OfficeLabel1},
        {"photo card", true, true, nahled->OfficeLabel3, karty->OfficeLabel2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output);
        failures.clear();
        // The record window's commands pick print or preview themselves; otherwise the main
        // window's command is used.
        if (c.fromRecordWindow)
            c.print ? window->MP01Click() : window->MP0Click();
        else
            ShowNahled(c.print);
        ASSERT_TRUE(nahled->isVisible());
        Click(c.kindItem);
        // The follow-up chooser is found as the window holding its entry.
        QWidget *followUp = c.item->window();
        ASSERT_TRUE(followUp->isVisible());
        Click(c.item);
        // Exactly one message, so a second error from the same failure would also show.
        EXPECT_EQ(failures, QStringList{"Bitmap image is not valid"});
        EXPECT_TRUE(LastPdf().isEmpty());
        EXPECT_TRUE(followUp->isVisible());
        EXPECT_TRUE(nahled->isVisible());
        EXPECT_FALSE(FormEnabled(nahled.get()));
        // Both choosers are closed so the next case opens them afresh.
        followUp->close();
        nahled->close();
    }
}

TEST_F(CardsTest, BothChoosersCloseBeforeTheOutput)
{
    int closedFirst = 0;
    // Connected to both card reports, so each output adds at most one to the count.
    for (report::Report *card : std::initializer_list<report::Report *>{nav.get(), foto.get()})
        QObject::connect(card, &report::Report::beforePrint, [&] {
            // Adds 1 only when both choosers are already hidden and the main window takes input
            // again as the output starts.
            closedFirst += !nahled->isVisible() && !karty->isVisible() && FormEnabled(main.get());
        });
    SetTitles({1});
    // Preview mode; the choosers must close first in this mode too.
    EXPECT_FALSE(MakeCard(true, false).isEmpty());
    EXPECT_FALSE(MakeCard(false, false).isEmpty());
    EXPECT_EQ(closedFirst, 2);
}

// The file name carries the report and the mode taken at the most recent opening of the
// report-kind chooser. Neither kind of card keeps the mode of an earlier opening.
TEST_F(CardsTest, TheModeOfTheLastOpeningDecides)
{
    SetTitles({1});
    EXPECT_TRUE(MakeCard(true, false).endsWith("TiskNavDialog-preview-1.pdf"));
    EXPECT_TRUE(MakeCard(true, true).endsWith("TiskNavDialog-print-1.pdf"));
    EXPECT_TRUE(MakeCard(false, false).endsWith("TiskFotoDialog-preview-1.pdf"));
    EXPECT_TRUE(MakeCard(false, true).endsWith("TiskFotoDialog-print-1.pdf"));
}

// Two catalogue windows with different films; a card must show only the table of the window active
// when it is made.
TEST_F(CardsTest, ACardOfAnotherCatalogueShowsOnlyItsTable)
{
    TDatabaze1Dialog *second = Open(2);
    ASSERT_TRUE(second);
    SetFilms(window, {"Jednicka"}, {}, {"90"});
    SetFilms(second, {"Dvojka"}, {}, {"45"});
    for (bool business : {true, false}) {
        SCOPED_TRACE(business ? "business card" : "photo card");
        // Makes this the active record window, whose catalogue the next chooser takes.
        window->ShowWindow();
        QString text = pdfPageText(pdfWords(MakeCard(business)), 0);
        EXPECT_TRUE(text.contains("Jednicka"));
        second->ShowWindow();
        text = pdfPageText(pdfWords(MakeCard(business)), 0);
        EXPECT_TRUE(text.contains("Dvojka")) << text.toStdString();
        // "12" and "45" must be on the second window's card. The first window's title, "11" and
        // length "90" must not appear there.
        EXPECT_TRUE(text.contains("12"));
        EXPECT_TRUE(text.contains("45"));
        for (const char *first : {"Jednicka", "11", "90"})
            EXPECT_FALSE(text.contains(QLatin1String(first))) << first;
    }
}

// The catalogue number is read when a card is chosen, not when the chooser opened.
TEST_F(CardsTest, WithoutTheCataloguesWindowNothingIsOutput)
{
    SetTitles({1});
    for (bool business : {true, false}) {
        ShowNahled(true);
        Click(nahled->OfficeLabel3);
        // Catalogue 4 has no window open, so no card can be made: both choosers close, the main
        // window takes input again, and no failure message is raised.
        nahled->Kontrola->setText("4"); // its window is not open
        Click(business ? karty->OfficeLabel1 : karty->OfficeLabel2);
        EXPECT_TRUE(LastPdf().isEmpty());
        EXPECT_FALSE(karty->isVisible());
        EXPECT_FALSE(nahled->isVisible());
        EXPECT_TRUE(FormEnabled(main.get()));
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}
