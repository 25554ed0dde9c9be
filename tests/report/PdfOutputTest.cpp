// What reaches a PDF file, read back as text with positions.
#include "MemoryDataSet.h"
#include "PdfExportFixture.h"
#include "PdfText.h"
#include "report/Report.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Each test builds a report from bands holding labels, data-bound texts and shapes, ties the
// data-bound parts to a MemoryDataSet, exports through the fixture and reads the PDF back with
// pdfWords. The checks cover each page's text in reading order, the page count and word boxes in
// millimetres. Expected places come from design pixels at 96 per inch (px millimetres each) plus a
// 10 mm offset from the sheet's edge. Slack is 0.8 mm for font metrics, and tighter where only a
// difference between two words counts.
constexpr double px = 25.4 / 96;
// Word boxes come from the fonts' own ascent and descent: allow for that.
constexpr double tolerance = 0.8;

using PdfOutput = PdfExportFixture;

} // namespace

// The 8 rows split six and two: A4 leaves 277 mm, about 1047 px, inside 10 mm edges; less header
// 59 and footer 24 that is 964 px, and 964 / 152 fits six detail bands.
TEST_F(PdfOutput, PagesCarryTheirRowsHeaderAndFooter)
{
    Report report;
    Band *header = report.addBand(BandKind::PageHeader, 59, "PageHeaderBand1");
    header->addLabel("QRLabel5", {204, 1, 311, 32}, "Číselný seznam videokazet", times(27, true));
    Band *detail = report.addBand(BandKind::Detail, 152, "DetailBand1");
    DBText *text = detail->addDBText("N1", {163, 0, 321, 18}, "A", times(15));
    detail->addShape("QRShape5", {4, 143, 706, 4}, ShapeKind::HorizontalLine);
    Band *footer = report.addBand(BandKind::PageFooter, 24, "PageFooterBand1");
    footer->addLabel("QRLabel3", {6, 3, 40, 15}, "Strana :", times(11));
    footer->addSysData("QRSysData1", {45, 3, 20, 15}, SysDataKind::PageNumber, times(11));
    MemoryDataSet data(numberedRows(8, "Film"));
    report.setDataSet(&data);
    // The report and the DBText each get the data set; the report's copy drives the rows and the
    // text's copy supplies column A.
    text->setDataSet(&data);

    const QString file = pdf(report);
    EXPECT_EQ(pdfPageCount(file), 2);
    const auto words = pdfWords(file);
    EXPECT_EQ(pdfPageText(words, 0),
              "Číselný seznam videokazet Film1 Film2 Film3 Film4 Film5 Film6 Strana : 1");
    EXPECT_EQ(pdfPageText(words, 1), "Číselný seznam videokazet Film7 Film8 Strana : 2");

    // Film1 stands at its box: left 163 px, top of the first detail band.
    const PdfWord *first = findPdfWord(words, "Film1");
    ASSERT_TRUE(first);
    // Example: 10 + 163 × 0.2646 ≈ 53.1 mm from the left edge.
    EXPECT_NEAR(first->rectMm.left(), 10 + 163 * px, tolerance);
    EXPECT_NEAR(first->rectMm.top(), 10 + 59 * px, tolerance);
    const PdfWord *second = findPdfWord(words, "Film2");
    ASSERT_TRUE(second);
    // Consecutive rows differ by one detail band, 152 px ≈ 40.2 mm. Only a difference is checked
    // here, so the font metrics cancel and 0.1 mm is enough slack.
    EXPECT_NEAR(second->rectMm.top() - first->rectMm.top(), 152 * px, 0.1);
    // The footer sits at the bottom margin.
    const PdfWord *page = findPdfWord(words, "Strana", 1);
    ASSERT_TRUE(page);
    // 297 − 10 − 6.35 + 0.79 ≈ 281.4 mm: the footer band ends at the bottom edge, and the label
    // sits 3 px into it.
    EXPECT_NEAR(page->rectMm.top(), 297 - 10 - 24 * px + 3 * px, tolerance);
}

TEST_F(PdfOutput, EmptyDataSetPrintsHeaderAndFooterOnly)
{
    Report report;
    report.addBand(BandKind::PageHeader, 59, "H")
        ->addLabel("T", {6, 1, 50, 30}, "Hlavička", times(13));
    report.addBand(BandKind::Detail, 50, "D")->addLabel("Row", {6, 1, 50, 15}, "Řádek", times(13));
    report.addBand(BandKind::PageFooter, 24, "F")
        ->addLabel("P", {6, 3, 50, 15}, "Patička", times(13));
    // A data set with no rows still gives one page, with the header and footer but no detail band.
    MemoryDataSet data;
    report.setDataSet(&data);
    const QString file = pdf(report);
    EXPECT_EQ(pdfPageCount(file), 1);
    EXPECT_EQ(pdfPageText(pdfWords(file), 0), "Hlavička Patička");
}

TEST_F(PdfOutput, HiddenElementsLeaveNoText)
{
    Report report;
    Band *detail = report.addBand(BandKind::Detail, 315, "DetailBand1");
    Label *shown = detail->addLabel("L1", {97, 58, 34, 15}, "Viditelný", times(11));
    Label *left = detail->addLabel("L2", {97, 92, 34, 15}, "Vlevo", times(11));
    Label *top = detail->addLabel("L3", {97, 127, 34, 15}, "Nahoře", times(11));
    detail->addLabel("L4", {97, 162, 34, 15}, "Zakrytý", times(11));
    // The shape spans 90..290 × 155..185 px, which covers L4's box at 97..131 × 162..177. The test
    // expects L4's word not to reach the PDF's text.
    Shape *mask = detail->addShape("G4", {90, 155, 200, 30});
    mask->setPen(QPen(Qt::white));
    // Moved far off the page, L2 and L3 must leave no words at all, not even clipped ones.
    left->setLeft(-1000);
    top->setTop(-1000);
    // Only silences the unused-variable warning; L1 is the one label expected to be read.
    Q_UNUSED(shown);
    const QString text = pdfPageText(pdfWords(pdf(report)), 0);
    EXPECT_EQ(text, "Viditelný");
}

TEST_F(PdfOutput, RotatedTextReadsBottomToTopWithinItsBox)
{
    Report report;
    Band *detail = report.addBand(BandKind::Detail, 451, "DetailBand1");
    const QRect labelBox(38, 102, 24, 123);
    const QRect numberBox(38, 40, 26, 48);
    detail->addAngledLabel("QRAngledLabel1", labelBox, "K a z", arial(21, true), Anchor::TextLeft);
    auto *number =
        detail->addAngledDBText("C1", numberBox, "A", arial(24, true), Anchor::TextRight);
    MemoryDataSet data({{{"A", "1 2"}}});
    number->setDataSet(&data);

    const auto words = pdfWords(pdf(report));
    // The same pixel-to-millimetre mapping as above, applied to a whole box.
    auto boxMm = [](const QRect &r) {
        return QRectF(10 + r.left() * px, 10 + r.top() * px, r.width() * px, r.height() * px);
    };
    const QRectF labelMm = boxMm(labelBox);
    const QRectF numberMm = boxMm(numberBox);
    const PdfWord *k = findPdfWord(words, "K");
    const PdfWord *a = findPdfWord(words, "a");
    const PdfWord *z = findPdfWord(words, "z");
    // On failure, the page text is printed to show what was read instead.
    ASSERT_TRUE(k && a && z) << pdfPageText(words, 0).toStdString();
    // Bottom to top: each later word stands higher.
    EXPECT_GT(k->rectMm.top(), a->rectMm.top());
    EXPECT_GT(a->rectMm.top(), z->rectMm.top());
    for (const PdfWord *w : {k, a, z}) {
        // Rotated words must stay within the box's width, with 0.2 mm of slack.
        EXPECT_GE(w->rectMm.left(), labelMm.left() - 0.2);
        EXPECT_LE(w->rectMm.right(), labelMm.right() + 0.2);
    }
    // The beginning stands at the box's lower edge.
    EXPECT_NEAR(k->rectMm.bottom(), labelMm.bottom(), tolerance);

    // The number ends at the box's upper edge and lies against its left edge.
    const PdfWord *one = findPdfWord(words, "1");
    const PdfWord *two = findPdfWord(words, "2");
    ASSERT_TRUE(one && two) << pdfPageText(words, 0).toStdString();
    // In "1 2", the later word "2" stands higher and ends at the top edge.
    EXPECT_GT(one->rectMm.top(), two->rectMm.top());
    EXPECT_NEAR(two->rectMm.top(), numberMm.top(), tolerance);
    EXPECT_NEAR(one->rectMm.left(), numberMm.left(), tolerance);
}

TEST_F(PdfOutput, LongTextWrapsAtWordsWithinItsBox)
{
    Report report;
    Band *detail = report.addBand(BandKind::Detail, 200, "DetailBand1");
    const QString title = "Dlouhý název filmu který se nevejde na řádek";
    auto *tall = detail->addLabel("Tall", {97, 10, 218, 70}, title, times(19, true));
    tall->setAutoSize(false);
    auto *low =
        detail->addLabel("Low", {97, 120, 218, 23}, "Jen první řádek projde sem", times(19, true));
    low->setAutoSize(false);
    const auto words = pdfWords(pdf(report));
    const QRectF box(10 + 97 * px, 10 + 10 * px, 218 * px, 70 * px);
    QVector<double> lineTops;
    for (const PdfWord &w : words) {
        // Words not in the title are skipped, so the Low label's words mostly stay out of the line
        // count.
        if (!title.contains(w.text))
            continue;
        EXPECT_GE(w.rectMm.left(), box.left() - 0.1) << w.text.toStdString();
        EXPECT_LE(w.rectMm.right(), box.right() + 0.1) << w.text.toStdString();
        // A word more than 1 mm below the last recorded top starts a new line; words on the same
        // line share a top.
        if (lineTops.isEmpty() || w.rectMm.top() > lineTops.last() + 1)
            lineTops << w.rectMm.top();
    }
    ASSERT_GE(lineTops.size(), 2);
    EXPECT_LE(lineTops.size(), 3);
    // Lines are spaced by the font's pixel size times 1.107, turned into millimetres.
    EXPECT_NEAR(lineTops[1] - lineTops[0], times(19, true).pixelSize() * 1.107 * px, 0.3);
    // A box one line high shows the first line only.
    const QString all = pdfPageText(words, 0);
    EXPECT_TRUE(all.contains("Jen první"));
    EXPECT_FALSE(all.contains("sem"));
}

TEST_F(PdfOutput, MemoLinesBreakAtLineBreaksAndTrailingBlanksGo)
{
    Report report;
    Band *detail = report.addBand(BandKind::Detail, 200, "DetailBand1");
    DBText *note = detail->addDBText("PA1", {370, 71, 335, 23}, "POZNAMKA", times(11));
    DBText *number =
        detail->addDBText("C1", {3, 4, 155, 57}, "CISLO", times(48, true), Qt::AlignHCenter);
    // The CRLF breaks give three lines; the box is 23 px high, and only the first two are expected
    // to be printed.
    MemoryDataSet data(
        {{{"POZNAMKA", "Natočeno z televize\r\nbez reklam\r\ntřetí řádek se nevejde"},
          {"CISLO", "90   "}}});
    note->setDataSet(&data);
    number->setDataSet(&data);
    const auto words = pdfWords(pdf(report));
    EXPECT_EQ(pdfPageText(words, 0), "90 Natočeno z televize bez reklam");
    const PdfWord *first = findPdfWord(words, "Natočeno");
    const PdfWord *second = findPdfWord(words, "bez");
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(second->rectMm.left(), first->rectMm.left(), 0.1);
    EXPECT_NEAR(second->rectMm.top() - first->rectMm.top(), 11 * 1.107 * px, 0.3);
    // Centred without its trailing blanks.
    const PdfWord *ninety = findPdfWord(words, "90");
    ASSERT_TRUE(ninety);
    // Centre 10 + (3 + 77.5) × 0.2646 ≈ 31.3 mm. This only holds if the three trailing blanks are
    // dropped before centring.
    EXPECT_NEAR(ninety->rectMm.center().x(), 10 + (3 + 155 / 2.0) * px, 0.3);
}

TEST_F(PdfOutput, RotatedNumberTooLongForItsBoxShrinksToFitWhole)
{
    Report report;
    Band *detail = report.addBand(BandKind::Detail, 451, "DetailBand1");
    const QRect box(38, 40, 26, 48);
    auto *number = detail->addAngledDBText("C1", box, "A", arial(24, true), Anchor::TextRight);
    number->setShrinkToFit(true);
    // The same box moved 100 px (about 26.5 mm) right, without shrink-to-fit, as the reference.
    auto *cut = detail->addAngledDBText("C2", box.translated(100, 0), "A", arial(24, true),
                                        Anchor::TextRight);
    MemoryDataSet data({{{"A", "1234"}}});
    number->setDataSet(&data);
    cut->setDataSet(&data);
    const QRectF boxMm(10 + box.left() * px, 10 + box.top() * px, box.width() * px,
                       box.height() * px);

    // Picks a word by its left edge. The 3 mm window is far narrower than the 26.5 mm gap, so the
    // two numbers never get confused.
    auto wordAt = [](const QVector<PdfWord> &words, double left) -> const PdfWord * {
        for (const PdfWord &w : words)
            if (std::abs(w.rectMm.left() - left) < 3)
                return &w;
        return nullptr;
    };
    auto words = pdfWords(pdf(report));
    const PdfWord *fitted = wordAt(words, boxMm.left());
    const PdfWord *whole = wordAt(words, boxMm.left() + 100 * px);
    ASSERT_TRUE(fitted && whole) << pdfPageText(words, 0).toStdString();
    EXPECT_EQ(fitted->text, "1234");
    // Whole within the box, its end still at the box's upper edge.
    EXPECT_GE(fitted->rectMm.bottom(), boxMm.bottom() - 1.5);
    EXPECT_LE(fitted->rectMm.bottom(), boxMm.bottom() + 0.2);
    EXPECT_NEAR(fitted->rectMm.top(), boxMm.top(), tolerance);
    EXPECT_LT(fitted->rectMm.width(), whole->rectMm.width());
    // Without the setting the beginning runs out of the box, where it is cut.
    EXPECT_GT(whole->rectMm.bottom(), boxMm.bottom() + 1);

    // A number that fits keeps the design size.
    MemoryDataSet seven({{{"A", "7"}}});
    // Both texts are rebound and the report is exported again; the fixture's counter gives the
    // second export a new file name.
    number->setDataSet(&seven);
    cut->setDataSet(&seven);
    words = pdfWords(pdf(report));
    fitted = wordAt(words, boxMm.left());
    whole = wordAt(words, boxMm.left() + 100 * px);
    ASSERT_TRUE(fitted && whole);
    // "7" fits at design size, so shrink-to-fit leaves it the same size as the reference.
    EXPECT_NEAR(fitted->rectMm.width(), whole->rectMm.width(), 0.01);
    EXPECT_NEAR(fitted->rectMm.height(), whole->rectMm.height(), 0.01);
}
