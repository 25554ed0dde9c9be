#pragma once

#include <QHash>
#include <QImage>
#include <QString>

// Small pictures drawn pixel by pixel. A sheet is a text file of pictures, each
// introduced by a line "@ name  what it shows" and followed by its rows; every
// character is one pixel in the colour the house palette gives it ('.' is
// transparent). Drawing at the real size keeps 15 and 16 pixel icons crisp.
namespace pixelart {

// The house palette of the pixel pictures, character to colour.
const QHash<QChar, QRgb> &palette();

// Reads a sheet; throws std::runtime_error naming the line of a fault.
QHash<QString, QImage> readSheet(const QString &fileName);

// Reads a sheet from text (file name only for messages).
QHash<QString, QImage> parseSheet(const QString &text, const QString &fileName);

} // namespace pixelart
