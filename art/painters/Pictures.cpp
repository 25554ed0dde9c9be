#include "Artwork.h"
#include "Paint.h"

using namespace paint;

namespace artwork {

QImage triangle(char sign, int size)
{
    Q_UNUSED(sign);
    QImage image = canvas(size, size);
    QPainter p(&image);
    begin(p);
    body(p, polygon({{size / 2.0, 2}, {size - 2.0, size - 3.0}, {2, size - 3.0}}), ramp::warning, 1.5);
    return image;
}

QImage tipsBulb()
{
    QImage image = canvas(32, 40);
    QPainter p(&image);
    begin(p);
    body(p, ellipse(16, 14, 11, 11), ramp::warning, 1.5);
    return image;
}

QImage logo()
{
    QImage image = canvas(189, 43);
    return image;
}

QImage programIcon(int size)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    begin(p);
    body(p, rect(1, size / 4.0, size - 2, size / 2.0, 2), ramp::tape, 1);
    return image;
}

QImage recordIcon(int size)
{
    return programIcon(size);
}

} // namespace artwork
