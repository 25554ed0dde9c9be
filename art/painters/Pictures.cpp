/*
 * Paints fixed pictures onto transparent canvases with the paint helpers: a warning triangle with
 * a sign, a light bulb, an embossed two-line lettering logo, and icons of a cassette and of a
 * record sheet. Sized pictures scale the painter so that drawing coordinates stay in a fixed
 * design box whatever the output size. Local helpers round off polygon corners, drop a shadow and
 * draw the cassette, which both icons reuse.
 */
#include "Artwork.h"
#include "Paint.h"

#include <QRadialGradient>
#include <cmath>

using namespace paint;

namespace artwork {

namespace {

// A polygon whose corners are rounded off over `radius`.
QPainterPath roundedPolygon(const QList<QPointF> &points, qreal radius)
{
    // Each corner's two edges are cut at radius from the corner, capped at half the edge length so
    // cuts from neighbouring corners never cross, and a quadratic curve bends through the corner
    // from one cut to the other. Example: an edge of length 4 with radius 3.2 is cut 2 units from
    // each end. Closing adds the straight run from the last curve back to the first cut.
    QPainterPath path;
    const int n = int(points.size());
    for (int i = 0; i < n; ++i) {
        const QPointF prev = points[(i + n - 1) % n];
        const QPointF corner = points[i];
        const QPointF next = points[(i + 1) % n];
        auto toward = [radius](QPointF from, QPointF to) {
            const QPointF d = to - from;
            const qreal len = std::hypot(d.x(), d.y());
            return from + d * (std::min(radius, len / 2) / len);
        };
        const QPointF a = toward(corner, prev);
        const QPointF b = toward(corner, next);
        if (i == 0)
            path.moveTo(a);
        else
            path.lineTo(a);
        path.quadTo(corner, b);
    }
    path.closeSubpath();
    return path;
}

void shadow(QPainter &p, const QPainterPath &path, QPointF offset, qreal opacity)
{
    p.save();
    p.setPen(Qt::NoPen);
    // A black copy of the shape with alpha 255 times opacity, moved by offset; it has to be drawn
    // before the shape it belongs to.
    p.setBrush(QColor(0, 0, 0, int(255 * opacity)));
    p.drawPath(path.translated(offset));
    p.restore();
}

// A video cassette seen from the front, drawn in a box of 48 x 48 units; its
// edges lie on multiples of 3 units, whole pixels at both 32 and 48 pixels.
void cassette(QPainter &p)
{
    bodyV(p, rect(3, 9, 42, 30, 3), ramp::tape, 1.4);
    stroke(p, svg("M6 10.5 H42"), QColor(255, 255, 255, 70), 1);
    flat(p, rect(6, 12, 36, 12, 1.5), QColor(0xfafaf4), Qt::transparent, 0);
    flat(p, rect(6, 15, 36, 3), ramp::red.base, Qt::transparent, 0);
    flat(p, rect(6, 18, 36, 3), ramp::blue.base, Qt::transparent, 0);
    for (qreal cx : {15.0, 33.0}) {
        flat(p, ellipse(cx, 31.5, 5.4, 5.4), QColor(0x141414), QColor(0x050505), 0.8);
        body(p, ellipse(cx, 31.5, 3.2, 3.2), ramp::paper, 0.6);
        // Six hub dots at 60 degree steps, 2.2 units out from each reel's centre.
        for (int k = 0; k < 6; ++k) {
            const qreal a = k * M_PI / 3;
            flat(p, ellipse(cx + 2.2 * std::cos(a), 31.5 + 2.2 * std::sin(a), 0.55, 0.55),
                 QColor(0x303030), Qt::transparent, 0);
        }
    }
    flat(p, rect(21, 28.5, 6, 6, 0.8), QColor(0x2a2018), QColor(0x050505), 0.6);
}

} // namespace

QImage triangle(char sign, int size)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    begin(p);
    // The design box is 35 units square, so size 35 draws one unit per pixel.
    p.scale(size / 35.0, size / 35.0);

    // Shadow first, then the shape filled top to bottom, then a smaller inset triangle stroked in
    // translucent white as a rim.
    const QPainterPath tri = roundedPolygon({{17.5, 2.2}, {33.2, 30.8}, {1.8, 30.8}}, 3.2);
    shadow(p, tri, {1.2, 1.4}, 0.22);
    QLinearGradient g(0, 2, 0, 31);
    g.setColorAt(0, ramp::warning.hi);
    g.setColorAt(0.55, ramp::warning.base);
    g.setColorAt(1, ramp::warning.lo);
    p.setPen(QPen(ramp::warning.line, 1.4));
    p.setBrush(g);
    p.drawPath(tri);
    const QPainterPath rim = roundedPolygon({{17.5, 5.6}, {30.4, 29.1}, {4.6, 29.1}}, 2.2);
    stroke(p, rim, QColor(255, 255, 255, 120), 1);

    const QColor glyph(0x1a1a1a);
    // Any sign other than '!' or '?' gets the glyph made of a dot above a stem with a foot and a
    // top serif.
    switch (sign) {
    case '!':
        flat(p, roundedPolygon({{15.1, 11}, {19.9, 11}, {18.9, 22.6}, {16.1, 22.6}}, 1.2), glyph,
             glyph, 0.6);
        flat(p, ellipse(17.5, 26.4, 2.2, 2.2), glyph, glyph, 0);
        break;
    case '?':
        stroke(p,
               svg("M14 15.2 C14 12 15.6 10.6 17.6 10.6 C19.8 10.6 21.4 12 21.4 14.2 "
                   "C21.4 16.6 19.2 17.2 18.3 18.5 C17.7 19.3 17.5 20 17.5 21.8"),
               glyph, 3.2);
        flat(p, ellipse(17.5, 26.4, 2.2, 2.2), glyph, glyph, 0);
        break;
    default:
        flat(p, ellipse(17.5, 12.6, 2.3, 2.3), glyph, glyph, 0);
        flat(p, rect(15.8, 16.4, 3.4, 11.4, 1), glyph, glyph, 0);
        flat(p, rect(14.6, 26.6, 5.8, 1.4, 0.5), glyph, glyph, 0);
        flat(p, rect(14.8, 16.4, 2.4, 1.4, 0.5), glyph, glyph, 0);
        break;
    }
    return image;
}

QImage tipsBulb()
{
    // Not scaled: drawn directly in pixels on a 32 by 40 canvas.
    QImage image = canvas(32, 40);
    QPainter p(&image);
    begin(p);
    const QPointF c(16, 15);
    // Rays of a bright idea.
    for (int k = 0; k < 5; ++k) {
        // Angles run from -160 to -20 degrees in steps of 35; with y pointing down, negative
        // angles lie above the centre, so the five rays fan across the top with -90 straight up.
        // They span 12.2 to 14.8 units out, clear of the glass of radius 10.
        const qreal a = (-160 + 35 * k) * M_PI / 180;
        const QPointF from = c + QPointF(std::cos(a), std::sin(a)) * 12.2;
        const QPointF to = c + QPointF(std::cos(a), std::sin(a)) * 14.8;
        QPainterPath ray(from);
        ray.lineTo(to);
        stroke(p, ray, ramp::warning.lo, 1.6);
    }
    QPainterPath glass = ellipse(c.x(), c.y(), 10, 10);
    // Uniting the globe with the neck gives one outline, so no seam is stroked where they meet.
    glass = glass.united(roundedPolygon({{9.6, 19}, {22.4, 19}, {20.5, 27.5}, {11.5, 27.5}}, 1));
    QRadialGradient glow(QPointF(13.5, 12), 14);
    glow.setColorAt(0, QColor(0xfffce6));
    glow.setColorAt(0.45, ramp::warning.hi);
    glow.setColorAt(1, ramp::warning.lo);
    p.setPen(QPen(ramp::warning.line, 1.2));
    p.setBrush(glow);
    p.drawPath(glass);
    stroke(p,
           svg("M13.8 26.8 L13.4 20.5 Q14 18 14.8 19.8 Q15.6 21.6 16.3 19.4 Q17 17.4 17.7 19.6 "
               "L18.2 26.8"),
           ramp::orange.lo, 0.9);
    gloss(p, ellipse(12, 10.5, 2.6, 3.8), 0.75);
    // The screw base and its contact.
    const QPainterPath base = rect(11, 27, 10, 7.5, 1.2);
    body(p, base, ramp::metal, 1);
    for (qreal y : {29.4, 31.9})
        stroke(p, svg(QStringLiteral("M11.6 %1 H20.4").arg(y).toStdString()), ramp::metal.lo, 1);
    flat(p, roundedPolygon({{12.8, 34.5}, {19.2, 34.5}, {17.6, 37.6}, {14.4, 37.6}}, 1),
         QColor(0x505458), ramp::metal.line, 0.9);
    return image;
}

QImage logo()
{
    QImage image = canvas(189, 43);
    QPainter p(&image);
    begin(p);
    const QString serif = QStringLiteral("Liberation Serif");
    qreal size = 31;
    QPainterPath name = lettering(QStringLiteral("Kazetovna 2000"), serif, size, true, true);
    // Shrinks in half-unit steps until the name fits 182 pixels of the 189-wide canvas or the size
    // reaches 10; because lettering rounds to whole pixels, pairs of steps give the same font.
    while (name.boundingRect().width() > 182 && size > 10) {
        size -= 0.5;
        name = lettering(QStringLiteral("Kazetovna 2000"), serif, size, true, true);
    }
    // Moves the ink's left edge to x 3 with its baseline at y 26; the version line below gets its
    // left edge at x 9 and baseline at y 40.
    name.translate(3 - name.boundingRect().left(), 26);
    QPainterPath version = lettering(QStringLiteral("verze 5.0"), serif, 15, true, true);
    version.translate(9 - version.boundingRect().left(), 40);

    // Embossed: a light edge up and left, a dark edge down and right, and the
    // letters themselves in the grey of the background they stand on.
    for (const QPainterPath &text : {name, version}) {
        // Order matters: a light copy up-left, a dark copy down-right, then the letters on top, so
        // only thin rims of the two copies stay visible.
        p.fillPath(text.translated(-1, -1), QColor(0xf6f6f6));
        p.fillPath(text.translated(1.2, 1.2), QColor(0x3c3c3c));
        p.fillPath(text, QColor(0xa8a8a8));
    }
    return image;
}

// A square picture drawn in a design box of `design` units.
template <typename Draw> QImage scaledIcon(int size, qreal design, Draw draw)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    begin(p);
    // Example: size 32 with design 48 scales by 2/3.
    p.scale(size / design, size / design);
    draw(p);
    return image;
}

QImage programIcon(int size)
{
    return scaledIcon(size, 48, cassette);
}

QImage recordIcon(int size)
{
    return scaledIcon(size, 32, [](QPainter &p) {
        body(p, rect(1.5, 2.5, 22, 24, 1), ramp::paper, 1);
        // Five lines at y 7, 10.6, 14.2, 17.8 and 21.4, ending alternately at x 20 and 16.
        for (int i = 0; i < 5; ++i)
            stroke(p,
                   svg(QStringLiteral("M5 %1 H%2")
                           .arg(7 + 3.6 * i)
                           .arg(i % 2 ? 16 : 20)
                           .toStdString()),
                   QColor(0x8c8c8c), 1.2);
        // Transforms apply to points in reverse order: a cassette point (x, y) lands at (10 +
        // 0.46x, 12.5 + 0.46(y - 6)), so the cassette body from (3, 9) to (45, 39) covers about
        // (11.4, 13.9) to (30.7, 27.7), over the sheet's lower right and past its edge.
        p.translate(10, 12.5);
        p.scale(0.46, 0.46);
        p.translate(0, -6);
        cassette(p);
    });
}

} // namespace artwork
