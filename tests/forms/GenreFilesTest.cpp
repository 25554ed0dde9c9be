// Loading genre symbols from the Obrazky folder.
#include "reports/GenreFiles.h"
#include "core/GenreSymbols.h"
#include "report/Report.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program folder of its own with an Obrazky folder holding tiny bitmaps of
// distinct sizes, so a test can tell which file a picture came from.
class GenreFolderFixture : public testing::Test
{
protected:
    // Each test gets its own Obrazky folder under a fresh temporary program folder, and an ASSERT
    // here ends the test before any picture is written.
    void SetUp() override { ASSERT_TRUE(QDir(program()).mkpath("Obrazky")); }
    QString program() const { return dir.path() + "/"; }
    // Every call grows the bitmap by one pixel each way, so the first file is 11 x 6, the second
    // 12 x 7 and the third 13 x 8; the size a picture loads with tells which file it came from.
    QSize put(const QString &fileName)
    {
        ++puts;
        const QSize size(10 + puts, 5 + puts);
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // The file is written as BMP whatever its extension, and a failed save is reported without
        // stopping the test.
        EXPECT_TRUE(picture.save(program() + "Obrazky/" + fileName, "BMP"));
        return size;
    }
    QTemporaryDir dir;
    int puts = 0;
    // The layout is declared before picture, so it is built first and addBand can run in picture's
    // initialiser; O1 is the image LoadGenreSymbol fills.
    report::Report layout;
    report::Image *picture =
        layout.addBand(report::BandKind::Detail, 100, "D")->addImage("O1", {43, 38, 47, 36});
};

} // namespace

TEST_F(GenreFolderFixture, ResolvingFallsBackForMissingPictures)
{
    put("Drama.bmp");
    put("Home.bmp");
    // Only two genre pictures exist and even the fallback file is absent, yet every other entry is
    // still expected to name Neurceno.bmp.
    const GenreFiles files = ResolveGenreFiles(program());
    for (size_t i = 0; i < files.size(); ++i) {
        const QString own = GenreSymbols[i].fileName.toString();
        const bool present = own == "Drama.bmp" || own == "Home.bmp";
        EXPECT_EQ(files[i], present ? own : QString("Neurceno.bmp")) << own.toStdString();
    }
}

TEST_F(GenreFolderFixture, EachTextLoadsItsGenreOrTheFallback)
{
    const QSize fallback = put("Neurceno.bmp");
    const QSize drama = put("Drama.bmp");
    const QSize home = put("Home.bmp");
    const GenreFiles files = ResolveGenreFiles(program());
    struct Case
    {
        const char *text;
        QSize expected;
    };
    // Matching is exact: a lower-case name, a trailing blank, an empty text or an unknown text all
    // take the fallback at 11 x 6.
    const Case cases[] = {
        {"Drama", drama},      {"Domácí video", home},
        {"Western", fallback},                      // its own picture is missing
        {"", fallback},        {"drama", fallback}, // no caption: never the previous film's symbol
        {"Drama ", fallback},  {"Můj žánr", fallback},
    };
    for (const Case &c : cases) {
        // Reloading Home before each case makes a text that left the picture alone show 13 x 8,
        // which only the home case expects.
        picture->loadFromFile(program() + "Obrazky/Home.bmp"); // a previous symbol
        LoadGenreSymbol(QString::fromUtf8(c.text), picture, files, program());
        EXPECT_EQ(picture->picture().size(), c.expected) << c.text;
    }
}

TEST_F(GenreFolderFixture, PicturesCopiedFromWindowsMayDifferInLetterCase)
{
    const QSize drama = put("DRAMA.BMP");
    const QSize fallback = put("neurceno.bmp");
    const GenreFiles files = ResolveGenreFiles(program());
    // GenreNumber counts from one, hence the minus one; the entry keeps the symbol's own spelling
    // even though the file on disk is DRAMA.BMP.
    EXPECT_EQ(files[GenreNumber(u"Drama") - 1], "Drama.bmp");
    LoadGenreSymbol("Drama", picture, files, program());
    EXPECT_EQ(picture->picture().size(), drama);
    LoadGenreSymbol("", picture, files, program());
    EXPECT_EQ(picture->picture().size(), fallback);
}

TEST_F(GenreFolderFixture, MissingFallbackFailsWithThePictureMessage)
{
    put("Drama.bmp");
    const GenreFiles files = ResolveGenreFiles(program());
    LoadGenreSymbol("Drama", picture, files, program()); // needs no fallback
    EXPECT_TRUE(picture->hasPicture());
    // Each of these texts needs the fallback, which does not exist, so each must throw;
    // ADD_FAILURE marks a text that loaded anyway.
    for (const char *text : {"", "Western", "drama"}) {
        try {
            LoadGenreSymbol(QString::fromUtf8(text), picture, files, program());
            ADD_FAILURE() << "loaded for '" << text << "'";
        } catch (const report::Error &error) {
            EXPECT_EQ(error.message(),
                      "Cannot open file " +
                          QDir::toNativeSeparators(program() + "Obrazky/Neurceno.bmp"));
        }
    }
    // A fallback that opens but holds no bitmap must fail as well.
    QFile damaged(program() + "Obrazky/Neurceno.bmp");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a bitmap");
    damaged.close();
    EXPECT_THROW(LoadGenreSymbol("", picture, files, program()), report::Error);
}
