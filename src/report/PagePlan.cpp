/*
 * Turns a generated report's stored plan into what each page shows, and paints it. resolveBand
 * turns one band instance into the elements it shows. It takes their texts from captions, the
 * instance's values, the page number or the plan's date, resizes boxes sized to their value and
 * drops those outside the band. It also removes elements wholly under a later covering rectangle
 * and marks opaque texts that overlap an earlier element. PagePlan's bands, elements and paint all
 * read the same shared PlanData, so what is inspected is what is painted.
 */
#include "PlanData.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>
#include <optional>

namespace report {

namespace {

// Slack in design pixels for width and height tests, so a text that fits up to rounding still
// counts as fitting.
constexpr double tolerance = 0.01;

// One laid-out line with its measured width, kept so alignment and overflow tests need not measure
// it again.
struct TextLine
{
    QString text;
    double width = 0;
};

// Breaks a text into the lines its box shows: at line breaks, and at word
// boundaries where a line is wider than the box (a word wider than the box
// stays whole and is cut off by the box).
QVector<TextLine> breakLines(const FontInfo &font, const QString &text, double width, bool wrap)
{
    QVector<TextLine> lines;
    // Static so the pattern is built once; \r\n is tried first so a CR LF pair makes one break,
    // not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    // The regular expression is used only when the text has a break at all, which most single-line
    // texts do not.
    const QStringList paragraphs =
        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ? text.split(breaks)
                                                                             : QStringList{text};
    for (const QString &paragraph : paragraphs) {
        const double natural = textWidth(font, paragraph);
        // With wrapping off a paragraph stays one line even when wider than the box; paintText
        // then clips it.
        if (!wrap || natural <= width + tolerance) {
            lines.append({paragraph, natural});
            continue;
        }
        QTextLayout layout(paragraph, font.font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        // Every line gets the box width, and the layout keeps creating lines until the paragraph
        // is used up.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // The blank a line broke at would otherwise count in its width and shift right-aligned
            // and centred lines.
            const QString part = trimmedEnd(paragraph.mid(line.textStart(), line.textLength()));
            lines.append({part, textWidth(font, part)});
        }
    }
    return lines;
}

void paintText(QPainter &painter, const ElementSnap &e, const QRectF &rect, const QString &text,
               bool fill)
{
    // resolveBand sets fill only where an earlier element overlaps this box, so the white hides
    // what lies beneath.
    if (fill)
        painter.fillRect(rect, Qt::white);
    if (text.isEmpty())
        return;
    const FontInfo &font = *e.font;
    const double lineHeight = font.metrics.height();
    // autoSize turns wrapping off even when wordWrap is set.
    const QVector<TextLine> lines = breakLines(font, text, rect.width(), e.wordWrap && !e.autoSize);
    // A line shows when its baseline lies within the box (its descenders may
    // be cut); the first line always shows, cut at the box.
    qsizetype shown = 1;
    // Example: line height 15, ascent 12, box 40 high: the second baseline at 15+12=27 ≤ 40.5
    // shows, the third at 30+12=42 does not, so two lines show.
    while (shown < lines.size() &&
           shown * lineHeight + font.metrics.ascent() <= rect.height() + 0.5)
        ++shown;
    // Clipping is set up only when a shown line reaches below the box or is wider than it, sparing
    // the save and restore otherwise.
    bool overflow = shown * lineHeight > rect.height() + tolerance;
    for (qsizetype i = 0; i < shown; ++i)
        overflow = overflow || lines[i].width > rect.width() + tolerance;
    if (overflow) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    painter.setFont(font.font);
    painter.setPen(e.color);
    double y = rect.top();
    for (qsizetype i = 0; i < shown; ++i) {
        const TextLine &line = lines[i];
        double x = rect.left();
        // Each line is aligned by its own width, so every wrapped line of a right-aligned text
        // ends at the box's right edge.
        if (e.alignment & Qt::AlignRight)
            x = rect.right() - line.width;
        else if (e.alignment & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - line.width) / 2;
        // drawText takes a baseline, so the line's top is moved down by the ascent.
        painter.drawText(QPointF(x, y + font.metrics.ascent()), line.text);
        y += lineHeight;
    }
    if (overflow)
        painter.restore();
}

// The font at the largest whole pixel size, up to the design's, at which the
// text is no longer than room; nothing when the design's fits.
std::optional<FontInfo> fittedFont(const FontInfo &font, const QString &text, double room)
{
    // Returning nothing lets the caller keep the design's font without building a new one.
    if (textWidth(font, text) <= room + tolerance)
        return std::nullopt;
    QFont smaller = font.font;
    // Sizes go down one pixel at a time to 2; if none fits, the last one tried is returned and the
    // clip cuts the text.
    for (int size = smaller.pixelSize() - 1; size > 1; --size) {
        smaller.setPixelSize(size);
        FontInfo fitted(smaller);
        if (textWidth(fitted, text) <= room + tolerance)
            return fitted;
    }
    return FontInfo(smaller);
}

// A quarter turn counter-clockwise: the text reads from bottom to top.
void paintAngledText(QPainter &painter, const ElementSnap &e, const QRectF &rect,
                     const QString &text, bool fill)
{
    if (fill)
        painter.fillRect(rect, Qt::white);
    if (text.isEmpty())
        return;
    // After rotation the text runs along the box's height and its line lies across the box's
    // width.
    const double along = rect.height();
    const double across = rect.width();
    const std::optional<FontInfo> fitted =
        e.shrinkToFit ? fittedFont(*e.font, text, along) : std::nullopt;
    const FontInfo &font = fitted ? *fitted : *e.font;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    // Moving the origin to the bottom-left corner before turning -90 degrees makes the text start
    // at the bottom and read upward.
    painter.translate(rect.left(), rect.bottom());
    painter.rotate(-90);
    // Now x runs up the box (0 to its height) and y across it (0 to its width).
    const double lineHeight = font.metrics.height();
    // TextLeft starts the text at the bottom of the box; otherwise the text ends at its top.
    const double x = e.anchor == Anchor::TextLeft ? 0.0 : along - textWidth(font, text);
    // TextLeft places the line against the box's right edge; otherwise it lies against the left
    // edge.
    const double top = e.anchor == Anchor::TextLeft ? across - lineHeight : 0.0;
    painter.setFont(font.font);
    painter.setPen(e.color);
    painter.drawText(QPointF(x, top + font.metrics.ascent()), text);
    painter.restore();
}

void paintShape(QPainter &painter, const ElementSnap &e, const QRectF &rect)
{
    painter.setPen(e.pen);
    painter.setBrush(e.brush);
    if (e.shape == ShapeKind::HorizontalLine) {
        const double y = rect.top() + rect.height() / 2;
        painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
        return;
    }
    // The outline lies inside the box, so the box is all the shape covers.
    const double half = e.pen.style() == Qt::NoPen ? 0.0 : e.pen.widthF() / 2;
    const QRectF inner = rect.adjusted(half, half, -half, -half);
    if (e.shape == ShapeKind::RoundRect)
        painter.drawRoundedRect(inner, e.curve / 2.0, e.curve / 2.0);
    else
        painter.drawRect(inner);
}

void paintElement(QPainter &painter, const ResolvedElement &r)
{
    const ElementSnap &e = *r.element;
    switch (e.kind) {
    case ElementKind::Label:
    case ElementKind::DBText:
    case ElementKind::SysData:
        paintText(painter, e, r.rect, r.text, r.fill);
        break;
    case ElementKind::AngledLabel:
    case ElementKind::AngledDBText:
        paintAngledText(painter, e, r.rect, r.text, r.fill);
        break;
    case ElementKind::Image:
        // The picture is stretched to the box; a null picture leaves the box empty.
        if (!e.picture.isNull())
            painter.drawImage(r.rect, e.picture);
        break;
    case ElementKind::Shape:
        paintShape(painter, e, r.rect);
        break;
    }
}

// Used when a PagePlan holds no data; it has no pages, so paint draws nothing.
const PlanData &emptyPlan()
{
    static const PlanData empty;
    return empty;
}

QRectF mmRect(const QRectF &px)
{
    return QRectF(mmFromPx(px.x()), mmFromPx(px.y()), mmFromPx(px.width()), mmFromPx(px.height()));
}

} // namespace

QString trimmedEnd(QString text)
{
    // Only the end is trimmed; leading blanks stay, so indented text stays indented.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

double textWidth(const FontInfo &font, const QString &text)
{
    return font.metrics.horizontalAdvance(text);
}

QRectF sizedToText(const ElementSnap &e, const QString &text)
{
    QRectF rect = e.rect;
    // Rounded up so the box is never narrower than the text: a text 40.3 wide gets a box 41 wide.
    const double width = std::ceil(textWidth(*e.font, text));
    // Example: a right-aligned box from 100 to 200 with a 41-wide text becomes 159 to 200;
    // centred, it keeps its centre 150 and becomes 129.5 to 170.5.
    if (e.alignment & Qt::AlignRight)
        rect.setLeft(rect.right() - width);
    else if (e.alignment & Qt::AlignHCenter)
        rect.setLeft(rect.center().x() - width / 2);
    rect.setWidth(width);
    return rect;
}

std::vector<ResolvedElement> resolveBand(const PlanData &plan, const BandInstance &instance,
                                         int pageIndex)
{
    const BandSnap &band = *instance.band;
    // In band coordinates, like the element boxes, so the intersection test below needs no offset.
    const QRectF bandRect(0, 0, band.width, band.height);
    std::vector<ResolvedElement> shown;
    shown.reserve(band.elements.size());
    for (const ElementSnap &e : band.elements) {
        ResolvedElement r;
        r.element = &e;
        r.rect = e.rect;
        switch (e.kind) {
        case ElementKind::Label:
        case ElementKind::AngledLabel:
            r.text = e.caption;
            break;
        case ElementKind::DBText:
        case ElementKind::AngledDBText:
            // value() gives an empty string for a slot out of range, such as -1.
            r.text = instance.values.value(e.slot);
            break;
        case ElementKind::SysData:
            r.text =
                e.sysData == SysDataKind::PageNumber ? QString::number(pageIndex + 1) : plan.today;
            break;
        default:
            break;
        }
        if (e.sizedByValue) {
            r.rect = sizedToText(e, r.text);
            if (!r.rect.intersects(bandRect))
                continue;
        }
        shown.push_back(std::move(r));
    }
    // What a later solid rectangle covers whole is never seen; leaving it out
    // keeps hidden texts out of the output entirely.
    if (band.anyCover) {
        std::vector<ResolvedElement> visible;
        visible.reserve(shown.size());
        // Only later elements are tested, since only what is drawn after an element can hide it.
        for (size_t i = 0; i < shown.size(); ++i) {
            bool covered = false;
            for (size_t j = i + 1; j < shown.size() && !covered; ++j)
                covered = shown[j].element->covers && shown[j].rect.contains(shown[i].rect);
            if (!covered)
                visible.push_back(std::move(shown[i]));
        }
        shown.swap(visible);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        ResolvedElement &r = shown[i];
        // Elements without a font, such as shapes and pictures, and transparent texts never get a
        // fill.
        if (!r.element->font || r.element->transparent)
            continue;
        for (size_t j = 0; j < i && !r.fill; ++j)
            r.fill = shown[j].rect.intersects(r.rect);
    }
    // The boxes move onto the sheet only after every overlap test has compared them in band
    // coordinates.
    const QPointF origin(plan.margin, instance.top);
    for (ResolvedElement &r : shown)
        r.rect.translate(origin);
    return shown;
}

QRectF PagePlan::PlacedBand::rectMm() const
{
    return mmRect(rect);
}

QRectF PagePlan::PlacedBand::drawnRectMm() const
{
    return mmRect(drawnRect);
}

QRectF PagePlan::PlacedElement::rectMm() const
{
    return mmRect(rect);
}

PagePlan::PagePlan() = default;

// The data is shared, so copies of a PagePlan are cheap and read the same pages.
PagePlan::PagePlan(std::shared_ptr<const PlanData> data) : d(std::move(data))
{
}

QString PagePlan::reportName() const
{
    return d ? d->reportName : QString();
}

int PagePlan::pageCount() const
{
    return d ? int(d->pages.size()) : 0;
}

QVector<PagePlan::PlacedBand> PagePlan::bands(int page) const
{
    QVector<PlacedBand> result;
    if (page < 0 || page >= pageCount())
        return result;
    for (const BandInstance &b : d->pages[page].bands) {
        // Every band starts at the page margin; the first rect has the design height, the second
        // only the height drawn on this page.
        const QRectF rect(d->margin, b.top, b.band->width, b.band->height);
        result.append({b.band->name, b.band->kind, rect,
                       QRectF(rect.topLeft(), QSizeF(rect.width(), b.drawnHeight))});
    }
    return result;
}

QVector<PagePlan::PlacedElement> PagePlan::elements(int page) const
{
    QVector<PlacedElement> result;
    if (page < 0 || page >= pageCount())
        return result;
    for (const BandInstance &b : d->pages[page].bands)
        for (const ResolvedElement &r : resolveBand(*d, b, page))
            result.append({r.element->name, r.element->kind, r.rect, r.text});
    return result;
}

void PagePlan::paint(QPainter &painter, int page) const
{
    const PlanData &plan = d ? *d : emptyPlan();
    if (page < 0 || page >= int(plan.pages.size()))
        return;
    for (const BandInstance &b : plan.pages[page].bands) {
        const std::vector<ResolvedElement> shown = resolveBand(plan, b, page);
        const QRectF drawn(plan.margin, b.top, b.band->width, b.drawnHeight);
        // Clipping is needed only when the band is cut short on this page or an element reaches
        // outside its drawn part.
        bool clip = b.drawnHeight < b.band->height;
        for (const ResolvedElement &r : shown)
            clip = clip || !drawn.contains(r.rect);
        if (clip) {
            painter.save();
            painter.setClipRect(drawn, Qt::IntersectClip);
        }
        for (const ResolvedElement &r : shown)
            paintElement(painter, r);
        if (clip)
            painter.restore();
    }
}

void PagePlan::paintScaled(QPainter &painter, int page, const QRectF &sheetOnDevice) const
{
    const PlanData &plan = d ? *d : emptyPlan();
    painter.save();
    painter.translate(sheetOnDevice.topLeft());
    // x and y are scaled separately, so the design page fills sheetOnDevice exactly; save and
    // restore give the caller its transform back.
    painter.scale(sheetOnDevice.width() / plan.pageWidth, sheetOnDevice.height() / plan.pageHeight);
    paint(painter, page);
    painter.restore();
}

} // namespace report
