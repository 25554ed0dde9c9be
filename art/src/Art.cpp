/*
 * Loads the program's bundled pictures from Qt resource paths and hands them out as images,
 * pixmaps, icons and raw bytes. Each public function first checks the name it is given, then
 * builds a resource path and goes through read(). read() returns a null image when the file is
 * absent, and otherwise decodes it only as the stated format. A refused name or a missing file
 * gives an empty result, never an error.
 */
#include "art/Art.h"

#include <QFile>
#include <QImageReader>

namespace art {

namespace {

// A name is one file of its folder, never a path into another.
bool plainName(const QString &name)
{
    // An empty name would point at the folder itself, and a slash could reach into another folder.
    return !name.isEmpty() && !name.contains('/');
}

// Every picture is read as the format it is stored in: letting the reader
// guess would load every image format plugin first (and Qt Svg with them).
QImage read(const QString &path, const char *format = "png")
{
    // An absent path returns a null image before any reader is built for it.
    if (!QFile::exists(path))
        return {};
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap load(const QString &path)
{
    // A failed read gives a null image, which becomes a null pixmap here.
    return QPixmap::fromImage(read(path));
}

QIcon icon(const QString &pattern, std::initializer_list<int> sizes)
{
    QIcon icon;
    // Each size fills the pattern's %1; for example, Program%1.png with 16 gives Program16.png.
    for (int size : sizes)
        icon.addPixmap(load(pattern.arg(size)));
    return icon;
}

QString pictureImagePath(const QString &name)
{
    return QStringLiteral(":/art/pictures/%1.png").arg(name);
}

} // namespace

QPixmap imageList2(int index)
{
    if (index < 0 || index >= imageList2Count)
        return {};
    // Indexes outside 0 to imageList2Count-1 give a null pixmap. Valid ones are padded to two
    // digits, so 7 reads 07.png.
    return load(QStringLiteral(":/art/imagelist2/%1.png").arg(index, 2, 10, QChar('0')));
}

QPixmap status(const QString &name)
{
    if (!plainName(name))
        return {};
    return load(QStringLiteral(":/art/status/%1.png").arg(name));
}

QPixmap picture(const QString &name)
{
    if (!plainName(name))
        return {};
    return load(pictureImagePath(name));
}

QImage pictureImage(const QString &name)
{
    // Uses the same path as picture() but keeps the QImage, skipping the pixmap conversion.
    return plainName(name) ? read(pictureImagePath(name)) : QImage();
}

QIcon programIcon()
{
    return icon(QStringLiteral(":/art/icons/Program%1.png"), {16, 32, 48});
}

QIcon recordIcon()
{
    return icon(QStringLiteral(":/art/icons/Record%1.png"), {16, 32});
}

QList<QPixmap> animationFrames(const QString &name)
{
    QList<QPixmap> frames;
    if (!plainName(name))
        return frames;
    // Frames are numbered 00, 01 and so on, with no upper bound. The first missing number ends the
    // list, so a gap hides every later frame.
    for (int i = 0;; ++i) {
        const QPixmap frame =
            load(QStringLiteral(":/art/anim/%1/%2.png").arg(name).arg(i, 2, 10, QChar('0')));
        if (frame.isNull())
            return frames;
        frames.append(frame);
    }
}

QImage genreSymbol(const QString &fileName)
{
    if (!plainName(fileName))
        return {};
    // Genre symbols are stored as BMP, so the png default of read() is overridden.
    return read(QStringLiteral(":/art/genres/%1").arg(fileName), "bmp");
}

QByteArray genreSymbolData(const QString &fileName)
{
    if (!plainName(fileName))
        return {};
    QFile file(QStringLiteral(":/art/genres/%1").arg(fileName));
    // Gives the stored bytes undecoded, or an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList genreSymbolFileNames()
{
    return {QStringLiteral("Akcni.bmp"),         QStringLiteral("Animovany.bmp"),
            QStringLiteral("Detsky.bmp"),        QStringLiteral("Dobrodruzny.bmp"),
            QStringLiteral("Dokumentarni.bmp"),  QStringLiteral("Drama.bmp"),
            QStringLiteral("Eroticky.bmp"),      QStringLiteral("Historicky.bmp"),
            QStringLiteral("Horor.bmp"),         QStringLiteral("Hudebni.bmp"),
            QStringLiteral("Komedie.bmp"),       QStringLiteral("Koncert.bmp"),
            QStringLiteral("Pohadka.bmp"),       QStringLiteral("Prirodopisny.bmp"),
            QStringLiteral("Psychologicky.bmp"), QStringLiteral("Publicistika.bmp"),
            QStringLiteral("Rodinny.bmp"),       QStringLiteral("Romanticky.bmp"),
            QStringLiteral("Scifi.bmp"),         QStringLiteral("Serial.bmp"),
            QStringLiteral("Sitkom.bmp"),        QStringLiteral("Sport.bmp"),
            QStringLiteral("Telenovela.bmp"),    QStringLiteral("Thriller.bmp"),
            QStringLiteral("Valecny.bmp"),       QStringLiteral("Western.bmp"),
            QStringLiteral("Zabavny.bmp"),       QStringLiteral("Bojovy.bmp"),
            QStringLiteral("Katastroficky.bmp"), QStringLiteral("Home.bmp"),
            QStringLiteral("Neurceno.bmp")};
}

} // namespace art
