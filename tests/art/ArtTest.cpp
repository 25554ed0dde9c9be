/*
 * Checks the program's built-in art and the picture and sound files shipped in its folder, each
 * against the exact sizes, counts and formats the rest of the program relies on. Pictures are
 * converted to ARGB32 and scanned pixel by pixel by three helpers: one finds a solid pixel, one
 * demands a few colours, and one rejects half transparent pixels. The genre bitmaps and the waves
 * are also parsed by hand from their raw bytes with the little-endian readers. A file that Qt
 * would still load but whose header is off therefore fails here too.
 */
#include "art/Art.h"

#include <QBitmap>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Built from a path the build defines; the genre and sound tests read their files under it, in
// Obrazky and Zvuky.
const QDir programDir(QStringLiteral(KAZETOVNA_PROGRAM_DIR));

// A missing or unreadable file gives an empty array, so the size assertions that follow fail
// before any header is read.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads four bytes at byte offset at as a little-endian unsigned number, the byte order of BMP and
// WAVE headers; at plus four must lie within d.
quint32 le32(const QByteArray &d, int at)
{
    return qFromLittleEndian<quint32>(d.constData() + at);
}

// The two-byte counterpart of le32, under the same rule on at.
quint16 le16(const QByteArray &d, int at)
{
    return qFromLittleEndian<quint16>(d.constData() + at);
}

// True at the first fully opaque pixel; converting first lets qAlpha read every source format
// alike, so an RGB32 or indexed bitmap reads 255 throughout.
bool hasOpaquePixels(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) == 255)
                return true;
    return false;
}

// A picture that is one colour all over shows nothing.
bool showsSomething(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            colours.insert(argb.pixel(x, y));
    // Four distinct colours are needed, so a blank, two-tone or three-tone picture counts as
    // showing nothing, and so does one with no fully opaque pixel.
    return colours.size() >= 4 && hasOpaquePixels(argb);
}

// Small pictures are drawn pixel by pixel: a half transparent pixel means one
// was scaled down from a larger drawing and has gone soft.
bool hasOnlyWholePixels(const QImage &image)
{
    // Any alpha other than 0 or 255 fails, for example an edge pixel of alpha 128.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 0 && qAlpha(argb.pixel(x, y)) != 255)
                return false;
    return true;
}

} // namespace

TEST(ArtResources, ImageListHasTwentySevenDistinctSixteenPixelPictures)
{
    QSet<QByteArray> seen;
    for (int i = 0; i < art::imageList2Count; ++i) {
        const QImage image = art::imageList2(i).toImage();
        ASSERT_EQ(image.size(), QSize(16, 16)) << "index " << i;
        EXPECT_TRUE(showsSomething(image)) << "index " << i;
        EXPECT_TRUE(hasOnlyWholePixels(image)) << "index " << i;
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        // A 16 x 16 ARGB32 picture is 16 * 16 * 4 = 1024 bytes with no row padding, so equal bytes
        // mean the same picture.
        const QByteArray bits(reinterpret_cast<const char *>(argb.constBits()), argb.sizeInBytes());
        EXPECT_FALSE(seen.contains(bits)) << "index " << i << " repeats an earlier picture";
        seen.insert(bits);
    }
    // Indexes just outside the range, -1 and the count itself, give a null pixmap rather than a
    // neighbour's picture.
    EXPECT_TRUE(art::imageList2(-1).isNull());
    EXPECT_TRUE(art::imageList2(art::imageList2Count).isNull());
}

TEST(ArtResources, NamedPicturesHaveTheirSizes)
{
    struct Case
    {
        const char *resource;
        QSize size;
    };
    const Case cases[] = {
        {":/art/status/Image1.png", {18, 18}},        {":/art/status/SBO1.png", {15, 15}},
        {":/art/status/SBO2.png", {15, 15}},          {":/art/status/SBO3.png", {15, 15}},
        {":/art/status/SBO4.png", {15, 15}},          {":/art/status/SBO5.png", {15, 15}},
        {":/art/status/SBO6.png", {15, 15}},          {":/art/status/SBO7.png", {15, 15}},
        {":/art/status/SBO8.png", {15, 15}},          {":/art/status/SBO9.png", {15, 15}},
        {":/art/status/SBO10.png", {15, 15}},         {":/art/status/SBD1.png", {15, 15}},
        {":/art/status/SBD2.png", {15, 15}},          {":/art/status/SBD3.png", {15, 15}},
        {":/art/status/SBD4.png", {15, 15}},          {":/art/pictures/OB1.png", {189, 43}},
        {":/art/pictures/Assistant.png", {107, 105}}, {":/art/pictures/Warning.png", {35, 35}},
        {":/art/pictures/Question.png", {35, 35}},    {":/art/pictures/Notice.png", {35, 35}},
        {":/art/pictures/Tips.png", {32, 40}},        {":/art/icons/Program16.png", {16, 16}},
        {":/art/icons/Program32.png", {32, 32}},      {":/art/icons/Program48.png", {48, 48}},
        {":/art/icons/Record16.png", {16, 16}},       {":/art/icons/Record32.png", {32, 32}},
    };
    for (const Case &c : cases) {
        // Read straight from the resource path, as forms may do.
        const QImage image(QString::fromLatin1(c.resource));
        EXPECT_EQ(image.size(), c.size) << c.resource;
        EXPECT_TRUE(showsSomething(image)) << c.resource;
        // Only the status pictures are held to whole pixels; the larger pictures and the icons may
        // keep soft edges.
        if (QByteArray(c.resource).startsWith(":/art/status/")) {
            EXPECT_TRUE(hasOnlyWholePixels(image)) << c.resource;
        }
    }
    EXPECT_EQ(art::status(QStringLiteral("SBO10")).size(), QSize(15, 15));
    EXPECT_EQ(art::picture(QStringLiteral("OB1")).size(), QSize(189, 43));
    EXPECT_EQ(art::pictureImage(QStringLiteral("Tips")).size(), QSize(32, 40));
    // SBO10 exists but SBO11 does not, so the lookup past the last status picture gives a null
    // pixmap.
    EXPECT_TRUE(art::status(QStringLiteral("SBO11")).isNull());
    // A name that climbs out of the pictures folder into the status folder must not resolve,
    // though SBO1 exists there.
    EXPECT_TRUE(art::picture(QStringLiteral("../status/SBO1")).isNull());
    EXPECT_TRUE(art::programIcon().availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(art::programIcon().availableSizes().contains(QSize(48, 48)));
    EXPECT_TRUE(art::recordIcon().availableSizes().contains(QSize(32, 32)));
}

// The assistant's window is cut to the picture's outline: the surround must be
// transparent and the figure solid, with nothing half transparent in between,
// and the figure must keep inside the window's 104 x 104 client area.
TEST(ArtResources, AssistantOutlineIsAnExactWindowShape)
{
    const QPixmap pixmap = art::picture(QStringLiteral("Assistant"));
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // The picture is three columns and one row larger than the 104 x 104 client area; those extra
    // pixels must all be transparent.
    ASSERT_EQ(image.size(), QSize(107, 105));
    EXPECT_TRUE(hasOnlyWholePixels(image));
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool solid = qAlpha(image.pixel(x, y)) == 255;
            opaque += solid;
            if (solid && (x >= 104 || y >= 104))
                ADD_FAILURE() << "figure outside the window at " << x << "," << y;
        }
    // The four corners of the client area must be transparent, so the outline is never the full
    // square.
    for (const QPoint corner : {QPoint(0, 0), QPoint(103, 0), QPoint(0, 103), QPoint(103, 103)})
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
    const int area = 104 * 104;
    // With an area of 10816 pixels, the solid count must lie strictly between 2704 and 9734: a
    // substantial figure that still leaves a surround.
    EXPECT_GT(opaque, area / 4);
    EXPECT_LT(opaque, area * 9 / 10);
    EXPECT_FALSE(pixmap.mask().isNull());
}

TEST(ArtResources, AnimationsHaveTheirFrames)
{
    struct Case
    {
        const char *name;
        int frames;
        QSize size;
    };
    for (const Case &c : {Case{"CopyFile", 26, {272, 60}}, Case{"CopyFiles", 34, {272, 60}},
                          Case{"Search", 23, {48, 50}}}) {
        const QList<QPixmap> frames = art::animationFrames(QString::fromLatin1(c.name));
        ASSERT_EQ(frames.size(), c.frames) << c.name;
        for (int i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].size(), c.size) << c.name << " frame " << i;
            if (i > 0) {
                // Each frame is compared only with the one before, so two equal frames in a row
                // fail, while a frame repeated later is allowed.
                EXPECT_NE(frames[i].toImage(), frames[i - 1].toImage())
                    << c.name << " frame " << i << " does not move";
            }
        }
    }
    // An unknown name gives no frames at all rather than a placeholder.
    EXPECT_TRUE(art::animationFrames(QStringLiteral("Nothing")).isEmpty());
}

// The reports load the symbols from the program folder as Windows bitmaps: each
// must be a plain uncompressed BMP of its stored size and depth, and the same
// as the resource the symbol page uses.
TEST(ArtGenres, SymbolsAreValidWindowsBitmapsInTheProgramFolder)
{
    struct Case
    {
        const char *file;
        QSize size;
        int depth;
    };
    const Case cases[] = {
        {"Akcni.bmp", {152, 127}, 24},         {"Animovany.bmp", {182, 127}, 24},
        {"Detsky.bmp", {151, 126}, 24},        {"Dobrodruzny.bmp", {152, 126}, 24},
        {"Dokumentarni.bmp", {100, 127}, 24},  {"Drama.bmp", {124, 127}, 24},
        {"Eroticky.bmp", {152, 127}, 8},       {"Historicky.bmp", {152, 127}, 8},
        {"Horor.bmp", {152, 126}, 24},         {"Hudebni.bmp", {149, 126}, 24},
        {"Komedie.bmp", {150, 125}, 24},       {"Koncert.bmp", {238, 127}, 24},
        {"Pohadka.bmp", {171, 127}, 24},       {"Prirodopisny.bmp", {100, 127}, 4},
        {"Psychologicky.bmp", {152, 127}, 8},  {"Publicistika.bmp", {134, 127}, 24},
        {"Rodinny.bmp", {159, 127}, 24},       {"Romanticky.bmp", {150, 124}, 24},
        {"Scifi.bmp", {171, 127}, 24},         {"Serial.bmp", {123, 127}, 24},
        {"Sitkom.bmp", {185, 127}, 24},        {"Sport.bmp", {126, 127}, 24},
        {"Telenovela.bmp", {125, 127}, 24},    {"Thriller.bmp", {149, 126}, 24},
        {"Valecny.bmp", {197, 127}, 24},       {"Western.bmp", {203, 127}, 8},
        {"Zabavny.bmp", {107, 127}, 24},       {"Bojovy.bmp", {152, 127}, 8},
        {"Katastroficky.bmp", {109, 127}, 24}, {"Home.bmp", {32, 33}, 24},
    };
    QStringList expectedNames;
    for (const Case &c : cases)
        expectedNames << QString::fromLatin1(c.file);
    // Neurceno.bmp has no row in cases: it must come last in the list and meets every header
    // check, but its size and depth are not pinned.
    expectedNames << QStringLiteral("Neurceno.bmp");
    // The names are compared as a list, so their order must match the table above.
    EXPECT_EQ(art::genreSymbolFileNames(), expectedNames);

    for (const QString &name : expectedNames) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray data = readFile(programDir.filePath(QStringLiteral("Obrazky/") + name));
        // 54 bytes are the 14-byte file header and the 40-byte info header together, which every
        // fixed read below stays within.
        ASSERT_GE(data.size(), 54);
        EXPECT_EQ(data, readFile(QStringLiteral(":/art/genres/") + name));
        EXPECT_EQ(data.left(2), QByteArray("BM"));
        // Bytes 2 to 5 hold the whole file's size; byte 14 starts the info header's own size,
        // which must be 40.
        EXPECT_EQ(le32(data, 2), quint32(data.size()));
        EXPECT_EQ(le32(data, 14), 40u);
        const int width = int(le32(data, 18));
        const int height = int(le32(data, 22));
        const int depth = le16(data, 28);
        // Offset 26 is the plane count, which must be 1, and offset 30 the compression, where 0
        // means uncompressed.
        EXPECT_EQ(le16(data, 26), 1);
        EXPECT_EQ(le32(data, 30), 0u) << "compressed";
        // Only depths up to 8 carry a palette, of as many entries as the colours-used field at 46
        // says or, when that is 0, two to the power of the depth: a 4-bit file with 0 there has 16
        // entries, so its pixels must start at 54 + 16 * 4 = 118.
        const int palette = depth <= 8 ? (le32(data, 46) ? int(le32(data, 46)) : 1 << depth) : 0;
        EXPECT_EQ(le32(data, 10), quint32(54 + palette * 4));
        // Rows are padded to whole four-byte words: 152 pixels at 24 bits give (3648 + 31) / 32 *
        // 4 = 456 bytes, and 100 pixels at 4 bits give (400 + 31) / 32 * 4 = 52, two of them
        // padding.
        const int stride = (width * depth + 31) / 32 * 4;
        EXPECT_EQ(data.size(), int(le32(data, 10)) + stride * height);

        const QImage image = QImage::fromData(data, "BMP");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(width, height));
        EXPECT_TRUE(showsSomething(image));
        EXPECT_EQ(art::genreSymbol(name).size(), image.size());
        for (const Case &c : cases)
            if (name == QLatin1String(c.file)) {
                EXPECT_EQ(image.size(), c.size);
                EXPECT_EQ(depth, c.depth);
            }
    }
    EXPECT_TRUE(art::genreSymbol(QStringLiteral("Missing.bmp")).isNull());
}

// The sounds are played by file name from Zvuky: plain PCM 16-bit, short, audible,
// and starting and ending at silence so that they do not click.
TEST(ArtSounds, WavesArePcmSixteenBitShortAndClean)
{
    for (const char *file : {"Dialog.wav", "Dotaz.wav", "Info.wav", "Lista.wav",
                             "PomocnikStart.wav", "PomocnikKonec.wav"}) {
        SCOPED_TRACE(file);
        const QByteArray d = readFile(programDir.filePath(QStringLiteral("Zvuky/") + file));
        // 44 bytes are the smallest RIFF WAVE header with a 16-byte fmt chunk and an empty data
        // chunk.
        ASSERT_GE(d.size(), 44);
        EXPECT_EQ(d.left(4), QByteArray("RIFF"));
        EXPECT_EQ(le32(d, 4), quint32(d.size() - 8));
        EXPECT_EQ(d.mid(8, 8), QByteArray("WAVEfmt "));
        const quint32 fmtSize = le32(d, 16);
        // Format tag 1 is uncompressed PCM; bytes 22, 24 and 34 then hold the channels, the sample
        // rate and the bits per sample.
        EXPECT_EQ(le16(d, 20), 1) << "not PCM";
        const int channels = le16(d, 22);
        const int rate = int(le32(d, 24));
        EXPECT_EQ(le16(d, 34), 16);
        EXPECT_TRUE(channels == 1 || channels == 2);
        // The byte rate must agree with the rest: stereo at 44100 Hz gives 44100 * 2 * 2 = 176400
        // bytes a second.
        EXPECT_EQ(le32(d, 28), quint32(rate * channels * 2));
        EXPECT_TRUE(rate == 22050 || rate == 44100 || rate == 48000);
        // The fmt chunk's body starts at byte 20, so the data chunk follows fmtSize bytes later:
        // at 36 for the usual 16-byte fmt.
        const int dataAt = 20 + int(fmtSize);
        ASSERT_EQ(d.mid(dataAt, 4), QByteArray("data"));
        const int bytes = int(le32(d, dataAt + 4));
        // Nothing may follow the data chunk, so a wave with further chunks fails here.
        ASSERT_EQ(d.size(), dataAt + 8 + bytes);
        const int samples = bytes / 2;
        // Samples count every channel's values, hence the division: 88200 bytes of mono at 44100
        // Hz are 44100 samples, one second.
        const double seconds = double(samples) / channels / rate;
        EXPECT_GT(seconds, 0.08);
        EXPECT_LT(seconds, 1.5);
        int peak = 0;
        for (int i = 0; i < samples; ++i)
            peak = std::max(
                peak, std::abs(int(qFromLittleEndian<qint16>(d.constData() + dataAt + 8 + 2 * i))));
        // The peak must exceed 32767 / 8 = 4095 and stay under 32767 * 95 / 100 = 31128.
        EXPECT_GT(peak, 32767 / 8) << "too quiet";
        EXPECT_LT(peak, 32767 * 95 / 100) << "clips";
        auto sample = [&](int i) {
            return std::abs(int(qFromLittleEndian<qint16>(d.constData() + dataAt + 8 + 2 * i)));
        };
        // In stereo these are the left channel's first value and the right channel's last one.
        EXPECT_LT(sample(0), 200);
        EXPECT_LT(sample(samples - 1), 200);
    }
}
