// A job for the printer's queue: written whole into a spool file of its own
// and handed to the queue only then; a spool the disk did not take whole is
// dropped with one message saying why.
#include "PrintJob.h"
#include "PdfText.h"
#include "dbase/FileCalls.h"
#include "report/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using report::PrintJob;

namespace {

// The temporary folder pointed at one of the test's own, so that what a job
// leaves there is seen.
class SpoolFolder
{
public:
    SpoolFolder() : m_had(qEnvironmentVariableIsSet("TMPDIR")), m_old(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    }
    ~SpoolFolder()
    {
        if (m_had)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }
    QString path() const { return m_dir.path(); }
    QStringList files() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

private:
    QTemporaryDir m_dir;
    bool m_had;
    QByteArray m_old;
};

// The printer's queue: the files handed to it, with their bytes as they
// were then.
struct Queue
{
    QStringList files;
    QList<QByteArray> bytes;

    PrintJob::HandOver handOver()
    {
        return [this](QPrinter &, const QString &file) {
            files << file;
            QFile spool(file);
            bytes << (spool.open(QIODevice::ReadOnly) ? spool.readAll() : QByteArray());
        };
    }
};

// A printer as a print sets it up: A4, the whole sheet, the report's name.
void setUp(QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setDocName(QStringLiteral("Seznam kazet"));
}

// Pages with a picture that does not compress, so that a job is written in
// several writes, and a word one inch from the sheet's top left corner.
void paintPages(PrintJob &job, int pages)
{
    QImage noise(512, 512, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate());
    const int inch = job.resolution();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            job.device().newPage();
        job.painter().drawImage(QRect(inch, 2 * inch, 2 * inch, 2 * inch), noise);
        job.painter().drawText(QRect(inch, inch, 3 * inch, inch), Qt::AlignLeft | Qt::AlignTop,
                               QStringLiteral("Strana%1").arg(page + 1));
    }
}

TEST(PrintJob, AWholeJobIsHandedToTheQueueOnceAsThePrintersSheets)
{
    SpoolFolder folder;
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer);
    Queue queue;
    {
        PrintJob job(printer, queue.handOver());
        paintPages(job, 3);
        EXPECT_TRUE(queue.files.isEmpty());
        job.finish();
        ASSERT_EQ(queue.files.size(), 1);
        EXPECT_EQ(QFileInfo(queue.files.first()).absolutePath(),
                  QDir(folder.path()).absolutePath());
    }
    // The spool goes with the job; the printer is left as it was.
    EXPECT_EQ(folder.files(), QStringList());
    EXPECT_TRUE(printer.outputFileName().isEmpty());

    QTemporaryDir dir;
    const QString handed = dir.filePath("handed.pdf");
    QFile copy(handed);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(queue.bytes.first());
    copy.close();
    QProcess check;
    check.start("pdfinfo", {handed});
    check.waitForFinished(60000);
    EXPECT_EQ(check.readAllStandardError(), QByteArray()); // a PDF without faults
    EXPECT_EQ(pdfPageCount(handed), 3);
    EXPECT_EQ(pdfInfo(handed, "Title"), "Seznam kazet");
    EXPECT_TRUE(pdfInfo(handed, "Page size").contains("(A4)"))
        << pdfInfo(handed, "Page size").toStdString();
    const auto words = pdfWords(handed);
    const PdfWord *word = findPdfWord(words, "Strana3", 2);
    ASSERT_TRUE(word);
    EXPECT_NEAR(word->rectMm.left(), 25.4, 1.0);
    EXPECT_NEAR(word->rectMm.top(), 25.4, 2.0);
}

TEST(PrintJob, AJobTheDiskDidNotTakeWholeIsDroppedWithOneMessage)
{
    using dbase::filecalls::Fault;
    using dbase::filecalls::Place;
    struct Case
    {
        const char *what;
        long nth; // the file call that fails: 1 makes the spool, 2 is its first write
        Fault fault;
        int error;
    } cases[] = {
        {"the folder refuses the spool", 1, Fault::Fail, EACCES},
        {"the disk is full", 2, Fault::Fail, ENOSPC},
        {"a write stops half-way", 2, Fault::Short, EFBIG},
        {"the disk fails later in the job", 3, Fault::Fail, EIO},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SpoolFolder folder;
        QPrinter printer(QPrinter::HighResolution);
        setUp(printer);
        Queue queue;
        QStringList messages;
        dbase::filecalls::arm(c.nth, c.fault, c.error);
        try {
            PrintJob job(printer, queue.handOver());
            paintPages(job, 3);
            job.finish();
        } catch (const report::Error &error) {
            messages << error.message();
        }
        dbase::filecalls::disarm();
        EXPECT_EQ(queue.files, QStringList());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.first().toStdString(),
                  QStringLiteral("Tisk se nepodařilo připravit. Do dočasné složky %1 nelze "
                                 "zapisovat: %2.")
                      .arg(QDir::toNativeSeparators(folder.path()),
                           dbase::filecalls::reason(c.error, Place::Folder))
                      .toStdString());
        EXPECT_EQ(folder.files(), QStringList());
    }
}

} // namespace
