#include "Artwork.h"
#include "Paint.h"

using namespace paint;

namespace artwork {

namespace {
QList<QImage> frames(int count, int w, int h)
{
    QList<QImage> out;
    for (int i = 0; i < count; ++i) {
        QImage image = canvas(w, h);
        QPainter p(&image);
        begin(p);
        body(p, rect(4 + i * (w - 30) / count, 10, 20, 26), ramp::paper, 1);
        out.append(image);
    }
    return out;
}
} // namespace

QList<QImage> copyFileFrames()
{
    return frames(26, 272, 60);
}

QList<QImage> copyFilesFrames()
{
    return frames(34, 272, 60);
}

QList<QImage> searchFrames()
{
    return frames(23, 48, 50);
}

} // namespace artwork
