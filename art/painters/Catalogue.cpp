/*
 * Builds the list of every picture the build writes out, each with its resource path, gallery
 * group, title and image. The small pictures come from three pixel sheets read from
 * sourceDir/pixels; take() pulls each one out and checks that it exists and has the exact size.
 * The larger icons, the pictures, the animation frames and the genre symbols are drawn by the
 * artwork functions. The entries follow a fixed order: image list, status bar, icons, pictures,
 * animations, genres. A missing or wrongly sized pixel picture, or an unknown genre file name,
 * throws std::runtime_error out of build(), so the caller gets either the whole list or an
 * exception.
 */
#include "Catalogue.h"

#include "Artwork.h"
#include "PixelArt.h"

#include <QDir>
#include <stdexcept>

namespace catalogue {

namespace {

// The main window's image list, in index order: what each picture shows.
const char *const imageList2Titles[] = {
    "new: a blank page",
    "open: an open folder",
    "preview: a page under a magnifier",
    "printer set-up: a printer and its settings sheet",
    "print: a printer printing a page",
    "cut: scissors",
    "copy: two pages",
    "paste: a clipboard with a page",
    "delete record: a red cross",
    "edit record: a pencil",
    "save record: a diskette",
    "find: binoculars",
    "first record",
    "previous record",
    "next record",
    "last record",
    "new record: a card with a plus",
    "convert: two pages with an arrow",
    "tips of the day: a light bulb",
    "tile side by side",
    "tile one above another",
    "cascade",
    "minimise all",
    "help: a balloon with a question mark",
    "electronic manual: a book",
    "revert: an arrow turning back",
    "exit: an open door",
};

// Ties a status picture's key in the status sheet, which is also its output file name, to the
// title shown in the gallery.
struct Named
{
    const char *name;
    const char *title;
};

// Only "Image1" is expected at 18 x 18; every other key here must be 15 x 15 in the sheet, or
// take() throws.
const Named statusPictures[] = {
    {"Image1", "a speech balloon with a question mark"},
    {"SBO1", "report and card choosers: a printer"},
    {"SBO2", "search: binoculars"},
    {"SBO3", "opening a catalogue: an open folder"},
    {"SBO4", "optional databases: a blank page"},
    {"SBO5", "a triangle with an exclamation mark"},
    {"SBO6", "questions: a triangle with a question mark"},
    {"SBO7", "notices: a triangle with the letter i"},
    {"SBO8", "help and welcome: a speech balloon"},
    {"SBO9", "conversion: two pages with an arrow"},
    {"SBO10", "record window: a page of text"},
    {"SBD1", "catalogue 1: pen over a white pad"},
    {"SBD2", "catalogue 2: pen over a magenta pad"},
    {"SBD3", "catalogue 3: pen over a cyan pad"},
    {"SBD4", "catalogue 4: pen over a green pad"},
};

// Looks the name up and insists on the exact size, so that a redrawn sheet cannot silently change
// a picture's dimensions. For example, a 15 x 15 image under "05" when 16 x 16 is required fails
// with "pixel picture 05 is 15 x 15, not 16 x 16".
QImage take(const QHash<QString, QImage> &sheet, const QString &name, QSize size)
{
    const auto it = sheet.find(name);
    if (it == sheet.end())
        throw std::runtime_error(
            QStringLiteral("pixel picture %1 is missing").arg(name).toStdString());
    if (it->size() != size)
        throw std::runtime_error(QStringLiteral("pixel picture %1 is %2 x %3, not %4 x %5")
                                     .arg(name)
                                     .arg(it->width())
                                     .arg(it->height())
                                     .arg(size.width())
                                     .arg(size.height())
                                     .toStdString());
    return *it;
}

// Each frame becomes its own PNG, with the index zero-padded to two digits. Frame 7 of "Search"
// becomes "anim/Search/07.png" with the title "Search frame 7", so the file names sort in playing
// order up to frame 99.
void addFrames(QList<Entry> &out, const QString &name, const QList<QImage> &frames)
{
    for (int i = 0; i < frames.size(); ++i)
        out.append({QStringLiteral("anim/%1/%2.png").arg(name).arg(i, 2, 10, QChar('0')),
                    QStringLiteral("animations"), QStringLiteral("%1 frame %2").arg(name).arg(i),
                    frames[i]});
}

} // namespace

QList<Entry> build(const QString &sourceDir)
{
    // All three sheets are read before any entry is made. The keys inside them must match the
    // names the loops below ask for.
    const QDir pixels(QDir(sourceDir).filePath(QStringLiteral("pixels")));
    const auto list = pixelart::readSheet(pixels.filePath(QStringLiteral("imagelist2.px")));
    const auto status = pixelart::readSheet(pixels.filePath(QStringLiteral("status.px")));
    const auto icons = pixelart::readSheet(pixels.filePath(QStringLiteral("icons.px")));

    QList<Entry> out;
    const QString imageListGroup = QStringLiteral("imagelist2");
    // The loop count comes from the titles array, and the keys are two-digit indices "00" to "26".
    // Adding a title therefore also requires a picture with the next key in imagelist2.px, or
    // take() throws.
    for (int i = 0; i < int(std::size(imageList2Titles)); ++i) {
        const QString name = QStringLiteral("%1").arg(i, 2, 10, QChar('0'));
        out.append({QStringLiteral("imagelist2/%1.png").arg(name), imageListGroup,
                    QString::fromUtf8(imageList2Titles[i]), take(list, name, QSize(16, 16))});
    }
    for (const Named &s : statusPictures) {
        const QString name = QString::fromLatin1(s.name);
        const QSize size = name == QLatin1String("Image1") ? QSize(18, 18) : QSize(15, 15);
        out.append({QStringLiteral("status/%1.png").arg(name), QStringLiteral("status"),
                    QString::fromUtf8(s.title), take(status, name, size)});
    }

    const QString iconGroup = QStringLiteral("icons");
    // The 16-pixel icons are taken from the pixel sheet and the larger ones are drawn in code. The
    // record window gets 16 and 32 only, with no 48.
    out.append({QStringLiteral("icons/Program16.png"), iconGroup, QStringLiteral("program, 16"),
                take(icons, QStringLiteral("Program16"), QSize(16, 16))});
    out.append({QStringLiteral("icons/Program32.png"), iconGroup, QStringLiteral("program, 32"),
                artwork::programIcon(32)});
    out.append({QStringLiteral("icons/Program48.png"), iconGroup, QStringLiteral("program, 48"),
                artwork::programIcon(48)});
    out.append({QStringLiteral("icons/Record16.png"), iconGroup,
                QStringLiteral("record window, 16"),
                take(icons, QStringLiteral("Record16"), QSize(16, 16))});
    out.append({QStringLiteral("icons/Record32.png"), iconGroup,
                QStringLiteral("record window, 32"), artwork::recordIcon(32)});

    const QString pictureGroup = QStringLiteral("pictures");
    out.append({QStringLiteral("pictures/OB1.png"), pictureGroup, QStringLiteral("logo"),
                artwork::logo()});
    out.append({QStringLiteral("pictures/Assistant.png"), pictureGroup, QStringLiteral("assistant"),
                artwork::assistant()});
    out.append({QStringLiteral("pictures/Warning.png"), pictureGroup,
                QStringLiteral("warning triangle"), artwork::triangle('!', 35)});
    out.append({QStringLiteral("pictures/Question.png"), pictureGroup,
                QStringLiteral("question triangle"), artwork::triangle('?', 35)});
    out.append({QStringLiteral("pictures/Notice.png"), pictureGroup,
                QStringLiteral("notice triangle"), artwork::triangle('i', 35)});
    out.append({QStringLiteral("pictures/Tips.png"), pictureGroup,
                QStringLiteral("tips of the day"), artwork::tipsBulb()});

    addFrames(out, QStringLiteral("CopyFile"), artwork::copyFileFrames());
    addFrames(out, QStringLiteral("CopyFiles"), artwork::copyFilesFrames());
    addFrames(out, QStringLiteral("Search"), artwork::searchFrames());

    // The genre symbols keep their .bmp file names as paths. format and bmpDepth are set after the
    // brace initialiser, which fills only the first four members; otherwise they would keep their
    // defaults of Png and 24.
    for (const artwork::Genre &g : artwork::genres()) {
        Entry e{QStringLiteral("genres/%1").arg(g.fileName), QStringLiteral("genres"), g.motif,
                artwork::genreSymbol(g.fileName)};
        e.format = Format::Bmp;
        e.bmpDepth = g.depth;
        out.append(e);
    }
    return out;
}

} // namespace catalogue
