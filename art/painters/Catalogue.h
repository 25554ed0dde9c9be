#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Everything the build turns into files: each picture with its resource path
// below the resource root ":/art/" and the form it is stored in.
namespace catalogue {

enum class Format { Png, Bmp };

struct Entry
{
    QString path;  // e.g. "imagelist2/05.png", "genres/Akcni.bmp"
    QString group; // the gallery sheet it belongs to
    QString title; // what it shows
    QImage image;
    Format format = Format::Png;
    int bmpDepth = 24; // bits per pixel of a bitmap: 24, 8 or 4
};

// Draws every picture; the pixel sheets are read from `sourceDir`/pixels.
QList<Entry> build(const QString &sourceDir);

} // namespace catalogue
