#pragma once

#include <QImage>
#include <QRegion>

class QWidget;

namespace widgets::detail {

// Shaped top-level windows (balloons, the assistant): the window shows one
// image and takes clicks only where that image has pixels. Where a
// compositor blends windows the image's soft edges stay soft; elsewhere the
// window is cut by a 1-bit mask and the image must be drawn without
// antialiasing (translucent() tells which).
class WindowShape
{
public:
    static bool translucent();

    // Call before the window is first shown.
    static void prepare(QWidget *window);
    // Cuts the window to the pixels of the image whose alpha reaches the
    // threshold (1: every touched pixel).
    static void apply(QWidget *window, const QImage &image, int alphaThreshold = 1);
    static QRegion region(const QImage &image, int alphaThreshold = 1);
    // Paints the image as the window's whole content.
    static void paint(QWidget *window, const QImage &image);
};

} // namespace widgets::detail
