#pragma once

#include "report/Elements.h"
#include "report/Error.h"
#include "report/Fonts.h"
#include "report/PagePlan.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

namespace dbase {
class Table;
}

namespace report {

class DataSet;
class Progress;

enum class BandKind {
    // At the top of every page.
    PageHeader,
    // Once per row of the report's data set, or once without a data set.
    Detail,
    // At the bottom of every page.
    PageFooter,
};

// A horizontal strip of the page holding elements; as wide as the space
// between the margins. Its height is in design pixels and may change at run
// time.
class Band : public QObject
{
    Q_OBJECT
public:
    Band(BandKind kind, int height, const QString &name, QObject *report);

    BandKind kind() const { return m_kind; }
    int height() const { return m_height; }
    void setHeight(int height) { m_height = height; }

    // The band's elements in drawing order: its children in the order they
    // were added, so an element deleted leaves the band with it.
    QList<Element *> elements() const
    {
        return findChildren<Element *>(QString(), Qt::FindDirectChildrenOnly);
    }

    // Adders in drawing order; geometry in design pixels within the band.
    // Labels are sized to their caption, data-bound texts keep their box.
    Label *addLabel(const QString &name, const QRect &geometry, const QString &caption,
                    const QFont &font, Qt::Alignment alignment = Qt::AlignLeft);
    DBText *addDBText(const QString &name, const QRect &geometry, const QString &fieldName,
                      const QFont &font, Qt::Alignment alignment = Qt::AlignLeft);
    AngledLabel *addAngledLabel(const QString &name, const QRect &geometry, const QString &caption,
                                const QFont &font, Anchor anchor);
    AngledDBText *addAngledDBText(const QString &name, const QRect &geometry,
                                  const QString &fieldName, const QFont &font, Anchor anchor);
    Image *addImage(const QString &name, const QRect &geometry);
    Shape *addShape(const QString &name, const QRect &geometry,
                    ShapeKind shape = ShapeKind::Rectangle);
    SysData *addSysData(const QString &name, const QRect &geometry, SysDataKind data,
                        const QFont &font, Qt::Alignment alignment = Qt::AlignLeft);

private:
    BandKind m_kind;
    int m_height;
};

// A report layout: A4 portrait with 10 mm margins, designed at 96 pixels per
// inch, with at most one band of each kind. It lives for the whole run and
// keeps whatever was set on it (positions, captions, band heights, data sets,
// pictures) until it is set again.
//
// Every output generates the report anew: beforePrint(), then one pass that
// walks the data set and turns the report into a PagePlan; preview, printer
// and PDF all paint the pages of that plan.
class Report : public QObject
{
    Q_OBJECT
public:
    explicit Report(QObject *parent = nullptr);
    ~Report() override;

    Band *addBand(BandKind kind, int height, const QString &name);
    Band *band(BandKind kind) const;

    // The element of that name and kind, wherever it lies; throws when the
    // layout has none.
    template <class T = Element> T *element(const QString &name) const
    {
        T *found = findChild<T *>(name);
        if (!found)
            missingElement(name);
        return found;
    }

    // With a data set the detail band is produced once per row, walking it
    // from the first row to the end (it is left on the last row); a closed or
    // empty data set gives one page with header and footer. Without one the
    // detail band is produced once.
    DataSet *dataSet() const { return m_dataSet; }
    void setDataSet(DataSet *dataSet) { m_dataSet = dataSet; }
    void setDataSet(dbase::Table *table);

    // Runs beforePrint() and lays the report out. Errors of the data (and of
    // the handler) pass through.
    PagePlan generate();

    // The standard preview window, modal: returns when the user closes it,
    // after afterPreview().
    void preview();
    // Prints on the current printer (currentPrinter()) without a dialog,
    // with a small progress window whose "Zrušit" stops the run after the
    // page being made and drops the job; afterPrint() follows either way.
    // Throws when there is no printer.
    void print();
    // Generates the report and writes it to a PDF file.
    void exportPdf(const QString &fileName);

signals:
    // Each time the report is generated, before its first band.
    void beforePrint();
    // When a print run has ended (also one started from the preview).
    void afterPrint();
    // When the preview window has been closed.
    void afterPreview();

private:
    friend class PreviewDialog;
    [[noreturn]] void missingElement(const QString &name) const;
    // Nothing when the user stopped the run from the progress window.
    std::optional<PagePlan> generate(Progress *progress);
    std::optional<PagePlan> printGenerated();

    QPointer<DataSet> m_dataSet;
};

} // namespace report
