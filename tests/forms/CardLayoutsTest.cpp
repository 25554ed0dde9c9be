// The two index-card layouts driven directly: what their PDF shows and where,
// for each way their film rows, blocks and masks can be set.
#include "CardWords.h"
#include "MemoryDataSet.h"
#include "PdfExportFixture.h"
#include "cards/TiskFoto.h"
#include "cards/TiskNav.h"
#include "reports/FilmRows.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Millimetres per pixel at 96 pixels per inch, about 0.2646.
constexpr double px = 25.4 / 96;
// Converts a band rectangle in pixels to page millimetres, offset by 10 mm on both axes. For
// example, {38, 102, 24, 123} gives left 20.05, top 36.99, width 6.35 and height 32.54.
QRectF pageMm(const QRect &bandPx)
{
    return QRectF(10 + bandPx.left() * px, 10 + bandPx.top() * px, bandPx.width() * px,
                  bandPx.height() * px);
}

bool inside(const PdfWord &word, const QRectF &boxMm)
{
    // Widened by CardSlack on every side, so small offsets in the extracted word boxes still count
    // as inside.
    return boxMm.adjusted(-CardSlack, -CardSlack, CardSlack, CardSlack).contains(word.rectMm);
}

// One cassette: titles "Titul1".. in the slots given, lengths 90.
QHash<QString, QString> cassette(const QList<int> &films, const QString &number = "7")
{
    // Slots not listed in films get no keys at all. Each listed slot k gets FILMk "Titulk", DELKAk
    // "90" and ROLEk "Herec" followed by k.
    QHash<QString, QString> row{
        {"CISLO", number}, {"DELKA", "240"}, {"ZBYTEK", "35"}, {"DATUM", "14.12.2026"}};
    for (int k : films) {
        row[QString("FILM%1").arg(k)] = QString("Titul%1").arg(k);
        row[QString("DELKA%1").arg(k)] = "90";
        row[QString("ROLE%1").arg(k)] = QString("Herec%1").arg(k);
    }
    return row;
}

QImage solid(QColor colour)
{
    // A 13 by 7 picture, so a colour reaching a box's corners shows it was stretched rather than
    // drawn at its own size.
    QImage image(13, 7, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void bind(TTiskNavDialog &card, DataSet &data)
{
    // Points every DBText of the card at data; this is repeated for each new data set.
    for (DBText *text : card.DataTexts())
        text->setDataSet(&data);
}

using CardLayouts = PdfExportFixture;

} // namespace

TEST_F(CardLayouts, BusinessCardInTheDesignStateHoldsOnlyItsCaption)
{
    // No data is bound and no film rows are placed, which is the design state.
    TTiskNavDialog card;
    EXPECT_EQ(TiskNavDialog, &card);
    const QString file = pdf(card);
    EXPECT_EQ(pdfPageCount(file), 1);
    const auto words = pdfWords(file);
    // The five rows stand below the cut line, row 5 highest.
    const auto lengths = WordsNamed(words, "Délka");
    ASSERT_EQ(lengths.size(), 5);
    for (const PdfWord &w : lengths)
        EXPECT_GT(w.rectMm.top(), 74.4);
    EXPECT_EQ(WordsNamed(words, "min.").size(), 5);
    // The caption box spans left 20.05, top 36.99, 6.35 by 32.54 mm.
    const QRectF captionBox = pageMm({38, 102, 24, 123});
    const PdfWord *kazeta = findPdfWord(words, "Kazeta");
    const PdfWord *cislo = findPdfWord(words, "číslo");
    ASSERT_TRUE(kazeta && cislo) << pdfPageText(words, 0).toStdString();
    EXPECT_TRUE(inside(*kazeta, captionBox));
    EXPECT_TRUE(inside(*cislo, captionBox));
    // A larger top means lower on the page, so "Kazeta" standing under "číslo" shows the caption
    // reads upward.
    EXPECT_GT(kazeta->rectMm.top(), cislo->rectMm.top()); // reads bottom to top
}

TEST_F(CardLayouts, BusinessCardRowsTakeTheTopsOfTheirCase)
{
    // One card after another on the same layout: every placement sets all
    // five rows, whatever the card before left.
    struct Case
    {
        const char *name;
        int films;
        QList<int> titles;
        QList<double> titleTops;
    };
    // Tops depend on the film count as well as on the shown rows. With 4 films, row 4 stands at
    // 58.2 whether or not row 3 is shown; with 3 films every top differs.
    const Case cases[] = {
        {"1-5", 5, {1, 2, 3, 4, 5}, {22.2, 31.2, 40.4, 49.7, 58.9}},
        {"1-4", 4, {1, 2, 3, 4}, {22.2, 33.3, 44.7, 58.2}},
        {"1-3", 3, {1, 2, 3}, {24.3, 39.6, 57.4}},
        {"1-2", 2, {1, 2}, {28.5, 52.3}},
        {"1", 1, {1}, {28.5}},
        {"1, 2 and 4 after five", 5, {1, 2, 3, 4, 5}, {22.2, 31.2, 40.4, 49.7, 58.9}},
        {"1, 2 and 4", 4, {1, 2, 4}, {22.2, 33.3, 58.2}},
        {"none", 0, {}, {}},
    };
    TTiskNavDialog card;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDataSet data({cassette(c.titles)});
        bind(card, data);
        FilmRows rows{c.films, QList<bool>(5, false)};
        // shown starts all false; index k - 1 marks slot k.
        for (int k : c.titles)
            rows.shown[k - 1] = true;
        card.PlaceFilmRows(rows);
        const auto words = pdfWords(pdf(card));
        ExpectTops(TitleTops(words, 44.1), c.titleTops);
        EXPECT_EQ(WordsNamed(words, "Délka").size(), c.titles.size());
        EXPECT_EQ(WordsNamed(words, "90").size(), c.titles.size());
        // Nothing but the cut line below it.
        for (const PdfWord &w : words)
            EXPECT_LT(w.rectMm.bottom(), 74.4) << w.text.toStdString();
        // The frame then holds the caption, the number and the rows.
        EXPECT_EQ(pdfPageText(words, 0).split(' ').size(),
                  3 + 5 * c.titles.size()) // "Titulk Délka : 90 min."
            << pdfPageText(words, 0).toStdString();
    }
}

TEST_F(CardLayouts, BusinessCardNumberStandsWholeInItsBox)
{
    TTiskNavDialog card;
    const QRectF numberBox = pageMm({38, 40, 26, 48});
    // A one-digit and a four-digit number must both fit inside the box, whose top is about 20.58
    // mm.
    for (const char *number : {"7", "1234"}) {
        SCOPED_TRACE(number);
        MemoryDataSet data({cassette({1}, number)});
        bind(card, data);
        const auto words = pdfWords(pdf(card));
        const PdfWord *word = findPdfWord(words, number);
        ASSERT_TRUE(word) << pdfPageText(words, 0).toStdString();
        EXPECT_TRUE(inside(*word, numberBox));
        // Its end at the box's upper edge.
        EXPECT_NEAR(word->rectMm.top(), numberBox.top(), CardSlack);
    }
}

TEST_F(CardLayouts, BusinessCardPicturesFillTheirBoxes)
{
    TTiskNavDialog card;
    card.FilmSlot(1).picture->setPicture(solid(Qt::red));
    card.FilmSlot(5).picture->setPicture(solid(Qt::blue));
    card.PlaceFilmRows({5, QList<bool>(5, true)});
    const QString file = pdf(card);
    // This point is sampled inside slot 1's picture.
    EXPECT_PRED2(closeColours, pdfColourAt(file, 0, 35.8, 26.4), QColor(Qt::red));
    // Stretched: the colour reaches the box's corners.
    const QRectF last = pageMm({74, 184, 47, 36});
    EXPECT_PRED2(closeColours, pdfColourAt(file, 0, last.left() + 0.5, last.top() + 0.5),
                 QColor(Qt::blue));
    EXPECT_PRED2(closeColours, pdfColourAt(file, 0, last.right() - 0.5, last.bottom() - 0.5),
                 QColor(Qt::blue));
}

TEST_F(CardLayouts, PhotoCardInTheDesignStateCoversEveryFilmSlot)
{
    TTiskFotoDialog card;
    EXPECT_EQ(TiskFotoDialog, &card);
    MemoryDataSet data({cassette({1, 2, 3, 4, 5})});
    card.bindTo(&data);
    const QString file = pdf(card);
    EXPECT_EQ(pdfPageCount(file), 1);
    const auto words = pdfWords(file);
    // Data is bound but no slot is uncovered, so there is no title, no "Obsazení", and only the
    // back heading's "Délka".
    EXPECT_EQ(pdfPageText(words, 0).count("Titul"), 0);
    EXPECT_EQ(WordsNamed(words, "Obsazení").size(), 0);
    EXPECT_EQ(WordsNamed(words, "Délka").size(), 1); // the back's heading only

    // The fixed lines.
    const auto kazeta = WordsNamed(words, "Kazeta");
    ASSERT_EQ(kazeta.size(), 2);
    const PdfWord *front = &kazeta[0], *back = &kazeta[1];
    // The two "Kazeta" words are told apart by position; the one further left is taken as the
    // front.
    if (front->rectMm.left() > back->rectMm.left())
        std::swap(front, back);
    const PdfWord *cislo = findPdfWord(words, "číslo");
    ASSERT_TRUE(cislo);
    // The front caption, from "Kazeta" to "číslo", is centred on 57.4 mm.
    EXPECT_NEAR((front->rectMm.left() + cislo->rectMm.right()) / 2, 57.4, CardSlack);
    EXPECT_NEAR(back->rectMm.left(), 107.1, CardSlack);
    EXPECT_NEAR(back->rectMm.top(), 20.6, CardSlack);
    const PdfWord *free = findPdfWord(words, "Zbylé");
    ASSERT_TRUE(free);
    EXPECT_NEAR(free->rectMm.left(), 12.1, CardSlack);
    EXPECT_NEAR(free->rectMm.top(), 147.8, CardSlack);
    const PdfWord *remaining = findPdfWord(words, "35");
    ASSERT_TRUE(remaining);
    EXPECT_NEAR(remaining->rectMm.left(), 48.1, CardSlack);
    EXPECT_NEAR(remaining->rectMm.top(), 147.8, CardSlack);
    const PdfWord *date = findPdfWord(words, "14.12.2026");
    ASSERT_TRUE(date);
    EXPECT_NEAR(date->rectMm.left(), 48.1, CardSlack);
    EXPECT_NEAR(date->rectMm.top(), 152.1, CardSlack);
    // Each "7" either starts at 149.4 mm or is centred on 57.4 mm, and there are exactly two of
    // them.
    for (const PdfWord &w : WordsNamed(words, "7"))
        EXPECT_TRUE(std::abs(w.rectMm.left() - 149.4) < CardSlack ||
                    std::abs(w.rectMm.center().x() - 57.4) < CardSlack)
            << w.rectMm.left();
    EXPECT_EQ(WordsNamed(words, "7").size(), 2);
}

TEST_F(CardLayouts, PhotoCardShowsTheSlotsItsMasksUncover)
{
    struct Case
    {
        const char *name;
        QList<int> titles;
        QList<double> frontTops;
        QList<double> backTops;
    };
    // The cases run one after another on the same card, so both showing fewer slots after more and
    // more after fewer are checked.
    const Case cases[] = {
        {"1-5",
         {1, 2, 3, 4, 5},
         {49.4, 70.6, 91.8, 112.9, 134.1},
         {30.4, 55.8, 81.2, 106.6, 132.0}},
        {"1-2", {1, 2}, {49.4, 70.6}, {30.4, 55.8}},
        {"none after two", {}, {}, {}},
        {"1-5 again",
         {1, 2, 3, 4, 5},
         {49.4, 70.6, 91.8, 112.9, 134.1},
         {30.4, 55.8, 81.2, 106.6, 132.0}},
        {"1 and 3 after five", {1, 3}, {49.4, 91.8}, {30.4, 81.2}},
        {"1", {1}, {49.4}, {30.4}},
        {"1 and 3 after one", {1, 3}, {49.4, 91.8}, {30.4, 81.2}},
    };
    TTiskFotoDialog card;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every slot's texts are bound: only the masks keep the empty ones off.
        MemoryDataSet data({cassette({1, 2, 3, 4, 5})});
        card.bindTo(&data);
        for (int slot = 0; slot < 5; ++slot)
            card.showFilmSlot(slot + 1, c.titles.contains(slot + 1));
        const QString file = pdf(card);
        EXPECT_EQ(pdfPageCount(file), 1);
        const auto words = pdfWords(file);
        // Titles are collected on the front at 35.7 and on the back at 122.4. Front rows stand
        // about 21.2 mm apart and back rows 25.4 mm apart.
        ExpectTops(TitleTops(words, 35.7), c.frontTops);
        ExpectTops(TitleTops(words, 122.4), c.backTops);
        EXPECT_EQ(WordsNamed(words, "Obsazení").size(), c.titles.size());
        // Each uncovered slot shows its length "90" on both sides.
        EXPECT_EQ(WordsNamed(words, "90").size(), 2 * c.titles.size());
    }
}

TEST_F(CardLayouts, PhotoCardNoteWrapsWithinItsBox)
{
    TTiskFotoDialog card;
    QHash<QString, QString> row = cassette({1});
    row["POZNAMKA1"] = "Poznámka o filmu, která je tak dlouhá, že se do jednoho řádku "
                       "rámečku nevejde a musí se zalomit na další řádky, a to ještě "
                       "několikrát, protože pokračuje dál a dál až za konec rámečku.";
    MemoryDataSet data({row});
    card.bindTo(&data);
    card.showFilmSlot(1, true);
    const auto words = pdfWords(pdf(card));
    // The note box spans left 107.9, top 48.6, 88.6 by 6.1 mm.
    const QRectF noteBox = pageMm({370, 146, 335, 23});
    QSet<int> lines;
    for (const PdfWord &w : words) {
        // Note words are picked out by belonging to the note text and by standing below 45 mm and
        // right of 105 mm.
        const bool ofTheNote =
            row["POZNAMKA1"].contains(w.text) && w.rectMm.top() > 45 && w.rectMm.left() > 105;
        if (!ofTheNote)
            continue;
        EXPECT_TRUE(inside(w, noteBox)) << w.text.toStdString();
        // Each line is keyed by its top rounded to a tenth of a millimetre.
        lines.insert(qRound(w.rectMm.top() * 10));
    }
    // The note fills exactly two lines and is cut off there.
    EXPECT_EQ(lines.size(), 2);
    EXPECT_EQ(findPdfWord(words, "rámečku."), nullptr); // the end does not fit
}

TEST_F(CardLayouts, PhotoCardPicturesFillTheirBoxesOnBothSides)
{
    TTiskFotoDialog card;
    card.O[0]->setPicture(solid(Qt::red));
    card.OA[0]->setPicture(solid(Qt::blue));
    card.showFilmSlot(1, true);
    const QString file = pdf(card);
    // Once slot 1 is uncovered, red must show at (27.3, 54.1) and blue at (114.1, 35.0).
    EXPECT_PRED2(closeColours, pdfColourAt(file, 0, 27.3, 54.1), QColor(Qt::red));
    EXPECT_PRED2(closeColours, pdfColourAt(file, 0, 114.1, 35.0), QColor(Qt::blue));
    // Covered again, the slot shows nothing of its pictures.
    card.showFilmSlot(1, false);
    const QString covered = pdf(card);
    // Both points turn white once the slot is covered again.
    EXPECT_PRED2(closeColours, pdfColourAt(covered, 0, 27.3, 54.1), QColor(Qt::white));
    EXPECT_PRED2(closeColours, pdfColourAt(covered, 0, 114.1, 35.0), QColor(Qt::white));
}
