/*
 * Turns text sheets of character-drawn pictures into images, where each character of a row picks a
 * colour from one fixed palette and a sheet holds several named pictures. readSheet loads a file
 * and hands its text to parseSheet, which gathers rows under each name and builds that picture's
 * image when the next name or the end of the text arrives. Any error throws std::runtime_error
 * naming the file and the line.
 */
#include "PixelArt.h"

#include <QFile>
#include <QStringList>
#include <stdexcept>

namespace pixelart {

// Built once on first call and then shared; '.' is the only transparent entry and every other one
// is opaque.
const QHash<QChar, QRgb> &palette()
{
    // Ramps match those of the vector pictures (Paint.cpp): highlight, body,
    // shadow and outline of each material, plus the neutrals.
    static const QHash<QChar, QRgb> colours{
        {'.', qRgba(0, 0, 0, 0)},
        // neutrals, white to ink
        {'w', qRgb(0xff, 0xff, 0xff)},
        {'1', qRgb(0xf0, 0xf0, 0xf0)},
        {'2', qRgb(0xd8, 0xd8, 0xd8)},
        {'3', qRgb(0xb4, 0xb4, 0xb4)},
        {'4', qRgb(0x8c, 0x8c, 0x8c)},
        {'5', qRgb(0x60, 0x60, 0x60)},
        {'6', qRgb(0x40, 0x40, 0x40)},
        {'k', qRgb(0x20, 0x20, 0x20)},
        // folder yellow
        {'Y', qRgb(0xff, 0xf2, 0xb0)},
        {'y', qRgb(0xf8, 0xd3, 0x5e)},
        {'o', qRgb(0xdc, 0xa7, 0x2a)},
        {'P', qRgb(0x8c, 0x64, 0x10)},
        // warning yellow
        {'W', qRgb(0xff, 0xf2, 0x7a)},
        {'V', qRgb(0xff, 0xd2, 0x1f)},
        {'U', qRgb(0xe9, 0xa3, 0x00)},
        {'X', qRgb(0x6e, 0x4c, 0x00)},
        // blue
        {'B', qRgb(0xbc, 0xd9, 0xff)},
        {'b', qRgb(0x5e, 0x9a, 0xe6)},
        {'n', qRgb(0x2a, 0x62, 0xb8)},
        {'N', qRgb(0x14, 0x38, 0x6e)},
        // green
        {'E', qRgb(0xc9, 0xf0, 0xb4)},
        {'e', qRgb(0x6c, 0xc2, 0x4a)},
        {'g', qRgb(0x2f, 0x8a, 0x2a)},
        {'G', qRgb(0x1d, 0x4f, 0x17)},
        // red
        {'R', qRgb(0xff, 0xb4, 0xa4)},
        {'r', qRgb(0xec, 0x5a, 0x42)},
        {'q', qRgb(0xb5, 0x2a, 0x1c)},
        {'Q', qRgb(0x6c, 0x14, 0x0c)},
        // magenta
        {'M', qRgb(0xf9, 0xc4, 0xf1)},
        {'m', qRgb(0xd6, 0x4e, 0xc6)},
        {'u', qRgb(0x9a, 0x20, 0x90)},
        // cyan
        {'C', qRgb(0xc4, 0xf6, 0xff)},
        {'c', qRgb(0x3c, 0xc0, 0xdc)},
        {'v', qRgb(0x18, 0x88, 0xa8)},
        {'Z', qRgb(0x0e, 0x54, 0x68)},
        // wood and pencil
        {'H', qRgb(0xf3, 0xd3, 0xa2)},
        {'h', qRgb(0xcf, 0x8f, 0x4e)},
        {'t', qRgb(0x9a, 0x5e, 0x26)},
        {'T', qRgb(0x4e, 0x2e, 0x10)},
        // metal
        {'S', qRgb(0xf2, 0xf2, 0xf2)},
        {'s', qRgb(0xc4, 0xc8, 0xcc)},
        {'i', qRgb(0x86, 0x8c, 0x92)},
        {'I', qRgb(0x3c, 0x40, 0x44)},
        // orange
        {'A', qRgb(0xff, 0xd4, 0x9a)},
        {'a', qRgb(0xf8, 0x93, 0x2c)},
        {'d', qRgb(0xc8, 0x5e, 0x08)},
        {'D', qRgb(0x6a, 0x30, 0x04)},
    };
    return colours;
}

// Lines are trimmed; a line starting with '@' names a new picture by its first word, blank lines
// and lines starting with '#' are skipped, and any other line is a row of the current picture.
// Example: the lines "@arrow big", "..k" and ".kk" yield a 3 by 2 image named "arrow".
QHash<QString, QImage> parseSheet(const QString &text, const QString &fileName)
{
    QHash<QString, QImage> pictures;
    const QStringList lines = text.split('\n');
    QString name;
    QStringList rows;
    int nameLine = 0;
    auto fail = [&fileName](int line, const QString &what) {
        throw std::runtime_error(
            QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(what).toStdString());
    };
    // The first row sets the width and every later row must match; a name with no rows, a
    // character outside the palette or a name already used throws.
    auto finish = [&]() {
        if (name.isEmpty())
            return;
        if (rows.isEmpty())
            fail(nameLine, QStringLiteral("picture %1 has no rows").arg(name));
        const int width = static_cast<int>(rows.first().size());
        QImage image(width, static_cast<int>(rows.size()), QImage::Format_ARGB32);
        for (int y = 0; y < rows.size(); ++y) {
            if (rows[y].size() != width)
                fail(nameLine + 1 + y, QStringLiteral("row of %1 has another width").arg(name));
            for (int x = 0; x < width; ++x) {
                const auto it = palette().find(rows[y][x]);
                if (it == palette().end())
                    fail(nameLine + 1 + y,
                         QStringLiteral("colour '%1' is not in the palette").arg(rows[y][x]));
                image.setPixel(x, y, *it);
            }
        }
        if (pictures.contains(name))
            fail(nameLine, QStringLiteral("picture %1 drawn twice").arg(name));
        pictures.insert(name, image);
        // Clearing the name makes a further call a no-op until the next '@' line.
        name.clear();
        rows.clear();
    };
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming drops leading spaces, so transparent margins in a row must be written as '.'.
        const QString line = lines[i].trimmed();
        if (line.startsWith('@')) {
            finish();
            // Anything after the first word of the name is ignored.
            name = line.mid(1).trimmed().section(' ', 0, 0);
            nameLine = i + 1;
            if (name.isEmpty())
                fail(i + 1, QStringLiteral("picture without a name"));
        } else if (line.isEmpty() || line.startsWith('#')) {
            continue;
        } else {
            if (name.isEmpty())
                fail(i + 1, QStringLiteral("rows before the first picture name"));
            rows << line;
        }
    }
    // Finishes the last picture, which no later '@' line would close.
    finish();
    return pictures;
}

QHash<QString, QImage> readSheet(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read %1").arg(fileName).toStdString());
    // The file's bytes are decoded as UTF-8.
    return parseSheet(QString::fromUtf8(file.readAll()), fileName);
}

} // namespace pixelart
