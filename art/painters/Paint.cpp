/*
 * Supplies the shared drawing toolkit for the pictures: four-shade colour ramps, a transparent
 * canvas and antialiased painter setup, a reader for SVG path data, and fill and stroke helpers
 * that shade a shape across its own bounding box. The painting helpers wrap their work in save and
 * restore, so callers can chain them on one painter without pen, brush or opacity leaking between
 * calls. Paths come from svg, lettering or the shape builders and are then handed to body, bodyV,
 * flat, gloss, stroke or limb. hardenEdge is a final pass over a finished image.
 */
#include "Paint.h"

#include <QFont>
#include <QLinearGradient>
#include <QRadialGradient>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace paint {

namespace ramp {
// Each ramp lists highlight, body, shadow and outline in the order of Ramp's fields, and the
// gradients below place them at their stops in that order.
const Ramp paper{QColor(0xffffff), QColor(0xf4f4f4), QColor(0xd8d8d8), QColor(0x606060)};
const Ramp folder{QColor(0xfff2b0), QColor(0xf8d35e), QColor(0xdca72a), QColor(0x8c6410)};
const Ramp warning{QColor(0xfff27a), QColor(0xffd21f), QColor(0xe9a300), QColor(0x6e4c00)};
const Ramp blue{QColor(0xbcd9ff), QColor(0x5e9ae6), QColor(0x2a62b8), QColor(0x14386e)};
const Ramp green{QColor(0xc9f0b4), QColor(0x6cc24a), QColor(0x2f8a2a), QColor(0x1d4f17)};
const Ramp red{QColor(0xffb4a4), QColor(0xec5a42), QColor(0xb52a1c), QColor(0x6c140c)};
const Ramp magenta{QColor(0xf9c4f1), QColor(0xd64ec6), QColor(0x9a2090), QColor(0x5a1254)};
const Ramp cyan{QColor(0xc4f6ff), QColor(0x3cc0dc), QColor(0x1888a8), QColor(0x0e5468)};
const Ramp wood{QColor(0xf3d3a2), QColor(0xcf8f4e), QColor(0x9a5e26), QColor(0x4e2e10)};
const Ramp skin{QColor(0xffe6d0), QColor(0xf6c39c), QColor(0xd9976c), QColor(0x7a4426)};
const Ramp tape{QColor(0x6e6e6e), QColor(0x3c3c3c), QColor(0x1e1e1e), QColor(0x0c0c0c)};
const Ramp metal{QColor(0xf2f2f2), QColor(0xc4c8cc), QColor(0x868c92), QColor(0x3c4044)};
const Ramp orange{QColor(0xffd49a), QColor(0xf8932c), QColor(0xc85e08), QColor(0x6a3004)};
const Ramp pink{QColor(0xffd9e6), QColor(0xf59ab8), QColor(0xd65c86), QColor(0x7a2446)};
const Ramp purple{QColor(0xdcc8f4), QColor(0x9a6ad0), QColor(0x6a3ea4), QColor(0x38205a)};
const Ramp gold{QColor(0xfff0a0), QColor(0xf2c230), QColor(0xc08a10), QColor(0x6a4a04)};
const Ramp stone{QColor(0xe8e2d6), QColor(0xbfb5a2), QColor(0x8c8270), QColor(0x4a4236)};
} // namespace ramp

QColor ink()
{
    return QColor(0x202020);
}

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // Every pixel starts at alpha 0, so only what is drawn later shows; hardenEdge converts away
    // from this premultiplied format before it reads colour channels.
    image.fill(Qt::transparent);
    return image;
}

void begin(QPainter &p)
{
    // SmoothPixmapTransform matters only when images are drawn scaled or rotated; antialiasing
    // smooths the vector edges.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

namespace {

// Parses a subset of SVG path data in one forward pass, keeping its place in pos_; the string_view
// is not copied, so the data must outlive the reader.
class PathReader
{
public:
    explicit PathReader(std::string_view d) : d_(d) {}

    // A number where a letter is expected repeats the previous command, as SVG allows, so "L1 2 3
    // 4" draws two lines. Coordinates of lower-case commands are offsets from the current point.
    // Throws std::runtime_error on data that opens with a number or uses an unsupported letter.
    QPainterPath read()
    {
        QPainterPath path;
        char command = 0;
        // start remembers the subpath's first point for Z; lastControl is the control point of the
        // previous curve, mirrored by S and T.
        QPointF current, start, lastControl;
        char lastCommand = 0;
        while (skipSpace(), pos_ < d_.size()) {
            if (std::isalpha(static_cast<unsigned char>(d_[pos_])))
                command = d_[pos_++];
            else if (command == 0)
                throw std::runtime_error("path data must start with a command");
            const bool rel = std::islower(static_cast<unsigned char>(command));
            // For a relative command, every point of that command is offset from where the command
            // begins, not from the previous point inside it.
            const QPointF base = rel ? current : QPointF();
            switch (std::toupper(static_cast<unsigned char>(command))) {
            case 'M': {
                current = base + point();
                start = current;
                path.moveTo(current);
                // Further pairs after a move are lines, relative or absolute like the move;
                // because lastCommand is copied from command below, a move is remembered as a
                // line.
                command = rel ? 'l' : 'L';
                break;
            }
            case 'L':
                current = base + point();
                path.lineTo(current);
                break;
            case 'H':
                // H and V keep the other axis: "M6 10.5 H42" ends at (42, 10.5).
                current.setX((rel ? current.x() : 0) + number());
                path.lineTo(current);
                break;
            case 'V':
                current.setY((rel ? current.y() : 0) + number());
                path.lineTo(current);
                break;
            case 'C': {
                const QPointF c1 = base + point();
                const QPointF c2 = base + point();
                current = base + point();
                path.cubicTo(c1, c2, current);
                lastControl = c2;
                break;
            }
            case 'S': {
                const char lc =
                    static_cast<char>(std::toupper(static_cast<unsigned char>(lastCommand)));
                // The first control point mirrors the previous one through the current point, but
                // only right after C or S; otherwise it equals the current point. Example: current
                // (10, 10) and previous control (8, 6) give (12, 14).
                const QPointF c1 = (lc == 'C' || lc == 'S') ? current * 2 - lastControl : current;
                const QPointF c2 = base + point();
                current = base + point();
                path.cubicTo(c1, c2, current);
                lastControl = c2;
                break;
            }
            case 'Q': {
                const QPointF c = base + point();
                current = base + point();
                path.quadTo(c, current);
                lastControl = c;
                break;
            }
            case 'T': {
                const char lc =
                    static_cast<char>(std::toupper(static_cast<unsigned char>(lastCommand)));
                // Same reflection rule as S, applied to quadratic control points after Q or T.
                const QPointF c = (lc == 'Q' || lc == 'T') ? current * 2 - lastControl : current;
                current = base + point();
                path.quadTo(c, current);
                lastControl = c;
                break;
            }
            case 'Z':
                path.closeSubpath();
                // After a close, relative coordinates continue from the subpath's start.
                current = start;
                break;
            default:
                throw std::runtime_error(std::string("unsupported path command ") + command);
            }
            lastCommand = command;
        }
        return path;
    }

private:
    void skipSpace()
    {
        // Commas count as separators like whitespace, so "1,2" and "1 2" read alike.
        while (pos_ < d_.size() &&
               (std::isspace(static_cast<unsigned char>(d_[pos_])) || d_[pos_] == ','))
            ++pos_;
    }

    // Reads an optional sign, digits and at most one decimal point; exponents are not read. A
    // second point starts a new number, so "0.5.5" yields 0.5 and then .5, and "10-5" yields 10
    // and then -5.
    qreal number()
    {
        skipSpace();
        const size_t begin = pos_;
        if (pos_ < d_.size() && (d_[pos_] == '-' || d_[pos_] == '+'))
            ++pos_;
        bool dot = false;
        while (pos_ < d_.size() &&
               (std::isdigit(static_cast<unsigned char>(d_[pos_])) || (d_[pos_] == '.' && !dot))) {
            dot = dot || d_[pos_] == '.';
            ++pos_;
        }
        if (begin == pos_)
            throw std::runtime_error("number expected in path data");
        return std::stod(std::string(d_.substr(begin, pos_ - begin)));
    }

    QPointF point()
    {
        const qreal x = number();
        const qreal y = number();
        return {x, y};
    }

    std::string_view d_;
    size_t pos_ = 0;
};

// Runs from the rectangle's top-left corner to its bottom-right with the highlight first, so the
// light comes from the upper left; the body stop at 0.45 sits just before the middle.
QLinearGradient diagonal(const QRectF &r, const Ramp &ramp)
{
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0.0, ramp.hi);
    g.setColorAt(0.45, ramp.base);
    g.setColorAt(1.0, ramp.lo);
    return g;
}

// Round joins and caps keep sharp corners of outlines from ending in pointed miter spikes.
QPen outlinePen(const QColor &c, qreal width)
{
    QPen pen(c, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

} // namespace

// Throws std::runtime_error on malformed data; see PathReader::read.
QPainterPath svg(std::string_view data)
{
    return PathReader(data).read();
}

void body(QPainter &p, const QPainterPath &path, const Ramp &r, qreal line)
{
    p.save();
    // A line width of zero or less gives no outline.
    p.setPen(line > 0 ? outlinePen(r.line, line) : QPen(Qt::NoPen));
    // The gradient spans the path's own bounding box, so a shape gets the full ramp wherever it
    // sits and whatever its size.
    p.setBrush(diagonal(path.boundingRect(), r));
    p.drawPath(path);
    p.restore();
}

void bodyV(QPainter &p, const QPainterPath &path, const Ramp &r, qreal line)
{
    const QRectF b = path.boundingRect();
    // Top to bottom of the bounding box: highlight at the top, body at 40 percent, shadow at the
    // bottom.
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0.0, r.hi);
    g.setColorAt(0.4, r.base);
    g.setColorAt(1.0, r.lo);
    p.save();
    p.setPen(line > 0 ? outlinePen(r.line, line) : QPen(Qt::NoPen));
    p.setBrush(g);
    p.drawPath(path);
    p.restore();
}

void flat(QPainter &p, const QPainterPath &path, const QColor &fill, const QColor &line,
          qreal width)
{
    p.save();
    p.setPen(width > 0 ? outlinePen(line, width) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

void sphere(QPainter &p, QPointF centre, qreal radius, const Ramp &r, qreal line, QPointF light,
            qreal spread, qreal middle)
{
    // The gradient centre is moved by light from the disc centre and reaches the shadow at spread
    // times the radius. Example: radius 10 and light (-3, -3) put the lower-right rim about 14.2
    // units from that centre; with spread 1 the rim lies past the gradient radius of 10 and is
    // padded with the flat shadow colour, while spread 1.5 stretches the gradient to 15 and keeps
    // it shaded.
    QRadialGradient g(centre + light, radius * spread);
    g.setColorAt(0, r.hi);
    g.setColorAt(middle, r.base);
    g.setColorAt(1, r.lo);
    p.save();
    p.setPen(line > 0 ? outlinePen(r.line, line) : QPen(Qt::NoPen));
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void gloss(QPainter &p, const QPainterPath &path, qreal opacity)
{
    p.save();
    p.setPen(Qt::NoPen);
    // Opacity is set inside save and restore, so it does not dim the caller's later drawing.
    p.setOpacity(opacity);
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.restore();
}

void stroke(QPainter &p, const QPainterPath &path, const QColor &c, qreal width)
{
    p.save();
    p.setPen(outlinePen(c, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

void limb(QPainter &p, const QPainterPath &path, qreal width, const Ramp &r, qreal line)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    if (line > 0) {
        p.setPen(outlinePen(r.line, width + 2 * line));
        p.drawPath(path);
    }
    // A thick stroke reaches past the path, and a straight path has a bounding box of zero height
    // or width; widening the box by the full width on every side keeps the gradient well defined
    // and covering the stroke.
    const QRectF b = path.boundingRect().adjusted(-width, -width, width, width);
    QPen pen(QBrush(diagonal(b, r)), width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.drawPath(path);
    p.restore();
}

QPainterPath lettering(const QString &text, const QString &family, qreal pixelSize, bool bold,
                       bool italic, QPointF origin)
{
    QFont font(family);
    // QFont takes whole pixel sizes, so a fractional size is rounded, 30.5 becoming 31.
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    font.setItalic(italic);
    // NoFontMerging stops missing glyphs from being borrowed from other fonts, and PreferOutline
    // without hinting keeps the outline free of pixel-grid snapping, so the path scales cleanly.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    // addText puts the start of the text's baseline at origin.
    path.addText(origin, font, text);
    return path;
}

QPainterPath ellipse(qreal cx, qreal cy, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    return path;
}

QPainterPath rect(qreal x, qreal y, qreal w, qreal h, qreal radius)
{
    QPainterPath path;
    // A radius of zero or less gives sharp corners.
    if (radius > 0)
        path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    else
        path.addRect(QRectF(x, y, w, h));
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    // Closing joins the last point back to the first.
    path.closeSubpath();
    return path;
}

void hardenEdge(QImage &image, const QColor &edge)
{
    // The conversion yields non-premultiplied pixels, so the channels read below are straight
    // colour rather than colour times alpha.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int a = qAlpha(c);
            if (a == 255)
                continue;
            // Pixels less than half covered vanish entirely; those at alpha 128 or above become
            // opaque.
            if (a < 128) {
                line[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            // Composite the partly covered pixel over the edge colour.
            auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a)) / 255; };
            // Example: alpha 192 with a red channel of 200 over an edge red of 0 gives (200*192 +
            // 0*63)/255 = 150; qRgb sets the alpha to 255.
            line[x] = qRgb(mix(qRed(c), edge.red()), mix(qGreen(c), edge.green()),
                           mix(qBlue(c), edge.blue()));
        }
    }
}

} // namespace paint
