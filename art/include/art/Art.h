#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The program's pictures, drawn at build time into the Qt resources below
// ":/art/" (art/README.md lists every name). The functions return a null
// picture or an empty list for a name that does not exist.
namespace art {

// Number of pictures in the main window's image list.
inline constexpr int imageList2Count = 27;

// A picture of the main window's image list by its index, 0 to 26, 16 x 16.
QPixmap imageList2(int index);

// A status bar picture by its component name: "Image1" (18 x 18), "SBO1" to
// "SBO10" and "SBD1" to "SBD4" (15 x 15).
QPixmap status(const QString &name);

// A picture by name: "OB1" (the logo, 189 x 43), "Assistant" (107 x 105, its
// alpha channel is the window's shape), "Warning", "Question", "Notice"
// (35 x 35 triangles with '!', '?' and 'i'), "Tips" (32 x 40).
QPixmap picture(const QString &name);

// The same as a QImage, for use outside the GUI thread.
QImage pictureImage(const QString &name);

// The program's icon and the record window's icon (16, 32 and 48 / 16 and 32).
QIcon programIcon();
QIcon recordIcon();

// The frames of a progress animation in playing order: "CopyFile" (26 frames,
// 272 x 60), "CopyFiles" (34 frames, 272 x 60), "Search" (23 frames, 48 x 50).
QList<QPixmap> animationFrames(const QString &name);

// A genre symbol by its file name in Obrazky ("Akcni.bmp" ... "Neurceno.bmp").
// A QImage, so that a report can use it outside the GUI thread.
QImage genreSymbol(const QString &fileName);
// The same symbol's bitmap file as stored; empty for an unknown name.
QByteArray genreSymbolData(const QString &fileName);

// The thirty genre symbol file names in genre-number order, then "Neurceno.bmp".
QStringList genreSymbolFileNames();

} // namespace art
