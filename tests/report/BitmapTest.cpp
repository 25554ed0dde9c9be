// Windows bitmaps are read only when their files hold what their headers
// promise.
#include "report/Bitmap.h"

#include <QBuffer>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using namespace report;

namespace {

// A bitmap as Qt writes it: 40-byte information header, colour table for
// 8 bits and less (all 256 colours for 8 bits), rows from the bottom.
QByteArray Written(QImage::Format format, QSize size = {13, 7})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(200, 30, 60));
    // Indexed8 is built afresh rather than converted, so its palette has 256 distinct entries and
    // its pixels vary: pixel (3, 2) takes index 3 * 16 + 2 = 50.
    if (format == QImage::Format_Indexed8) {
        image = QImage(size, format);
        for (int i = 0; i < 256; ++i)
            image.setColor(i, qRgb(i, i, 255 - i));
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, uint(x * 16 + y) % 256);
    } else if (format != QImage::Format_RGB32) {
        image = image.convertToFormat(format);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT, not ASSERT, because gtest's fatal assertions only work in functions returning void.
    // A failed save leaves the array empty, and the callers' checks then reject it.
    EXPECT_TRUE(image.save(&buffer, "BMP"));
    return bytes;
}

// Overwrites a header field in place in little-endian order, as the bitmap format stores it; at
// plus the field width must lie inside data.
void Put16(QByteArray &data, int at, quint16 value)
{
    qToLittleEndian(value, data.data() + at);
}
void Put32(QByteArray &data, int at, quint32 value)
{
    qToLittleEndian(value, data.data() + at);
}

// An 8-bit run-length bitmap of that size whose data end at once: no pixel
// is given.
QByteArray EmptyRle8(int width, int height)
{
    // A 14-byte file header, a 40-byte information header and two 4-byte colour entries make 62
    // bytes before any pixel data.
    QByteArray data(14 + 40 + 2 * 4, '\0');
    data[0] = 'B';
    data[1] = 'M';
    // Pixel data begin right after the two-entry colour table, at offset 62.
    Put32(data, 10, quint32(data.size()));
    Put32(data, 14, 40);
    Put32(data, 18, quint32(width));
    // A positive height means rows are stored from the bottom, the only order run-length data may
    // use.
    Put32(data, 22, quint32(height));
    Put16(data, 26, 1);
    Put16(data, 28, 8);
    Put32(data, 30, 1); // RLE8
    // The compressed size covers only the two bytes of the end-of-bitmap escape appended below.
    Put32(data, 34, 2);
    // Two colours used, so the table holds two entries instead of the 256 an 8-bit depth could
    // name.
    Put32(data, 46, 2);
    // Colour 0 green, colour 1 blue.
    data[54 + 1] = char(255);
    // Table entries run blue, green, red, reserved: byte 55 is colour 0's green and byte 58 is
    // colour 1's blue.
    data[58 + 0] = char(255);
    // Run-length escape 0 followed by 1 ends the data before any run, so every pixel is left
    // unset.
    data.append("\0\1", 2); // end of bitmap
    // The file size is written last, after the append: 62 + 2 = 64 bytes.
    Put32(data, 2, quint32(data.size()));
    return data;
}

} // namespace

// Each format Qt writes must pass the whole-file check and decode to the 13 by 7 default size.
TEST(Bitmap, WholeBitmapsAreRead)
{
    for (QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_Indexed8, QImage::Format_Mono}) {
        SCOPED_TRACE(int(format));
        const QByteArray data = Written(format);
        EXPECT_TRUE(isWholeBitmap(data));
        const QImage image = readBitmap(data);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(13, 7));
    }
    // Rows stored from the top.
    QByteArray topDown = Written(QImage::Format_RGB32);
    // A negative height in two's complement marks rows stored from the top; the reader still
    // reports 7 rows.
    Put32(topDown, 22, quint32(-7));
    EXPECT_EQ(readBitmap(topDown).size(), QSize(13, 7));
}

TEST(Bitmap, AFileShorterOrOtherThanItsHeadersSayIsNoBitmap)
{
    using Change = std::function<void(QByteArray &)>;
    // Each case changes one thing in a file the check accepted. The heights 0x7fffffff and
    // 0x80000000 are the largest bottom-up height and, read as signed, the most negative top-down
    // one, which has no positive 32-bit counterpart.
    struct Case
    {
        const char *what;
        QImage::Format format;
        Change change;
    } cases[] = {
        {"cut to its first 300 bytes", QImage::Format_RGB32,
         [](QByteArray &d) { d.truncate(300); }},
        {"cut by the last byte of its rows", QImage::Format_RGB32,
         [](QByteArray &d) { d.chop(1); }},
        {"cut inside its colour table", QImage::Format_Indexed8,
         [](QByteArray &d) { d.truncate(14 + 40 + 100); }},
        {"cut inside its information header", QImage::Format_RGB32,
         [](QByteArray &d) { d.truncate(30); }},
        {"a file size larger than the file", QImage::Format_RGB32,
         [](QByteArray &d) { Put32(d, 2, quint32(d.size() + 1)); }},
        {"pixels that start past the end", QImage::Format_RGB32,
         [](QByteArray &d) { Put32(d, 10, quint32(d.size() + 4)); }},
        {"pixels that start inside the colour table", QImage::Format_Indexed8,
         [](QByteArray &d) { Put32(d, 10, 14 + 40 + 16); }},
        {"more colours than its bits can name", QImage::Format_Indexed8,
         [](QByteArray &d) { Put32(d, 46, 257); }},
        {"more rows than the file holds", QImage::Format_RGB32,
         [](QByteArray &d) { Put32(d, 22, 8); }},
        {"rows beyond any file", QImage::Format_RGB32,
         [](QByteArray &d) { Put32(d, 22, 0x7fffffff); }},
        {"rows beyond any file, from the top", QImage::Format_RGB32,
         [](QByteArray &d) { Put32(d, 22, 0x80000000); }},
        {"wider than the file holds", QImage::Format_RGB32,
         [](QByteArray &d) { Put32(d, 18, 0x7fffffff); }},
        {"no width", QImage::Format_RGB32, [](QByteArray &d) { Put32(d, 18, 0); }},
        {"no height", QImage::Format_RGB32, [](QByteArray &d) { Put32(d, 22, 0); }},
        {"an unknown header size", QImage::Format_RGB32, [](QByteArray &d) { Put32(d, 14, 41); }},
        {"an unknown depth", QImage::Format_RGB32, [](QByteArray &d) { Put16(d, 28, 7); }},
        {"two planes", QImage::Format_RGB32, [](QByteArray &d) { Put16(d, 26, 2); }},
        {"an unknown compression", QImage::Format_RGB32, [](QByteArray &d) { Put32(d, 30, 4); }},
        {"no signature", QImage::Format_RGB32, [](QByteArray &d) { d[0] = 'P'; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray data = Written(c.format);
        // The unchanged file must pass, so any rejection below comes from the change alone.
        ASSERT_TRUE(isWholeBitmap(data));
        c.change(data);
        EXPECT_FALSE(isWholeBitmap(data));
        // The reader agrees with the check: a rejected file yields a null image, not a partial
        // one.
        EXPECT_TRUE(readBitmap(data).isNull());
    }
    EXPECT_TRUE(readBitmap(QByteArray()).isNull());
}

TEST(Bitmap, CompressedDataMustBeThereAndPixelsTheyLeaveOutTakeTheFirstColour)
{
    // The image is 120 by 90 pixels with no runs, so every pixel is one the data leave out.
    const QByteArray empty = EmptyRle8(120, 90);
    ASSERT_TRUE(isWholeBitmap(empty));
    // Every read of pixels the data never give comes out the same.
    for (int round = 0; round < 3; ++round) {
        {
            // A same-sized image is filled with 0x77 and freed each round; the read must not show
            // its bytes.
            QImage dirty(120, 90, QImage::Format_Indexed8);
            dirty.fill(0x77); // memory a later picture may get
        }
        const QImage image = readBitmap(empty);
        ASSERT_EQ(image.size(), QSize(120, 90));
        // Colours are compared rather than indices, so colour 0 comes out as the table's green.
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                ASSERT_EQ(rgb.pixel(x, y), qRgb(0, 255, 0)) << x << ", " << y;
    }

    QByteArray cut = empty;
    // Claims 3 bytes of compressed data where only 2 follow the table.
    Put32(cut, 34, 3); // one byte more than the file has
    EXPECT_FALSE(isWholeBitmap(cut));
    QByteArray sizeless = empty;
    // A zero size is refused for compressed data, whose size cannot be worked out from width and
    // depth.
    Put32(sizeless, 34, 0);
    EXPECT_FALSE(isWholeBitmap(sizeless));
    QByteArray topDown = empty;
    // Run-length data must be stored bottom-up, so a negative height is refused.
    Put32(topDown, 22, quint32(-90));
    EXPECT_FALSE(isWholeBitmap(topDown));
    QByteArray wrongDepth = empty;
    Put16(wrongDepth, 28, 4);
    EXPECT_FALSE(isWholeBitmap(wrongDepth));
}
