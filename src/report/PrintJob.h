#pragma once

#include <QPainter>
#include <QString>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

namespace report {

class SpoolFile;

// One job on a printer, from its first page until it is handed over whole or
// dropped.
//
// Qt's printer engines give a job to the printer's queue when the painter
// ends, cannot drop a job that has begun (QPrinter::abort() does nothing) and
// do not look at what the disk answers their writes. So a job is written as
// PDF into a spool file of our own, which keeps the disk's refusals, and is
// handed over only when it is finished and whole: to the queue, or, for a
// printer that prints to a file, put in that file's place (where a link
// stands at the file's name, in the place of the file it points to). A
// dropped job leaves nothing behind and the file as it was.
class PrintJob
{
public:
    // Gives a finished spool file to the printer's queue; throws Error when
    // the queue refuses it.
    using HandOver = std::function<void(QPrinter &printer, const QString &file)>;

    // Begins the job; throws when the printer does not take it or its spool
    // file cannot be made. A job for the system's printer goes to its queue,
    // that of a printer with an output file to the file.
    explicit PrintJob(QPrinter &printer);
    // The same with the queue given: the job of any printer that has no
    // output file of its own is spooled and handed to it.
    PrintJob(QPrinter &printer, HandOver handOver);
    // A job that was not finished is dropped.
    ~PrintJob();
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;

    QPainter &painter() { return m_painter; }
    // What the pages are painted on, and its dots per inch.
    QPagedPaintDevice &device();
    int resolution() const;
    // Ends the job and hands it over; throws when the spool file did not
    // reach the disk whole (the file is then removed and nothing is handed
    // over) or when the queue refuses the job.
    void finish();

private:
    QPrinter &m_printer;
    HandOver m_handOver;
    // The file the printer prints to, empty for a job for the queue.
    QString m_target;
    std::unique_ptr<SpoolFile> m_spool;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    bool m_finished = false;
};

} // namespace report
