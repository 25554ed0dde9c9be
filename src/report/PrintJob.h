#pragma once

#include <QPainter>
#include <QString>
#include <memory>

class QPrinter;
class QTemporaryFile;

namespace report {

// One job on a printer, from its first page until it is handed over whole or
// dropped.
//
// Qt's printer engines here make the whole job into a file and give it to
// the printer's queue when the painter ends, and they cannot drop a job that
// has begun (QPrinter::abort() does nothing). So a job for the queue is made
// in a file of our own and handed over only when it is finished; a printer
// that prints to a file writes that file, which a dropped job removes.
class PrintJob
{
public:
    // Begins the job; throws when the printer does not take it.
    explicit PrintJob(QPrinter &printer);
    // A job that was not finished is dropped.
    ~PrintJob();
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;

    QPainter &painter() { return m_painter; }
    // Ends the job and hands it to the printer's queue; throws when the queue
    // refuses it.
    void finish();

private:
    void restorePrinter();

    QPrinter &m_printer;
    // The file a job for the queue is made in.
    std::unique_ptr<QTemporaryFile> m_spool;
    QPainter m_painter;
    bool m_finished = false;
};

} // namespace report
