/*
 * Divides a rectangle into equal horizontal strips or vertical columns. It also lays out icons in
 * rows from the bottom up, and reports the height a number of equal icons needs.
 */
#include "core/Arrangement.h"

#include <algorithm>

namespace arrangement {

namespace {

// Splits `length` into `count` parts; the last takes what division leaves.
QList<QPair<int, int>> Split(int start, int length, int count)
{
    // For example, start 0, length 10 and count 3 give a part of 3 and parts (0,3), (3,3) and
    // (6,4). When length is below count, every part is 1 wide and the parts run past the end.
    QList<QPair<int, int>> parts;
    if (count <= 0)
        return parts;
    const int part = std::max(1, length / count);
    for (int i = 0; i < count; ++i) {
        const int from = start + i * part;
        const int size = i == count - 1 ? std::max(1, start + length - from) : part;
        parts.append({from, size});
    }
    return parts;
}

} // namespace

QList<QRect> Strips(const QRect &area, int count)
{
    QList<QRect> rects;
    for (const auto &[top, height] : Split(area.top(), area.height(), count))
        rects.append(QRect(area.left(), top, area.width(), height));
    return rects;
}

QList<QRect> Columns(const QRect &area, int count)
{
    QList<QRect> rects;
    for (const auto &[left, width] : Split(area.left(), area.width(), count))
        rects.append(QRect(left, area.top(), width, area.height()));
    return rects;
}

// Rows fill left to right, starting at the bottom edge. An icon that would pass the right edge
// starts a new row above, raised by the tallest icon of the row below, unless it is the first in
// its row. Icons in a row share their bottom.
QList<QRect> Icons(const QRect &area, const QList<QSize> &sizes)
{
    QList<QRect> rects;
    int x = area.left();
    int bottom = area.bottom() + 1;
    int rowHeight = 0;
    for (const QSize &size : sizes) {
        if (x > area.left() && x + size.width() > area.right() + 1) {
            x = area.left();
            bottom -= rowHeight;
            rowHeight = 0;
        }
        rects.append(QRect(QPoint(x, bottom - size.height()), size));
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
    return rects;
}

// For example, width 100, icons 32 by 32 and count 7 give 3 per row, 3 rows, and 96.
int IconRows(const QRect &area, const QSize &iconSize, int count)
{
    if (count <= 0 || iconSize.isEmpty())
        return 0;
    const int perRow = std::max(1, area.width() / iconSize.width());
    const int rows = (count + perRow - 1) / perRow;
    return rows * iconSize.height();
}

} // namespace arrangement
