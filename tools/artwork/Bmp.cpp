/*
 * Writes a QImage as an uncompressed Windows bitmap at 24, 8 or 4 bits per pixel. For the palette
 * depths, medianCut builds up to 256 or 16 colours from the picture's histogram. Each distinct
 * pixel colour is then mapped once, through a cache, to its nearest entry. encode lays out both
 * headers, the palette and the bottom-up rows in one zero-filled buffer, so unused palette entries
 * and row padding stay zero.
 */
#include "Bmp.h"

#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace bmp {

namespace {

// One distinct colour of the picture and how many pixels have it.
struct Colour
{
    QRgb rgb;
    int count;
};

// Median cut: split the box with the widest channel at its weighted median
// until there are as many boxes as palette entries.
QList<QRgb> medianCut(const QImage &image, int size)
{
    QHash<QRgb, int> histogram;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++histogram[line[x] | 0xff000000u];
    }
    std::vector<Colour> colours;
    for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
        colours.push_back({it.key(), it.value()});
    // A fixed order, so that the same picture always gets the same palette.
    std::sort(colours.begin(), colours.end(),
              [](const Colour &a, const Colour &b) { return a.rgb < b.rgb; });
    // With no more distinct colours than entries, each colour gets its own exact entry and no
    // splitting is needed; the palette is then shorter than size.
    if (int(colours.size()) <= size) {
        QList<QRgb> palette;
        for (const Colour &c : colours)
            palette.append(c.rgb);
        return palette;
    }

    using Box = std::pair<size_t, size_t>; // [begin, end) in colours
    auto channel = [](QRgb c, int ch) {
        return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c);
    };
    auto widest = [&](const Box &b, int &range) {
        int best = 0;
        range = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 255, hi = 0;
            for (size_t i = b.first; i < b.second; ++i) {
                lo = std::min(lo, channel(colours[i].rgb, ch));
                hi = std::max(hi, channel(colours[i].rgb, ch));
            }
            if (hi - lo > range) {
                range = hi - lo;
                best = ch;
            }
        }
        return best;
    };
    std::vector<Box> boxes{{0, colours.size()}};
    while (int(boxes.size()) < size) {
        // Split the box whose widest channel spans the most, weighted by pixels.
        long bestScore = -1;
        size_t bestBox = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            // A box holding a single colour cannot be split.
            if (boxes[b].second - boxes[b].first < 2)
                continue;
            int range = 0;
            widest(boxes[b], range);
            long pixels = 0;
            for (size_t i = boxes[b].first; i < boxes[b].second; ++i)
                pixels += colours[i].count;
            // Squared range times pixel count: a box spanning 40 over 100 pixels scores 160000 and
            // beats one spanning 100 over 10 pixels at 100000.
            const long score = long(range) * long(range) * pixels;
            if (score > bestScore) {
                bestScore = score;
                bestBox = b;
            }
        }
        // Every box holds one colour, so the loop ends with fewer boxes than entries.
        if (bestScore < 0)
            break;
        Box box = boxes[bestBox];
        int range = 0;
        const int ch = widest(box, range);
        // stable_sort keeps the earlier rgb order among colours equal in the chosen channel, so
        // the split is the same from run to run.
        std::stable_sort(colours.begin() + long(box.first), colours.begin() + long(box.second),
                         [&](const Colour &a, const Colour &b) {
                             return channel(a.rgb, ch) < channel(b.rgb, ch);
                         });
        long total = 0;
        for (size_t i = box.first; i < box.second; ++i)
            total += colours[i].count;
        long sum = 0;
        size_t cut = box.first + 1;
        // The cut falls after the colour where the running count first reaches half the box, and
        // the last colour is never reached, so the upper box is never empty; with counts 1, 1, 6
        // half is not reached in time, the cut is 2 and the last colour stands alone.
        for (size_t i = box.first; i < box.second - 1; ++i) {
            sum += colours[i].count;
            cut = i + 1;
            if (sum * 2 >= total)
                break;
        }
        boxes[bestBox] = {box.first, cut};
        boxes.push_back({cut, box.second});
    }
    QList<QRgb> palette;
    for (const Box &b : boxes) {
        double r = 0, g = 0, bl = 0, n = 0;
        for (size_t i = b.first; i < b.second; ++i) {
            r += qRed(colours[i].rgb) * double(colours[i].count);
            g += qGreen(colours[i].rgb) * double(colours[i].count);
            bl += qBlue(colours[i].rgb) * double(colours[i].count);
            n += colours[i].count;
        }
        // Each entry is the pixel-weighted mean of its box, rounded to nearest; n is never zero
        // since every box holds at least one colour.
        palette.append(qRgb(int(r / n + 0.5), int(g / n + 0.5), int(bl / n + 0.5)));
    }
    return palette;
}

int nearest(const QList<QRgb> &palette, QRgb c)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < palette.size(); ++i) {
        const long dr = qRed(palette[i]) - qRed(c);
        const long dg = qGreen(palette[i]) - qGreen(c);
        const long db = qBlue(palette[i]) - qBlue(c);
        // Squared distance with weights 3, 4 and 2 for red, green and blue, so green differences
        // count most; the first entry wins a tie.
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void put16(QByteArray &out, int offset, quint16 v)
{
    qToLittleEndian(v, out.data() + offset);
}

void put32(QByteArray &out, int offset, quint32 v)
{
    qToLittleEndian(v, out.data() + offset);
}

} // namespace

QByteArray encode(const QImage &source, int depth)
{
    if (depth != 24 && depth != 8 && depth != 4)
        throw std::runtime_error("bitmap depth must be 24, 8 or 4");
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    const int paletteSize = depth == 24 ? 0 : (1 << depth);
    // Rows are padded to a multiple of four bytes: a width of 5 at 4 bits needs 20 bits, so the
    // stride is 4 bytes; at 24 bits it needs 120 bits, so 16 bytes.
    const int stride = ((w * depth + 31) / 32) * 4;
    // 14-byte file header, 40-byte info header, then four bytes per palette entry, so pixel data
    // starts at 54, 118 or 1078.
    const int headers = 14 + 40 + paletteSize * 4;
    QByteArray out(headers + stride * h, '\0');

    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, quint32(out.size()));
    put32(out, 10, quint32(headers));
    put32(out, 14, 40);
    put32(out, 18, quint32(w));
    put32(out, 22, quint32(h));
    put16(out, 26, 1);
    put16(out, 28, quint16(depth));
    put32(out, 30, 0); // no compression
    put32(out, 34, quint32(stride * h));
    put32(out, 38, 3780); // 96 dots per inch
    put32(out, 42, 3780);
    // The colour count is the full 16 or 256 even when medianCut returns fewer entries; the rest
    // stay black.
    put32(out, 46, quint32(paletteSize));
    put32(out, 50, 0);

    QList<QRgb> palette;
    if (paletteSize) {
        palette = medianCut(image, paletteSize);
        for (int i = 0; i < palette.size(); ++i) {
            char *entry = out.data() + 54 + i * 4;
            entry[0] = char(qBlue(palette[i]));
            entry[1] = char(qGreen(palette[i]));
            entry[2] = char(qRed(palette[i]));
        }
    }
    QHash<QRgb, int> lookup;
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // Bitmap rows are stored bottom-up, so picture row y goes to file row h - 1 - y.
        auto *row = reinterpret_cast<uchar *>(out.data() + headers + (h - 1 - y) * stride);
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            if (depth == 24) {
                row[x * 3] = uchar(qBlue(c));
                row[x * 3 + 1] = uchar(qGreen(c));
                row[x * 3 + 2] = uchar(qRed(c));
                continue;
            }
            auto it = lookup.find(c);
            // The cache keeps nearest from running again for each pixel of a colour already seen.
            if (it == lookup.end())
                it = lookup.insert(c, nearest(palette, c));
            if (depth == 8)
                row[x] = uchar(*it);
            else
                row[x / 2] |= uchar(x % 2 ? *it : *it << 4);
        }
    }
    return out;
}

} // namespace bmp
