#include "Artwork.h"
#include "Paint.h"

using namespace paint;

namespace artwork {

namespace {

const Ramp glove{QColor(0xffffff), QColor(0xf6f6f6), QColor(0xcfd2d6), QColor(0x2a2a2a)};
const Ramp shell{QColor(0x5a5e66), QColor(0x34373d), QColor(0x1c1d20), QColor(0x0a0a0a)};

// A cartoon glove: three fingers and a thumb around a round palm.
void hand(QPainter &p, QPointF palm, qreal angle, bool open)
{
    p.save();
    p.translate(palm);
    p.rotate(angle);
    const qreal spread = open ? 1.0 : 0.55;
    for (int f = -1; f <= 1; ++f) {
        QPainterPath finger(QPointF(f * 3.2 * spread, -2));
        finger.lineTo(f * 4.0 * spread, -9.5 + (f == 0 ? -1.2 : 0));
        limb(p, finger, 3.8, glove, 1.5);
    }
    QPainterPath thumb(QPointF(3, 1));
    thumb.lineTo(8.2, -2.5);
    limb(p, thumb, 3.6, glove, 1.5);
    body(p, ellipse(0, 1, 5.6, 5.2), glove, 1.5);
    // The cuff.
    body(p, rect(-4.6, 5.2, 9.2, 3.6, 1.4), glove, 1.5);
    p.restore();
}

} // namespace

// A friendly video cassette with arms and legs: the reel windows are its eyes,
// it waves towards the balloons that open to its left.
QImage assistant()
{
    QImage image = canvas(107, 105);
    QPainter p(&image);
    begin(p);

    // Legs and shoes behind the body.
    for (const char *leg : {"M40 74 L37 90", "M66 74 L69 90"})
        limb(p, svg(leg), 5.2, shell, 2);
    body(p,
         svg("M22 94 C22 87 28 86 34 86 C39 86 42 88 42 92 C42 96 39 97.5 34 97.5 "
             "L25 97.5 C22.5 97.5 22 96 22 94 Z"),
         ramp::red, 2);
    body(p,
         svg("M85 94 C85 87 79 86 73 86 C68 86 65 88 65 92 C65 96 68 97.5 73 97.5 "
             "L82 97.5 C84.5 97.5 85 96 85 94 Z"),
         ramp::red, 2);
    gloss(p, ellipse(31, 89.5, 4.5, 1.6), 0.5);
    gloss(p, ellipse(74, 89.5, 4.5, 1.6), 0.5);

    // Arms: the left one waves, the right one rests on the hip.
    limb(p, svg("M16 50 C9 46 7.5 38 10.5 27"), 4.2, shell, 2);
    limb(p, svg("M90 50 C98 53 99 59 96 64"), 4.2, shell, 2);

    // The cassette.
    const QPainterPath shellPath = rect(13, 17, 80, 60, 8);
    bodyV(p, shellPath, shell, 2.4);
    stroke(p, svg("M20 19.8 H86"), QColor(255, 255, 255, 80), 1.6);
    flat(p, rect(19, 22, 68, 15, 3), QColor(0xfbf8ec), shell.line, 1.4);
    flat(p, rect(19.7, 26.5, 66.6, 3.4), ramp::red.base, Qt::transparent, 0);
    flat(p, rect(19.7, 29.9, 66.6, 3.4), ramp::blue.base, Qt::transparent, 0);
    // Screws in the corners.
    for (QPointF s : {QPointF(18.5, 71.5), QPointF(87.5, 71.5)})
        body(p, ellipse(s.x(), s.y(), 1.8, 1.8), ramp::metal, 0.8);

    // The reel windows are the eyes, looking up and to the left.
    for (qreal cx : {37.0, 69.0}) {
        flat(p, ellipse(cx, 51, 11.5, 12.2), QColor(0x0e0e0e), Qt::transparent, 0);
        body(p, ellipse(cx, 51, 10, 10.8), ramp::paper, 1.2);
        flat(p, ellipse(cx - 2.6, 49.6, 5.2, 5.6), QColor(0x1a1a1a), Qt::transparent, 0);
        flat(p, ellipse(cx - 2.6, 49.6, 2.8, 3.0), QColor(0x2e5a9a), Qt::transparent, 0);
        flat(p, ellipse(cx - 2.6, 49.6, 1.6, 1.7), QColor(0x0a0a0a), Qt::transparent, 0);
        gloss(p, ellipse(cx - 4.4, 47.4, 1.7, 1.7), 1.0);
    }

    // A wide smile with a tongue.
    const QPainterPath mouth = svg("M43 64 Q53 66.5 63 64 Q61.5 73.5 53 73.5 Q44.5 73.5 43 64 Z");
    flat(p, mouth, QColor(0x7a1410), QColor(0x0a0a0a), 1.4);
    flat(p, svg("M47.5 71 Q53 67.8 58.5 71 Q56 73 53 73 Q50 73 47.5 71 Z"), ramp::pink.base,
         Qt::transparent, 0);
    flat(p, svg("M45 64.6 Q53 66.6 61 64.6 L60.5 66.4 Q53 68.2 45.5 66.4 Z"), Qt::white,
         Qt::transparent, 0);

    // Gloves last, over the arms.
    hand(p, QPointF(11, 21), -12, true);
    hand(p, QPointF(95, 68), 160, false);
    p.end();

    hardenEdge(image, shell.line);
    return image;
}

} // namespace artwork
