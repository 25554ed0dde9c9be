#include "Artwork.h"
#include "Paint.h"

using namespace paint;

namespace artwork {

QImage assistant()
{
    QImage image = canvas(107, 105);
    QPainter p(&image);
    begin(p);
    body(p, ellipse(53, 52, 45, 45), ramp::tape, 2);
    p.end();
    hardenEdge(image, ramp::tape.line);
    return image;
}

} // namespace artwork
