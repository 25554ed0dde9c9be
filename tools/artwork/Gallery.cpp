/*
 * Renders the catalogue's pictures into PNG contact sheets in a folder and returns the paths of
 * those saved. write first re-encodes each bitmap entry through bmp::encode and reads it back. It
 * then groups entries by group name and hands each group to a sheet builder. The builders lay out
 * small icons in a grid with toolbar strips, pictures in labelled rows, genre symbols at print and
 * native size, animation frames in rows, and a composed scene. Sheet is the shared layout helper
 * that stacks rows of cells downwards with a label to their right.
 */
#include "Gallery.h"

#include "Bmp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>

namespace gallery {

namespace {

const QColor kButtonFace(0xd4d0c8);
const QColor kBalloon(255, 255, 224);
const QColor kWorkspace(0x808080);
const QColor kDesktop(0x3a6ea5);

QFont labelFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(11);
    return f;
}

// Nearest-neighbour scaling, so each source pixel becomes a factor-by-factor block of one colour
// rather than a blur.
QImage enlarged(const QImage &image, int factor)
{
    return image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// A sheet that grows downwards as rows are added.
class Sheet
{
public:
    explicit Sheet(int width) : width_(width) {}

    // Row height is the tallest cell plus a gap above and below; a row without cells is 2 * gap
    // tall and carries only its label.
    void row(const QList<std::pair<QImage, QColor>> &cells, const QString &label, int gap = 8)
    {
        int height = 0;
        for (const auto &c : cells)
            height = std::max(height, c.first.height());
        rows_.append({cells, label, height + 2 * gap, gap});
    }

    QImage render() const
    {
        int height = 8;
        for (const Row &r : rows_)
            height += r.height;
        QImage image(width_, height + 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(labelFont());
        int y = 8;
        for (const Row &r : rows_) {
            int x = 8;
            for (const auto &[picture, background] : r.cells) {
                // Each cell's background reaches half a gap beyond the picture on each side and
                // the picture sits half a gap below the row top; with gap 8 a 32-pixel-wide
                // picture gets a 40-pixel band.
                const QRect area(x - r.gap / 2, y, picture.width() + r.gap, r.height - r.gap / 2);
                p.fillRect(area, background);
                p.drawImage(x, y + r.gap / 2, picture);
                x += picture.width() + r.gap + 4;
            }
            p.setPen(Qt::black);
            // The label takes the width left after the last cell, so rows with wide cells get a
            // narrower label area.
            p.drawText(QRect(x + 6, y, width_ - x - 8, r.height),
                       Qt::AlignVCenter | Qt::TextWordWrap, r.label);
            y += r.height;
        }
        return image;
    }

private:
    struct Row
    {
        QList<std::pair<QImage, QColor>> cells;
        QString label;
        int height;
        int gap;
    };
    int width_;
    QList<Row> rows_;
};

QImage disabled(const QImage &image)
{
    const QPixmap pm = QPixmap::fromImage(image);
    QStyleOption option;
    option.palette = QApplication::palette();
    // The current style produces the greyed form, the way it draws disabled icons.
    return QApplication::style()->generatedIconPixmap(QIcon::Disabled, pm, &option).toImage();
}

// A row of small pictures as a toolbar shows them: on buttons of 23 x 22.
QImage toolbar(const QList<QImage> &icons, bool grey)
{
    // One 24-pixel slot per icon plus two pixels of margin on each side, 26 pixels high, so ten
    // icons give a 244 by 26 strip.
    QImage strip(int(icons.size()) * 24 + 4, 26, QImage::Format_RGB32);
    strip.fill(kButtonFace);
    QPainter p(&strip);
    for (int i = 0; i < icons.size(); ++i) {
        const QImage icon = grey ? disabled(icons[i]) : icons[i];
        p.drawImage(2 + i * 24 + (23 - icon.width()) / 2, 2 + (22 - icon.height()) / 2, icon);
    }
    return strip;
}

// Small pictures in a grid: each at its real size on the button face, white
// and the balloon colour, above an enlargement that shows every pixel.
QImage smallSheet(const QList<catalogue::Entry> &entries, int factor)
{
    QList<QImage> all;
    for (const auto &e : entries)
        all << e.image;
    const int columns = 7;
    int largest = 0;
    for (const auto &e : entries)
        largest = std::max(largest, e.image.height());
    // A cell fits the tallest enlargement plus 24 pixels; with 16-pixel icons at factor 6 it is
    // 120 pixels.
    const int cell = largest * factor + 24;
    // Rounds up: 15 entries in 7 columns take 3 rows.
    const int rows = (int(entries.size()) + columns - 1) / columns;
    const QImage bar = toolbar(all, false);
    const QImage greyBar = toolbar(all, true);
    // The sheet is as wide as the grid or the toolbar strip, whichever is wider; the top 80 pixels
    // hold the two strips drawn at 8 and 40.
    QImage sheet(std::max(columns * cell + 16, bar.width() + 16), 80 + rows * (cell + 40),
                 QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setFont(labelFont());
    p.drawImage(8, 8, bar);
    p.drawImage(8, 40, greyBar);
    for (int i = 0; i < entries.size(); ++i) {
        const auto &e = entries[i];
        const int x = 8 + (i % columns) * cell;
        const int y = 80 + (i / columns) * (cell + 40);
        const QColor backgrounds[] = {kButtonFace, Qt::white, kBalloon};
        for (int b = 0; b < 3; ++b) {
            p.fillRect(x + b * 22, y, 22, 22, backgrounds[b]);
            // Each icon appears at real size on three 22-pixel squares side by side: button face,
            // white and balloon colour.
            p.drawImage(x + b * 22 + (22 - e.image.width()) / 2, y + (22 - e.image.height()) / 2,
                        e.image);
        }
        p.fillRect(x, y + 24, e.image.width() * factor + 8, e.image.height() * factor + 8,
                   kButtonFace);
        p.drawImage(x + 4, y + 28, enlarged(e.image, factor));
        p.setPen(Qt::black);
        // The caption sits below room for the tallest enlargement of all entries, so captions line
        // up even when icons differ in size.
        p.drawText(QRect(x, y + 28 + largest * factor + 8, cell - 4, 36), Qt::TextWordWrap,
                   QFileInfo(e.path).completeBaseName() + QStringLiteral(" ") + e.title);
    }
    return sheet;
}

QImage pictureSheet(const QList<catalogue::Entry> &entries)
{
    Sheet sheet(1100);
    for (const auto &e : entries) {
        const QString name = QFileInfo(e.path).completeBaseName();
        QList<std::pair<QImage, QColor>> cells;
        // OB1 and Assistant get backgrounds and enlargements of their own; other entries differ
        // only by whether their group is icons.
        if (name == QLatin1String("OB1"))
            cells = {{e.image, kWorkspace},
                     {e.image, QColor(0xa0a0a4)},
                     {enlarged(e.image, 3), kWorkspace}};
        else if (name == QLatin1String("Assistant"))
            cells = {{e.image, kDesktop}, {e.image, Qt::white}, {enlarged(e.image, 4), kDesktop}};
        else if (e.group == QLatin1String("icons"))
            cells = {
                {e.image, kButtonFace}, {e.image, kDesktop}, {enlarged(e.image, 6), kButtonFace}};
        else
            cells = {{e.image, kBalloon}, {e.image, kButtonFace}, {enlarged(e.image, 6), kBalloon}};
        sheet.row(cells, name + QStringLiteral("  ") + e.title);
    }
    return sheet.render();
}

// The genre symbols as the labels print them (stretched into 47 x 37, shown
// also at three times that, as a printer resolves it), or at their own size.
QImage genreSheet(const QList<catalogue::Entry> &entries, bool native)
{
    // Native size uses fewer, larger cells; in the stretched view the large copy at 141 x 111 is
    // three times 47 x 37, and the small copy starts 146 pixels right, past it.
    const int columns = native ? 5 : 6;
    const QSize cellSize = native ? QSize(248, 160) : QSize(200, 150);
    const int rows = (int(entries.size()) + columns - 1) / columns;
    QImage sheet(columns * cellSize.width() + 16, rows * cellSize.height() + 16,
                 QImage::Format_RGB32);
    sheet.fill(QColor(0xe4e4e4));
    QPainter p(&sheet);
    p.setFont(labelFont());
    for (int i = 0; i < entries.size(); ++i) {
        const auto &e = entries[i];
        const int x = 8 + (i % columns) * cellSize.width();
        const int y = 8 + (i / columns) * cellSize.height();
        if (native) {
            p.drawImage(x, y, e.image);
        } else {
            p.drawImage(x, y,
                        e.image.scaled(141, 111, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            p.drawImage(x + 146, y,
                        e.image.scaled(47, 37, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        p.setPen(Qt::black);
        // The label gives the file name, pixel size and the entry's bitmap depth, so a stretched
        // symbol can be compared with its stored size.
        p.drawText(QRect(x, y + cellSize.height() - 30, cellSize.width() - 8, 28), Qt::TextWordWrap,
                   QFileInfo(e.path).fileName() +
                       QStringLiteral(" %1x%2 %3b ")
                           .arg(e.image.width())
                           .arg(e.image.height())
                           .arg(e.bmpDepth) +
                       e.title);
    }
    return sheet;
}

QImage animationSheet(const QList<catalogue::Entry> &entries)
{
    QMap<QString, QList<QImage>> byName;
    for (const auto &e : entries)
        byName[e.path.section('/', 1, 1)] << e.image;
    Sheet sheet(1250);
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        const QList<QImage> &frames = it.value();
        // Frames wider than 100 pixels go four to a row, smaller ones twelve; each row is labelled
        // with its first and last frame index, such as 0-11.
        const int perRow = frames.first().width() > 100 ? 4 : 12;
        for (int i = 0; i < frames.size(); i += perRow) {
            QList<std::pair<QImage, QColor>> cells;
            for (int j = i; j < std::min<int>(frames.size(), i + perRow); ++j)
                cells.append({frames[j], kBalloon});
            sheet.row(cells,
                      QStringLiteral("%1 %2-%3")
                          .arg(it.key())
                          .arg(i)
                          .arg(std::min<int>(frames.size(), i + perRow) - 1),
                      4);
        }
        // A frame a third of the way into the sequence is shown three times enlarged; every name
        // has at least one frame, since an entry is made only when a frame is added.
        sheet.row({{enlarged(frames[frames.size() / 3], 3), kBalloon}},
                  it.key() + QStringLiteral(" enlarged"));
    }
    return sheet.render();
}

// The pictures where the program shows them: the logo on the workspace, a
// status bar, a question beside the assistant and a progress window.
QImage sceneSheet(const QList<catalogue::Entry> &entries)
{
    QHash<QString, QImage> byPath;
    for (const auto &e : entries)
        byPath.insert(e.path, e.image);
    // A path missing from the catalogue yields a null QImage.
    auto pic = [&](const QString &path) { return byPath.value(path); };

    QImage scene(820, 440, QImage::Format_RGB32);
    scene.fill(kDesktop);
    QPainter p(&scene);
    p.setRenderHint(QPainter::Antialiasing);
    QFont serif(QStringLiteral("Liberation Serif"));
    serif.setPixelSize(13);

    // Main window: workspace with the logo, toolbar and status bar.
    p.fillRect(10, 10, 470, 300, kButtonFace);
    p.fillRect(14, 40, 462, 240, kWorkspace);
    p.drawImage(17, 43, pic(QStringLiteral("pictures/OB1.png")));
    for (int i = 0; i < 10; ++i)
        p.drawImage(16 + i * 24, 16,
                    pic(QStringLiteral("imagelist2/%1.png").arg(i, 2, 10, QChar('0'))));
    p.fillRect(14, 284, 462, 22, kButtonFace);
    p.setPen(QColor(0x808080));
    p.drawRect(14, 284, 330, 21);
    p.drawRect(346, 284, 22, 21);
    p.drawRect(370, 284, 105, 21);
    p.drawImage(15, 286, pic(QStringLiteral("status/Image1.png")));
    p.drawImage(350, 288, pic(QStringLiteral("status/SBO6.png")));
    p.drawImage(373, 288, pic(QStringLiteral("status/SBD2.png")));
    p.setFont(serif);
    p.setPen(Qt::black);
    p.drawText(40, 299, QStringLiteral("Zruší aktuální záznam ve vybrané databázi"));
    p.drawText(394, 299, QStringLiteral("Filmy 2"));

    // A question balloon beside the assistant.
    const QImage assistant = pic(QStringLiteral("pictures/Assistant.png"));
    const QPoint a(700, 310);
    p.drawImage(a, assistant);
    QPainterPath balloon;
    // The rounded box runs from 227 pixels left of the assistant to 30 right of its left edge and
    // ends 105 below its top; the triangle added next pokes 15 pixels further right as the
    // pointer.
    balloon.addRoundedRect(QRectF(a.x() - 272 + 45, a.y() + 105 - 98, 272 - 15, 98), 10, 10);
    balloon.moveTo(a.x() + 45 - 15, a.y() + 105 - 98 + 20);
    balloon.lineTo(a.x() + 45, a.y() + 105 - 98 + 20);
    balloon.lineTo(a.x() + 45 - 15, a.y() + 105 - 98 + 35);
    // WindingFill and simplified merge the box and the pointer into one outline, so no seam is
    // drawn between them.
    balloon.setFillRule(Qt::WindingFill);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(kBalloon);
    p.drawPath(balloon.simplified());
    // b is the balloon's top-left corner, the origin for its picture and text.
    const QPoint b(a.x() - 272 + 45, a.y() + 105 - 98);
    p.drawImage(b + QPoint(5, 5), pic(QStringLiteral("pictures/Question.png")));
    QFont bold = serif;
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(b + QPoint(45, 36), QStringLiteral("Kazetovna 2000"));
    p.setFont(serif);
    p.drawText(b + QPoint(5, 55), QStringLiteral("Opravdu chcete tento záznam trvale odstranit ?"));

    // A progress window.
    const QPoint w(500, 20);
    p.fillRect(QRect(w, QSize(291, 107)), kButtonFace);
    p.fillRect(QRect(w + QPoint(2, 2), QSize(287, 103)), kBalloon);
    p.drawImage(w + QPoint(10, 3), pic(QStringLiteral("anim/CopyFile/10.png")));
    p.setFont(bold);
    p.drawText(w + QPoint(7, 75), QStringLiteral("Standardní databáze programu Kazetovna"));
    // These land below the window's 107-pixel height, on the desktop colour.
    p.drawImage(w + QPoint(8, 170), pic(QStringLiteral("anim/Search/05.png")));
    p.drawImage(w + QPoint(70, 160), pic(QStringLiteral("pictures/Tips.png")));
    p.drawImage(w + QPoint(120, 165), pic(QStringLiteral("pictures/Warning.png")));
    p.drawImage(w + QPoint(160, 165), pic(QStringLiteral("pictures/Notice.png")));
    return scene;
}

} // namespace

QStringList write(const QList<catalogue::Entry> &entries, const QString &folder)
{
    QDir().mkpath(folder);
    QMap<QString, QList<catalogue::Entry>> groups;
    // e is a copy, so re-encoding changes only what goes on the sheets, not the caller's entries.
    for (catalogue::Entry e : entries) {
        // Judge the bitmaps as stored, after their palette is chosen.
        if (e.format == catalogue::Format::Bmp)
            e.image = QImage::fromData(bmp::encode(e.image, e.bmpDepth), "BMP");
        groups[e.group] << e;
    }
    QStringList written;
    auto save = [&](const QImage &image, const QString &name) {
        const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
        // A sheet that fails to save is left out of the returned list and not reported otherwise.
        if (image.save(file))
            written << file;
    };
    save(smallSheet(groups.value(QStringLiteral("imagelist2")), 6), QStringLiteral("imagelist2"));
    save(smallSheet(groups.value(QStringLiteral("status")), 6), QStringLiteral("status"));
    // Pictures and icons share one sheet; groups.value gives an empty list for an absent group.
    save(pictureSheet(groups.value(QStringLiteral("pictures")) +
                      groups.value(QStringLiteral("icons"))),
         QStringLiteral("pictures"));
    save(genreSheet(groups.value(QStringLiteral("genres")), false), QStringLiteral("genres"));
    save(genreSheet(groups.value(QStringLiteral("genres")), true), QStringLiteral("genres-native"));
    save(animationSheet(groups.value(QStringLiteral("animations"))), QStringLiteral("animations"));
    // The scene takes all entries rather than one group, since it looks pictures up by path.
    save(sceneSheet(entries), QStringLiteral("scene"));
    return written;
}

} // namespace gallery
