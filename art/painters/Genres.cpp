/*
 * Draws the thirty genre symbols and the fallback empty frame. Each drawing function paints in a
 * fixed 152 x 120 box of units. symbols() pairs every drawing function with its Genre record: file
 * name, stored size, bitmap depth and motif. genres() copies those records once into a static
 * list, in the same order. genreSymbol() finds a record by file name, makes a white image of the
 * stored size, scales the painter so the box fills it, and calls the drawing function. The shared
 * helpers cover the small faces, people, one-colour silhouettes on a gradient, tapering limbs,
 * flowers, masks, tulips and profiles. An unknown name throws.
 */
#include "Artwork.h"
#include "Paint.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

using namespace paint;

namespace artwork {

namespace {

// Every symbol is drawn in a box of 152 x 120 units, the proportions of the
// boxes the labels and the symbol page print it in; the stored bitmap has its
// own size and the print stretches it back, so the print shows it undistorted.
constexpr qreal kW = 152;
// With the box at 152 x 120, "Koncert.bmp" at 238 x 127 is drawn with x scaled by about 1.566 and
// y by about 1.058. The drawing is stretched on storage and stretched back when printed.
constexpr qreal kH = 120;

using Draw = std::function<void(QPainter &)>;

// L is in box units and is scaled with everything else. In the 32 x 33 "Home.bmp" it becomes about
// 0.6 pixels, which is why clapperboard() uses 6 instead.
constexpr qreal L = 3.0; // outline width of every symbol

// Ramps used only by these symbols, in the same four-colour form as the shared ones in
// paint::ramp.
const Ramp olive{QColor(0xc8d6a0), QColor(0x7d9a4a), QColor(0x4e6a2a), QColor(0x23310f)};
const Ramp bone{QColor(0xfffdf4), QColor(0xf0e8d0), QColor(0xc8b894), QColor(0x3e3528)};
const Ramp ghost{QColor(0xffffff), QColor(0xf2f6ff), QColor(0xc4d0ea), QColor(0x2e3858)};
const Ramp hairBrown{QColor(0xb07a4a), QColor(0x7a4a24), QColor(0x4e2c12), QColor(0x2a1606)};
const Ramp ginger{QColor(0xf4b060), QColor(0xd2782a), QColor(0x9a4a12), QColor(0x4a2206)};
const Ramp navy{QColor(0x9ab4e0), QColor(0x34508c), QColor(0x1c2c58), QColor(0x0c1430)};

// A soft shadow on the ground under a figure.
void groundShadow(QPainter &p, qreal cx, qreal cy, qreal rx)
{
    // The ellipse is flattened to 0.16 of its width and filled with black at alpha 40, with no
    // outline, so the ground shows through it.
    flat(p, ellipse(cx, cy, rx, rx * 0.16), QColor(0, 0, 0, 40), Qt::transparent, 0);
}

// Two dots and a smile: the face of the little people.
void smile(QPainter &p, QPointF c, qreal r, qreal look = 0)
{
    // The eyes sit 0.36 r either side of the centre and the mouth spans 0.3 r either side, with
    // all three shifted sideways by `look`. For example, r = 12 with look = 3 puts the eyes at c.x
    // - 1.32 and c.x + 7.32.
    for (int s : {-1, 1})
        flat(p, ellipse(c.x() + s * r * 0.36 + look, c.y() - r * 0.08, r * 0.1, r * 0.14), ink(),
             Qt::transparent, 0);
    QPainterPath m(QPointF(c.x() - r * 0.3 + look, c.y() + r * 0.3));
    m.quadTo(c.x() + look, c.y() + r * 0.58, c.x() + r * 0.3 + look, c.y() + r * 0.3);
    stroke(p, m, ramp::skin.line, r * 0.09);
}

void soldier(QPainter &p)
{
    // Later shapes cover earlier ones, so the order is: shadow, legs, boots, torso, rifle, arms,
    // hands, head, helmet.
    groundShadow(p, 62, 112, 30);
    // Legs apart, the far one behind.
    limb(p, svg("M58 74 L44 92 L40 108"), 11, olive, L);
    limb(p, svg("M64 74 L74 92 L80 108"), 11, olive, L);
    for (QPointF boot : {QPointF(38, 108), QPointF(83, 108)})
        body(p, rect(boot.x() - 9, boot.y() - 4, 17, 8, 3), ramp::tape, L);
    // Torso leaning into the aim, with a belt.
    body(p, svg("M52 44 C52 36 62 33 70 36 C78 39 78 50 74 62 L70 78 L52 78 C50 66 50 54 52 44 Z"),
         olive, L);
    flat(p, rect(51, 66, 22, 5, 1.5), olive.line, olive.line, 0);
    // The rifle: stock, body, magazine, barrel, and a flash at the muzzle.
    body(p, svg("M56 46 L78 42 L80 50 L60 56 C56 56 54 50 56 46 Z"), ramp::wood, L);
    body(p, svg("M78 40 L112 36 L113 44 L80 50 Z"), ramp::tape, L);
    body(p, svg("M92 46 L101 45 L104 60 L96 62 Z"), ramp::tape, L);
    limb(p, svg("M112 39 L136 36"), 4, ramp::tape, 2);
    // The muzzle flash starts at x = 136, where the barrel drawn just before it ends.
    body(p, svg("M136 36 L143 27 L144 33 L151 31 L146 37 L151 42 L144 41 L142 47 L138 39 Z"),
         ramp::warning, 1.6);
    // Arms along the rifle.
    limb(p, svg("M62 44 L76 54 L86 48"), 9, olive, L);
    limb(p, svg("M68 40 L90 44 L106 42"), 9, olive, L);
    body(p, ellipse(106, 42, 5, 4.5), ramp::skin, 2);
    body(p, ellipse(86, 49, 5, 4.5), ramp::skin, 2);
    // Head down to the sight, under a helmet.
    body(p, ellipse(73, 27, 9.5, 9.5), ramp::skin, L);
    flat(p, ellipse(78, 26, 1.4, 1.6), ink(), Qt::transparent, 0);
    // The helmet is drawn after the head, so it hides the top of the head. The single dot at 624
    // is the only eye, which makes a profile.
    body(p, svg("M58 26 C58 12 70 8 78 10 C86 12 89 18 88 24 L92 25 L90 28 L58 28 Z"), olive, L);
    stroke(p, svg("M62 22 C66 17 72 15 78 15"), QColor(255, 255, 255, 90), 2);
}

void cartoonGhost(QPainter &p)
{
    // The ghost's shadow is fainter than groundShadow() and uses a fixed height of 4.
    flat(p, ellipse(78, 112, 26, 4), QColor(0, 0, 0, 35), Qt::transparent, 0);
    // Little arms raised to frighten.
    limb(p, svg("M54 56 C42 52 36 44 36 34"), 13, ghost, L);
    limb(p, svg("M102 56 C114 52 120 44 120 34"), 13, ghost, L);
    // The hem is a run of quadratic curves whose control points alternate between y = 92 and y =
    // 108 while every segment ends at y = 99, which gives the scalloped lower edge.
    const QPainterPath shape =
        svg("M48 100 C46 64 50 14 78 14 C106 14 110 64 108 100 Q104 92 98 99 Q92 108 86 99 "
            "Q80 91 74 99 Q68 108 62 99 Q56 91 48 100 Z");
    body(p, shape, ghost, L);
    gloss(p, svg("M60 30 C64 22 72 19 78 19 C70 24 64 32 62 42 Z"), 0.9);
    // Big eyes and an open mouth.
    for (qreal x : {67.0, 89.0}) {
        flat(p, ellipse(x, 46, 6.5, 9), ink(), Qt::transparent, 0);
        gloss(p, ellipse(x - 2, 42, 2, 2.6), 0.95);
    }
    flat(p, ellipse(78, 68, 7, 9.5), QColor(0x3a1010), ink(), 2);
    flat(p, ellipse(78, 73, 4.5, 3.5), ramp::pink.base, Qt::transparent, 0);
    flat(p, ellipse(59, 58, 5, 3), QColor(255, 150, 170, 110), Qt::transparent, 0);
    flat(p, ellipse(97, 58, 5, 3), QColor(255, 150, 170, 110), Qt::transparent, 0);
}

// The torso and hair paths are given in box coordinates, not relative to `head`. The face is moved
// 0.12 r below the head's centre so that the hair, drawn before it, does not cover the eyes.
void person(QPainter &p, QPointF head, qreal r, const Ramp &shirt, const Ramp &hair,
            QPainterPath torso, QPainterPath hairShape, qreal look)
{
    body(p, torso, shirt, L);
    body(p, ellipse(head.x(), head.y(), r, r), ramp::skin, L);
    body(p, hairShape, hair, L);
    smile(p, head + QPointF(0, r * 0.12), r, look);
}

void readingTogether(QPainter &p)
{
    // Two children at the sides, the adult in the middle with the book.
    person(p, {30, 58}, 12, ramp::red, hairBrown,
           svg("M14 112 C14 86 20 74 30 74 C40 74 48 86 48 112 Z"),
           svg("M17 56 C17 42 43 42 43 56 C38 50 24 50 17 56 Z"), 3);
    // The left child's braid is drawn after person(), so it lies over the shirt.
    limb(p, svg("M20 55 C14 58 12 64 14 70"), 5, hairBrown, 2);
    person(p, {122, 58}, 12, ramp::green, ginger,
           svg("M105 112 C105 86 112 74 122 74 C132 74 139 86 139 112 Z"),
           svg("M109 57 C108 44 136 42 135 56 C130 49 116 49 109 57 Z"), -3);
    // The adult is drawn after both children and overlaps them. The book and hands after it cover
    // the adult's torso.
    person(p, {76, 30}, 15, ramp::blue, hairBrown,
           svg("M50 112 C50 70 60 50 76 50 C92 50 102 70 102 112 Z"),
           svg("M60 30 C58 10 94 8 92 30 C88 20 70 18 60 30 Z"), 0);
    // The open book, held up in both hands.
    body(p, svg("M50 72 L76 78 L102 72 L102 98 L76 104 L50 98 Z"), ramp::red, L);
    body(p, svg("M53 72 L76 77 L76 100 L53 95 Z"), ramp::paper, 2);
    body(p, svg("M99 72 L76 77 L76 100 L99 95 Z"), ramp::paper, 2);
    // The left page's lines fall 3.4 units towards the spine and the right page's lines rise by
    // the same amount, so the two pages mirror each other.
    for (int i = 0; i < 4; ++i) {
        const qreal y = 80 + i * 4.5;
        stroke(p, svg(QStringLiteral("M57 %1 L72 %2").arg(y).arg(y + 3.4).toStdString()),
               QColor(0x9a9a9a), 1.4);
        stroke(p, svg(QStringLiteral("M80 %1 L95 %2").arg(y + 3.4).arg(y).toStdString()),
               QColor(0x9a9a9a), 1.4);
    }
    // The hands are drawn after the book, so they seem to hold its lower corners.
    body(p, ellipse(52, 92, 5, 5), ramp::skin, 2);
    body(p, ellipse(100, 92, 5, 5), ramp::skin, 2);
}

void compassRose(QPainter &p)
{
    const QPointF c(76, 60);
    // The dial.
    QPainterPath ring = ellipse(c.x(), c.y(), 52, 52).subtracted(ellipse(c.x(), c.y(), 44, 44));
    // The outer disc and the cream face with its rim line make the dial. The ticks and points are
    // drawn on top of it.
    body(p, ellipse(c.x(), c.y(), 52, 52), ramp::stone, L);
    flat(p, ellipse(c.x(), c.y(), 44, 44), QColor(0xfbf6e8), ramp::stone.line, 1.6);
    // Thirty-two ticks at 11.25-degree steps. Every fourth one (k % 4 == 0, eight in all, one
    // every 45 degrees) starts 3 units further in and is drawn thicker.
    for (int k = 0; k < 32; ++k) {
        const qreal a = k * M_PI / 16;
        const qreal in = k % 4 == 0 ? 38 : 41;
        QPainterPath tick(c + QPointF(std::cos(a), std::sin(a)) * in);
        tick.lineTo(c + QPointF(std::cos(a), std::sin(a)) * 44);
        stroke(p, tick, ramp::stone.lo, k % 4 == 0 ? 2 : 1.2);
    }
    // Eight points, each split into a lit and a shaded half.
    auto point = [&](qreal angle, qreal length, qreal width, const QColor &lit,
                     const QColor &dark) {
        const QPointF d(std::cos(angle), std::sin(angle));
        const QPointF n(-d.y(), d.x());
        const QPointF tip = c + d * length;
        const QPainterPath a = polygon({c, tip, c + n * width});
        const QPainterPath b = polygon({c, tip, c - n * width});
        flat(p, a, lit, ink(), 1.4);
        flat(p, b, dark, ink(), 1.4);
    };
    // Four short diagonal points first. Then, with y pointing down, the long points to the right,
    // down and left, and last the red point straight up, so it lies over the others at the centre.
    for (int k = 0; k < 4; ++k)
        point(M_PI / 4 + k * M_PI / 2, 28, 7, QColor(0xe8eef8), navy.base);
    for (int k = 1; k < 4; ++k)
        point(-M_PI / 2 + k * M_PI / 2, 42, 9, QColor(0xf4f6fa), navy.lo);
    point(-M_PI / 2, 42, 9, ramp::red.hi, ramp::red.lo);
    // The hub covers the spot where every triangle meets the centre.
    body(p, ellipse(c.x(), c.y(), 6, 6), ramp::gold, 1.6);
}

void filmOnTriangle(QPainter &p)
{
    const QPainterPath tri = polygon({{76, 6}, {146, 114}, {6, 114}});
    body(p, tri, ramp::orange, L);
    // The highlight is an inset copy of the triangle, stroked only.
    stroke(p, polygon({{76, 20}, {133, 107}, {19, 107}}), QColor(255, 255, 255, 90), 2);
    // The film strip across it, with sprocket holes and three frames.
    p.save();
    // The strip is rotated -24 degrees about (76, 70). Its 12 holes per edge, at a pitch of 11.2
    // starting at -64.5, end at 64.2, inside the strip's half-length of 70.
    p.translate(76, 70);
    p.rotate(-24);
    body(p, rect(-70, -17, 140, 34), ramp::tape, L);
    for (int i = 0; i < 12; ++i) {
        const qreal x = -64.5 + i * 11.2;
        flat(p, rect(x, -14, 5.5, 4.5, 1), QColor(0xf4f4f4), Qt::transparent, 0);
        flat(p, rect(x, 9.5, 5.5, 4.5, 1), QColor(0xf4f4f4), Qt::transparent, 0);
    }
    // Three frames 40 wide at a pitch of 42 from -62; the last spans 22 to 62. Pen and brush are
    // set directly and are undone by the restore at 744.
    for (int i = 0; i < 3; ++i) {
        QLinearGradient g(0, -8, 0, 8);
        g.setColorAt(0, QColor(0xd8ecff));
        g.setColorAt(1, QColor(0x7fb0e0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(-62 + i * 42, -8, 40, 16), 1.5, 1.5);
    }
    p.restore();
}

void skull(QPainter &p)
{
    // The cranium and jaw are united into one path, so they get a single outline with no seam
    // between them.
    QPainterPath head = ellipse(76, 50, 40, 38);
    head = head.united(svg("M50 70 L102 70 L100 92 C100 102 92 106 76 106 C60 106 52 102 52 92 Z"));
    body(p, head, bone, L);
    gloss(p, svg("M50 36 C54 22 66 16 78 15 C66 22 58 30 56 42 Z"), 0.8);
    // Eye sockets, nose and the teeth.
    const QColor hole(0x2a2018);
    flat(p, svg("M48 56 C48 46 56 42 64 44 C72 46 74 54 70 62 C66 70 50 70 48 56 Z"), hole,
         bone.line, 1.6);
    flat(p, svg("M104 56 C104 46 96 42 88 44 C80 46 78 54 82 62 C86 70 102 70 104 56 Z"), hole,
         bone.line, 1.6);
    flat(p, svg("M76 66 L82 78 Q76 82 70 78 Z"), hole, bone.line, 1.4);
    flat(p, rect(58, 86, 36, 12, 3), QColor(0xfffdf4), bone.line, 1.6);
    // Five dividers at x = 64 to 88 split the 36-unit-wide band into six teeth, and the line at y
    // = 92 makes two rows.
    for (int i = 1; i < 6; ++i)
        stroke(p, svg(QStringLiteral("M%1 86 V98").arg(58 + i * 6).toStdString()), bone.line, 1.3);
    stroke(p, svg("M58 92 H94"), bone.line, 1.3);
    // A faint dark stroke down the left side shades the cranium.
    stroke(p, svg("M40 40 C38 50 40 62 46 70"), QColor(0, 0, 0, 30), 3);
}

// A figure in one colour, filled with a gradient from wine to night.
void silhouette(QPainter &p, const QList<QPainterPath> &parts,
                const QList<std::pair<QPainterPath, qreal>> &strokes, const QColor &top,
                const QColor &bottom)
{
    // The layer matches the painter's device in pixels. The parts and strokes are painted in black
    // and then recoloured, so overlapping parts merge into one shape with no inner outlines, and
    // the anti-aliased edges keep their alpha.
    QImage layer(p.device()->width(), p.device()->height(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter l(&layer);
    begin(l);
    // Copying the painter's transform, which includes genreSymbol's scale, makes the parts land
    // where they would on the symbol itself.
    l.setTransform(p.transform());
    for (const QPainterPath &part : parts)
        l.fillPath(part, Qt::black);
    for (const auto &[path, width] : strokes) {
        QPen pen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        l.strokePath(path, pen);
    }
    // SourceIn keeps the layer's alpha and takes the colour from the gradient, so only the figure
    // is filled.
    l.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // With the transform reset, the gradient runs from pixel row 0 to the layer's full height. It
    // spans the whole image, not the figure's own bounds.
    l.resetTransform();
    QLinearGradient g(0, 0, 0, layer.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    l.fillRect(layer.rect(), g);
    l.end();
    p.save();
    // The layer is already in device pixels, so it is drawn with the identity transform.
    // save/restore puts the box scale back for the shapes drawn after it.
    p.resetTransform();
    p.drawImage(0, 0, layer);
    p.restore();
}

// A limb that narrows along its bones: a smooth curve through `spine` whose
// width goes through `widths`, with rounded ends.
QPainterPath tapered(const QList<QPointF> &spine, const QList<qreal> &widths)
{
    // Clamping the index makes the first and last segments use their own end point as the missing
    // neighbour, so the curve still starts and ends exactly on the spine.
    const int n = int(spine.size());
    auto at = [&](int i) { return spine[std::clamp(i, 0, n - 1)]; };
    QList<QPointF> points;
    QList<qreal> w;
    // Each spine segment is sampled 12 times, so n spine points give 12(n - 1) + 1 samples; three
    // points give 25. `widths` needs at least as many entries as `spine`.
    const int steps = 12;
    for (int i = 0; i < n - 1; ++i) {
        for (int k = 0; k < steps; ++k) {
            const qreal t = qreal(k) / steps;
            // Catmull-Rom through the spine points.
            const QPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
            const qreal t2 = t * t, t3 = t2 * t;
            // This is the Catmull-Rom cubic. At t = 0 it equals p1, so the curve passes through
            // every spine point; the width at 813 moves linearly along the segment.
            points << 0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                             (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
            w << widths[i] + (widths[i + 1] - widths[i]) * t;
        }
    }
    // k never reaches `steps`, so the last spine point and its width are added separately.
    points << spine.last();
    w << widths.last();
    // A union of simple convex pieces, so that tight bends leave no holes.
    QPainterPath path;
    QPointF prevLeft, prevRight;
    for (int i = 0; i < points.size(); ++i) {
        // The direction is the difference between the neighbouring samples, one-sided at the two
        // ends. If two samples coincide the normal is zero and that sample has no width.
        const QPointF d =
            points[std::min<int>(i + 1, int(points.size()) - 1)] - points[std::max(i - 1, 0)];
        const qreal len = std::hypot(d.x(), d.y());
        const QPointF normal = len > 0 ? QPointF(-d.y() / len, d.x() / len) : QPointF();
        const QPointF l = points[i] + normal * w[i] / 2;
        const QPointF r = points[i] - normal * w[i] / 2;
        // Each pair of neighbouring samples is joined by a quadrilateral between their left and
        // right edge points, and the pieces are united into one path.
        if (i > 0) {
            QPainterPath quad;
            quad.addPolygon(QPolygonF({prevLeft, l, r, prevRight}));
            quad.closeSubpath();
            path = path.united(quad);
        }
        // A disc at every spine point (every 12th sample) and at the last sample rounds the joints
        // and both ends. A three-point spine gets discs at samples 0, 12 and 24.
        if (i % steps == 0 || i == points.size() - 1)
            path = path.united(ellipse(points[i].x(), points[i].y(), w[i] / 2, w[i] / 2));
        prevLeft = l;
        prevRight = r;
    }
    return path;
}

void woman(QPainter &p)
{
    const Ramp halo{QColor(0xffe4ec), QColor(0xf7b8cc), QColor(0xee98b4), ramp::pink.line};
    // A pink halo disc behind the figure. The figure at 846 is a single silhouette built from
    // tapered limbs and filled from dark pink at the top to near black at the bottom.
    sphere(p, {76, 60}, 54, halo, 2, {}, 1.04, 0.8);
    silhouette(
        p,
        {ellipse(71, 11, 7.2, 8.4), svg("M64.5 8 L60.5 13.5 L64.5 15.5 Z"),
         svg("M66 4 C70 0 82 1 84 10 C86 18 85 24 88 30 C90 34 93 36 92 38 "
             "C86 38 80 34 78 26 C77 20 76 14 72 10 Z"),
         tapered({{71, 18}, {73, 29}}, {6, 7.5}),
         tapered({{73, 29}, {69.5, 38}, {72, 51}, {76, 63}, {75.5, 69}}, {16, 19, 12.5, 22, 19}),
         tapered({{80, 30}, {92, 16}, {82, 7.5}}, {6, 4.6, 4}),
         tapered({{66, 31}, {57, 45}, {67, 57}}, {6, 4.8, 4}),
         tapered({{69, 66}, {66.5, 88}, {67.5, 108}}, {13, 8, 4.8}),
         tapered({{82, 67}, {78, 89}, {85, 108}}, {12, 7.5, 4.6}),
         tapered({{67.5, 108}, {60, 115}}, {4.8, 3}), tapered({{69, 109}, {71, 116}}, {2.4, 1.4}),
         tapered({{85, 108}, {80, 116.5}}, {4.6, 2.8}),
         tapered({{86.5, 109}, {89, 115}}, {2.2, 1.3})},
        {}, QColor(0x9a1238), QColor(0x300818));
}

// The order is cloak, face, beard, braids, moustache, eyes, brows, horns, helmet and nose guard,
// so each shape covers the edges of the one before it.
void viking(QPainter &p)
{
    // Shoulders under a fur cloak.
    body(p, svg("M22 120 C22 98 40 88 76 88 C112 88 130 98 130 120 Z"), ramp::red, L);
    body(p,
         svg("M30 100 C40 90 56 86 76 86 C96 86 112 90 122 100 C110 98 96 96 76 96 C56 96 42 98 30 "
             "100 Z"),
         hairBrown, 2);
    // The face and its beard.
    body(p, rect(56, 34, 40, 38, 14), ramp::skin, L);
    body(p,
         svg("M50 56 C50 74 54 96 76 106 C98 96 102 74 102 56 C96 66 88 70 76 70 C64 70 56 66 50 "
             "56 Z"),
         ginger, L);
    limb(p, svg("M64 92 L62 112"), 6, ginger, 2);
    limb(p, svg("M88 92 L90 112"), 6, ginger, 2);
    // Each braid gets two gold bands, at y = 100 and y = 106.
    for (qreal y : {100.0, 106.0}) {
        stroke(p, svg(QStringLiteral("M59 %1 H65").arg(y).toStdString()), ramp::gold.base, 2);
        stroke(p, svg(QStringLiteral("M87 %1 H93").arg(y).toStdString()), ramp::gold.base, 2);
    }
    body(
        p,
        svg("M60 66 C66 60 72 62 76 64 C80 62 86 60 92 66 C86 70 80 69 76 67 C72 69 66 70 60 66 Z"),
        ginger, 1.6);
    for (qreal x : {67.0, 85.0})
        flat(p, ellipse(x, 52, 2.2, 2.6), ink(), Qt::transparent, 0);
    stroke(p, svg("M62 46 L71 48"), ginger.line, 2.4);
    stroke(p, svg("M90 46 L81 48"), ginger.line, 2.4);
    // Horned helmet with a nose guard and a band of rivets.
    body(p, svg("M46 28 C14 24 8 6 14 2 C18 12 30 18 50 18 Z"), bone, L);
    body(p, svg("M106 28 C138 24 144 6 138 2 C134 12 122 18 102 18 Z"), bone, L);
    body(p, svg("M50 40 C48 18 60 8 76 8 C92 8 104 18 102 40 Z"), ramp::metal, L);
    body(p, rect(48, 34, 56, 8, 2), ramp::gold, 2);
    // Six rivets at a pitch of 8.8, from x = 54 to x = 98, inside the band from 48 to 104.
    for (int i = 0; i < 6; ++i)
        flat(p, ellipse(54 + i * 8.8, 38, 1.3, 1.3), ramp::gold.line, Qt::transparent, 0);
    body(p, svg("M73 40 L79 40 L79 58 Q76 61 73 58 Z"), ramp::metal, 2);
    gloss(p, svg("M58 30 C58 20 64 14 72 12 C66 18 62 24 62 32 Z"), 0.8);
}

void pumpkin(QPainter &p)
{
    groundShadow(p, 76, 112, 50);
    // The stem and a curl of vine behind the lobes.
    limb(p, svg("M76 34 C76 26 78 20 84 16"), 9, ramp::green, L);
    stroke(p, svg("M86 22 C96 16 100 24 94 28 C90 31 88 26 92 25"), ramp::green.line, 2.4);
    // The lobes are drawn from the outermost pair inwards, with the centre last, so each nearer
    // lobe overlaps the one behind it.
    const qreal lobes[][3] = {
        {34, 70, 22}, {118, 70, 22}, {52, 70, 27}, {100, 70, 27}, {76, 70, 28}};
    for (const auto &l : lobes)
        body(p, ellipse(l[0], l[1], l[2], 40), ramp::orange, L);
    gloss(p, svg("M60 40 C62 36 68 33 72 33 C68 38 66 44 66 52 Z"), 0.5);
    // A carved face glowing from the candle inside.
    QRadialGradient glow(QPointF(76, 72), 40);
    glow.setColorAt(0, QColor(0xfff6b0));
    glow.setColorAt(1, QColor(0xf2a010));
    // Each hole gets its own pen and brush inside save/restore, so the shared painter state is
    // left as it was.
    auto carved = [&](const QPainterPath &hole) {
        p.save();
        p.setPen(QPen(ramp::orange.line, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(glow);
        p.drawPath(hole);
        p.restore();
    };
    carved(polygon({{50, 64}, {66, 64}, {58, 48}}));
    carved(polygon({{86, 64}, {102, 64}, {94, 48}}));
    carved(polygon({{72, 76}, {80, 76}, {76, 68}}));
    carved(svg("M44 82 C56 90 96 90 108 82 C104 96 92 102 76 102 C60 102 48 96 44 82 Z "
               "M58 88 L62 94 L66 89 Z M86 89 L90 94 L94 88 Z"));
}

void musicalNote(QPainter &p)
{
    // The trailing underscore keeps this ramp's name apart from the gloss() calls below.
    const Ramp gloss_{QColor(0x6a6e78), QColor(0x2c2e34), QColor(0x101114), QColor(0x050505)};
    // Two notes joined by a beam, heads tilted as engraved.
    QPainterPath shape;
    // The beam and the two stems are added as separate subpaths. WindingFill and simplified() then
    // merge their overlaps into one outline before the note heads are united.
    shape.addPath(svg("M52 22 L120 8 L120 24 L52 38 Z"));
    shape.addPath(svg("M52 30 L58 30 L58 96 L52 96 Z"));
    shape.addPath(svg("M114 16 L120 16 L120 86 L114 86 Z"));
    shape.setFillRule(Qt::WindingFill);
    const QPainterPath merged = shape.simplified();
    // The head is built at the origin. Because the rotation is applied to the points before the
    // translation, each head tilts -24 degrees about its own centre.
    auto head = [](qreal cx, qreal cy) {
        QPainterPath h = ellipse(0, 0, 15, 10.5);
        QTransform t;
        t.translate(cx, cy);
        t.rotate(-24);
        return t.map(h);
    };
    const QPainterPath all = merged.united(head(43, 98)).united(head(105, 88));
    body(p, all, gloss_, L);
    gloss(p, svg("M34 94 C36 90 42 88 46 88 C42 91 38 94 36 98 Z"), 0.6);
    gloss(p, svg("M96 84 C98 80 104 78 108 78 C104 81 100 84 98 88 Z"), 0.6);
    gloss(p, svg("M56 25 L116 13 L116 15 L56 27 Z"), 0.45);
}

// A theatre mask, its face given by the eye and mouth holes.
void mask(QPainter &p, QPointF at, qreal angle, const Ramp &r, bool happy)
{
    // The mask is drawn about the origin and then placed by `at` and turned by `angle`.
    p.save();
    p.translate(at);
    p.rotate(angle);
    // The ribbons are drawn before the face, so the face covers their inner ends.
    stroke(p, svg("M-27 -14 C-38 -12 -44 -4 -46 6"), ramp::red.base, 3);
    stroke(p, svg("M27 -14 C38 -12 44 -4 46 6"), ramp::red.base, 3);
    QPainterPath face =
        svg("M-28 -30 C-26 -44 26 -44 28 -30 L26 4 C22 28 10 38 0 38 C-10 38 -22 28 -26 4 Z");
    QPainterPath holes;
    if (happy) {
        holes.addPath(svg("M-20 -12 C-16 -22 -6 -22 -4 -12 C-8 -16 -16 -16 -20 -12 Z"));
        holes.addPath(svg("M20 -12 C16 -22 6 -22 4 -12 C8 -16 16 -16 20 -12 Z"));
        holes.addPath(svg("M-18 8 C-8 16 8 16 18 8 C14 24 -14 24 -18 8 Z"));
    } else {
        holes.addPath(svg("M-20 -16 C-16 -8 -6 -8 -4 -14 C-8 -12 -16 -12 -20 -16 Z"));
        holes.addPath(svg("M20 -16 C16 -8 6 -8 4 -14 C8 -12 16 -12 20 -16 Z"));
        holes.addPath(svg("M-16 22 C-10 8 10 8 16 22 C10 16 -10 16 -16 22 Z"));
    }
    // The holes are cut out of the face, so whatever lies behind shows through them, including the
    // other mask where the two overlap.
    body(p, face.subtracted(holes), r, L);
    gloss(p, svg("M-22 -30 C-20 -38 -8 -40 0 -40 C-10 -36 -16 -30 -18 -22 Z"), 0.6);
    p.restore();
}

void masks(QPainter &p)
{
    // The sad blue mask is drawn first and the happy gold one overlaps it.
    mask(p, {98, 58}, 14, ramp::blue, false);
    mask(p, {56, 62}, -12, ramp::gold, true);
}

void guitar(QPainter &p)
{
    // The guitar is drawn in its own coordinates: moved to (44, 84), turned -32 degrees and shrunk
    // to 0.86 to fit the box.
    p.save();
    p.translate(44, 84);
    p.rotate(-32);
    p.scale(0.86, 0.86);
    // Neck and head first, the body over the joint.
    body(p, rect(20, -6, 96, 12, 2), ramp::wood, L);
    flat(p, rect(26, -4.2, 88, 8.4), QColor(0x5a3418), Qt::transparent, 0);
    // Frets start at x = 34 and each gap shrinks by 0.24 units, since 7 - 0.12(2i + 1) is the step
    // from fret i to fret i + 1; the last one lands at 96.48.
    for (int i = 0; i < 12; ++i)
        stroke(p, svg(QStringLiteral("M%1 -4 V4").arg(34 + i * 7 - i * i * 0.12).toStdString()),
               ramp::metal.base, 1.2);
    body(p, svg("M114 -8 L146 -14 C152 -14 152 -4 148 -2 L140 2 L114 8 Z"), ramp::wood, L);
    for (int i = 0; i < 3; ++i) {
        body(p, ellipse(124 + i * 8, -14.5 + i * -1.2, 2.6, 2.6), ramp::metal, 1.2);
        body(p, ellipse(122 + i * 8, 8.5 - i * 1.6, 2.6, 2.6), ramp::metal, 1.2);
    }
    // The body is drawn after the neck so that it covers the joint.
    const QPainterPath guitarBody =
        svg("M-34 -12 C-42 -28 -26 -34 -14 -26 C-6 -20 2 -20 8 -24 C16 -30 24 -36 30 -30 "
            "C34 -24 26 -16 30 -10 C34 -4 36 8 32 16 C24 34 -22 36 -34 24 C-42 14 -28 2 -34 -12 Z");
    body(p, guitarBody, ramp::red, L);
    flat(p,
         svg("M-22 -14 C-16 -18 -4 -14 4 -16 C12 -18 20 -10 18 2 C16 12 4 14 -8 12 "
             "C-20 10 -28 4 -26 -6 Z"),
         QColor(0xfbfbf6), ramp::red.line, 1.6);
    for (int i = 0; i < 3; ++i)
        body(p, rect(-16 + i * 11, -8, 5, 14, 1.5), ramp::tape, 1.2);
    body(p, rect(-30, -6, 6, 14, 1), ramp::metal, 1.2);
    // Six strings, 1.3 units apart, run from the bridge at -27 across the body and neck to the
    // head at x = 146.
    for (int i = 0; i < 6; ++i)
        stroke(p, svg(QStringLiteral("M-27 %1 H146").arg(-3.2 + i * 1.3).toStdString()),
               QColor(0xe8e8e8), 0.5);
    body(p, ellipse(6, 20, 3, 3), ramp::metal, 1);
    body(p, ellipse(14, 16, 3, 3), ramp::metal, 1);
    gloss(p, svg("M-34 -18 C-34 -26 -26 -28 -20 -24 C-26 -22 -30 -18 -30 -12 Z"), 0.6);
    p.restore();
}

void crownedLion(QPainter &p)
{
    const QPointF c(76, 70);
    // The mane: a ring of locks.
    QPainterPath mane;
    // The loop makes 17 steps for 16 locks; step 16 lands back on the starting tip, which closes
    // the ring. Each lock curves from the previous tip to its own through a control point 8 units
    // further out than the dip halfway between, so the locks bulge outwards.
    const int locks = 16;
    for (int k = 0; k <= locks; ++k) {
        const qreal a = -M_PI / 2 + 2 * M_PI * k / locks;
        const qreal am = a - M_PI / locks;
        const QPointF tip = c + QPointF(std::cos(a) * 47, std::sin(a) * 44);
        const QPointF dip = c + QPointF(std::cos(am) * 36, std::sin(am) * 34);
        if (k == 0)
            mane.moveTo(tip);
        else
            mane.quadTo(dip + (tip - dip) * 0.1 + QPointF(std::cos(am), std::sin(am)) * 8, tip);
    }
    mane.closeSubpath();
    body(p, mane, ginger, L);
    // The ears are drawn before the face, so the face covers their lower halves.
    for (qreal x : {50.0, 102.0})
        body(p, ellipse(x, 44, 8, 8), ramp::gold, L);
    body(p, ellipse(c.x(), c.y() + 2, 28, 30), ramp::gold, L);
    // Eyes, muzzle, nose and a kind smile.
    for (int sgn : {-1, 1}) {
        flat(p, ellipse(c.x() + sgn * 11, c.y() - 6, 4, 4.6), ink(), Qt::transparent, 0);
        gloss(p, ellipse(c.x() + sgn * 11 - 1.2, c.y() - 7.6, 1.3, 1.3), 1);
        body(p, ellipse(c.x() + sgn * 8, c.y() + 16, 10, 8), bone, 2);
    }
    flat(p, svg("M68 78 L84 78 Q84 84 76 88 Q68 84 68 78 Z"), QColor(0x4a2a1a), ink(), 1.6);
    stroke(p, svg("M76 88 V92 M70 96 Q76 100 82 96"), QColor(0x4a2a1a), 2);
    // The crown.
    const QPainterPath crown = svg("M52 34 L48 10 L62 22 L76 4 L90 22 L104 10 L100 34 Z");
    body(p, crown, ramp::gold, L);
    body(p, rect(50, 30, 52, 8, 2), ramp::gold, 2.4);
    flat(p, ellipse(76, 34, 3.2, 2.6), ramp::red.base, ramp::red.line, 1);
    flat(p, ellipse(62, 34, 2.4, 2.2), ramp::blue.base, ramp::blue.line, 1);
    flat(p, ellipse(90, 34, 2.4, 2.2), ramp::blue.base, ramp::blue.line, 1);
    // The balls sit on the three peaks of the crown path: (48, 10), (76, 4) and (104, 10).
    for (QPointF ball : {QPointF(48, 10), QPointF(76, 4), QPointF(104, 10)})
        body(p, ellipse(ball.x(), ball.y(), 3.2, 3.2), ramp::gold, 1.4);
}

// A five-petalled flower in flat colours, so that it keeps to a small palette.
void flower(QPainter &p, QPointF c, qreal r, const QColor &petal, const QColor &line,
            const QColor &light)
{
    // Five petals at 72-degree steps, starting straight up. Each sits 0.62 r from the centre with
    // radius 0.5 r, so neighbouring petals overlap; with r = 24 that is 14.9 out and 12 wide. Flat
    // fills keep the 4-bit bitmap of blueFlowers to few colours.
    for (int k = 0; k < 5; ++k) {
        const qreal a = -M_PI / 2 + 2 * M_PI * k / 5;
        const QPointF pc = c + QPointF(std::cos(a), std::sin(a)) * r * 0.62;
        flat(p, ellipse(pc.x(), pc.y(), r * 0.5, r * 0.5), petal, line, 2.2);
    }
    // The highlights are drawn after all five petals, so no later petal covers them.
    for (int k = 0; k < 5; ++k) {
        const qreal a = -M_PI / 2 + 2 * M_PI * k / 5;
        const QPointF pc = c + QPointF(std::cos(a), std::sin(a)) * r * 0.7;
        flat(p, ellipse(pc.x() - r * 0.08, pc.y() - r * 0.1, r * 0.16, r * 0.12), light,
             Qt::transparent, 0);
    }
    // The yellow centre disc, 0.3 r wide, hides the inner edges of all the petals.
    flat(p, ellipse(c.x(), c.y(), r * 0.3, r * 0.3), QColor(0xffd21f), QColor(0x8a6400), 2);
}

void blueFlowers(QPainter &p)
{
    const QColor stem(0x2f8a2a), stemLine(0x1d4f17);
    // Each stem is stroked twice, wide in the dark line colour and then narrow in green, which
    // gives an outline using flat colours only.
    for (const char *s : {"M48 50 C50 76 58 96 70 116", "M98 36 C94 66 84 94 74 116",
                          "M122 70 C114 90 96 104 78 116"}) {
        stroke(p, svg(s), stemLine, 7);
        stroke(p, svg(s), stem, 3.6);
    }
    for (const char *leaf : {"M56 90 C40 88 34 76 36 70 C48 72 56 80 56 90 Z",
                             "M88 84 C100 74 112 76 116 80 C108 90 98 90 88 84 Z",
                             "M66 104 C52 108 44 102 42 98 C50 94 60 96 66 104 Z"})
        flat(p, svg(leaf), QColor(0x6cc24a), stemLine, 2.2);
    const QColor petal(0x4a7fe0), line(0x14386e), light(0xbcd9ff);
    // The flowers are drawn last, over the upper ends of their stems.
    flower(p, {48, 46}, 24, petal, line, light);
    flower(p, {100, 32}, 22, petal, line, light);
    flower(p, {122, 72}, 18, petal, line, light);
}

void brainInJar(QPainter &p)
{
    // The liquid behind the glass, the brain in it, then the glass.
    const QPainterPath jar =
        svg("M38 30 L114 30 L114 100 C114 110 106 114 96 114 L56 114 C46 114 38 110 38 100 Z");
    QLinearGradient liquid(0, 40, 0, 114);
    liquid.setColorAt(0, QColor(0xd4f6e8));
    liquid.setColorAt(1, QColor(0x7fd6b8));
    p.setPen(Qt::NoPen);
    p.setBrush(liquid);
    // The liquid is drawn just inside the jar's outline and starts at y = 44, below the lid,
    // before the brain.
    p.drawPath(
        svg("M39 44 L113 44 L113 100 C113 109 106 113 96 113 L56 113 C46 113 39 109 39 100 Z"));
    body(p,
         svg("M48 74 C44 58 56 50 66 52 C70 44 84 44 88 50 C100 48 110 58 104 72 "
             "C110 82 100 94 90 90 C84 98 68 98 62 92 C50 94 42 84 48 74 Z"),
         ramp::pink, L);
    for (const char *fold :
         {"M58 62 C62 58 68 60 68 66", "M74 54 C74 60 80 62 84 58", "M90 60 C96 60 98 66 94 70",
          "M56 78 C60 74 66 76 66 82", "M72 70 C76 66 82 68 82 74 C82 80 76 80 74 84",
          "M88 78 C92 76 98 78 98 84", "M76 52 V48"})
        stroke(p, svg(fold), ramp::pink.line, 2.2);
    // The thick stroke below the brain is its stem, reaching almost to the bottom of the jar.
    stroke(p, svg("M76 92 V112"), ramp::pink.line, 4);
    for (QPointF b : {QPointF(52, 100), QPointF(58, 88), QPointF(104, 96), QPointF(100, 106)})
        flat(p, ellipse(b.x(), b.y(), 2.6, 2.6), QColor(255, 255, 255, 170), QColor(0x3a9a80), 1);
    // The glass is drawn over the brain with a fill of alpha 50, so the brain shows through it
    // slightly tinted.
    p.setPen(QPen(QColor(0x3c6a78), L, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(200, 235, 255, 50));
    p.drawPath(jar);
    gloss(p, svg("M44 40 L50 40 L50 100 C50 104 47 106 44 104 Z"), 0.55);
    // The lid is drawn last, over the jar's open top. Five ridges are cut into it at a pitch of
    // 16.
    body(p, rect(32, 14, 88, 18, 4), ramp::metal, L);
    for (int i = 0; i < 5; ++i)
        stroke(p, svg(QStringLiteral("M%1 17 V29").arg(44 + i * 16).toStdString()), ramp::metal.lo,
               1.4);
}

void globe(QPainter &p)
{
    // The stand.
    body(p, svg("M56 116 C56 106 66 102 76 102 C86 102 96 106 96 116 Z"), ramp::wood, L);
    limb(p, svg("M76 96 V104"), 6, ramp::metal, 2);
    const QPointF c(76, 54);
    const qreal r = 42;
    const Ramp sea{QColor(0xbfe4ff), QColor(0x3d8ae0), QColor(0x123f86), navy.line};
    sphere(p, c, r, sea, L, {-14, -16}, 1.5);
    // Land: Europe and Africa as the sphere shows them.
    p.save();
    // Clipping to r - 1 keeps the land and the grid lines inside the sphere's outline.
    p.setClipPath(ellipse(c.x(), c.y(), r - 1, r - 1));
    const QPainterPath land =
        svg("M62 22 C68 16 80 14 88 18 C94 22 92 28 98 30 C104 32 112 30 116 36 L120 50 "
            "C112 50 106 46 100 48 C96 50 98 56 102 60 C106 66 104 74 98 82 C94 90 90 96 86 100 "
            "C82 98 82 90 80 84 C78 76 72 74 70 66 C68 60 60 62 56 58 C50 52 54 44 60 42 "
            "C66 40 70 44 74 42 C78 40 76 34 70 34 C64 34 58 30 62 22 Z "
            "M36 34 C42 30 48 32 50 38 C52 44 46 50 40 48 C34 46 32 38 36 34 Z");
    QLinearGradient green(0, 10, 0, 100);
    green.setColorAt(0, QColor(0x9ede78));
    green.setColorAt(1, QColor(0x3f9a30));
    p.setPen(QPen(ramp::green.line, 1.8));
    p.setBrush(green);
    p.drawPath(land);
    // Latitude lines sit at k·16 from the centre. Their half-width is sqrt(r² - (16k)²), so their
    // ends meet the sphere's edge; for k = ±2 that is √740, about 27.2.
    for (int k = -2; k <= 2; ++k)
        stroke(p, ellipse(c.x(), c.y() + k * 16, std::sqrt(r * r - k * 16 * k * 16), 4),
               QColor(255, 255, 255, 60), 1.2);
    // Two meridians with half-widths 14 and 30 and the sphere's full height.
    for (qreal rx : {14.0, 30.0})
        stroke(p, ellipse(c.x(), c.y(), rx, r), QColor(255, 255, 255, 60), 1.2);
    p.restore();
    gloss(p, ellipse(c.x() - 16, c.y() - 20, 10, 6), 0.55);
    // The meridian ring.
    QPainterPath ring;
    // The ring lies 7 units outside the sphere. It starts at 120 degrees, counter-clockwise from
    // three o'clock in Qt's convention, and sweeps 210 degrees through the left and the bottom.
    ring.arcMoveTo(QRectF(c.x() - r - 7, c.y() - r - 7, 2 * r + 14, 2 * r + 14), 120);
    ring.arcTo(QRectF(c.x() - r - 7, c.y() - r - 7, 2 * r + 14, 2 * r + 14), 120, 210);
    limb(p, ring, 4.5, ramp::metal, 1.6);
}

// A head and shoulders in profile, facing right, about 64 units tall.
QPainterPath profile()
{
    // The outline lies between x = 0 and 50 and between y = -6 and 64, with its top-left near the
    // origin.
    return svg("M0 64 L0 48 C2 42 8 40 12 38 C8 32 3 25 3 15 C3 1 15 -7 28 -6 "
               "C39 -5 45 3 45 12 C45 16 47 18 50 22 L46 24.5 C47 26.5 47 28.5 45.5 29.5 "
               "C46.5 31 46 33 44.5 34 C44.5 37 42 39.5 38 40 C34 41 32.5 43 33 47 "
               "C41 49 48 55 50 64 Z");
}

void facingProfiles(QPainter &p)
{
    // A negative x scale mirrors the head about `at`, so the right head faces left and spans from
    // 140 back to about 92.5. The eye and hair go through the same transform.
    auto place = [&](QPointF at, qreal scale, bool mirror, const Ramp &r) {
        QTransform t;
        t.translate(at.x(), at.y());
        t.scale(mirror ? -scale : scale, scale);
        const QPainterPath head = t.map(profile());
        body(p, head, r, L);
        const QPointF eye = t.map(QPointF(36, 13));
        flat(p, ellipse(eye.x(), eye.y(), 2.2, 2.6), r.line, Qt::transparent, 0);
        const QPainterPath hair =
            t.map(svg("M3 15 C3 1 15 -7 28 -6 C39 -5 45 3 44 9 C36 4 26 6 18 8 "
                      "C14 14 14 22 12 30 C6 26 3 21 3 15 Z"));
        body(p, hair, mirror ? ginger : hairBrown, 2);
    };
    place({14, 36}, 1.22, false, ramp::blue);
    place({140, 52}, 0.95, true, ramp::red);
}

// The outline width is divided by `size`, so after the scale every tulip keeps the same L outline
// as the rest of the symbol.
void tulip(QPainter &p, QPointF head, qreal angle, qreal size)
{
    p.save();
    p.translate(head);
    p.rotate(angle);
    p.scale(size, size);
    body(p,
         svg("M-15 -2 C-17 -16 -10 -26 -7 -30 L0 -20 L7 -30 C10 -26 17 -16 15 -2 "
             "C13 10 -13 10 -15 -2 Z"),
         ramp::gold, L / size);
    // The inner petal is drawn over the outer cup, from the same point down to the base.
    body(p, svg("M-7 4 C-10 -10 -5 -24 0 -30 C5 -24 10 -10 7 4 C4 8 -4 8 -7 4 Z"), ramp::gold,
         L / size);
    gloss(p, svg("M-11 -6 C-12 -14 -9 -20 -7 -23 C-8 -16 -8 -10 -9 -4 Z"), 0.7);
    p.restore();
}

void yellowFlowers(QPainter &p)
{
    for (const char *stem : {"M46 56 C52 76 62 94 74 116", "M78 44 C78 66 76 92 76 116",
                             "M110 58 C104 78 92 96 80 116"})
        limb(p, svg(stem), 4, ramp::green, 2);
    for (const char *leaf : {"M70 112 C50 104 38 84 40 70 C54 80 66 92 70 112 Z",
                             "M82 112 C100 102 112 86 114 74 C100 82 88 94 82 112 Z"})
        body(p, svg(leaf), ramp::green, 2.4);
    tulip(p, {44, 52}, -20, 1.05);
    tulip(p, {112, 54}, 20, 1.05);
    tulip(p, {78, 42}, 0, 1.15);
}

void astronaut(QPainter &p)
{
    // Each star has eight vertices alternating between radius 7 and 2.2, which makes four points.
    for (QPointF star : {QPointF(18, 22), QPointF(134, 16), QPointF(140, 70), QPointF(12, 80)}) {
        QPainterPath st;
        for (int k = 0; k < 8; ++k) {
            const qreal a = k * M_PI / 4;
            const qreal r = k % 2 ? 2.2 : 7;
            const QPointF pt = star + QPointF(std::cos(a), std::sin(a)) * r;
            k ? st.lineTo(pt) : st.moveTo(pt);
        }
        st.closeSubpath();
        flat(p, st, ramp::gold.base, ramp::gold.line, 1.2);
    }
    // Backpack, suit, then the helmet over the neck ring.
    body(p, rect(32, 66, 88, 40, 10), ramp::metal, L);
    body(p, svg("M28 120 C28 90 44 74 76 74 C108 74 124 90 124 120 Z"), ramp::paper, L);
    body(p, rect(60, 90, 32, 20, 3), ramp::metal, 2.4);
    flat(p, ellipse(68, 96, 3, 3), ramp::red.base, ramp::red.line, 1.2);
    flat(p, ellipse(78, 96, 3, 3), ramp::green.base, ramp::green.line, 1.2);
    flat(p, rect(66, 102, 20, 4, 1), ramp::blue.base, ramp::blue.line, 1.2);
    flat(p, rect(38, 92, 12, 8, 1), ramp::blue.base, ramp::blue.line, 1.4);
    body(p, rect(52, 68, 48, 10, 4), ramp::metal, L);
    body(p, ellipse(76, 42, 33, 32), ramp::paper, L);
    QLinearGradient visor(60, 28, 92, 62);
    visor.setColorAt(0, QColor(0x6a7ee8));
    visor.setColorAt(0.5, QColor(0x26307a));
    visor.setColorAt(1, QColor(0xe8a040));
    p.setPen(QPen(navy.line, 2.4));
    p.setBrush(visor);
    p.drawPath(svg("M50 44 C50 28 62 22 76 22 C90 22 102 28 102 44 C102 58 92 64 76 64 "
                   "C60 64 50 58 50 44 Z"));
    gloss(p, svg("M56 40 C56 32 64 27 72 27 C66 30 60 34 59 42 Z"), 0.8);
    gloss(p, ellipse(92, 34, 3, 2), 0.7);
}

QPainterPath heartPath()
{
    return svg("M76 110 C40 86 18 66 18 42 C18 24 32 12 48 12 C60 12 70 20 76 30 "
               "C82 20 92 12 104 12 C120 12 134 24 134 42 C134 66 112 86 76 110 Z");
}

void brokenHeart(QPainter &p)
{
    const QPainterPath heart = heartPath();
    // The crack runs from the notch at (76, 30) to the tip at (76, 110). leftSide closes it round
    // the box's left edge, and intersecting and subtracting split the heart exactly along the
    // crack.
    const QPainterPath crack = svg("M76 30 L68 46 L82 58 L68 74 L80 88 L76 110");
    QPainterPath leftSide = crack;
    leftSide.lineTo(0, 120);
    leftSide.lineTo(0, 0);
    leftSide.lineTo(76, 0);
    leftSide.closeSubpath();
    const QPainterPath left = heart.intersected(leftSide);
    const QPainterPath right = heart.subtracted(leftSide);
    // Each transform rotates about the box origin and then shifts, pushing the halves apart. The
    // highlights go through the same transforms so they stay on their halves.
    QTransform tl, tr;
    tl.translate(-5, 3);
    tl.rotate(-5);
    tr.translate(6, -2);
    tr.rotate(5);
    body(p, tl.map(left), ramp::red, L);
    body(p, tr.map(right), ramp::red, L);
    gloss(p, tl.map(svg("M32 36 C34 26 42 20 50 20 C44 24 38 30 38 40 Z")), 0.7);
    gloss(p, tr.map(svg("M96 24 C102 20 110 20 114 22 C108 24 102 26 98 30 Z")), 0.6);
}

void shouting(QPainter &p)
{
    // Shirt and neck.
    body(p, svg("M16 120 C18 100 30 92 46 90 L70 90 C84 92 92 102 94 120 Z"), ramp::blue, L);
    limb(p, svg("M54 78 L56 94"), 16, ramp::skin, L);
    // The head in profile with the mouth wide open.
    const QPainterPath head = svg("M30 44 C30 20 46 8 64 8 C84 8 96 22 96 40 C96 46 98 50 102 56 "
                                  "L96 60 C98 66 98 74 94 80 C90 90 80 94 70 92 C58 90 52 86 46 80 "
                                  "C36 74 30 62 30 44 Z");
    body(p, head, ramp::skin, L);
    body(p,
         svg("M30 44 C28 20 46 6 64 6 C80 6 94 14 96 28 C88 20 78 18 70 20 C62 22 56 26 52 34 "
             "C50 40 46 42 42 42 C38 42 36 48 34 54 C31 52 30 48 30 44 Z"),
         hairBrown, L);
    body(p, ellipse(46, 52, 6, 8), ramp::skin, 2.4);
    stroke(p, svg("M74 30 C78 26 84 26 88 28"), ramp::skin.line, 2.6);
    flat(p, ellipse(82, 38, 2.4, 3.2), ink(), Qt::transparent, 0);
    flat(p, svg("M87 66 C90 64 95 64 98 66 L98 82 C94 86 90 85 87 80 Z"), QColor(0x5a1010),
         ramp::skin.line, 2);
    flat(p, ellipse(92.5, 79, 4, 2.8), ramp::pink.base, Qt::transparent, 0);
    // The hand raised beside the mouth, fingers up, a shade darker than the
    // face so that it stands out from the cheek behind it.
    const Ramp hand{ramp::skin.base, QColor(0xeab48a), QColor(0xc8835a), ramp::skin.line};
    // The hand is drawn in its own coordinates, moved to (80, 70) and turned 14 degrees, beside
    // the open mouth.
    p.save();
    p.translate(80, 70);
    p.rotate(14);
    body(p,
         svg("M-14 26 C-18 14 -16 -2 -14 -14 C-13 -20 -10 -24 -6 -24 C-4 -24 -3 -22 -3 -20 "
             "C-2 -24 1 -25 3 -23 C4 -22 4 -20 4 -18 C6 -20 8 -20 9 -18 C10 -16 9 -10 8 -4 "
             "C10 -6 13 -6 13 -3 C13 2 8 8 6 14 C4 22 -2 28 -8 28 C-10 28 -13 27 -14 26 Z"),
         hand, L);
    stroke(p, svg("M-3 -20 L-4 -6 M4 -18 L2 -6"), ramp::skin.line, 1.8);
    p.restore();
    // The shout.
    for (int i = 0; i < 3; ++i) {
        const qreal r = 12 + i * 11;
        QPainterPath arc;
        arc.arcMoveTo(QRectF(100 - r, 74 - r, 2 * r, 2 * r), 40);
        arc.arcTo(QRectF(100 - r, 74 - r, 2 * r, 2 * r), 40, -80);
        stroke(p, arc, ramp::red.base, 4);
    }
}

void football(QPainter &p)
{
    const QPointF c(76, 60);
    const qreal r = 52;
    flat(p, ellipse(76, 114, 40, 4.5), QColor(0, 0, 0, 40), Qt::transparent, 0);
    const Ramp leather{Qt::white, QColor(0xf0f0f0), QColor(0xa8a8a8), ink()};
    // The ball is drawn with no outline here; the outline is stroked at the end, over the clipped
    // patches.
    sphere(p, c, r, leather, 0, {-18, -20}, 1.6, 0.55);
    p.save();
    p.setClipPath(ellipse(c.x(), c.y(), r, r));
    const QColor black(0x1c1c1c);
    // Each vertex keeps its part across `towards` and has its part along `towards` multiplied by
    // `squash`. With 0.62, a vertex 15 units along that direction comes in to 9.3, which flattens
    // patches near the rim.
    auto pentagon = [&](QPointF centre, qreal radius, qreal rotation, qreal squash, qreal towards) {
        QPainterPath pent;
        for (int k = 0; k < 5; ++k) {
            const qreal a = rotation + k * 2 * M_PI / 5;
            QPointF v(std::cos(a) * radius, std::sin(a) * radius);
            // Foreshorten along the direction from the centre of the ball.
            const QPointF d(std::cos(towards), std::sin(towards));
            const qreal along = v.x() * d.x() + v.y() * d.y();
            v -= d * along * (1 - squash);
            const QPointF pt = centre + v;
            k ? pent.lineTo(pt) : pent.moveTo(pt);
        }
        pent.closeSubpath();
        flat(p, pent, black, black, 1.5);
    };
    const qreal r0 = 15;
    // The centre patch is regular (squash 1) with a vertex straight up.
    pentagon(c, r0, -M_PI / 2, 1, 0);
    for (int k = 0; k < 5; ++k) {
        const qreal a = -M_PI / 2 + k * 2 * M_PI / 5;
        const QPointF d(std::cos(a), std::sin(a));
        QPainterPath seam(c + d * r0);
        seam.lineTo(c + d * 33);
        stroke(p, seam, black, 2.2);
        // The outer patches sit 45 units out, turned by a + π so that a vertex faces the centre,
        // and squashed along their own direction.
        pentagon(c + d * 45, 15, a + M_PI, 0.62, a);
        // The seams between the outer patches.
        const qreal b = a + M_PI / 5;
        const QPointF e(std::cos(b), std::sin(b));
        QPainterPath link(c + d * 36 + QPointF(std::cos(a + 0.42), std::sin(a + 0.42)) * 6);
        link.lineTo(c + e * 38);
        link.lineTo(c + QPointF(std::cos(a + 2 * M_PI / 5), std::sin(a + 2 * M_PI / 5)) * 36 +
                    QPointF(std::cos(a + 2 * M_PI / 5 - 0.42), std::sin(a + 2 * M_PI / 5 - 0.42)) *
                        6);
        stroke(p, link, black, 2.2);
        QPainterPath out(c + e * 38);
        out.lineTo(c + e * 60);
        stroke(p, out, black, 2.2);
    }
    p.restore();
    gloss(p, ellipse(c.x() - 22, c.y() - 26, 12, 7), 0.5);
    stroke(p, ellipse(c.x(), c.y(), r, r), ink(), L);
}

void pinkBow(QPainter &p)
{
    // Tails, loops with their shaded insides, and the knot.
    body(p, svg("M70 62 L46 108 L58 104 L64 116 L84 66 Z"), ramp::pink, L);
    body(p, svg("M82 62 L106 108 L94 104 L88 116 L68 66 Z"), ramp::pink, L);
    body(p, svg("M76 58 C60 28 18 22 20 50 C22 78 60 74 76 62 Z"), ramp::pink, L);
    body(p, svg("M76 58 C92 28 134 22 132 50 C130 78 92 74 76 62 Z"), ramp::pink, L);
    flat(p, svg("M70 58 C58 42 34 36 32 50 C32 62 56 64 70 60 Z"), ramp::pink.lo, Qt::transparent,
         0);
    flat(p, svg("M82 58 C94 42 118 36 120 50 C120 62 96 64 82 60 Z"), ramp::pink.lo,
         Qt::transparent, 0);
    gloss(p, svg("M26 44 C28 34 40 30 50 34 C40 34 32 38 30 48 Z"), 0.7);
    gloss(p, svg("M126 44 C124 34 112 30 102 34 C112 34 120 38 122 48 Z"), 0.5);
    body(p, rect(66, 50, 20, 20, 6), ramp::pink, L);
    gloss(p, rect(69, 53, 6, 6, 3), 0.6);
}

void writer(QPainter &p)
{
    const QColor night(0x1c2436);
    // The light of the lamp falling on the desk.
    QPainterPath cone = svg("M106 46 L124 46 L140 88 L84 88 Z");
    // The light cone is drawn first, so the figure and the desk lie over it.
    QLinearGradient light(0, 46, 0, 88);
    light.setColorAt(0, QColor(255, 236, 140, 200));
    light.setColorAt(1, QColor(255, 236, 140, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawPath(cone);
    // The man in hat and coat, bent over his writing.
    silhouette(p,
               {svg("M24 118 C20 96 22 70 34 58 C42 50 56 50 64 56 C70 62 72 72 70 84 L66 118 Z"),
                ellipse(54, 40, 10, 11), svg("M36 34 L72 30 L72 34 L38 38 Z"),
                svg("M44 32 C44 20 52 16 58 16 C66 16 68 22 68 30 Z"),
                tapered({{56, 62}, {74, 78}, {90, 82}}, {12, 9, 6}),
                tapered({{36, 100}, {54, 100}, {58, 118}}, {14, 12, 10})},
               {}, QColor(0x34405a), night);
    // The desk and the paper, then the lamp.
    body(p, rect(8, 86, 140, 8, 2), ramp::wood, L);
    body(p, rect(84, 94, 56, 26, 2), ramp::wood, L);
    flat(p, polygon({{84, 86}, {116, 86}, {118, 82}, {88, 81}}), ramp::paper.base, ramp::paper.line,
         1.6);
    stroke(p, svg("M92 84 H106 M94 82.6 H110"), QColor(0x6a6a6a), 1);
    limb(p, svg("M90 82 L98 72"), 2.4, ramp::tape, 1);
    limb(p, svg("M130 84 L130 56 L118 50"), 3, ramp::metal, 1.6);
    body(p, rect(120, 82, 20, 5, 2), ramp::metal, 2);
    body(p, svg("M100 48 C100 36 112 32 118 34 C126 36 130 44 130 50 Z"), ramp::green, L);
}

void tank(QPainter &p)
{
    groundShadow(p, 76, 110, 66);
    // Barrel and turret behind, then the hull, then the tracks in front.
    limb(p, svg("M100 56 L146 52"), 6, olive, L);
    body(p, rect(138, 48, 12, 9, 2), olive, 2.4);
    body(p, svg("M48 72 C48 56 60 46 78 46 C94 46 106 54 108 72 Z"), olive, L);
    body(p, rect(66, 40, 18, 8, 3), olive, 2.4);
    stroke(p, svg("M80 40 L86 16"), olive.line, 1.6);
    body(p, svg("M16 86 L24 70 L130 70 L140 86 Z"), olive, L);
    gloss(p, svg("M54 60 C58 52 66 49 74 48 C66 52 60 56 58 64 Z"), 0.5);
    // A white star on the turret.
    QPainterPath star;
    // Ten vertices alternating between radius 8 and 3.2, starting straight up, which makes a
    // five-pointed star.
    for (int k = 0; k < 10; ++k) {
        const qreal a = -M_PI / 2 + k * M_PI / 5;
        const qreal r = k % 2 ? 3.2 : 8;
        const QPointF pt(78 + std::cos(a) * r, 60 + std::sin(a) * r);
        k ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    flat(p, star, QColor(0xf6f6ee), olive.line, 1.2);
    body(p, rect(12, 84, 128, 26, 13), ramp::tape, L);
    // Six road wheels at a pitch of 19.2, from x = 28 to 124, inside the track from 12 to 140.
    // Sixteen tread marks at a pitch of 7.5 run along its top.
    for (int i = 0; i < 6; ++i)
        body(p, ellipse(28 + i * 19.2, 97, 8, 8), ramp::metal, 2);
    for (int i = 0; i < 6; ++i)
        flat(p, ellipse(28 + i * 19.2, 97, 2.6, 2.6), ramp::metal.lo, Qt::transparent, 0);
    for (int i = 0; i < 16; ++i)
        stroke(p, svg(QStringLiteral("M%1 85.5 V88").arg(20 + i * 7.5).toStdString()),
               QColor(0x6a6a6a), 1.4);
}

void cacti(QPainter &p)
{
    // Evening sun behind, sand in front.
    const Ramp sun{QColor(0xfff0a0), QColor(0xffb030), QColor(0xf07010), ramp::orange.line};
    // The sun is drawn first and the sand last, so the sand covers the bases of the cacti.
    sphere(p, {118, 40}, 20, sun, 2, {}, 1.1, 0.6);
    const Ramp sand{QColor(0xfff0c8), QColor(0xf0d48a), QColor(0xd4aa58), QColor(0x7a5a22)};
    // The big saguaro and a smaller one.
    const Ramp cactus{QColor(0xa8e07a), QColor(0x4caf3a), QColor(0x2a7424), QColor(0x173f12)};
    // Each cactus's arms are drawn before its trunk, so the trunk hides the joints.
    limb(p, svg("M54 72 L38 72 L38 44"), 13, cactus, L);
    limb(p, svg("M68 62 L84 62 L84 34"), 13, cactus, L);
    limb(p, svg("M60 110 L60 22"), 20, cactus, L);
    for (qreal x : {55.0, 60.0, 65.0})
        stroke(p, svg(QStringLiteral("M%1 24 V104").arg(x).toStdString()),
               QColor(255, 255, 255, 70), 1.2);
    limb(p, svg("M118 86 L128 86 L128 70"), 9, cactus, L);
    limb(p, svg("M114 112 L114 58"), 14, cactus, L);
    stroke(p, svg("M111 60 V106 M117 60 V106"), QColor(255, 255, 255, 70), 1);
    body(p, svg("M0 120 L0 104 C24 96 48 100 76 104 C104 108 128 98 152 100 L152 120 Z"), sand, L);
    for (QPointF pebble : {QPointF(30, 110), QPointF(96, 112), QPointF(138, 108)})
        flat(p, ellipse(pebble.x(), pebble.y(), 3, 1.6), sand.lo, Qt::transparent, 0);
}

void entertainer(QPainter &p)
{
    // The stage: floor, spotlight, curtains and the valance.
    body(p, svg("M0 86 L152 86 L152 100 L0 100 Z"), ramp::wood, L);
    QLinearGradient beam(0, 0, 0, 90);
    beam.setColorAt(0, QColor(255, 250, 200, 190));
    beam.setColorAt(1, QColor(255, 240, 150, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(beam);
    p.drawPath(svg("M66 10 L86 10 L104 90 L48 90 Z"));
    // The right curtain reuses the left one's paths: translating by 152 and scaling x by -1 maps x
    // to 152 - x.
    for (bool right : {false, true}) {
        QTransform t;
        if (right) {
            t.translate(152, 0);
            t.scale(-1, 1);
        }
        body(p, t.map(svg("M0 0 L34 0 C30 30 26 60 22 88 L0 88 Z")), ramp::red, L);
        for (const char *fold : {"M8 10 C8 40 6 64 6 86", "M18 10 C17 40 14 64 13 86"})
            stroke(p, t.map(svg(fold)), ramp::red.lo, 2);
    }
    QPainterPath valance = svg("M0 0 L152 0 L152 14");
    // Eight scallops, each 19 wide, run leftwards from x = 152 to x = 0 (8 × 19 = 152), each
    // dipping through a control point at y = 24.
    for (int i = 0; i < 8; ++i)
        valance.quadTo(152 - i * 19 - 9.5, 24, 152 - (i + 1) * 19, 14);
    valance.closeSubpath();
    body(p, valance, ramp::red, L);
    stroke(p, svg("M0 5 H152"), ramp::gold.base, 2.4);
    // The entertainer in a dinner jacket, arms open, microphone in hand.
    const Ramp suit{QColor(0x5a5e70), QColor(0x2a2c36), QColor(0x15161c), QColor(0x08080a)};
    // The order is legs, arms, jacket, shirt front, tie, head, hair, hands and microphone.
    limb(p, svg("M70 84 L70 62"), 9, suit, L);
    limb(p, svg("M82 84 L82 62"), 9, suit, L);
    limb(p, svg("M68 46 L56 38 L50 26"), 6, suit, L);
    limb(p, svg("M84 46 L96 38 L102 26"), 6, suit, L);
    body(p, svg("M64 44 C64 38 70 36 76 36 C82 36 88 38 88 44 L86 66 L66 66 Z"), suit, L);
    flat(p, svg("M72 38 L80 38 L76 52 Z"), Qt::white, suit.line, 1);
    flat(p, svg("M71 39 L76 41 L81 39 L81 43 L76 41.5 L71 43 Z"), ramp::red.base, ramp::red.line,
         0.8);
    body(p, ellipse(76, 28, 8, 8.6), ramp::skin, L);
    body(p, svg("M68 26 C68 18 84 18 84 26 C80 23 72 23 68 26 Z"), ramp::tape, 2);
    smile(p, {76, 30}, 8);
    body(p, ellipse(50, 24, 3.8, 3.8), ramp::skin, 2);
    body(p, ellipse(102, 24, 3.8, 3.8), ramp::skin, 2);
    body(p, ellipse(104, 18, 3, 3), ramp::tape, 1.4);
    // The audience in front.
    for (int i = 0; i < 7; ++i) {
        const qreal x = 10 + i * 22 + (i % 2) * 2;
        const qreal y = 108 + (i % 2) * 3;
        flat(p, ellipse(x, y, 10, 11), navy.lo, navy.line, 2);
        flat(p,
             svg(QStringLiteral("M%1 120 C%2 %3 %4 %3 %5 120 Z")
                     .arg(x - 16)
                     .arg(x - 14)
                     .arg(y + 6)
                     .arg(x + 14)
                     .arg(x + 16)
                     .toStdString()),
             navy.lo, navy.line, 2);
    }
}

void swordFighter(QPainter &p)
{
    const Ramp sun{QColor(0xffc080), QColor(0xf07040), QColor(0xd84020), ramp::red.line};
    sphere(p, {76, 60}, 54, sun, 2, {}, 1.04, 0.8);
    // The sword's blade and hilt are passed as strokes, so they join the figure in one silhouette
    // with one gradient.
    silhouette(p,
               {ellipse(72, 26, 7.5, 8), ellipse(68, 18, 3.4, 3.4),
                tapered({{73, 32}, {72, 46}, {74, 62}}, {9, 17, 15}),
                svg("M62 60 L88 60 L94 78 L102 104 L88 108 L78 82 L68 84 L56 108 L42 104 L54 78 Z"),
                tapered({{49, 106}, {40, 110}}, {6, 5}), tapered({{95, 106}, {106, 108}}, {6, 5}),
                tapered({{70, 38}, {84, 46}, {100, 46}}, {6.5, 5.5, 5}),
                tapered({{76, 38}, {90, 40}, {102, 44}}, {6, 5, 5}),
                tapered({{62, 60}, {46, 62}, {32, 70}}, {3, 2.4, 1.6}),
                tapered({{62, 62}, {48, 68}, {36, 78}}, {3, 2.4, 1.6})},
               {{svg("M103 44 L147 8"), 3.6}, {svg("M98 49 L106 39"), 3}}, QColor(0x2a1a20),
               QColor(0x100608));
}

void detonator(QPainter &p)
{
    // Wires from the box to the dynamite.
    stroke(p, svg("M100 88 C116 92 112 108 126 104"), ramp::red.line, 4.4);
    stroke(p, svg("M100 88 C116 92 112 108 126 104"), ramp::red.base, 2.4);
    stroke(p, svg("M100 98 C112 104 114 112 124 110"), ink(), 3.4);
    // The dynamite: three sticks tied together, with a fuse.
    for (int i = 0; i < 3; ++i)
        body(p, rect(116 + i * 10, 66, 10, 44, 3), ramp::red, 2.4);
    body(p, rect(114, 78, 34, 6, 1), ramp::tape, 2);
    body(p, rect(114, 96, 34, 6, 1), ramp::tape, 2);
    stroke(p, svg("M131 66 C131 56 138 54 142 48"), QColor(0x6a5a40), 2.4);
    // The plunger box with its T handle.
    limb(p, svg("M70 64 V30"), 7, ramp::metal, 2);
    limb(p, svg("M48 28 H92"), 9, ramp::tape, 2);
    body(p, rect(38, 62, 64, 48, 3), ramp::wood, L);
    body(p, rect(34, 56, 72, 10, 2), ramp::wood, L);
    flat(p, rect(44, 74, 52, 28, 2), ramp::wood.lo, ramp::wood.line, 1.6);
    // The lettering is centred on (70, 88) by the centre of its bounding box, whatever size the
    // glyphs come out at.
    const QPainterPath tnt =
        lettering(QStringLiteral("TNT"), QStringLiteral("Liberation Sans"), 20, true, false);
    const QRectF b = tnt.boundingRect();
    flat(p, tnt.translated(70 - b.center().x(), 88 - b.center().y()), QColor(0xfff2b0),
         Qt::transparent, 0);
    for (QPointF screw : {QPointF(42, 70), QPointF(98, 70), QPointF(42, 106), QPointF(98, 106)})
        body(p, ellipse(screw.x(), screw.y(), 1.8, 1.8), ramp::metal, 0.8);
    // A spark at the end of the fuse.
    body(p,
         svg("M142 48 L146 40 L147 46 L152 44 L148 49 L152 54 L146 52 L144 58 L142 52 L136 52 Z"),
         ramp::warning, 1.4);
}

void clapperboard(QPainter &p)
{
    // Drawn bold: the stored picture is only 32 x 33.
    body(p, rect(12, 44, 128, 70, 6), ramp::tape, 6);
    // The stick is drawn raised 14 degrees. Clipping to it trims the six white stripes to its
    // edges.
    p.save();
    p.translate(14, 40);
    p.rotate(-14);
    QPainterPath stick = rect(0, -20, 126, 20, 3);
    body(p, stick, ramp::tape, 6);
    p.setClipPath(stick);
    for (int i = 0; i < 6; ++i)
        flat(
            p,
            polygon(
                {{8.0 + i * 24, -20}, {20.0 + i * 24, -20}, {8.0 + i * 24, 0}, {-4.0 + i * 24, 0}}),
            Qt::white, Qt::transparent, 0);
    p.restore();
    // The digits are centred on (76, 80) by their bounding box.
    QPainterPath digits =
        lettering(QStringLiteral("3 2 1"), QStringLiteral("Liberation Sans"), 64, true, false);
    const QRectF b = digits.boundingRect();
    digits.translate(76 - b.center().x(), 80 - b.center().y());
    flat(p, digits, Qt::white, Qt::transparent, 0);
}

void emptyFrame(QPainter &p)
{
    // Nine holes at a pitch of 14.6 along both edges, then a grey question mark drawn as a curve
    // and a dot inside the frame.
    body(p, rect(8, 14, 136, 92, 4), ramp::tape, L);
    for (int i = 0; i < 9; ++i) {
        flat(p, rect(14 + i * 14.6, 19, 8, 7, 1.5), QColor(0xf4f4f4), Qt::transparent, 0);
        flat(p, rect(14 + i * 14.6, 94, 8, 7, 1.5), QColor(0xf4f4f4), Qt::transparent, 0);
    }
    QLinearGradient g(0, 32, 0, 88);
    g.setColorAt(0, QColor(0xf4f4f4));
    g.setColorAt(1, QColor(0xcfcfcf));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(30, 32, 92, 56), 3, 3);
    stroke(
        p,
        svg("M66 52 C66 44 71 40 77 40 C83 40 88 44 88 50 C88 56 82 58 79 61 C77 63 76 65 76 69"),
        QColor(0xa0a0a0), 6);
    flat(p, ellipse(76, 79, 3.8, 3.8), QColor(0xa0a0a0), Qt::transparent, 0);
}

// Pairs a symbol's Genre record with the function that draws it.
struct Symbol
{
    Genre genre;
    Draw draw;
};

const QList<Symbol> &symbols()
{
    // Built once, on the first call. The order is the genre-number order, with the fallback last.
    // Only "Neurceno.bmp" has exactly the 152 x 120 proportions; every other entry is stretched to
    // its own size when drawn.
    static const QList<Symbol> list{
        {{"Akcni.bmp", {152, 127}, 24, "soldier aiming a rifle"}, soldier},
        {{"Animovany.bmp", {182, 127}, 24, "cartoon ghost"}, cartoonGhost},
        {{"Detsky.bmp", {151, 126}, 24, "children reading with an adult"}, readingTogether},
        {{"Dobrodruzny.bmp", {152, 126}, 24, "compass rose"}, compassRose},
        {{"Dokumentarni.bmp", {100, 127}, 24, "film strip on a triangle"}, filmOnTriangle},
        {{"Drama.bmp", {124, 127}, 24, "skull"}, skull},
        {{"Eroticky.bmp", {152, 127}, 8, "silhouette of a woman"}, woman},
        {{"Historicky.bmp", {152, 127}, 8, "Viking warrior"}, viking},
        {{"Horor.bmp", {152, 126}, 24, "carved pumpkin"}, pumpkin},
        {{"Hudebni.bmp", {149, 126}, 24, "musical note"}, musicalNote},
        {{"Komedie.bmp", {150, 125}, 24, "comedy and tragedy masks"}, masks},
        {{"Koncert.bmp", {238, 127}, 24, "electric guitar"}, guitar},
        {{"Pohadka.bmp", {171, 127}, 24, "crowned lion"}, crownedLion},
        {{"Prirodopisny.bmp", {100, 127}, 4, "blue flowers"}, blueFlowers},
        {{"Psychologicky.bmp", {152, 127}, 8, "brain in a jar"}, brainInJar},
        {{"Publicistika.bmp", {134, 127}, 24, "globe"}, globe},
        {{"Rodinny.bmp", {159, 127}, 24, "two facing profiles"}, facingProfiles},
        {{"Romanticky.bmp", {150, 124}, 24, "yellow flowers"}, yellowFlowers},
        {{"Scifi.bmp", {171, 127}, 24, "astronaut"}, astronaut},
        {{"Serial.bmp", {123, 127}, 24, "broken heart"}, brokenHeart},
        {{"Sitkom.bmp", {185, 127}, 24, "man shouting with a hand at his mouth"}, shouting},
        {{"Sport.bmp", {126, 127}, 24, "football"}, football},
        {{"Telenovela.bmp", {125, 127}, 24, "pink bow"}, pinkBow},
        {{"Thriller.bmp", {149, 126}, 24, "man writing at a desk"}, writer},
        {{"Valecny.bmp", {197, 127}, 24, "tank"}, tank},
        {{"Western.bmp", {203, 127}, 8, "cacti"}, cacti},
        {{"Zabavny.bmp", {107, 127}, 24, "entertainer on a stage before an audience"}, entertainer},
        {{"Bojovy.bmp", {152, 127}, 8, "silhouette of a fighter with a sword"}, swordFighter},
        {{"Katastroficky.bmp", {109, 127}, 24, "dynamite detonator"}, detonator},
        {{"Home.bmp", {32, 33}, 24, "clapperboard with the digits 3 2 1"}, clapperboard},
        {{"Neurceno.bmp", {152, 120}, 24, "no genre: an empty film frame with a question mark"},
         emptyFrame},
    };
    return list;
}

} // namespace

const QList<Genre> &genres()
{
    // Built once from symbols() and in the same order, so an index into this list also matches an
    // index into symbols(). C++ guarantees that this static is initialised only once.
    static const QList<Genre> list = [] {
        QList<Genre> g;
        for (const Symbol &s : symbols())
            g.append(s.genre);
        return g;
    }();
    return list;
}

QImage genreSymbol(const QString &fileName)
{
    // A linear search with an exact, case-sensitive comparison of file names.
    for (const Symbol &s : symbols()) {
        if (s.genre.fileName != fileName)
            continue;
        // RGB32 has no alpha channel, so the symbol is drawn on the white fill.
        QImage image(s.genre.size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        begin(p);
        // The scale maps the 152 x 120 box onto the stored size. For "Home.bmp", 32 x 33 gives
        // about 0.21 in x and 0.275 in y.
        p.scale(s.genre.size.width() / kW, s.genre.size.height() / kH);
        s.draw(p);
        return image;
    }
    // Reached only when no entry matches, so a name that differs only in case also throws here,
    // and through build() it stops the whole catalogue.
    throw std::runtime_error("unknown genre symbol " + fileName.toStdString());
}

} // namespace artwork
