/*
 * Sends a page plan to a printer or to a PDF file, with one printer made lazily and shared across
 * the process. Both outputs use an A4 sheet with no margins. Both paint through paintPages, which
 * scales each page to the device's resolution and can be stopped from a progress window. Helpers
 * also pick a free PDF file name in a folder given by the environment, and install Qt's Czech
 * translation once.
 */
#include "report/Output.h"
#include "PrintJob.h"
#include "Progress.h"
#include "report/Error.h"
#include "report/PagePlan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTranslator>

namespace report {

namespace {

// Made on first use by currentPrinter and deleted by the post routine when the application ends.
QPrinter *thePrinter = nullptr;

void dropPrinter()
{
    delete thePrinter;
    thePrinter = nullptr;
}

QPageLayout sheetLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// The whole sheet in device pixels of a device with that resolution.
QRectF sheetOnDevice(int resolution)
{
    // Design pixels become device pixels by the ratio of resolutions: at 600 dpi the sheet is 600
    // / DesignDpi times its design size.
    const double scale = resolution / DesignDpi;
    return QRectF(0, 0, pxFromMm(PageWidthMm) * scale, pxFromMm(PageHeightMm) * scale);
}

QString tr(const char *text)
{
    return QCoreApplication::translate("report::Output", text);
}

} // namespace

QPrinter &currentPrinter()
{
    if (!thePrinter) {
        thePrinter = new QPrinter(QPrinter::HighResolution);
        // Registered only when the printer is made, so dropPrinter runs once as QCoreApplication
        // is torn down.
        qAddPostRoutine(dropPrinter);
    }
    return *thePrinter;
}

bool hasPrinter()
{
    const QPrinter &printer = currentPrinter();
    // A PDF target counts only when it has a file name. A device printer must also be known to the
    // system by its name.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty() &&
           !QPrinterInfo::printerInfo(printer.printerName()).isNull();
}

namespace {

// Paints the plan's pages one after another. With a progress window the user
// may stop the run: the page being made is finished and no other is started.
// False when stopped.
bool paintPages(const PagePlan &plan, QPagedPaintDevice &device, QPainter &painter, int resolution,
                Progress *progress)
{
    const QRectF sheet = sheetOnDevice(resolution);
    const int count = plan.pageCount();
    auto stopped = [progress] { return progress && progress->wasCancelled(); };
    if (progress)
        progress->restart(tr("Tisknu stranu %1 z %2").arg(1).arg(count), count);
    for (int page = 0; page < count; ++page) {
        if (page > 0) {
            // The check comes before a new page is started, so a stop never leaves an empty page
            // behind.
            if (stopped())
                return false;
            device.newPage();
        }
        if (progress)
            progress->setValue(page + 1, tr("Tisknu stranu %1 z %2").arg(page + 1).arg(count));
        plan.paintScaled(painter, page, sheet);
    }
    // A stop during the last page also counts, so a run reported as whole was never cancelled.
    return !stopped();
}

} // namespace

bool printPlan(const PagePlan &plan, QPrinter &printer, Progress *progress)
{
    printer.setFullPage(true);
    printer.setPageLayout(sheetLayout());
    printer.setCopyCount(1);
    printer.setDocName(plan.reportName());
    PrintJob job(printer);
    job.painter().setRenderHint(QPainter::SmoothPixmapTransform);
    if (!paintPages(plan, job.device(), job.painter(), job.resolution(), progress))
        return false;
    job.finish();
    return true;
}

bool writePdf(const PagePlan &plan, const QString &fileName, Progress *progress)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(tr("Nelze zapsat soubor %1").arg(shown));
    QPdfWriter writer(&file);
    if (!writer.setPageLayout(sheetLayout()))
        throw Error(tr("Nelze nastavit stránku souboru %1").arg(shown));
    // paintPages scales the sheet to this resolution through writer.resolution().
    writer.setResolution(600);
    writer.setTitle(plan.reportName());
    writer.setCreator(QStringLiteral("Kazetovna 2000"));
    QPainter painter;
    if (!painter.begin(&writer))
        throw Error(tr("Nelze zapsat soubor %1").arg(shown));
    const bool whole = paintPages(plan, writer, painter, writer.resolution(), progress);
    const bool ended = painter.end();
    // A file not committed is never there.
    if (!whole)
        return false;
    // Only a whole run reaches the commit. An unended painter or a failed commit throws instead of
    // returning false, because callers read false as a stop.
    if (!ended || !file.commit())
        throw Error(tr("Nelze zapsat soubor %1").arg(shown));
    return true;
}

QString pdfOutputFolder()
{
    return QString::fromLocal8Bit(qgetenv("KAZETOVNA_REPORT_PDF_DIR"));
}

QString nextPdfOutputFile(const QString &reportName, const QString &output)
{
    const QDir folder(pdfOutputFolder());
    // An empty variable gives the current folder; mkpath of "." creates the folder itself when it
    // is missing.
    folder.mkpath(QStringLiteral("."));
    const QString name = reportName.isEmpty() ? QStringLiteral("report") : reportName;
    // Numbers are tried from 1 upward: with name Plan and output A, existing files Plan-A-1.pdf
    // and Plan-A-2.pdf give Plan-A-3.pdf. The name is only checked, not reserved.
    for (int n = 1;; ++n) {
        const QString file =
            folder.filePath(QStringLiteral("%1-%2-%3.pdf").arg(name, output).arg(n));
        if (!QFileInfo::exists(file))
            return file;
    }
}

void installQtTranslation()
{
    static bool done = false;
    if (done || !QCoreApplication::instance())
        return;
    // Marked done before loading, so a failed load is not tried again on a later call.
    done = true;
    // Owned by the application object; a translator that loads nothing is deleted at once.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::Czech, QLocale::CzechRepublic), QStringLiteral("qt"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace report
