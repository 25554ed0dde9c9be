// The spine and body labels as printed: where each film's title stands for
// each pattern of filled titles, which symbol each slot shows, and what a
// picture that cannot be loaded leaves behind.
#include "ChoosersFixture.h"

namespace {

// 25.4 mm per inch over 96 px per inch, about 0.2646 mm per pixel.
constexpr double mmPerPx = 25.4 / 96;

// Page millimetres of a band position in pixels.
double Mm(int px)
{
    // Converts pixels and shifts the result by 10 mm. Example: 98 px becomes 10 + 98 × 0.2646 ≈
    // 35.93 mm.
    return 10 + px * mmPerPx;
}

struct Box
{
    int left, top, width, height;
};

// Whether a word lies in an element's box widened by 1 mm.
bool Inside(const PdfWord &word, const Box &box)
{
    // Widens the box by 1 mm on each side: left and top minus 1, width and height plus 2. For {98,
    // 39, 218, 23} this gives a rectangle from x ≈ 34.93 mm that is ≈ 59.68 mm wide. The word's
    // whole rectangle must fit inside it.
    const QRectF rect(Mm(box.left) - 1, Mm(box.top) - 1, box.width * mmPerPx + 2,
                      box.height * mmPerPx + 2);
    return rect.contains(word.rectMm);
}

// Pictures go into the PDF compressed with loss: a colour may come back a
// few steps off.
bool SameColour(QRgb a, QRgb b)
{
    // Each channel may drift by up to 8 on its own.
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

// Counts words whose whole text equals the given string.
int Count(const QVector<PdfWord> &words, const QString &text)
{
    return int(std::count_if(words.begin(), words.end(),
                             [&](const PdfWord &w) { return w.text == text; }));
}

const QStringList Titles = {"Alfa", "Beta", "Gama", "Delta", "Epsilon"};

// Titles k whose letter in the pattern is 'x'.
QStringList TitlesOf(const char *pattern)
{
    QStringList titles;
    // Any character other than 'x' gives an empty title, leaving that slot unfilled. For example,
    // "xxx-x" gives Alfa, Beta, Gama, an empty title, Epsilon.
    for (int k = 0; pattern[k]; ++k)
        titles << (pattern[k] == 'x' ? Titles[k] : QString());
    return titles;
}

// Where each title's box stands (left, top in px); a title not listed is
// printed nowhere.
struct Expected
{
    const char *title;
    int left, top;
};

} // namespace

class LabelsTest : public ChoosersFixture
{
public:
    void SetUp() override
    {
        ChoosersFixture::SetUp();
        // Every test works on catalogue 1's record window; the ASSERT stops the test if it did not
        // open.
        window = Open(1);
        ASSERT_TRUE(window);
    }

    // Makes the label of a pattern of titles and checks where they stand and
    // how many "Délka" captions it prints.
    void Check(bool spine, const char *pattern, std::initializer_list<Expected> expected,
               int lengthCaptions)
    {
        SCOPED_TRACE(std::string(spine ? "spine " : "body ") + pattern);
        // No genres are given, and the lengths are 95 to 99 in slot order.
        SetFilms(window, TitlesOf(pattern), {}, {"95", "96", "97", "98", "99"});
        const QString pdf = MakeLabel(spine);
        ASSERT_FALSE(pdf.isEmpty());
        const auto words = pdfWords(pdf);
        // A title missing from the expected list must not appear anywhere in the PDF. A listed
        // title must fit a 218 × 23 px box at its given corner.
        for (const QString &title : Titles) {
            const auto it = std::find_if(expected.begin(), expected.end(),
                                         [&](const Expected &e) { return title == e.title; });
            const PdfWord *word = findPdfWord(words, title);
            if (it == expected.end()) {
                EXPECT_EQ(word, nullptr) << title.toStdString();
                continue;
            }
            ASSERT_NE(word, nullptr) << title.toStdString();
            EXPECT_TRUE(Inside(*word, {it->left, it->top, 218, 23}))
                << title.toStdString() << " at " << word->rectMm.left() << ", "
                << word->rectMm.top();
        }
        // Each printed film brings one "Délka" caption and one "min." unit, so both counts equal
        // the number of printed films.
        EXPECT_EQ(Count(words, "Délka"), lengthCaptions);
        EXPECT_EQ(Count(words, "min."), lengthCaptions);
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    }

    TDatabaze1Dialog *window = nullptr;
};

TEST_F(LabelsTest, SpineRowsFollowTheFilledTitles)
{
    Check(true, "xxxx", {{"Alfa", 98, 39}, {"Beta", 98, 75}, {"Gama", 372, 39}, {"Delta", 372, 75}},
          4);
    // With three titles, the third sits alone in the right column at the middle height, 55,
    // between the rows at 39 and 75.
    Check(true, "xxx", {{"Alfa", 98, 39}, {"Beta", 98, 75}, {"Gama", 372, 55}}, 3);
    Check(true, "xx", {{"Alfa", 98, 55}, {"Beta", 372, 55}}, 2);
    Check(true, "x", {{"Alfa", 98, 55}}, 1);
    // After a four-film label: nothing of the earlier placement is left.
    Check(true, "xxxx", {{"Alfa", 98, 39}, {"Beta", 98, 75}, {"Gama", 372, 39}, {"Delta", 372, 75}},
          4);
    // The spine takes at most four films, so Epsilon in "xxx-x" is not printed and the layout is
    // that of three.
    Check(true, "xxx-x", {{"Alfa", 98, 39}, {"Beta", 98, 75}, {"Gama", 372, 55}}, 3);
    Check(true, "xxxx", {{"Alfa", 98, 39}, {"Beta", 98, 75}, {"Gama", 372, 39}, {"Delta", 372, 75}},
          4);
    // Beta keeps its place in the right column rather than moving left.
    Check(true, "-x", {{"Beta", 372, 55}}, 1);
}

TEST_F(LabelsTest, SpineWithoutTitlesAsTheFirstLabelShowsOnlyTheNumbers)
{
    SetFilms(window, {});
    const QString pdf = MakeLabel(true);
    const auto words = pdfWords(pdf);
    EXPECT_EQ(Count(words, "Délka"), 0);
    // The window shows cassette 11, the lowest number of catalogue 1.
    QList<PdfWord> numbers;
    for (const PdfWord &w : words)
        if (w.text == "11")
            numbers << w;
    // The cassette number appears exactly twice. On failure the page text is printed to help
    // diagnose.
    ASSERT_EQ(numbers.size(), 2) << pdfPageText(words, 0).toStdString();
    std::sort(numbers.begin(), numbers.end(),
              [](const PdfWord &a, const PdfWord &b) { return a.rectMm.top() < b.rectMm.top(); });
    for (int i = 0; i < 2; ++i) {
        // Box left 608 px is ≈ 170.87 mm, and half of its 67 px width adds ≈ 8.86 mm, so the
        // centre is ≈ 179.7 mm.
        EXPECT_NEAR(numbers[i].rectMm.center().x(), 179.7, 0.5);
        EXPECT_TRUE(Inside(numbers[i], {608, i == 0 ? 41 : 80, 67, 23}));
    }
}

TEST_F(LabelsTest, BodyRowsFollowTheFilledTitles)
{
    Check(false, "xxxxx",
          {{"Alfa", 97, 39},
           {"Beta", 97, 73},
           {"Gama", 97, 108},
           {"Delta", 97, 143},
           {"Epsilon", 97, 178}},
          5);
    // Four titles are re-spaced over the column rather than keeping their five-row places.
    Check(false, "xxxx",
          {{"Alfa", 97, 46}, {"Beta", 97, 87}, {"Gama", 97, 129}, {"Delta", 97, 169}}, 4);
    Check(false, "xxx", {{"Alfa", 97, 46}, {"Beta", 97, 103}, {"Gama", 97, 161}}, 3);
    Check(false, "xx", {{"Alfa", 97, 70}, {"Beta", 97, 143}}, 2);
    Check(false, "x", {{"Alfa", 97, 70}}, 1);
    Check(false, "xxxxx",
          {{"Alfa", 97, 39},
           {"Beta", 97, 73},
           {"Gama", 97, 108},
           {"Delta", 97, 143},
           {"Epsilon", 97, 178}},
          5);
    // With a gap in the pattern, the rows keep their five-film places and Delta's row is left
    // empty.
    Check(false, "xxx-x",
          {{"Alfa", 97, 39}, {"Beta", 97, 73}, {"Gama", 97, 108}, {"Epsilon", 97, 178}}, 4);
}

TEST_F(LabelsTest, BodyWithoutTitlesShowsNoFilmRow)
{
    Check(false, "", {}, 0);
}

TEST_F(LabelsTest, TheLabelsKeepTheirPlacementsApart)
{
    // A body label followed by a spine label. The body's slots must keep their own placement
    // afterwards.
    Check(false, "xxx", {{"Alfa", 97, 46}, {"Beta", 97, 103}, {"Gama", 97, 161}}, 3);
    Check(true, "x", {{"Alfa", 98, 55}}, 1);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(telo->FilmSlot(k).picture->left(), 43);
    EXPECT_EQ(telo->FilmSlot(2).picture->top(), 102);
}

TEST_F(LabelsTest, EveryElementOfAHiddenSlotLeavesThePage)
{
    // Only three titles are given, so slots 2 and 4 are both left without one.
    SetFilms(window, TitlesOf("x-x"));
    MakeLabel(true);
    MakeLabel(false);
    // Spine: off to the left at the case's tops; body: above, at the column.
    for (TLabelLayout *layout :
         {static_cast<TLabelLayout *>(boku.get()), static_cast<TLabelLayout *>(telo.get())}) {
        const bool spine = layout == boku.get();
        for (int k : {2, 4}) {
            const TLabelLayout::Slot &slot = layout->FilmSlot(k);
            for (report::Element *e : std::initializer_list<report::Element *>{
                     slot.picture, slot.title, slot.caption, slot.length, slot.unit})
                EXPECT_EQ(spine ? e->left() : e->top(), -1000) << e->objectName().toStdString();
        }
        EXPECT_EQ(layout->FilmSlot(2).caption->left(), spine ? -1000 : 97);
    }
    // Leaving the page moves the spine's elements only sideways, so their tops keep the four-film
    // values.
    EXPECT_EQ(boku->FilmSlot(2).title->top(), 75);
    EXPECT_EQ(boku->FilmSlot(4).unit->top(), 74 + 20);
}

TEST_F(LabelsTest, AnEmptyLengthPrintsNothingBetweenItsCaptionAndUnit)
{
    // The first film has an empty length and the second has 88.
    SetFilms(window, {"Alfa", "Beta"}, {}, {"", "88"});
    const auto words = pdfWords(MakeLabel(false));
    // Row 1 at picture top 69, row 2 at 142: the length row 20 px lower.
    for (const PdfWord &w : words)
        EXPECT_FALSE(Inside(w, {132, 89, 19, 15}) && w.text != "Délka" && w.text != ":" &&
                     w.text != "min.")
            << w.text.toStdString();
    ASSERT_NE(findPdfWord(words, "88"), nullptr);
    EXPECT_TRUE(Inside(*findPdfWord(words, "88"), {132, 162, 19, 15}));
    // Both captions are still printed, even though one length is empty.
    EXPECT_EQ(Count(words, "Délka"), 2);
}

TEST_F(LabelsTest, ALongTitleWrapsInsideItsBox)
{
    SetFilms(window, {"Velmi dlouhý název filmu který se nevejde na jeden řádek štítku"});
    const auto words = pdfWords(MakeLabel(false));
    // This is the body box of a single film; every word of the long title must stay inside it.
    const Box box{97, 70, 218, 23};
    EXPECT_NE(findPdfWord(words, "Velmi"), nullptr);
    for (const PdfWord &w : words)
        if (Titles.contains(w.text) || w.text == "Délka" || w.text == ":" || w.text == "min.")
            continue;
        else
            EXPECT_TRUE(Inside(w, box)) << w.text.toStdString();
    // The last word is missing from the PDF: text that would go past the box is cut rather than
    // spilling over.
    EXPECT_EQ(findPdfWord(words, "štítku"), nullptr);
}

TEST_F(LabelsTest, SymbolsComeFromTheGenreBoxes)
{
    const QPointF symbol(27.6, 24.8); // the centre of O1 in the grid and the column
    struct Case
    {
        const char *genre;
        const char *removed;
        QRgb colour;
    } cases[] = {
        {"Drama", nullptr, DramaColour},    {"Komedie", nullptr, KomedieColour},
        {"drama", nullptr, FallbackColour}, {"Drama", nullptr, DramaColour},
        {"", nullptr, FallbackColour},      {"Drama", "Drama.bmp", FallbackColour},
    };
    for (bool spine : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(spine ? "spine " : "body ") + c.genre);
            // The removed picture is put back after its case, so later cases find it again.
            if (c.removed)
                RemovePicture(c.removed);
            // Four titles fill the spine and five fill the body, so O1 is placed the same way for
            // both.
            SetFilms(window, TitlesOf(spine ? "xxxx" : "xxxxx"), {c.genre});
            const QString pdf = MakeLabel(spine);
            ASSERT_FALSE(pdf.isEmpty());
            const QRgb shown = ColourAt(pdf, symbol);
            EXPECT_TRUE(SameColour(shown, c.colour)) << std::hex << shown << " for " << c.colour;
            if (c.removed)
                PutPicture(c.removed, DramaColour);
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(LabelsTest, AMissingFallbackStopsThePreparationWithBothChoosersLeftOpen)
{
    RemovePicture("Neurceno.bmp");
    SetFilms(window, TitlesOf("xxxx"), {"Drama", ""});
    ShowNahled(true);
    Click(nahled->OfficeLabel2);
    Click(stitky->OfficeLabel1);
    ASSERT_EQ(failures.size(), 1);
    // The message names the missing fallback picture by its native path.
    EXPECT_EQ(failures[0], "Cannot open file " +
                               QDir::toNativeSeparators(folder.filePath("Obrazky/Neurceno.bmp")));
    EXPECT_TRUE(LastPdf().isEmpty());
    EXPECT_TRUE(stitky->isVisible());
    EXPECT_TRUE(nahled->isVisible());
    EXPECT_FALSE(FormEnabled(nahled.get()));
    EXPECT_FALSE(FormEnabled(main.get()));
    // Nothing was placed; the symbol loaded before the failure stays.
    EXPECT_EQ(boku->FilmSlot(1).picture->left(), 3);
    EXPECT_TRUE(boku->FilmSlot(1).picture->hasPicture());
    // Closing the labels chooser re-enables the preview chooser.
    Click(stitky->OfficeButton1);
    EXPECT_TRUE(FormEnabled(nahled.get()));
}

TEST_F(LabelsTest, ALabelOfCatalogueThreePrintsItsCurrentCassette)
{
    TDatabaze1Dialog *third = Open(3);
    ASSERT_TRUE(third);
    SetFilms(window, {"Jednicka"});
    SetFilms(third, {"Trojka", "Druha"}, {"Drama"}, {"61", "62"});
    // Triggered from the third catalogue's window, so its current cassette is the one printed.
    third->MP01Click();
    Click(nahled->OfficeLabel2);
    Click(stitky->OfficeLabel2);
    const auto words = pdfWords(LastPdf());
    const QString text = pdfPageText(words, 0);
    EXPECT_TRUE(text.contains("Trojka")) << text.toStdString();
    EXPECT_TRUE(text.contains("61 min.")) << text.toStdString();
    EXPECT_FALSE(text.contains("Jednicka"));
    ASSERT_NE(findPdfWord(words, "Druha"), nullptr);
    // Druha stands in the second row of a two-title body label.
    EXPECT_TRUE(Inside(*findPdfWord(words, "Druha"), {97, 143, 218, 23}));
}

TEST_F(LabelsTest, TheFailureMessageTakesInputWhileTheMainWindowIsDisabled)
{
    RemovePicture("Neurceno.bmp");
    SetFilms(window, TitlesOf("xx"));
    ShowNahled(true);
    Click(nahled->OfficeLabel2);
    // With the sink emptied, the failure reaches the user as a modal message box, which the timer
    // below handles.
    errorboundary::SetSink({});
    QString shown;
    bool closedByClick = false;
    // Runs inside the modal loop that the click below starts. It reads the box, clicks Ok, and
    // closes the box with done(0) if the click had no effect.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = box->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        closedByClick = !box->isVisible();
        if (!closedByClick)
            box->done(0); // never hang on a box that takes no input
    });
    Click(stitky->OfficeLabel2);
    EXPECT_EQ(shown, "Cannot open file " +
                         QDir::toNativeSeparators(folder.filePath("Obrazky/Neurceno.bmp")));
    EXPECT_TRUE(closedByClick);
    EXPECT_TRUE(stitky->isVisible());
    EXPECT_FALSE(FormEnabled(nahled.get()));
    EXPECT_TRUE(LastPdf().isEmpty());
}

TEST_F(LabelsTest, WithoutTheCataloguesWindowNothingIsOutputAndBothChoosersClose)
{
    SetFilms(window, TitlesOf("xx"));
    ShowNahled(false);
    Click(nahled->OfficeLabel2);
    // Points the chooser at catalogue 2 directly, bypassing the chooser's own selection.
    nahled->Kontrola->setText("2"); // catalogue 2 has no window
    Click(stitky->OfficeLabel1);
    EXPECT_TRUE(LastPdf().isEmpty());
    EXPECT_FALSE(stitky->isVisible());
    EXPECT_FALSE(nahled->isVisible());
    EXPECT_TRUE(FormEnabled(main.get()));
    // Nothing was placed, so slot 1 keeps its original left of 3.
    EXPECT_EQ(boku->FilmSlot(1).picture->left(), 3);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}
