#pragma once

#include <QByteArray>
#include <QImage>

// Windows bitmap files as the reports and older viewers expect them: a
// BITMAPFILEHEADER, a BITMAPINFOHEADER, bottom-up rows padded to four bytes,
// no compression.
namespace bmp {

// `depth` is 24 (true colour), 8 (256-colour palette) or 4 (16-colour palette);
// palettes are chosen from the picture by median cut.
QByteArray encode(const QImage &image, int depth);

} // namespace bmp
