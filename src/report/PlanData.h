#pragma once

// What a generated report keeps: snapshots of its bands as they were when it
// was generated, and per page the band instances with the values read from
// the data. Painting and inspection both resolve a band instance into the
// elements it shows with resolveBand().

#include "report/Elements.h"
#include "report/PagePlan.h"
#include "report/Report.h"

#include <QFontMetricsF>
#include <QPointer>
#include <QVector>
#include <memory>
#include <vector>

namespace report {

struct FontInfo
{
    explicit FontInfo(const QFont &f) : font(f), metrics(f) {}
    QFont font;
    QFontMetricsF metrics;
};

struct ElementSnap
{
    QString name;
    ElementKind kind = ElementKind::Label;
    QRectF rect;
    // Text kinds.
    std::shared_ptr<const FontInfo> font;
    QColor color;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = false;
    bool autoSize = false;
    bool transparent = false;
    bool angled = false;
    bool shrinkToFit = false;
    Anchor anchor = Anchor::TextLeft;
    QString caption;        // labels
    int slot = -1;          // data-bound texts: index of the value in a band instance
    QPointer<DataSet> data; // data-bound texts
    QString fieldName;      // data-bound texts
    SysDataKind sysData = SysDataKind::Date;
    // Pictures.
    QImage picture;
    // Shapes.
    ShapeKind shape = ShapeKind::Rectangle;
    QPen pen;
    QBrush brush;
    int curve = 20;
    // A rectangle whose fill hides everything drawn before it inside its box.
    bool covers = false;
    // Whether the box can differ from row to row (sized to a changing text).
    bool sizedByValue = false;
};

struct BandSnap
{
    QString name;
    BandKind kind = BandKind::Detail;
    double width = 0;
    double height = 0;
    std::vector<ElementSnap> elements;
    int valueCount = 0;
    bool anyCover = false;
};

struct BandInstance
{
    const BandSnap *band = nullptr;
    double top = 0;
    double drawnHeight = 0;
    QVector<QString> values;
};

struct PlanPage
{
    std::vector<BandInstance> bands;
};

struct PlanData
{
    QString reportName;
    QString today;
    double pageWidth = pxFromMm(PageWidthMm);
    double pageHeight = pxFromMm(PageHeightMm);
    double margin = pxFromMm(MarginMm);
    std::vector<std::unique_ptr<BandSnap>> bands;
    std::vector<PlanPage> pages;
};

struct ResolvedElement
{
    const ElementSnap *element = nullptr;
    QRectF rect; // on the sheet
    QString text;
    // An opaque text paints its box white only where something drawn before
    // it lies: the band itself is white already.
    bool fill = false;
};

// The elements a band instance shows on page pageIndex, in drawing order,
// without those outside the band and those hidden under a later cover.
std::vector<ResolvedElement> resolveBand(const PlanData &plan, const BandInstance &instance,
                                         int pageIndex);

// Width of a text on one line in design pixels, as every device will lay it.
double textWidth(const FontInfo &font, const QString &text);

// An element's box as wide as its text on one line, its left edge kept for a
// left alignment, its right edge for a right one, its centre for a centred one.
QRectF sizedToText(const ElementSnap &element, const QString &text);

// Today's date as the program writes dates.
QString todayText();

// The text without the blanks at its end (fixed-width fields pad with them,
// and a wrapped line ends with the blank it broke at).
QString trimmedEnd(QString text);

} // namespace report
