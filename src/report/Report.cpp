/*
 * Builds report layouts as bands that own their elements through QObject parenting, then turns
 * them into a page plan. Each band is snapshotted into a BandSnap of plain settings. Paginator
 * then places header, detail and footer instances on pages, reading field values at the data set's
 * current row. generate() walks the rows with notifications held and can be stopped through a
 * Progress. preview, print and exportPdf pass the plan on to a PDF file in the output folder, a
 * preview dialog or the printer.
 */
#include "report/Report.h"
#include "PlanData.h"
#include "PreviewDialog.h"
#include "Progress.h"
#include "report/DataSet.h"
#include "report/Output.h"

#include <QApplication>
#include <QPrinter>

namespace report {

// The report is the band's QObject parent, so the report deletes it, and band() finds it among its
// direct children.
Band::Band(BandKind kind, int height, const QString &name, QObject *report)
    : QObject(report), m_kind(kind), m_height(height)
{
    setObjectName(name);
}

Label *Band::addLabel(const QString &name, const QRect &geometry, const QString &caption,
                      const QFont &font, Qt::Alignment alignment)
{
    // The band is the element's parent, so the element lives and dies with the band.
    auto *label = new Label(this, name, geometry);
    label->setCaption(caption);
    label->setFont(font);
    label->setAlignment(alignment);
    return label;
}

DBText *Band::addDBText(const QString &name, const QRect &geometry, const QString &fieldName,
                        const QFont &font, Qt::Alignment alignment)
{
    auto *text = new DBText(this, name, geometry);
    text->setFieldName(fieldName);
    text->setFont(font);
    text->setAlignment(alignment);
    return text;
}

AngledLabel *Band::addAngledLabel(const QString &name, const QRect &geometry,
                                  const QString &caption, const QFont &font, Anchor anchor)
{
    auto *label = new AngledLabel(this, name, geometry);
    label->setCaption(caption);
    label->setFont(font);
    label->setAnchor(anchor);
    return label;
}

AngledDBText *Band::addAngledDBText(const QString &name, const QRect &geometry,
                                    const QString &fieldName, const QFont &font, Anchor anchor)
{
    auto *text = new AngledDBText(this, name, geometry);
    text->setFieldName(fieldName);
    text->setFont(font);
    text->setAnchor(anchor);
    return text;
}

Image *Band::addImage(const QString &name, const QRect &geometry)
{
    return new Image(this, name, geometry);
}

Shape *Band::addShape(const QString &name, const QRect &geometry, ShapeKind shape)
{
    return new Shape(this, name, geometry, shape);
}

SysData *Band::addSysData(const QString &name, const QRect &geometry, SysDataKind data,
                          const QFont &font, Qt::Alignment alignment)
{
    auto *sys = new SysData(this, name, geometry, data);
    sys->setFont(font);
    sys->setAlignment(alignment);
    return sys;
}

Report::Report(QObject *parent) : QObject(parent)
{
}

Report::~Report() = default;

Band *Report::addBand(BandKind kind, int height, const QString &name)
{
    // band() returns only the first match, so a second band of the same kind is refused rather
    // than silently shadowed.
    if (band(kind))
        throw Error(QStringLiteral("Report %1 already has a band of that kind").arg(objectName()));
    return new Band(kind, height, name, this);
}

Band *Report::band(BandKind kind) const
{
    // Only direct children are searched, so elements inside bands are never matched. With no band
    // of the kind, the result is null.
    for (Band *b : findChildren<Band *>(QString(), Qt::FindDirectChildrenOnly))
        if (b->kind() == kind)
            return b;
    return nullptr;
}

void Report::missingElement(const QString &name) const
{
    throw Error(QStringLiteral("Report %1 has no element %2").arg(objectName(), name));
}

void Report::setDataSet(dbase::Table *table)
{
    setDataSet(tableDataSet(table));
}

namespace {

std::unique_ptr<BandSnap> snapshot(const Band &band, double width)
{
    auto snap = std::make_unique<BandSnap>();
    snap->name = band.objectName();
    snap->kind = band.kind();
    snap->width = width;
    snap->height = band.height();
    const QRectF bandRect(0, 0, snap->width, snap->height);
    for (Element *element : band.elements()) {
        ElementSnap e;
        e.name = element->objectName();
        e.kind = element->kind();
        e.rect = element->geometry();
        // The casts are independent tests, not an else-if chain, so an element matching several
        // classes collects every one's settings.
        if (auto *text = qobject_cast<TextElement *>(element)) {
            e.font = std::make_shared<FontInfo>(text->font());
            e.color = text->color();
            e.alignment = text->alignment();
            e.wordWrap = text->wordWrap();
            e.transparent = text->isTransparent();
            e.autoSize = text->autoSize();
            e.shrinkToFit = text->shrinkToFit();
        }
        if (auto *label = qobject_cast<Label *>(element))
            e.caption = label->caption();
        if (auto *text = qobject_cast<DBText *>(element)) {
            e.data = text->dataSet();
            e.fieldName = text->fieldName();
        }
        if (auto *angled = qobject_cast<AngledLabel *>(element)) {
            e.angled = true;
            e.anchor = angled->anchor();
        }
        if (auto *angled = qobject_cast<AngledDBText *>(element)) {
            e.angled = true;
            e.anchor = angled->anchor();
        }
        if (auto *sys = qobject_cast<SysData *>(element))
            e.sysData = sys->data();
        if (auto *image = qobject_cast<Image *>(element))
            e.picture = image->picture();
        if (auto *shape = qobject_cast<Shape *>(element)) {
            e.shape = shape->shape();
            e.pen = shape->pen();
            e.brush = shape->brush();
            e.curve = shape->curve();
            // Only a solid, fully opaque rectangle counts as covering what lies under it; a brush
            // of alpha 254 does not. anyCover records whether any element of the band does.
            e.covers = e.shape == ShapeKind::Rectangle && e.brush.style() == Qt::SolidPattern &&
                       e.brush.color().alpha() == 255;
            snap->anyCover = snap->anyCover || e.covers;
        }
        // Angled texts keep their box; a label's caption is fixed for the
        // whole output, so its size is known now.
        if (e.autoSize && !e.angled) {
            if (e.kind == ElementKind::Label) {
                e.rect = sizedToText(e, e.caption);
            } else {
                e.sizedByValue = true;
            }
        }
        // A box that lies wholly outside the band never shows.
        if (!e.sizedByValue && !e.rect.intersects(bandRect))
            continue;
        // Each kept data element gets the next index into an instance's values. The first becomes
        // 0, the second 1. Dropped elements take no index.
        if (e.kind == ElementKind::DBText || e.kind == ElementKind::AngledDBText)
            e.slot = snap->valueCount++;
        snap->elements.push_back(std::move(e));
    }
    return snap;
}

// Lays band instances out on pages: the header at the top of each page, the
// footer at its bottom, detail bands between them until the next one does not
// fit.
class Paginator
{
public:
    Paginator(PlanData &plan, const BandSnap *header, const BandSnap *detail,
              const BandSnap *footer)
        : m_plan(plan), m_header(header), m_detail(detail), m_footer(footer)
    {
        m_bottom = plan.pageHeight - plan.margin;
        // Example: page height 297, margin 10 and a footer 15 high give a bottom of 287 and a
        // footer top of 272. Without a footer, details may run to the bottom.
        m_footerTop = m_bottom - (footer ? footer->height : 0.0);
    }

    void startPage()
    {
        m_plan.pages.emplace_back();
        m_cursor = m_plan.margin;
        m_detailsOnPage = 0;
        if (m_header)
            m_cursor += place(*m_header, m_cursor, m_bottom);
    }

    void finishPage()
    {
        if (m_footer)
            place(*m_footer, m_footerTop, m_bottom);
    }

    void placeDetail()
    {
        constexpr double tolerance = 1e-6;
        // A page always takes at least one detail. The tolerance absorbs rounding: cursor 250,
        // height 22 and footer top 272 give exactly 272, so the band stays on this page.
        if (m_detailsOnPage > 0 && m_cursor + m_detail->height > m_footerTop + tolerance) {
            finishPage();
            startPage();
        }
        // A band taller than the room on an empty page is drawn once, cut off.
        m_cursor += place(*m_detail, m_cursor, m_footerTop);
        ++m_detailsOnPage;
    }

private:
    double place(const BandSnap &band, double top, double limit)
    {
        BandInstance instance;
        instance.band = &band;
        instance.top = top;
        // Only the part above the limit is drawn. Top 260, height 30 and limit 272 give 12, and a
        // top past the limit gives 0. The full height is still returned, so the cursor moves past
        // the whole band.
        instance.drawnHeight = std::max(0.0, std::min(band.height, limit - top));
        if (band.valueCount > 0) {
            instance.values.resize(band.valueCount);
            for (const ElementSnap &e : band.elements) {
                // Slotless elements, those without a data set, and those on an inactive one leave
                // an empty string in their slot.
                if (e.slot < 0 || !e.data || !e.data->isActive())
                    continue;
                // The field is read at the data set's current row, which is why details are placed
                // while the walk stands on each row.
                instance.values[e.slot] = trimmedEnd(e.data->fieldText(e.fieldName));
            }
        }
        m_plan.pages.back().bands.push_back(std::move(instance));
        return band.height;
    }

    PlanData &m_plan;
    const BandSnap *m_header;
    const BandSnap *m_detail;
    const BandSnap *m_footer;
    double m_bottom = 0;
    double m_footerTop = 0;
    double m_cursor = 0;
    int m_detailsOnPage = 0;
};

// Holds the data set's notifications for the length of a walk.
class WalkGuard
{
public:
    // The QPointer skips the release when the data set was destroyed during the walk.
    explicit WalkGuard(DataSet *data) : m_data(data) { m_data->holdNotifications(); }
    ~WalkGuard()
    {
        if (m_data)
            m_data->releaseNotifications();
    }
    WalkGuard(const WalkGuard &) = delete;
    WalkGuard &operator=(const WalkGuard &) = delete;

private:
    QPointer<DataSet> m_data;
};

} // namespace

PagePlan Report::generate()
{
    // Without a Progress nothing can stop generation, so the optional always holds a plan.
    return *generate(nullptr);
}

std::optional<PagePlan> Report::generate(Progress *progress)
{
    // Emitted before any snapshot, so handlers may still change bands or the data set and be
    // printed with those changes.
    emit beforePrint();

    auto plan = std::make_shared<PlanData>();
    plan->reportName = objectName();
    plan->today = todayText();
    const double width = plan->pageWidth - 2 * plan->margin;
    // Snapshots are kept in plan->bands as unique_ptr, so these pointers stay valid as the vector
    // grows.
    auto take = [&](BandKind kind) -> const BandSnap * {
        Band *b = band(kind);
        if (!b)
            return nullptr;
        plan->bands.push_back(snapshot(*b, width));
        return plan->bands.back().get();
    };
    const BandSnap *header = take(BandKind::PageHeader);
    const BandSnap *detail = take(BandKind::Detail);
    const BandSnap *footer = take(BandKind::PageFooter);

    Paginator pages(*plan, header, detail, footer);
    // A first page is always opened, so even an empty report has one page with its header and
    // footer.
    pages.startPage();
    if (detail) {
        DataSet *data = m_dataSet;
        if (!data) {
            // With no data set, the detail band appears exactly once. An inactive data set gives
            // no detail at all.
            pages.placeDetail();
        } else if (data->isActive()) {
            // Notifications stay held on every exit from this block, including the return on
            // cancel.
            WalkGuard hold(data);
            if (progress)
                progress->restart(tr("Připravuji stránky sestavy..."), data->rowCount());
            int row = 0;
            for (data->first(); !data->eof(); data->next()) {
                pages.placeDetail();
                if (progress) {
                    progress->setValue(++row);
                    // The partly built plan is dropped; nothing of it reaches the caller.
                    if (progress->wasCancelled())
                        return std::nullopt;
                }
            }
        }
    }
    pages.finishPage();
    return PagePlan(plan);
}

void Report::exportPdf(const QString &fileName)
{
    writePdf(generate(), fileName);
}

void Report::preview()
{
    installQtTranslation();
    const QString folder = pdfOutputFolder();
    // The preparation of a preview offers no stop, so it always ends whole.
    std::optional<PagePlan> plan;
    {
        // The window starts as a busy bar until generate() sets the row count. Its scope ends
        // before the dialog opens, so it is gone by then.
        Progress progress(tr("Příprava sestavy"), tr("Připravuji stránky sestavy..."), 0);
        plan = generate(&progress);
    }
    if (!folder.isEmpty()) {
        // A nonempty output folder turns the preview into a file written there instead of a
        // dialog.
        writePdf(*plan, nextPdfOutputFile(objectName(), QStringLiteral("preview")));
    } else {
        PreviewDialog dialog(*this, *plan, QApplication::activeWindow());
        dialog.exec();
    }
    emit afterPreview();
}

void Report::print()
{
    printGenerated();
}

std::optional<PagePlan> Report::printGenerated()
{
    installQtTranslation();
    const QString folder = pdfOutputFolder();
    // A printer is required only when no output folder redirects the print into a file.
    if (folder.isEmpty() && !hasPrinter())
        throw Error(tr("Není nainstalována žádná tiskárna, sestavu nelze vytisknout."));
    // One window for the whole run, from the first row to the last page; a
    // run stopped there still ends as a print does, with afterPrint().
    Progress progress(tr("Tisk sestavy"), tr("Připravuji stránky sestavy..."), 0,
                      Progress::Cancel::Offered);
    // An empty plan means the user stopped during generation; nothing is then written or printed.
    std::optional<PagePlan> plan = generate(&progress);
    if (plan) {
        if (!folder.isEmpty())
            writePdf(*plan, nextPdfOutputFile(objectName(), QStringLiteral("print")), &progress);
        else
            printPlan(*plan, currentPrinter(), &progress);
    }
    emit afterPrint();
    // The returned plan tells the caller whether pages were produced.
    return plan;
}

} // namespace report
