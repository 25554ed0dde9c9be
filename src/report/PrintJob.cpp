#include "PrintJob.h"
#include "SpoolFile.h"
#include "dbase/FileCalls.h"
#include "report/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <utility>

namespace report {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("report::Output", text);
}

// The queue's own library, the one Qt's printer engines use. Only its two
// functions of a plain C interface are needed, so it is loaded when a job is
// handed over rather than built against.
struct CupsOption
{
    char *name;
    char *value;
};
using CupsPrintFile = int (*)(const char *printer, const char *file, const char *title,
                              int optionCount, CupsOption *options);
using CupsLastErrorString = const char *(*)();

// Where Qt's engine keeps the queue options chosen in the printer set-up
// (name and value by turns); the key is Qt's own, not in its public headers.
constexpr auto QueueOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The options Qt's engine gives the queue with a job of this printer.
QList<std::pair<QByteArray, QByteArray>> queueOptions(QPrinter &printer)
{
    QList<std::pair<QByteArray, QByteArray>> options;
    const QPageLayout layout = printer.pageLayout();
    options.emplace_back("media", layout.pageSize().key().toLocal8Bit());
    if (printer.copyCount() > 1) {
        options.emplace_back("copies", QByteArray::number(printer.copyCount()));
        if (printer.collateCopies())
            options.emplace_back("Collate", "True");
    }
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.emplace_back("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        options.emplace_back("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide:
        options.emplace_back("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplace_back("sides", "two-sided-short-edge");
        break;
    }
    if (!portrait)
        options.emplace_back("landscape", "true");
    // The job is written in colour; the queue turns it grey where that was
    // chosen.
    if (printer.colorMode() == QPrinter::GrayScale)
        options.emplace_back("print-color-mode", "monochrome");
    const QStringList chosen = printer.printEngine()->property(QueueOptionsKey).toStringList();
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        options.emplace_back(chosen.at(i).toLocal8Bit(), chosen.at(i + 1).toLocal8Bit());
    return options;
}

void handToQueue(QPrinter &printer, const QString &file)
{
    QLibrary cups(QStringLiteral("cups"), 2);
    const auto printFile = reinterpret_cast<CupsPrintFile>(cups.resolve("cupsPrintFile"));
    const auto lastError =
        reinterpret_cast<CupsLastErrorString>(cups.resolve("cupsLastErrorString"));
    if (!printFile)
        throw Error(tr("Tiskárna %1 nepřijala sestavu k tisku: %2")
                        .arg(printer.printerName(), cups.errorString()));
    QList<std::pair<QByteArray, QByteArray>> options = queueOptions(printer);
    QList<CupsOption> raw;
    for (auto &[name, value] : options)
        raw.append(CupsOption{name.data(), value.data()});
    // The queue knows a printer by its name without the instance.
    const QByteArray queue = printer.printerName().section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    if (printFile(queue.constData(), QFile::encodeName(file).constData(),
                  printer.docName().toLocal8Bit().constData(), int(raw.size()), raw.data()) == 0)
        throw Error(tr("Tiskárna %1 nepřijala sestavu k tisku: %2")
                        .arg(printer.printerName(),
                             lastError ? QString::fromLocal8Bit(lastError()) : QString()));
}

// The sheet a spooled job is painted on: the printer's, painted from its
// corner where the printer paints the whole sheet.
QPageLayout sheetOf(const QPrinter &printer)
{
    QPageLayout layout = printer.pageLayout();
    if (printer.fullPage()) {
        layout.setMode(QPageLayout::FullPageMode);
        layout.setMargins(QMarginsF());
    }
    return layout;
}

Error spoolFailure(int error)
{
    return Error(tr("Tisk se nepodařilo připravit. Do dočasné složky %1 nelze zapisovat: %2.")
                     .arg(QDir::toNativeSeparators(SpoolFile::folder()),
                          dbase::filecalls::reason(error, dbase::filecalls::Place::Folder)));
}

} // namespace

PrintJob::PrintJob(QPrinter &printer)
    : PrintJob(printer, printer.outputFormat() == QPrinter::NativeFormat ? HandOver(handToQueue)
                                                                         : HandOver())
{
}

PrintJob::PrintJob(QPrinter &printer, HandOver handOver) : m_printer(printer)
{
    if (handOver && printer.outputFileName().isEmpty()) {
        m_handOver = std::move(handOver);
        m_spool = std::make_unique<SpoolFile>();
        if (!m_spool->create())
            throw spoolFailure(m_spool->failure());
        m_writer = std::make_unique<QPdfWriter>(m_spool.get());
        m_writer->setPageLayout(sheetOf(printer));
        m_writer->setResolution(printer.resolution());
        m_writer->setTitle(printer.docName());
        m_writer->setCreator(printer.creator());
    }
    if (!m_painter.begin(&device()))
        throw Error(tr("Tiskárna %1 nepřijala sestavu k tisku.").arg(printer.printerName()));
}

PrintJob::~PrintJob()
{
    // A spooled job goes with its file.
    if (m_finished || m_spool)
        return;
    // Engines that can take a job back from the queue do so here.
    m_printer.abort();
    const QString file = m_printer.outputFileName();
    m_painter.end();
    QFile::remove(file);
}

QPagedPaintDevice &PrintJob::device()
{
    if (m_writer)
        return *m_writer;
    return m_printer;
}

int PrintJob::resolution() const
{
    return m_writer ? m_writer->resolution() : m_printer.resolution();
}

void PrintJob::finish()
{
    m_finished = true;
    const bool ended = m_painter.end();
    if (!m_spool)
        return;
    if (!m_spool->finish() || !ended) {
        const int error = m_spool->failure();
        m_writer.reset();
        m_spool.reset();
        if (error)
            throw spoolFailure(error);
        throw Error(tr("Tiskárna %1 nepřijala sestavu k tisku.").arg(m_printer.printerName()));
    }
    m_handOver(m_printer, m_spool->fileName());
}

} // namespace report
