#pragma once

#include <QList>
#include <QPixmap>

// Simple pictures of our own standing in for the artwork.
namespace gallery {

QPixmap glyph(int index);     // a 16 x 16 command picture
QPixmap indicator(int index); // a 15 x 15 status-bar indicator
QPixmap logo();               // 189 x 43, embossed grey product name
QPixmap assistant();          // 104 x 104 figure on a transparent surround
QPixmap warningTriangle();    // 35 x 35
QList<QPixmap> copyFrames(int count, const QSize &size); // files flying between folders
QList<QPixmap> searchFrames(int count);                  // a magnifier sweeping a page

} // namespace gallery
