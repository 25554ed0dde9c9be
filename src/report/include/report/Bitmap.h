#pragma once

#include <QByteArray>
#include <QImage>

namespace report {

// Windows bitmaps as picture elements load them, from the genre folder or
// from a layout. A bitmap is read only when its file holds everything its
// headers promise: the file size it states, the colour table, and the pixel
// rows (each row padded to four bytes) or the compressed data from the
// pixel offset on. A file cut short would otherwise give a picture of rows
// never read, different garbage on every print.

// Whether the bytes are a whole bitmap by its headers.
bool isWholeBitmap(const QByteArray &data);

// The picture of a whole bitmap; a null image for anything else (a cut or
// damaged file, another format). Pixels a compressed bitmap leaves out
// take the first colour of its table, never what the memory held.
QImage readBitmap(const QByteArray &data);

} // namespace report
