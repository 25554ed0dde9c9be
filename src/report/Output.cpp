#include "report/Output.h"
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
#include <QTranslator>

namespace report {

namespace {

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
        qAddPostRoutine(dropPrinter);
    }
    return *thePrinter;
}

bool hasPrinter()
{
    const QPrinter &printer = currentPrinter();
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty() &&
           !QPrinterInfo::printerInfo(printer.printerName()).isNull();
}

void printPlan(const PagePlan &plan, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(sheetLayout());
    printer.setCopyCount(1);
    printer.setDocName(plan.reportName());
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(tr("Tiskárna %1 nepřijala sestavu k tisku.").arg(printer.printerName()));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Progress progress(tr("Tisk sestavy"), tr("Tisknu sestavu..."), plan.pageCount());
    const QRectF sheet = sheetOnDevice(printer.resolution());
    for (int page = 0; page < plan.pageCount(); ++page) {
        if (page > 0)
            printer.newPage();
        progress.setValue(page + 1,
                          tr("Tisknu stranu %1 z %2").arg(page + 1).arg(plan.pageCount()));
        plan.paintScaled(painter, page, sheet);
    }
    painter.end();
}

void writePdf(const PagePlan &plan, const QString &fileName)
{
    QPdfWriter writer(fileName);
    if (!writer.setPageLayout(sheetLayout()))
        throw Error(
            tr("Nelze nastavit stránku souboru %1").arg(QDir::toNativeSeparators(fileName)));
    writer.setResolution(600);
    writer.setTitle(plan.reportName());
    writer.setCreator(QStringLiteral("Kazetovna 2000"));
    QPainter painter;
    if (!painter.begin(&writer))
        throw Error(tr("Nelze zapsat soubor %1").arg(QDir::toNativeSeparators(fileName)));
    const QRectF sheet = sheetOnDevice(writer.resolution());
    for (int page = 0; page < plan.pageCount(); ++page) {
        if (page > 0)
            writer.newPage();
        plan.paintScaled(painter, page, sheet);
    }
    painter.end();
}

QString pdfOutputFolder()
{
    return QString::fromLocal8Bit(qgetenv("KAZETOVNA_REPORT_PDF_DIR"));
}

QString nextPdfOutputFile(const QString &reportName, const QString &output)
{
    const QDir folder(pdfOutputFolder());
    folder.mkpath(QStringLiteral("."));
    const QString name = reportName.isEmpty() ? QStringLiteral("report") : reportName;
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
    done = true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::Czech, QLocale::CzechRepublic), QStringLiteral("qt"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace report
