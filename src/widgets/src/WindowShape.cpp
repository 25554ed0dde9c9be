/*
 * Gives shaped top-level windows their outline. It decides once whether a compositor runs: on
 * Wayland always, and on X11 when the compositing-manager selection for screen 0 has an owner. It
 * sets the window attributes to match, turns an image's alpha into a region made of horizontal
 * pixel runs for the window mask, and paints the image so that its alpha replaces what the window
 * held.
 */
#include "WindowShape.h"

#include <QGuiApplication>
#include <QPainter>
#include <QVector>
#include <QWidget>

#ifdef KAZETOVNA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace widgets::detail {

namespace {

bool compositorRuns()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
#ifdef KAZETOVNA_HAVE_XCB
    if (platform == QLatin1String("xcb")) {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return false;
        // A compositing manager owns the selection _NET_WM_CM_S<screen>.
        static const char name[] = "_NET_WM_CM_S0";
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
        if (!atom)
            return false;
        const xcb_atom_t selection = atom->atom;
        // xcb replies are allocated for the caller and must be released with free; free on a null
        // reply does nothing.
        free(atom);
        if (selection == XCB_NONE)
            return false;
        xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, selection), nullptr);
        const bool owned = owner && owner->owner != XCB_NONE;
        free(owner);
        return owned;
    }
#endif
    return false;
}

} // namespace

bool WindowShape::translucent()
{
    // Worked out on the first call and kept for the run, so a compositor that starts or stops
    // later is not seen.
    static const bool value = compositorRuns();
    return value;
}

void WindowShape::prepare(QWidget *window)
{
    window->setAttribute(Qt::WA_NoSystemBackground);
    if (translucent())
        window->setAttribute(Qt::WA_TranslucentBackground);
}

QRegion WindowShape::region(const QImage &image, int alphaThreshold)
{
    // Converting to ARGB32 lets each scanline be read as QRgb values, whatever the source format.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QVector<QRect> runs;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        int x = 0;
        while (x < argb.width()) {
            // Each row alternates runs below and at or above the threshold. For example, alphas 0,
            // 255, 255, 0, 200 with threshold 1 give the rectangles (1, y, 2, 1) and (4, y, 1, 1).
            while (x < argb.width() && qAlpha(line[x]) < alphaThreshold)
                ++x;
            const int start = x;
            while (x < argb.width() && qAlpha(line[x]) >= alphaThreshold)
                ++x;
            if (x > start)
                runs.append(QRect(start, y, x - start, 1));
        }
    }
    QRegion result;
    if (!runs.isEmpty())
        result.setRects(runs.constData(), int(runs.size()));
    return result;
}

void WindowShape::apply(QWidget *window, const QImage &image, int alphaThreshold)
{
    const QRegion shape = region(image, alphaThreshold);
    // The mask is set only when the shape differs from the current one.
    if (window->mask() != shape)
        window->setMask(shape);
}

void WindowShape::paint(QWidget *window, const QImage &image)
{
    QPainter painter(window);
    // Source mode copies the image's alpha, so its transparent parts clear the window instead of
    // blending over it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image);
}

} // namespace widgets::detail
