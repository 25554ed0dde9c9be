// The genre symbol page: one page, thirty pictures with their captions in two
// columns of fifteen, the same at every output.
#include "reports/TiskSymbolu.h"
#include "PdfText.h"
#include "core/GenreSymbols.h"

#include "art/Art.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Millimetres per pixel at 96 dpi, used to convert the layout's pixel positions to page
// millimetres.
constexpr double px = 25.4 / 96;

// Indexes the first page's elements by object name; a repeated name keeps only the last element.
QHash<QString, PagePlan::PlacedElement> byName(const PagePlan &plan)
{
    QHash<QString, PagePlan::PlacedElement> elements;
    for (const auto &e : plan.elements(0))
        elements.insert(e.name, e);
    return elements;
}

} // namespace

TEST(TiskSymbolu, OnePageOfThirtyGenresInTwoColumns)
{
    TTiskSymboluDialog page;
    EXPECT_EQ(TiskSymboluDialog, &page);
    const PagePlan plan = page.generate();
    ASSERT_EQ(plan.pageCount(), 1);
    const auto bands = plan.bands(0);
    ASSERT_EQ(bands.size(), 1);
    // The single band starts 10 mm from the page top, and every element's pixel rect includes this
    // offset, hence the 10 / px subtracted below.
    EXPECT_NEAR(bands[0].rectMm().top(), 10, 0.01);
    EXPECT_NEAR(bands[0].rectMm().height(), 174.6, 0.05);

    const auto elements = plan.elements(0);
    // 1 frame + 30 pictures + 30 captions.
    ASSERT_EQ(elements.size(), 61);
    EXPECT_EQ(elements[0].name, "QRShape1"); // the frame under everything
    EXPECT_NEAR(elements[0].rectMm().left(), 20.6, 0.05);
    EXPECT_NEAR(elements[0].rectMm().top(), 20.6, 0.05);
    EXPECT_NEAR(elements[0].rectMm().right(), 121.1, 0.05);
    EXPECT_NEAR(elements[0].rectMm().bottom(), 183.3, 0.05);

    // Pictures first, then captions, both in the genres' list order.
    const QStringList captions = GenreCaptions();
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(captions[i].toStdString());
        // Genres fill the left column top to bottom with rows 0..14, then the right one. i = 16
        // lands in column 1, row 1.
        const int column = i / 15;
        const int row = i % 15;
        const auto &picture = elements[1 + i];
        const auto &caption = elements[31 + i];
        EXPECT_EQ(picture.kind, ElementKind::Image);
        EXPECT_EQ(caption.text, captions[i]);
        // Both columns share a 40 px row pitch. The right column sits 184 px right of the left,
        // and each caption sits 56 px right of and 12 px below its picture.
        EXPECT_NEAR(picture.rect.left() - 10 / px, column ? 232 : 48, 0.01);
        EXPECT_NEAR(picture.rect.top() - 10 / px, 48 + 40 * row, 0.01);
        EXPECT_NEAR(picture.rect.width(), 47, 0.01);
        EXPECT_NEAR(picture.rect.height(), 37, 0.01);
        EXPECT_NEAR(caption.rect.left() - 10 / px, column ? 288 : 104, 0.01);
        EXPECT_NEAR(caption.rect.top() - 10 / px, 60 + 40 * row, 0.01);
        EXPECT_NEAR(caption.rect.height(), 16, 0.01);
        // Sized to the caption and inside the frame.
        EXPECT_GT(caption.rect.width(), 20);
        // 420 px is the frame's right edge: 121.1 − 10 mm ÷ px ≈ 420.
        EXPECT_LT(caption.rect.right() - 10 / px, 420);
    }
    const auto named = byName(plan);
    EXPECT_EQ(named["QRLabel31"].text, "Bojový film");
    EXPECT_EQ(named["QRLabel8"].text, "Psychologický film");
    EXPECT_EQ(named["QRLabel29"].text, "Domácí video");
    EXPECT_NEAR(named["QRLabel8"].rect.width(), 106, 6); // the widest caption
}

TEST(TiskSymbolu, EveryPictureIsStoredWithTheLayout)
{
    TTiskSymboluDialog page;
    QStringList missing;
    // Counts the images that carry no picture of their own in the layout.
    for (Image *image : page.findChildren<Image *>())
        if (!image->hasPicture())
            missing << image->objectName();
    EXPECT_EQ(page.findChildren<Image *>().size(), 30);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(' ').toStdString();
}

// The pictures are decoded only when an output first asks for them; each
// entry still shows its own genre's symbol.
TEST(TiskSymbolu, EachEntryShowsItsGenresSymbol)
{
    TTiskSymboluDialog page;
    const PagePlan plan = page.generate();
    const auto elements = plan.elements(0);
    ASSERT_EQ(elements.size(), 61);
    const auto genres = GenreSymbolsInListOrder();
    for (int i = 0; i < 30; ++i) {
        const QString file = genres[i].fileName.toString();
        SCOPED_TRACE(file.toStdString());
        const QImage expected = art::genreSymbol(file);
        ASSERT_FALSE(expected.isNull());
        // Elements are matched back to their Image widgets by object name, so the comparison uses
        // the picture the page itself holds.
        auto *image = page.findChild<Image *>(elements[1 + i].name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->picture(), expected);
    }
}

TEST(TiskSymbolu, PdfShowsTheCaptionsInTwoColumnsTheSameEveryTime)
{
    TTiskSymboluDialog page;
    QTemporaryDir dir;
    const QString first = dir.filePath("first.pdf");
    const QString second = dir.filePath("second.pdf");
    // Exporting twice from one page object checks that the first output leaves nothing that
    // changes the second.
    page.exportPdf(first);
    page.exportPdf(second);
    EXPECT_EQ(pdfPageCount(first), 1);
    const auto words = pdfWords(first);
    const auto again = pdfWords(second);
    ASSERT_EQ(words.size(), again.size());
    for (int i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].text, again[i].text);
        EXPECT_NEAR(words[i].rectMm.top(), again[i].rectMm.top(), 0.01);
    }

    const QStringList captions = GenreCaptions();
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(captions[i].toStdString());
        const QString firstWord = captions[i].section(' ', 0, 0);
        // The left column's caption at 104 px is 10 + 104 × 25.4/96 ≈ 37.5 mm; the tolerances
        // allow for font metrics in the PDF.
        const double left = 10 + (i < 15 ? 104 : 288) * px;
        const double top = 10 + (60 + 40 * (i % 15)) * px;
        bool found = false;
        for (const PdfWord &w : words)
            if (w.text == firstWord && std::abs(w.rectMm.left() - left) < 0.5 &&
                std::abs(w.rectMm.top() - top) < 0.8)
                found = true;
        EXPECT_TRUE(found);
    }
    // Nothing but the captions: no heading, date or page number.
    EXPECT_EQ(pdfPageText(words, 0).split(' ').size(), captions.join(' ').split(' ').size());
}

TEST(TiskSymbolu, PreviewAndPrintReachThePdfFacility)
{
    QTemporaryDir dir;
    // This variable makes preview and print write their PDFs into the temporary directory. It is
    // cleared before the checks so later tests are not affected.
    qputenv("KAZETOVNA_REPORT_PDF_DIR", dir.path().toLocal8Bit());
    TTiskSymboluDialog page;
    page.preview();
    page.print();
    qunsetenv("KAZETOVNA_REPORT_PDF_DIR");
    for (const char *name : {"TiskSymboluDialog-preview-1.pdf", "TiskSymboluDialog-print-1.pdf"}) {
        const QString file = dir.filePath(name);
        EXPECT_EQ(pdfPageCount(file), 1) << name;
        EXPECT_TRUE(pdfPageText(pdfWords(file), 0).startsWith("Akční film Pohádka")) << name;
    }
}
