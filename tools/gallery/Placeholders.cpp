/*
 * Paints simple pictures with QPainter onto transparent pixmaps: numbered command glyphs, round
 * indicators, an embossed title, a figure, a warning triangle, and frame lists for two animations.
 * Each function is independent and returns new pixmaps. glyph and indicator derive their colour
 * from the index, so neighbouring numbers look different. The two frame makers compose each frame
 * from the local folder and paper helpers, moving one element a fixed step per frame.
 */
#include "Placeholders.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace gallery {

QPixmap glyph(int index)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hue steps 47 degrees per index; index 26 gives 1222 % 360 = 142.
    const QColor colour = QColor::fromHsv((index * 47) % 360, 180, 200);
    painter.setPen(colour.darker(160));
    painter.setBrush(colour);
    // The half-pixel origin puts the 1-pixel antialiased outline on pixel centres, so it stays
    // sharp.
    painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The index number is written in white, centred in the whole 16 × 16 cell.
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::number(index));
    return pixmap;
}

QPixmap indicator(int index)
{
    QPixmap pixmap(15, 15);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    // The hue steps 67 degrees per index; index 7 gives 469 % 360 = 109.
    painter.setBrush(QColor::fromHsv((index * 67) % 360, 160, 240));
    painter.drawEllipse(QRectF(1.5, 1.5, 12, 12));
    return pixmap;
}

QPixmap logo()
{
    QPixmap pixmap(189, 43);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont big(QStringLiteral("Liberation Serif"));
    big.setPixelSize(26);
    big.setBold(true);
    big.setItalic(true);
    QFont small = big;
    small.setPixelSize(13);
    // Embossing order: a light copy one pixel down-right, a dark copy one pixel up-left, then the
    // mid-grey text on top. The mid-grey pass must come last so that it covers the middle of both.
    for (const auto &[offset, colour] : {std::pair{QPoint(1, 1), QColor(255, 255, 255)},
                                         std::pair{QPoint(-1, -1), QColor(80, 80, 80)},
                                         std::pair{QPoint(0, 0), QColor(160, 160, 160)}}) {
        painter.setPen(colour);
        painter.setFont(big);
        painter.drawText(QPoint(4, 24) + offset, QStringLiteral("Kazetovna 2000"));
        painter.setFont(small);
        painter.drawText(QPoint(8, 40) + offset, QStringLiteral("verze 5.0"));
    }
    return pixmap;
}

QPixmap assistant()
{
    QPixmap pixmap(104, 104);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(QColor(70, 130, 200));
    painter.drawRoundedRect(QRectF(28, 50, 48, 48), 14, 14); // body
    painter.setBrush(QColor(255, 220, 180));
    painter.drawEllipse(QRectF(30, 8, 44, 44)); // head
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(40, 22, 10, 12));
    painter.drawEllipse(QRectF(54, 22, 10, 12));
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(44, 27, 4, 5));
    painter.drawEllipse(QRectF(58, 27, 4, 5));
    painter.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: the arc runs from 200° through 140° to 340°, the lower
    // curve of a smile below the eyes.
    painter.drawArc(QRectF(42, 30, 20, 12), 200 * 16, 140 * 16);
    painter.setBrush(QColor(255, 255, 224));
    painter.drawRect(QRectF(12, 60, 18, 24)); // a cassette in hand
    return pixmap;
}

QPixmap warningTriangle()
{
    QPixmap pixmap(35, 35);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(17.5, 2);
    path.lineTo(33, 32);
    path.lineTo(2, 32);
    path.closeSubpath();
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(QColor(255, 220, 0));
    painter.drawPath(path);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    // The pen is still black from the outline, so the mark is black; its box starts 8 px down so
    // the mark sits in the wide part of the triangle.
    painter.drawText(QRect(0, 8, 35, 24), Qt::AlignCenter, QStringLiteral("!"));
    return pixmap;
}

namespace {
// Draws the body in r plus a 4-pixel tab above its left two fifths.
void folder(QPainter &painter, const QRectF &r)
{
    painter.setPen(QColor(120, 90, 0));
    painter.setBrush(QColor(250, 210, 80));
    painter.drawRect(r);
    painter.drawRect(QRectF(r.left(), r.top() - 4, r.width() / 2.5, 4));
}
// Draws a 12 × 15 white sheet with two text lines, its top-left corner at `at`.
void paper(QPainter &painter, const QPointF &at)
{
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(at, QSizeF(12, 15)));
    painter.drawLine(at + QPointF(3, 5), at + QPointF(9, 5));
    painter.drawLine(at + QPointF(3, 9), at + QPointF(9, 9));
}
} // namespace

// Over the frames, the sheet moves from the left folder to the right one, rising on a half-sine
// arc.
QList<QPixmap> copyFrames(int count, const QSize &size)
{
    QList<QPixmap> frames;
    for (int i = 0; i < count; ++i) {
        QPixmap frame(size);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal y = size.height() / 2.0;
        folder(painter, QRectF(16, y - 8, 40, 26));
        folder(painter, QRectF(size.width() - 56, y - 8, 40, 26));
        // t runs from 0 to 1 across the frames; qMax keeps a count of 1 from dividing by zero and
        // leaves that single frame at t = 0. With width 272, the sheet's x goes from 40 to 216,
        // and it is highest, 16 px up, at mid-flight.
        const qreal t = qreal(i) / qMax(1, count - 1);
        const qreal x = 40 + t * (size.width() - 96);
        paper(painter, QPointF(x, y - 14 - 16 * qSin(t * M_PI)));
        frames.append(frame);
    }
    return frames;
}

QList<QPixmap> searchFrames(int count)
{
    QList<QPixmap> frames;
    for (int i = 0; i < count; ++i) {
        QPixmap frame(48, 50);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing);
        paper(painter, QPointF(8, 10));
        paper(painter, QPointF(14, 16));
        // The lens makes one full circle over count frames, at radius 8 around (26, 26).
        const qreal angle = 2 * M_PI * i / count;
        const QPointF centre(26 + 8 * qCos(angle), 26 + 8 * qSin(angle));
        painter.setPen(QPen(Qt::black, 3));
        // The handle is drawn before the lens, so the semi-transparent lens covers the handle's
        // inner end.
        painter.drawLine(centre + QPointF(5, 5), centre + QPointF(12, 12));
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setBrush(QColor(200, 230, 255, 180));
        painter.drawEllipse(centre, 7, 7);
        frames.append(frame);
    }
    return frames;
}

} // namespace gallery
