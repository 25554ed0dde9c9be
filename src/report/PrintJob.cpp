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
#include <cerrno>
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

// Why a file of a print could not be written, ending with what the user can
// do. Where a place that takes files elsewhere helps, 'remedy' says how to
// choose one: the engine's own words advise moving the program folder, which
// does not help here.
QString writeReason(int error, dbase::filecalls::Place place, const QString &remedy)
{
    const bool folder = place == dbase::filecalls::Place::Folder;
    QString what;
    switch (error) {
    case ENOSPC:
        return tr("na disku není volné místo; uvolněte místo na disku nebo %1").arg(remedy);
#ifdef EDQUOT
    case EDQUOT:
        return tr("byla vyčerpána vaše kvóta na disku; uvolněte místo na disku nebo %1")
            .arg(remedy);
#endif
    case EACCES:
    case EPERM:
        what = folder ? tr("nemáte právo do složky zapisovat")
                      : tr("nemáte právo do souboru zapisovat");
        break;
    case EROFS:
        what = folder ? tr("složka leží na disku, na který nelze zapisovat")
                      : tr("soubor leží na disku, na který nelze zapisovat");
        break;
    case EIO:
        what = tr("disk ohlásil chybu čtení nebo zápisu");
        break;
    case ENOENT:
        what = tr("složka neexistuje");
        break;
    case ENOTDIR:
        what = tr("na místě složky je soubor");
        break;
    case EISDIR:
        what = tr("na místě souboru je složka");
        break;
    case ELOOP:
        what = tr("symbolické odkazy na místě souboru tvoří smyčku");
        break;
    default:
        return dbase::filecalls::reason(error, place);
    }
    return what + QStringLiteral("; ") + remedy;
}

Error spoolFailure(int error)
{
    // The temporary folder is the system's choice, not the program's: the
    // variable that names it is what the user changes.
    return Error(tr("Tisk se nepodařilo připravit. Do dočasné složky %1 nelze zapisovat: %2.")
                     .arg(QDir::toNativeSeparators(SpoolFile::folder()),
                          writeReason(error, dbase::filecalls::Place::Folder,
                                      tr("nastavte proměnnou prostředí TMPDIR na jinou "
                                         "dočasnou složku, do které zapisovat lze, a spusťte "
                                         "program znovu"))));
}

Error fileFailure(const QString &file, int error, dbase::filecalls::Place place)
{
    const QString shown = QDir::toNativeSeparators(file);
    if (!error)
        return Error(tr("Tisk se nepodařil. Soubor %1 se nepodařilo zapsat celý.").arg(shown));
    return Error(
        tr("Tisk se nepodařil. Do souboru %1 nelze zapisovat: %2.")
            .arg(shown, writeReason(error, place, tr("zvolte v nastavení tiskárny jiný soubor"))));
}

} // namespace

PrintJob::PrintJob(QPrinter &printer)
    : PrintJob(printer, printer.outputFormat() == QPrinter::NativeFormat ? HandOver(handToQueue)
                                                                         : HandOver())
{
}

PrintJob::PrintJob(QPrinter &printer, HandOver handOver) : m_printer(printer)
{
    m_target = printer.outputFileName();
    if (!m_target.isEmpty()) {
        // Qt's engine would write the file itself and not look at what the
        // disk answers: the job is written beside it and put in its place
        // whole.
        m_spool = std::make_unique<SpoolFile>();
        if (!m_spool->createFor(m_target))
            throw fileFailure(m_target, m_spool->failure(), dbase::filecalls::Place::Folder);
    } else if (handOver) {
        m_handOver = std::move(handOver);
        m_spool = std::make_unique<SpoolFile>();
        if (!m_spool->create())
            throw spoolFailure(m_spool->failure());
    }
    if (m_spool) {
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
    m_painter.end();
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
    if (!m_spool) {
        if (!ended)
            throw Error(tr("Tiskárna %1 nepřijala sestavu k tisku.").arg(m_printer.printerName()));
        return;
    }
    // A job that did not reach the disk whole goes with its file.
    auto drop = [this] {
        const int error = m_spool->failure();
        m_writer.reset();
        m_spool.reset();
        return error;
    };
    if (!m_target.isEmpty()) {
        if (!ended || !m_spool->putInPlace())
            throw fileFailure(m_target, drop(), dbase::filecalls::Place::File);
        return;
    }
    if (!m_spool->finish() || !ended) {
        if (const int error = drop())
            throw spoolFailure(error);
        throw Error(tr("Tiskárna %1 nepřijala sestavu k tisku.").arg(m_printer.printerName()));
    }
    m_handOver(m_printer, m_spool->fileName());
}

} // namespace report
