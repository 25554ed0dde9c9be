#pragma once

#include "report/Elements.h"

#include <QRectF>
#include <QString>
#include <QVector>
#include <memory>

class QPainter;

namespace report {

enum class BandKind;

// Page geometry shared by every layout.
constexpr double PageWidthMm = 210.0;
constexpr double PageHeightMm = 297.0;
constexpr double MarginMm = 10.0;
constexpr double DesignDpi = 96.0;
constexpr double mmFromPx(double px)
{
    return px * 25.4 / DesignDpi;
}
constexpr double pxFromMm(double mm)
{
    return mm * DesignDpi / 25.4;
}

struct PlanData;

// A generated report: what each page holds, with every value read from the
// data already resolved. Coordinates are design pixels of the whole sheet
// (the top left corner of the paper is 0, 0); the *Mm() accessors give
// millimetres. Cheap to copy.
class PagePlan
{
public:
    PagePlan();
    explicit PagePlan(std::shared_ptr<const PlanData> data);

    QString reportName() const;
    int pageCount() const;

    struct PlacedBand
    {
        QString name;
        BandKind kind;
        // The band's full rectangle and the part of it that is drawn (a band
        // taller than the room left for it is cut off at the bottom).
        QRectF rect;
        QRectF drawnRect;
        QRectF rectMm() const;
        QRectF drawnRectMm() const;
    };
    QVector<PlacedBand> bands(int page) const;

    struct PlacedElement
    {
        QString name;
        ElementKind kind;
        // The element's box on the sheet (after sizing to its text).
        QRectF rect;
        // What a text element prints; empty for other kinds.
        QString text;
        QRectF rectMm() const;
    };
    // What the page shows, in drawing order; elements outside their band and
    // elements wholly covered by a later opaque shape are not there.
    QVector<PlacedElement> elements(int page) const;

    // Paints one page. The painter's coordinates must be sheet pixels at 96
    // dpi (see paintScaled()).
    void paint(QPainter &painter, int page) const;
    // Paints one page into a rectangle of the device that stands for the
    // whole sheet.
    void paintScaled(QPainter &painter, int page, const QRectF &sheetOnDevice) const;

private:
    std::shared_ptr<const PlanData> d;
};

} // namespace report
