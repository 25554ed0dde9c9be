// The page plan by numbers: page counts, band rectangles in millimetres and
// which elements a page shows.
#include "MemoryDataSet.h"
#include "report/Report.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// Tolerance in millimetres; one pixel at 96 dpi is about 0.26 mm.
constexpr double mmTolerance = 0.05;

// A list in the manner of the catalogue lists: a header, a detail band per
// row and a footer with the page number.
struct ListReport
{
    // A header of 59 px, a footer of 24 px and a detail band of the given height whose text reads
    // field A; each test binds its own data set.
    explicit ListReport(int detailHeight = 152)
    {
        report.setObjectName("ListReport");
        Band *header = report.addBand(BandKind::PageHeader, 59, "PageHeaderBand1");
        header->addLabel("Title", {204, 1, 311, 32}, "Seznam", times(27, true));
        detail = report.addBand(BandKind::Detail, detailHeight, "DetailBand1");
        text = detail->addDBText("N1", {163, 0, 321, 18}, "A", times(15));
        Band *footer = report.addBand(BandKind::PageFooter, 24, "PageFooterBand1");
        footer->addLabel("QRLabel3", {6, 3, 40, 15}, "Strana :", times(11));
        footer->addSysData("QRSysData1", {45, 3, 20, 15}, SysDataKind::PageNumber, times(11));
    }
    Report report;
    Band *detail;
    DBText *text;
};

int countBands(const PagePlan &plan, int page, BandKind kind)
{
    int n = 0;
    for (const auto &b : plan.bands(page))
        n += b.kind == kind;
    return n;
}

// Names of a page's elements in the order the plan lists them.
QStringList names(const PagePlan &plan, int page)
{
    QStringList result;
    for (const auto &e : plan.elements(page))
        result << e.name;
    return result;
}

void expectRectMm(const QRectF &actual, const QRectF &expected)
{
    EXPECT_NEAR(actual.left(), expected.left(), mmTolerance);
    EXPECT_NEAR(actual.top(), expected.top(), mmTolerance);
    EXPECT_NEAR(actual.width(), expected.width(), mmTolerance);
    EXPECT_NEAR(actual.height(), expected.height(), mmTolerance);
}

} // namespace

TEST(PagePlan, PagesFillWithWholeDetailBandsBetweenHeaderAndFooter)
{
    struct Case
    {
        int rows;
        int height;
        QVector<int> perPage;
    };
    // 255.1 mm between header and footer hold 6 bands of 152 px, 19 of 50 px
    // and 40 of 24 px.
    const Case cases[] = {
        {8, 152, {6, 2}},  {6, 152, {6}},      {7, 152, {6, 1}}, {20, 50, {19, 1}},
        {41, 24, {40, 1}}, {80, 24, {40, 40}}, {1, 152, {1}},
    };
    // The space is about 964 px: 6 × 152 = 912 fits and 7 × 152 = 1064 does not, so 8 rows give
    // pages of 6 and 2.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows of " << c.height << " px");
        ListReport list(c.height);
        MemoryDataSet data(numberedRows(c.rows));
        list.report.setDataSet(&data);
        list.text->setDataSet(&data);
        const PagePlan plan = list.report.generate();
        ASSERT_EQ(plan.pageCount(), c.perPage.size());
        for (int page = 0; page < plan.pageCount(); ++page) {
            EXPECT_EQ(countBands(plan, page, BandKind::Detail), c.perPage[page]);
            // Header and footer repeat on every page, the last one too.
            EXPECT_EQ(countBands(plan, page, BandKind::PageHeader), 1);
            EXPECT_EQ(countBands(plan, page, BandKind::PageFooter), 1);
        }
    }
}

TEST(PagePlan, BandRectanglesInMillimetres)
{
    ListReport list;
    MemoryDataSet data(numberedRows(8));
    list.report.setDataSet(&data);
    const PagePlan plan = list.report.generate();
    ASSERT_EQ(plan.pageCount(), 2);
    const auto first = plan.bands(0);
    ASSERT_EQ(first.size(), 8); // header, six details, footer
    // One pixel at 96 dpi, in millimetres.
    const double px = 25.4 / 96;
    // The header sits at the 10 mm margins and is 190 mm wide: 210 mm less both margins.
    expectRectMm(first[0].rectMm(), {10, 10, 190, 59 * px});
    for (int i = 0; i < 6; ++i)
        expectRectMm(first[1 + i].rectMm(), {10, 10 + 59 * px + i * 152 * px, 190, 152 * px});
    // The footer sits on the bottom margin, not right under the last detail: 297 − 10 − 6.35 =
    // 280.65 mm.
    expectRectMm(first[7].rectMm(), {10, 297 - 10 - 24 * px, 190, 24 * px});
    const auto second = plan.bands(1);
    // The second page holds the header, rows 7 and 8, and the footer.
    ASSERT_EQ(second.size(), 4);
    expectRectMm(second[1].rectMm(), {10, 10 + 59 * px, 190, 152 * px});
    EXPECT_EQ(second[3].kind, BandKind::PageFooter);
}

TEST(PagePlan, RowsAreReadIntoTheirBandsAndPagesAreNumbered)
{
    ListReport list;
    MemoryDataSet data(numberedRows(8));
    list.report.setDataSet(&data);
    list.text->setDataSet(&data);
    const PagePlan plan = list.report.generate();
    QStringList texts;
    QStringList pageNumbers;
    for (int page = 0; page < plan.pageCount(); ++page)
        for (const auto &e : plan.elements(page)) {
            if (e.name == "N1")
                texts << e.text;
            if (e.name == "QRSysData1")
                pageNumbers << e.text;
        }
    // Rows appear in order across both pages.
    EXPECT_EQ(texts, QStringList({"Row1", "Row2", "Row3", "Row4", "Row5", "Row6", "Row7", "Row8"}));
    // The page-number element shows each page's own number.
    EXPECT_EQ(pageNumbers, QStringList({"1", "2"}));
}

TEST(PagePlan, WalkEndsOnTheLastRowWithNotificationsHeldMeanwhile)
{
    ListReport list;
    MemoryDataSet data(numberedRows(5));
    int heldDuringWalk = -1;
    // Records how many holds are in force when beforePrint fires.
    QObject::connect(&list.report, &Report::beforePrint, [&] { heldDuringWalk = data.held; });
    list.report.setDataSet(&data);
    list.text->setDataSet(&data);
    // Starting at index 2, the walk still begins at the first row and ends on the last, index 4.
    data.setCurrentRow(2);
    list.report.generate();
    EXPECT_EQ(heldDuringWalk, 0); // the handler runs before the walk
    EXPECT_EQ(data.currentRow(), 4);
    // One hold for the walk, released by its end.
    EXPECT_EQ(data.holds, 1);
    EXPECT_EQ(data.held, 0);
}

TEST(PagePlan, EmptyOrClosedDataSetGivesOnePageWithHeaderAndFooter)
{
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "empty");
        ListReport list;
        // Closed means three rows but inactive, so eof() is true at once and no field is read.
        MemoryDataSet data(closed ? numberedRows(3) : QVector<QHash<QString, QString>>{});
        data.setActive(!closed);
        list.report.setDataSet(&data);
        list.text->setDataSet(&data);
        const PagePlan plan = list.report.generate();
        // Even with no rows there is one page, so header and footer still print.
        ASSERT_EQ(plan.pageCount(), 1);
        EXPECT_EQ(countBands(plan, 0, BandKind::Detail), 0);
        EXPECT_EQ(countBands(plan, 0, BandKind::PageHeader), 1);
        EXPECT_EQ(countBands(plan, 0, BandKind::PageFooter), 1);
        EXPECT_EQ(data.held, 0);
    }
}

TEST(PagePlan, WithoutDataSetTheDetailBandPrintsOnceAndBoundTextsShowTheirRow)
{
    ListReport list;
    // With no data set on the report, the detail band is laid out once.
    const PagePlan unbound = list.report.generate();
    ASSERT_EQ(unbound.pageCount(), 1);
    EXPECT_EQ(countBands(unbound, 0, BandKind::Detail), 1);
    for (const auto &e : unbound.elements(0)) {
        if (e.name == "N1") {
            EXPECT_EQ(e.text, ""); // no data set: an empty box
        }
    }

    MemoryDataSet data(numberedRows(3));
    // Index 1 is Row2; a text bound alone reads its data set's current row.
    data.setCurrentRow(1);
    list.text->setDataSet(&data);
    const PagePlan bound = list.report.generate();
    EXPECT_EQ(countBands(bound, 0, BandKind::Detail), 1);
    QString shown;
    for (const auto &e : bound.elements(0))
        if (e.name == "N1")
            shown = e.text;
    EXPECT_EQ(shown, "Row2");
    EXPECT_EQ(data.currentRow(), 1); // a text alone does not walk its data
}

TEST(PagePlan, BandTallerThanThePageIsDrawnOnceCutOff)
{
    Report report;
    // 1088 px is 287.87 mm, more than the 277 mm between the top and bottom margins.
    Band *detail = report.addBand(BandKind::Detail, 1088, "DetailBand1");
    detail->addLabel("Low", {10, 1050, 50, 15}, "pod okrajem", times(11));
    detail->addLabel("High", {10, 560, 50, 15}, "nad okrajem", times(11));
    const PagePlan plan = report.generate();
    ASSERT_EQ(plan.pageCount(), 1);
    const auto bands = plan.bands(0);
    ASSERT_EQ(bands.size(), 1);
    EXPECT_NEAR(bands[0].rectMm().height(), 287.87, mmTolerance);
    // Its drawn rectangle stops at the bottom margin: 297 − 10 = 287 mm.
    EXPECT_NEAR(bands[0].drawnRectMm().bottom(), 287.0, mmTolerance);

    // Also with rows: each too-tall band gets a page of its own.
    MemoryDataSet data(numberedRows(3));
    report.setDataSet(&data);
    EXPECT_EQ(report.generate().pageCount(), 3);
}

TEST(PagePlan, ElementsOutsideTheirBandAreSkipped)
{
    ListReport list;
    list.detail->setHeight(24);
    // Top 26 lies below the 24 px band, so this text is wholly outside.
    auto *hidden = list.detail->addDBText("QRDBText4", {72, 26, 233, 19}, "A", times(13));
    // Top 24 is the band's bottom edge, so the shape starts outside it.
    auto *panel = list.detail->addShape("panel1", {3, 24, 710, 25});
    auto *moved = list.detail->addLabel("Moved", {100, 2, 50, 15}, "pryč", times(11));
    moved->setLeft(-1000);
    auto *up = list.detail->addImage("O1", {43, 5, 47, 36});
    up->setTop(-1000);
    // 190 mm is about 718 px, so this label spans 700 to 750 and runs past the right edge. It
    // starts inside, so it is kept.
    auto *partly = list.detail->addLabel("Partly", {700, 2, 50, 15}, "kraj", times(11));
    Q_UNUSED(hidden);
    Q_UNUSED(panel);
    Q_UNUSED(partly);
    const QStringList shown = names(list.report.generate(), 0);
    EXPECT_TRUE(shown.contains("N1"));
    EXPECT_TRUE(shown.contains("Partly"));
    for (const char *name : {"QRDBText4", "panel1", "Moved", "O1"})
        EXPECT_FALSE(shown.contains(name)) << name;

    // Set back to a position inside the band, it shows again.
    moved->setLeft(100);
    // Top 2 puts the panel's start inside; it still reaches 27, past the 24 px bottom.
    panel->setTop(2);
    const QStringList again = names(list.report.generate(), 0);
    EXPECT_TRUE(again.contains("Moved"));
    EXPECT_TRUE(again.contains("panel1"));
}

TEST(PagePlan, SolidRectangleDrawnLaterHidesWhatLiesUnderIt)
{
    Report report;
    Band *detail = report.addBand(BandKind::Detail, 600, "DetailBand1");
    detail->addShape("Frame", {5, 36, 348, 518}); // under everything: hides nothing
    detail->addLabel("L1", {97, 170, 34, 15}, "Délka :", times(11));
    detail->addImage("O1", {42, 148, 47, 37});
    detail->addLabel("Outside", {97, 300, 34, 15}, "jinde", times(11));
    // The mask covers x 10 to 350 and y 147 to 193. L1 (97 to 131, 170 to 185) and O1 (42 to 89,
    // 148 to 185) lie wholly inside it and were added before it.
    Shape *mask = detail->addShape("G1", {10, 147, 340, 46});
    // A white pen on the default white brush makes the shape an opaque white block.
    mask->setPen(QPen(Qt::white));
    detail->addLabel("Above", {97, 170, 34, 15}, "nad", times(11)); // drawn after the mask

    QStringList shown = names(report.generate(), 0);
    // Outside lies at y 300, below the mask; Above comes after it.
    EXPECT_EQ(shown, QStringList({"Frame", "Outside", "G1", "Above"}));

    // Moved off the band, the mask is skipped and covers nothing.
    mask->setTop(-1000);
    shown = names(report.generate(), 0);
    EXPECT_EQ(shown, QStringList({"Frame", "L1", "O1", "Outside", "Above"}));

    // A transparent fill covers nothing.
    mask->setTop(147);
    mask->setBrush(Qt::NoBrush);
    EXPECT_TRUE(names(report.generate(), 0).contains("L1"));
}

TEST(PagePlan, MaskJudgesSizedTextsByTheirMeasuredWidth)
{
    // A back film block: its texts, then the white mask over the block.
    Report report;
    Band *detail = report.addBand(BandKind::Detail, 600, "DetailBand1");
    // One row: a two-character text and a long one.
    MemoryDataSet data({{{"SHORT", "12"}, {"LONG", "Velmi dlouhé datum, které přesahuje masku"}}});
    // The mask spans x 370 to 710 and y 75 to 171; Inside, sized to its text 12, stays within it.
    DBText *inside = detail->addDBText("Inside", {380, 100, 10, 15}, "SHORT", times(11));
    // The design box 600 to 610 fits, but the long text, once measured, runs past 710.
    DBText *spills = detail->addDBText("Spills", {600, 120, 10, 15}, "LONG", times(11));
    for (DBText *text : {inside, spills}) {
        text->setAutoSize(true);
        text->setDataSet(&data);
    }
    // Its design box lies under the mask, its caption reaches past it.
    Label *caption = detail->addLabel("Caption", {690, 140, 10, 15}, "Obsazení :", times(11));
    // Starts at 360, left of the mask's 370.
    detail->addLabel("Across", {360, 160, 40, 15}, "okraj", times(11)); // over the left edge
    Shape *mask = detail->addShape("B1", {370, 75, 340, 96});
    mask->setPen(QPen(Qt::white));

    QStringList shown = names(report.generate(), 0);
    // Only Inside is hidden.
    EXPECT_EQ(shown, QStringList({"Spills", "Caption", "Across", "B1"}));

    // Measured short enough, the same texts lie under the mask whole.
    spills->setLeft(380);
    caption->setLeft(380);
    shown = names(report.generate(), 0);
    EXPECT_EQ(shown, QStringList({"Across", "B1"}));
}

TEST(PagePlan, SizedTextsFollowTheirTextFromTheirAnchoredEdge)
{
    Report report;
    Band *detail = report.addBand(BandKind::Detail, 100, "DetailBand1");
    detail->addLabel("Left", {100, 0, 10, 15}, "Délka :", times(11));
    // Right-aligned, so its box grows leftwards from its right edge at 100 + 10 = 110.
    detail->addLabel("Right", {100, 20, 10, 15}, "Délka :", times(11), Qt::AlignRight);
    Label *fixed = detail->addLabel("Fixed", {100, 40, 155, 17}, "Délka videokazety", times(11),
                                    Qt::AlignHCenter);
    // Not sized, so the design width 155 is kept whatever the text measures.
    fixed->setAutoSize(false);
    MemoryDataSet data(numberedRows(1, "1234567890"));
    DBText *grown = detail->addDBText("Datum", {144, 60, 10, 15}, "A", times(11));
    grown->setAutoSize(true);
    grown->setDataSet(&data);

    QHash<QString, QRectF> rects;
    for (const auto &e : report.generate().elements(0))
        rects[e.name] = e.rect;
    // Rects are in page pixels, offset by the 10 mm margin: 10 × 96 / 25.4 ≈ 37.8 px.
    const double margin = 10 * 96 / 25.4;
    EXPECT_NEAR(rects["Left"].left() - margin, 100, 0.01);
    EXPECT_GT(rects["Left"].width(), 25);
    EXPECT_LT(rects["Left"].width(), 45);
    EXPECT_NEAR(rects["Right"].right() - margin, 110, 0.01);
    // The same caption gives the same measured width whichever edge is anchored.
    EXPECT_NEAR(rects["Right"].width(), rects["Left"].width(), 0.01);
    EXPECT_NEAR(rects["Fixed"].width(), 155, 0.01);
    EXPECT_NEAR(rects["Datum"].left() - margin, 144, 0.01);
    // Ten digits measure wider than 40 px, grown from the design width of 10.
    EXPECT_GT(rects["Datum"].width(), 40);
}

TEST(Report, ElementsAreFoundByName)
{
    ListReport list;
    EXPECT_EQ(list.report.element<DBText>("N1"), list.text);
    EXPECT_EQ(list.report.element("QRLabel3")->kind(), ElementKind::Label);
    EXPECT_EQ(list.report.band(BandKind::Detail), list.detail);
    // Unknown names throw Error rather than returning null.
    EXPECT_THROW(list.report.element("N2"), Error);
    // A name that belongs to another kind throws too.
    EXPECT_THROW(list.report.element<Image>("N1"), Error);
    // A report takes only one detail band.
    EXPECT_THROW(list.report.addBand(BandKind::Detail, 10, "Another"), Error);
}

TEST(Report, KeepsWhatWasSetAcrossOutputs)
{
    ListReport list;
    MemoryDataSet one(numberedRows(2, "A"));
    MemoryDataSet three(numberedRows(2, "C"));
    list.report.setDataSet(&one);
    list.text->setDataSet(&one);
    list.report.element<Label>("Title")->setCaption("Drama");
    list.detail->setHeight(50);
    // A first generate() must not reset caption, height or bindings.
    list.report.generate();
    list.report.setDataSet(&three);
    list.text->setDataSet(&three);
    const PagePlan plan = list.report.generate();
    QStringList texts;
    for (const auto &e : plan.elements(0))
        texts << e.text;
    EXPECT_TRUE(texts.contains("Drama"));
    EXPECT_TRUE(texts.contains("C2"));
    EXPECT_FALSE(texts.contains("A1"));
    // The band rect is in pixels and keeps the height of 50 set before the first output.
    EXPECT_NEAR(plan.bands(0)[1].rect.height(), 50, 1e-9);
}

TEST(Report, DataSetGoneMeansNoDataSet)
{
    ListReport list;
    {
        MemoryDataSet data(numberedRows(8));
        list.report.setDataSet(&data);
        list.text->setDataSet(&data);
    }
    // Destroying the data set clears both the report's and the text's pointers.
    EXPECT_EQ(list.report.dataSet(), nullptr);
    EXPECT_EQ(list.text->dataSet(), nullptr);
    // With no data set, the single detail band gives one page.
    EXPECT_EQ(list.report.generate().pageCount(), 1);
}
