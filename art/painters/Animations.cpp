/*
 * Draws the frames of the three progress animations. copying() builds every frame of the two
 * file-copy loops in three layers: the back halves of both folders, then each sheet at its own
 * phase of the flight, then the front halves, so a sheet at either end of its flight looks as if
 * it sits inside a folder. searchFrames() draws the page, then a copy of it scaled up about the
 * lens centre and clipped to the lens, then the glass and the rim, once for each step of the lens
 * around a circle. The frames come back in playing order, one new canvas each.
 */
#include "Artwork.h"
#include "Paint.h"

#include <cmath>

using namespace paint;

namespace artwork {

namespace {

// An open folder in two layers, so that a sheet can slip in between.
void folderBack(QPainter &p, QRectF r)
{
    // The outline climbs the left side, runs across an 18-unit tab that steps down 5 units at x +
    // 22, and comes down the right side, with small curved corners.
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QPainterPath back;
    back.moveTo(x, y + h);
    back.lineTo(x, y + 4);
    back.quadTo(x, y, x + 4, y);
    back.lineTo(x + 18, y);
    back.lineTo(x + 22, y + 5);
    back.lineTo(x + w - 3, y + 5);
    back.quadTo(x + w, y + 5, x + w, y + 8);
    back.lineTo(x + w, y + h);
    back.closeSubpath();
    // The inside of the folder is built only from the folder ramp's darker tones, so the front
    // drawn later reads as the nearer layer.
    const Ramp inside{ramp::folder.base, ramp::folder.lo, ramp::folder.lo.darker(115),
                      ramp::folder.line};
    bodyV(p, back, inside, 1.4);
}

void folderFront(QPainter &p, QRectF r)
{
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // The front starts 13 units below the top and leans 5 units right at its upper edge, so the
    // back's tab and rim stay visible above it.
    const QPainterPath front =
        polygon({{x + 7, y + 13}, {x + w + 5, y + 13}, {x + w, y + h}, {x, y + h}});
    bodyV(p, front, ramp::folder, 1.4);
    stroke(
        p,
        svg(QStringLiteral("M%1 %2 H%3").arg(x + 8).arg(y + 14.6).arg(x + w + 2.6).toStdString()),
        QColor(255, 255, 255, 150), 1);
}

// A sheet of paper with lines of text, centred at `c` and turned by `angle`.
void sheet(QPainter &p, QPointF c, qreal angle, int variant)
{
    // The transform is saved and restored so that the translation and rotation do not reach the
    // folder fronts drawn after the sheets.
    p.save();
    p.translate(c);
    p.rotate(angle);
    // The page is 18 x 23 units and centred on the origin, so the rotation turns it about its
    // middle. The top-right corner is cut 5 units for the folded corner drawn at 110.
    const qreal w = 18, h = 23;
    QPainterPath page;
    page.moveTo(-w / 2, -h / 2);
    page.lineTo(w / 2 - 5, -h / 2);
    page.lineTo(w / 2, -h / 2 + 5);
    page.lineTo(w / 2, h / 2);
    page.lineTo(-w / 2, h / 2);
    page.closeSubpath();
    body(p, page, ramp::paper, 1);
    flat(p, polygon({{w / 2 - 5, -h / 2}, {w / 2 - 5, -h / 2 + 5}, {w / 2, -h / 2 + 5}}),
         ramp::paper.lo, ramp::paper.line, 0.8);
    // Three sets of line lengths. variant % 3 chooses one, so in copying() sheet s uses set s % 3;
    // for example, variant 4 uses the second row.
    const qreal lengths[3][5] = {{11, 8, 12, 12, 7}, {12, 12, 9, 12, 10}, {9, 12, 12, 6, 11}};
    for (int i = 0; i < 5; ++i) {
        const qreal y = -h / 2 + 5 + i * 3.6;
        // The first line is a heading in blue, capped at 8 units; the other lines are capped at
        // 13. At a pitch of 3.6 the five lines run from 6.5 above the centre to 7.9 below it,
        // inside the page's half-height of 11.5.
        const qreal len = std::min(lengths[variant % 3][i], i == 0 ? 8.0 : 13.0);
        stroke(p, svg(QStringLiteral("M%1 %2 h%3").arg(-w / 2 + 2.5).arg(y).arg(len).toStdString()),
               i == 0 ? ramp::blue.lo : QColor(0x8c8c8c), 1.1);
    }
    p.restore();
}

// One sheet's flight from the left folder to the right one; t runs 0 to 1 and
// the sheet is inside a folder at both ends, so the loop has no seam.
void flight(QPainter &p, qreal t, int variant)
{
    // x runs from 50 to 222, the centres of the two folders. y is 34 at both ends and rises to 10
    // at t = 0.5, where 4t(1 - t) = 1. The tilt swings from -17 to +17 degrees.
    const qreal x = 50 + 172 * t;
    const qreal y = 34 - 24 * 4 * t * (1 - t);
    sheet(p, {x, y}, 34 * (t - 0.5), variant);
}

// The folders are placed so that their centres, 22 + 28 and 194 + 28, match the ends of flight().
const QRectF leftFolder(22, 17, 56, 37);
const QRectF rightFolder(194, 17, 56, 37);

// For frame i, sheet s is at phase (i/frames + s/sheets) mod 1, so the sheets stay evenly spaced.
// For example, with 34 frames and 3 sheets, frame 10 puts the sheets at about 0.29, 0.63 and 0.96.
// A frame number equal to `frames` would give the same phases as frame 0, so the loop has no jump.
QList<QImage> copying(int frames, int sheets)
{
    QList<QImage> out;
    for (int i = 0; i < frames; ++i) {
        QImage image = canvas(272, 60);
        QPainter p(&image);
        begin(p);
        // The backs are drawn before the sheets and the fronts after them, so a sheet near t = 0
        // or t = 1 is covered by a front.
        folderBack(p, leftFolder);
        folderBack(p, rightFolder);
        for (int s = 0; s < sheets; ++s) {
            const qreal t = std::fmod(qreal(i) / frames + qreal(s) / sheets, 1.0);
            flight(p, t, s);
        }
        folderFront(p, leftFolder);
        folderFront(p, rightFolder);
        out.append(image);
    }
    return out;
}

void document(QPainter &p)
{
    // A page with its top-right corner cut, drawn in fixed 48 x 50 canvas units. searchFrames()
    // calls it twice: once plain and once magnified under the lens.
    const QPainterPath page = svg("M6 3 H25 L32 10 V41 H6 Z");
    body(p, page, ramp::paper, 1.2);
    flat(p, svg("M25 3 V10 H32 Z"), ramp::paper.lo, ramp::paper.line, 1);
    for (int i = 0; i < 7; ++i) {
        const qreal y = 9 + i * 4.3;
        const qreal right = i == 0 ? 20 : (i % 3 == 2 ? 22 : 28);
        stroke(p, svg(QStringLiteral("M10 %1 H%2").arg(y).arg(right).toStdString()),
               i == 0 ? ramp::blue.lo : QColor(0x8c8c8c), 1.3);
    }
}

} // namespace

QList<QImage> copyFileFrames()
{
    return copying(26, 1);
}

QList<QImage> copyFilesFrames()
{
    return copying(34, 3);
}

// A magnifier circling over a page and enlarging the lines under it.
QList<QImage> searchFrames()
{
    QList<QImage> out;
    const int frames = 23;
    for (int i = 0; i < frames; ++i) {
        QImage image = canvas(48, 50);
        QPainter p(&image);
        begin(p);
        document(p);
        // The angle advances 2π/23 per frame, so the lens centre goes once round a circle of
        // radius 6 about (19, 21) in 23 frames and frame 0 follows the last without a jump.
        const qreal a = 2 * M_PI * i / frames;
        const QPointF lens(19 + 6 * std::cos(a), 21 + 6 * std::sin(a));
        const qreal r = 8;
        // The handle, behind the rim.
        const QPointF dir(0.7071, 0.7071);
        QPainterPath handle(lens + dir * (r + 1));
        handle.lineTo(lens + dir * (r + 10));
        limb(p, handle, 4.2, ramp::tape, 1);
        // The enlarged page under the glass.
        p.save();
        p.setClipPath(ellipse(lens.x(), lens.y(), r, r));
        p.translate(lens);
        p.scale(1.6, 1.6);
        p.translate(-lens);
        document(p);
        p.restore();
        flat(p, ellipse(lens.x(), lens.y(), r, r), QColor(120, 180, 255, 60), Qt::transparent, 0);
        gloss(p, ellipse(lens.x() - 3, lens.y() - 3.4, 2.6, 1.6), 0.8);
        // The rim is a ring from r - 0.6 to r + 1.2. It overlaps the clipped edge of the magnified
        // page and hides the hard clip boundary.
        QPainterPath rim = ellipse(lens.x(), lens.y(), r + 1.2, r + 1.2);
        rim = rim.subtracted(ellipse(lens.x(), lens.y(), r - 0.6, r - 0.6));
        body(p, rim, ramp::metal, 0.9);
        out.append(image);
    }
    return out;
}

} // namespace artwork
