#include "report/Bitmap.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>

namespace report {

namespace {

constexpr qint64 FileHeader = 14;
// Sizes of the information header that Windows and OS/2 have written:
// core, info, info with masks (two sizes), OS/2 2.x, version 4, version 5.
constexpr quint32 InfoHeaders[] = {12, 40, 52, 56, 64, 108, 124};

enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

// Byte by byte: the callers have checked that the bytes are there.
quint16 u16(const QByteArray &data, qint64 at)
{
    return quint16(quint8(data[at]) | quint8(data[at + 1]) << 8);
}
quint32 u32(const QByteArray &data, qint64 at)
{
    return u16(data, at) | quint32(u16(data, at + 2)) << 16;
}
qint32 i32(const QByteArray &data, qint64 at)
{
    return qint32(u32(data, at));
}

// What the headers say, once they are known to be there and to agree.
struct Layout
{
    qint64 width = 0;
    qint64 height = 0; // negative: rows stored from the top
    int bits = 0;
    quint32 compression = Rgb;
};

bool readLayout(const QByteArray &data, Layout *layout)
{
    const qint64 size = data.size();
    if (size < FileHeader + 4 || data[0] != 'B' || data[1] != 'M')
        return false;
    const qint64 fileSize = u32(data, 2);
    const qint64 pixelOffset = u32(data, 10);
    const quint32 infoSize = u32(data, 14);
    if (fileSize > size || std::find(std::begin(InfoHeaders), std::end(InfoHeaders), infoSize) ==
                               std::end(InfoHeaders))
        return false;
    const qint64 infoEnd = FileHeader + infoSize;
    if (infoEnd > size)
        return false;

    Layout l;
    int planes = 0;
    quint32 colours = 0;
    int entrySize = 4;
    if (infoSize == 12) {
        l.width = u16(data, 18);
        l.height = u16(data, 20);
        planes = u16(data, 22);
        l.bits = u16(data, 24);
        entrySize = 3;
    } else {
        l.width = i32(data, 18);
        l.height = i32(data, 22);
        planes = u16(data, 26);
        l.bits = u16(data, 28);
        l.compression = u32(data, 30);
        colours = u32(data, 46);
    }
    if (l.width <= 0 || l.height == 0 || planes != 1)
        return false;
    switch (l.compression) {
    case Rgb:
        if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 16 && l.bits != 24 &&
            l.bits != 32)
            return false;
        break;
    case Rle8:
    case Rle4:
        // Compressed rows are stored from the bottom only.
        if (l.bits != (l.compression == Rle8 ? 8 : 4) || l.height < 0)
            return false;
        break;
    case BitFields:
        // OS/2 uses the number for a compression of its own.
        if ((l.bits != 16 && l.bits != 32) || infoSize == 64)
            return false;
        break;
    default:
        return false;
    }

    // The colour masks follow a plain information header; the colour table
    // follows them and ends before the pixels begin.
    qint64 tableStart = infoEnd;
    if (l.compression == BitFields && infoSize == 40)
        tableStart += 12;
    qint64 entries = 0;
    if (l.bits <= 8) {
        entries = colours ? colours : (1u << l.bits);
        if (entries > (1 << l.bits))
            return false;
    }
    const qint64 tableEnd = tableStart + entries * entrySize;
    if (tableEnd > size || pixelOffset < tableEnd || pixelOffset > size)
        return false;

    const qint64 available = size - pixelOffset;
    if (l.compression == Rle8 || l.compression == Rle4) {
        const qint64 compressed = u32(data, 34);
        if (compressed == 0 || compressed > available)
            return false;
    } else {
        const qint64 rowBytes = (l.width * l.bits + 31) / 32 * 4;
        if (rowBytes > available || std::abs(l.height) > available / rowBytes)
            return false;
    }
    *layout = l;
    return true;
}

} // namespace

bool isWholeBitmap(const QByteArray &data)
{
    Layout layout;
    return readLayout(data, &layout);
}

QImage readBitmap(const QByteArray &data)
{
    Layout layout;
    if (!readLayout(data, &layout))
        return {};
    QBuffer device;
    device.setData(data);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, "bmp");
    reader.setAutoDetectImageFormat(false);
    // Compressed data may skip pixels, and the reader writes only those the
    // data give: it reads into a picture cleared beforehand, as long as the
    // picture is of the kind it reads.
    const bool compressed = layout.compression == Rle8 || layout.compression == Rle4;
    QImage image;
    if (compressed) {
        // A few bytes of data may claim any size: no more than the reader
        // would take for any other picture.
        if (layout.width * layout.height > qint64(QImageReader::allocationLimit()) << 20)
            return {};
        image = QImage(int(layout.width), int(layout.height), QImage::Format_Indexed8);
        if (image.isNull())
            return {};
        image.fill(0);
    }
    const uchar *cleared = image.constBits();
    if (!reader.read(&image) || (compressed && image.constBits() != cleared))
        return {};
    return image;
}

} // namespace report
