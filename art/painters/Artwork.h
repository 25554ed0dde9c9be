#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// Every picture of the program, drawn in code. Each function returns a picture
// of exactly its real size.
namespace artwork {

// The yellow triangles of the balloons: '!' warning, '?' question, 'i' notice.
QImage triangle(char sign, int size);
// The light bulb of the tips of the day, 32 x 40.
QImage tipsBulb();
// The logo on the main window's background, 189 x 43.
QImage logo();
// The program's icon and the record window's icon at 32 or 48 pixels.
QImage programIcon(int size);
QImage recordIcon(int size);
// The assistant, 107 x 105, with a two-valued alpha channel: its outline is the
// shape of the assistant's window.
QImage assistant();

// The progress animations.
QList<QImage> copyFileFrames();
QList<QImage> copyFilesFrames();
QList<QImage> searchFrames();

// A genre symbol: its file name, real size, colour depth of the stored bitmap
// (24, 8 or 4 bits) and what it shows.
struct Genre
{
    QString fileName;
    QSize size;
    int depth;
    QString motif;
};
// The thirty symbols in genre-number order, then the fallback "Neurceno.bmp".
const QList<Genre> &genres();
// Draws the symbol of the file name at its real size on white.
QImage genreSymbol(const QString &fileName);

} // namespace artwork
