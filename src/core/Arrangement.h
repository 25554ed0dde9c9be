#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where the window menu's arrangements put the record windows in the main
// window's client area. Pure geometry: the caller moves the windows.
namespace arrangement {

// Full-width strips one above another (the menu's "Dlaždice vodorovně").
QList<QRect> Strips(const QRect &area, int count);
// Full-height columns side by side ("Dlaždice svisle").
QList<QRect> Columns(const QRect &area, int count);

// Minimised windows lined up from the area's lower left corner to the right,
// a new row above when a row is full; sizes in the order of the windows.
QList<QRect> Icons(const QRect &area, const QList<QSize> &sizes);

// The height the icons of `count` minimised windows of that size take at the
// bottom of the area (0 without icons), which tiling leaves free.
int IconRows(const QRect &area, const QSize &iconSize, int count);

} // namespace arrangement
