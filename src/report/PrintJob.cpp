#include "PrintJob.h"
#include "report/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryFile>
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

} // namespace

PrintJob::PrintJob(QPrinter &printer) : m_printer(printer)
{
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty()) {
        // Any name but one ending in .pdf keeps the printer's engine.
        m_spool = std::make_unique<QTemporaryFile>(
            QDir::temp().filePath(QStringLiteral("kazetovna-XXXXXX.job")));
        if (!m_spool->open())
            throw Error(tr("Tiskárna %1 nepřijala sestavu k tisku.").arg(printer.printerName()));
        m_spool->close();
        printer.setOutputFileName(m_spool->fileName());
    }
    if (!m_painter.begin(&printer)) {
        restorePrinter();
        throw Error(tr("Tiskárna %1 nepřijala sestavu k tisku.").arg(printer.printerName()));
    }
}

PrintJob::~PrintJob()
{
    if (m_finished)
        return;
    // Engines that can take a job back from the queue do so here.
    m_printer.abort();
    const QString file = m_printer.outputFileName();
    m_painter.end();
    restorePrinter();
    if (!m_spool)
        QFile::remove(file);
}

void PrintJob::finish()
{
    m_finished = true;
    m_painter.end();
    if (!m_spool)
        return;
    restorePrinter();
    handToQueue(m_printer, m_spool->fileName());
}

void PrintJob::restorePrinter()
{
    if (m_spool)
        m_printer.setOutputFileName(QString());
}

} // namespace report
