#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <string_view>

// The house style shared by every picture: one palette of colour ramps, light
// from the upper left, dark outlines, and a few helpers that apply them so that
// the large pictures and the small icons look drawn by one hand.
namespace paint {

// A colour ramp: highlight, body, shadow and outline of one material.
struct Ramp
{
    QColor hi;
    QColor base;
    QColor lo;
    QColor line;
};

namespace ramp {
extern const Ramp paper;
extern const Ramp folder;
extern const Ramp warning;
extern const Ramp blue;
extern const Ramp green;
extern const Ramp red;
extern const Ramp magenta;
extern const Ramp cyan;
extern const Ramp wood;
extern const Ramp skin;
extern const Ramp tape;
extern const Ramp metal;
extern const Ramp orange;
extern const Ramp pink;
extern const Ramp purple;
extern const Ramp gold;
extern const Ramp stone;
} // namespace ramp

// The darkest ink, used for outlines of neutral things and for lettering.
QColor ink();

// A transparent image of the given size, ready for drawing.
QImage canvas(int width, int height);

// A painter with antialiasing on, as every vector picture wants.
void begin(QPainter &p);

// Path from SVG path data (M, L, H, V, C, S, Q, T, Z and their relative forms),
// so that organic outlines stay short and readable in the sources.
QPainterPath svg(std::string_view data);

// Fills a shape lit from the upper left and outlines it.
void body(QPainter &p, const QPainterPath &path, const Ramp &r, qreal line);
// Fills a shape with a vertical gradient lit from above and outlines it.
void bodyV(QPainter &p, const QPainterPath &path, const Ramp &r, qreal line);
// Fills a shape in one colour and outlines it (line 0: no outline).
void flat(QPainter &p, const QPainterPath &path, const QColor &fill, const QColor &line,
          qreal width);
// A disc lit from `light` (an offset from its centre): a sun, a globe, a ball.
// The gradient runs from the ramp's highlight through its body (at `middle`)
// to its shadow over `spread` times the radius.
void sphere(QPainter &p, QPointF centre, qreal radius, const Ramp &r, qreal line,
            QPointF light = {}, qreal spread = 1, qreal middle = 0.5);
// A soft white highlight inside a shape.
void gloss(QPainter &p, const QPainterPath &path, qreal opacity = 0.55);
// A stroke with round caps and joins.
void stroke(QPainter &p, const QPainterPath &path, const QColor &c, qreal width);

// A thick rounded stroke (an arm, a stem, a wire) in a ramp with an outline.
void limb(QPainter &p, const QPainterPath &path, qreal width, const Ramp &r, qreal line);

// The outline of a text in a family installed with the build ("Liberation
// Sans", "Liberation Serif"), with its baseline starting at `origin`.
QPainterPath lettering(const QString &text, const QString &family, qreal pixelSize, bool bold,
                       bool italic, QPointF origin = {});

QPainterPath ellipse(qreal cx, qreal cy, qreal rx, qreal ry);
QPainterPath rect(qreal x, qreal y, qreal w, qreal h, qreal radius = 0);
QPainterPath polygon(std::initializer_list<QPointF> points);

// Makes the alpha channel two-valued, so that the picture's outline is an exact
// window shape: pixels at least half covered become opaque over the edge colour.
void hardenEdge(QImage &image, const QColor &edge);

} // namespace paint
