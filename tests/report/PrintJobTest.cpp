// A job for the printer's queue: written whole into a spool file of its own
// and handed to the queue only then; a print to a file is put in the file's
// place only then. A job the disk did not take whole is dropped with one
// message saying why and what to change.
#include "PrintJob.h"
#include "../ForkedChild.h"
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
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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
    // The temporary folder is named and TMPDIR given as what to change; the
    // program folder has nothing to do with it.
    const QString elsewhere =
        QStringLiteral("nastavte proměnnou prostředí TMPDIR na jinou dočasnou "
                       "složku, do které zapisovat lze, a spusťte program "
                       "znovu");
    struct Case
    {
        const char *what;
        long nth; // the file call that fails: 1 makes the spool, 2 is its first write
        Fault fault;
        int error;
        QString reason;
    } cases[] = {
        {"the folder refuses the spool", 1, Fault::Fail, EACCES,
         "nemáte právo do složky zapisovat; " + elsewhere},
        {"the folder is on a read-only disk", 1, Fault::Fail, EROFS,
         "složka leží na disku, na který nelze zapisovat; " + elsewhere},
        {"the disk is full", 2, Fault::Fail, ENOSPC,
         "na disku není volné místo; uvolněte místo na disku nebo " + elsewhere},
        {"a write stops half-way", 2, Fault::Short, EFBIG,
         dbase::filecalls::reason(EFBIG, Place::Folder)},
        {"the disk fails later in the job", 3, Fault::Fail, EIO,
         "disk ohlásil chybu čtení nebo zápisu; " + elsewhere},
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
                      .arg(QDir::toNativeSeparators(folder.path()), c.reason)
                      .toStdString());
        EXPECT_EQ(folder.files(), QStringList());
    }
}

TEST(PrintJob, AMissingTemporaryFolderIsNamedWithTheVariableThatChoosesIt)
{
    SpoolFolder folder;
    const QString missing = QDir(folder.path()).filePath("chybi");
    qputenv("TMPDIR", QFile::encodeName(missing));
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer);
    Queue queue;
    try {
        PrintJob job(printer, queue.handOver());
        FAIL() << "a job began without its spool";
    } catch (const report::Error &error) {
        EXPECT_EQ(error.message().toStdString(),
                  QStringLiteral("Tisk se nepodařilo připravit. Do dočasné složky %1 nelze "
                                 "zapisovat: složka neexistuje; nastavte proměnnou prostředí "
                                 "TMPDIR na jinou dočasnou složku, do které zapisovat lze, a "
                                 "spusťte program znovu.")
                      .arg(QDir::toNativeSeparators(missing))
                      .toStdString());
    }
    EXPECT_EQ(queue.files, QStringList());
}

// A printer that prints to a file, in a folder of the test's own.
class FilePrinter
{
public:
    FilePrinter() : printer(QPrinter::HighResolution)
    {
        setUp(printer);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file());
    }
    QString file() const { return m_dir.filePath("sestava.pdf"); }
    QString path() const { return m_dir.path(); }
    QStringList files() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    QByteArray bytes() const
    {
        QFile file(this->file());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void leave(const QByteArray &bytes) const
    {
        QFile file(this->file());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QPrinter printer;

private:
    QTemporaryDir m_dir;
};

// The messages of one print of three pages.
QStringList printToFile(QPrinter &printer)
{
    QStringList messages;
    try {
        PrintJob job(printer);
        paintPages(job, 3);
        job.finish();
    } catch (const report::Error &error) {
        messages << error.message();
    }
    return messages;
}

TEST(PrintJob, APrintToAFileIsThereOnlyWholeAndAsAnyNewFileThere)
{
    FilePrinter target;
    target.leave("an older print");
    const QFile::Permissions fresh = [&] {
        QFile other(QDir(target.path()).filePath("other"));
        other.open(QIODevice::WriteOnly);
        const QFile::Permissions permissions = other.permissions();
        other.remove();
        return permissions;
    }();
    std::vector<dbase::filecalls::Traced> calls;
    {
        PrintJob job(target.printer);
        paintPages(job, 3);
        // Until the job is finished, the file is the older print.
        EXPECT_EQ(target.bytes(), "an older print");
        dbase::filecalls::startTrace();
        job.finish();
        calls = dbase::filecalls::endTrace();
    }
    // Its bytes reach the disk before it takes the file's place, so that a
    // power cut leaves the one print or the other; the folder is synced
    // after the rename, so that the print once done stays.
    ASSERT_GE(calls.size(), 3u);
    const dbase::filecalls::Traced &sync = calls[calls.size() - 3];
    const dbase::filecalls::Traced &rename = calls[calls.size() - 2];
    const dbase::filecalls::Traced &folderSync = calls.back();
    EXPECT_EQ(sync.call, dbase::filecalls::Call::Sync);
    EXPECT_EQ(sync.place, dbase::filecalls::Place::File);
    EXPECT_EQ(rename.call, dbase::filecalls::Call::Rename);
    EXPECT_EQ(sync.file, rename.file);
    EXPECT_NE(rename.file, target.file());
    EXPECT_EQ(rename.target, target.file());
    EXPECT_EQ(folderSync.call, dbase::filecalls::Call::Sync);
    EXPECT_EQ(folderSync.place, dbase::filecalls::Place::Folder);
    EXPECT_EQ(folderSync.file, target.path());
    EXPECT_EQ(target.files(), QStringList({"sestava.pdf"}));
    EXPECT_EQ(QFile::permissions(target.file()), fresh);
    EXPECT_EQ(pdfPageCount(target.file()), 3);
    EXPECT_EQ(pdfInfo(target.file(), "Title"), "Seznam kazet");
    const auto words = pdfWords(target.file());
    const PdfWord *word = findPdfWord(words, "Strana2", 1);
    ASSERT_TRUE(word);
    EXPECT_NEAR(word->rectMm.left(), 25.4, 1.0);
    EXPECT_NEAR(word->rectMm.top(), 25.4, 2.0);
}

TEST(PrintJob, APrintToAFileTheDiskDidNotTakeWholeLeavesTheFileAsItWasWithOneMessage)
{
    using dbase::filecalls::Fault;
    using dbase::filecalls::Place;
    // The calls of a whole print: the new file, its writes, its sync, the
    // rename that puts it in place and the sync of its folder.
    long calls = 0;
    {
        FilePrinter target;
        dbase::filecalls::arm(1000000, Fault::Fail);
        EXPECT_EQ(printToFile(target.printer), QStringList());
        calls = dbase::filecalls::count();
        dbase::filecalls::disarm();
        ASSERT_GT(calls, 4);
    }
    const QString another = QStringLiteral("zvolte v nastavení tiskárny jiný soubor");
    struct Case
    {
        const char *what;
        long nth;
        Fault fault;
        int error;
        QString reason;
        bool replaced = false; // the print has taken the older one's place
    } cases[] = {
        {"the folder refuses the new file", 1, Fault::Fail, EACCES,
         "nemáte právo do složky zapisovat; " + another},
        {"the disk is full at once", 2, Fault::Fail, ENOSPC,
         "na disku není volné místo; uvolněte místo na disku nebo " + another},
        {"a write stops half-way", 3, Fault::Short, ENOSPC,
         "na disku není volné místo; uvolněte místo na disku nebo " + another},
        {"the disk fails at the last write", calls - 3, Fault::Fail, EIO,
         "disk ohlásil chybu čtení nebo zápisu; " + another},
        {"the sync fails", calls - 2, Fault::Fail, EIO,
         "disk ohlásil chybu čtení nebo zápisu; " + another},
        {"the rename is refused", calls - 1, Fault::Fail, EACCES,
         "nemáte právo do souboru zapisovat; " + another},
        // The print may not outlast a power cut: it is not reported done.
        {"the folder's sync fails", calls, Fault::Fail, EIO,
         "disk ohlásil chybu čtení nebo zápisu; " + another, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FilePrinter target;
        target.leave("an older print");
        dbase::filecalls::arm(c.nth, c.fault, c.error);
        const QStringList messages = printToFile(target.printer);
        dbase::filecalls::disarm();
        EXPECT_EQ(messages,
                  QStringList(QStringLiteral("Tisk se nepodařil. Do souboru %1 nelze zapisovat: "
                                             "%2.")
                                  .arg(QDir::toNativeSeparators(target.file()), c.reason)));
        EXPECT_EQ(target.files(), QStringList({"sestava.pdf"}));
        if (c.replaced) {
            EXPECT_EQ(pdfPageCount(target.file()), 3);
        } else {
            EXPECT_EQ(target.bytes(), "an older print");
        }
    }
}

TEST(PrintJob, APrintToAFileWhereNoneCanBeIsRefusedWithoutLeavingAnything)
{
    struct Case
    {
        const char *what;
        const char *name; // of the file printed to, in a folder of the test's
        const char *reason;
        const char *link = nullptr; // what a link at that name points to
    } cases[] = {
        {"the folder is missing", "chybi/sestava.pdf", "složka neexistuje"},
        {"a folder is there", "slozka", "na místě souboru je složka"},
        {"a link to a folder is there", "odkaz", "na místě souboru je složka", "slozka"},
        {"a link points to itself", "odkaz", "symbolické odkazy na místě souboru tvoří smyčku",
         "odkaz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir("slozka"));
        const QString file = dir.filePath(c.name);
        if (c.link) {
            ASSERT_EQ(::symlink(c.link, QFile::encodeName(file).constData()), 0);
        }
        QPrinter printer(QPrinter::HighResolution);
        setUp(printer);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        EXPECT_EQ(
            printToFile(printer),
            QStringList(QStringLiteral("Tisk se nepodařil. Do souboru %1 nelze zapisovat: "
                                       "%2; zvolte v nastavení tiskárny jiný soubor.")
                            .arg(QDir::toNativeSeparators(file), QString::fromUtf8(c.reason))));
        EXPECT_EQ(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            c.link ? QStringList({"odkaz", "slozka"}) : QStringList({"slozka"}));
        EXPECT_TRUE(QDir(dir.filePath("slozka")).isEmpty());
    }
}

// What a symbolic link points to, empty for no link.
QString linkTarget(const QString &path)
{
    QByteArray to(4096, '\0');
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), to.data(), to.size());
    return size < 0 ? QString() : QFile::decodeName(to.left(size));
}

mode_t modeOf(const QString &path)
{
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// The hidden files in a folder.
QStringList hiddenFiles(const QString &folder)
{
    return QDir(folder).entryList(QStringList(".*"), QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot);
}

TEST(PrintJob, APrintToALinkGoesWhereTheLinkPointsWithThePermissionsOfTheFileItReplaces)
{
    const mode_t umask = ::umask(0);
    ::umask(umask);
    struct Case
    {
        const char *what;
        const char *link;    // what tisky/sestava.pdf points to, "@" the test's folder
        const char *further; // what archiv/odkaz.pdf points to
        const char *written; // the file that ends as the print
        mode_t older;        // that file's permissions before, 0 for no file
    } cases[] = {
        {"a file", nullptr, nullptr, "tisky/sestava.pdf", 0640},
        {"a file only its owner reads", nullptr, nullptr, "tisky/sestava.pdf", 0600},
        {"a relative link", "../archiv/skutecna.pdf", nullptr, "archiv/skutecna.pdf", 0604},
        {"an absolute link", "@/archiv/skutecna.pdf", nullptr, "archiv/skutecna.pdf", 0640},
        {"a link to a link", "../archiv/odkaz.pdf", "skutecna.pdf", "archiv/skutecna.pdf", 0600},
        {"a link to no file yet", "../archiv/nova.pdf", nullptr, "archiv/nova.pdf", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QDir root(dir.path());
        ASSERT_TRUE(root.mkdir("tisky"));
        ASSERT_TRUE(root.mkdir("archiv"));
        const QString chosen = root.filePath("tisky/sestava.pdf");
        const QString written = root.filePath(c.written);
        if (c.older) {
            QFile older(written);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("an older print");
            older.close();
            ASSERT_EQ(::chmod(QFile::encodeName(written).constData(), c.older), 0);
        }
        const QString link = QString::fromUtf8(c.link).replace("@", dir.path());
        if (c.link) {
            ASSERT_EQ(::symlink(QFile::encodeName(link).constData(),
                                QFile::encodeName(chosen).constData()),
                      0);
        }
        if (c.further) {
            ASSERT_EQ(::symlink(c.further,
                                QFile::encodeName(root.filePath("archiv/odkaz.pdf")).constData()),
                      0);
        }
        QPrinter printer(QPrinter::HighResolution);
        setUp(printer);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(chosen);

        EXPECT_EQ(printToFile(printer), QStringList());
        EXPECT_EQ(pdfPageCount(written), 3);
        EXPECT_EQ(modeOf(written), c.older ? c.older : 0666 & ~umask);
        // The links are left as they were, and no hidden file beside them.
        EXPECT_EQ(linkTarget(chosen), c.link ? link : QString());
        if (c.further) {
            EXPECT_EQ(linkTarget(root.filePath("archiv/odkaz.pdf")), c.further);
        }
        EXPECT_EQ(hiddenFiles(root.filePath("tisky")), QStringList());
        EXPECT_EQ(hiddenFiles(root.filePath("archiv")), QStringList());
    }
}

// Holds a lock on a file from another process, as a print still writing
// there does, until it goes.
class LockingChild
{
public:
    explicit LockingChild(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        m_pid = forkedchild::Start([&] {
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            struct flock lock = {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            const char locked = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
            char ignored;
            if (::write(ready[1], &locked, 1) == 1)
                while (::read(release[0], &ignored, 1) < 0 && errno == EINTR) {
                }
            return 0;
        });
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char locked = 0;
        while (::read(ready[0], &locked, 1) < 0 && errno == EINTR) {
        }
        ::close(ready[0]);
        m_locked = m_pid > 0 && locked;
    }
    ~LockingChild()
    {
        if (m_release >= 0)
            ::close(m_release);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    bool locked() const { return m_locked; }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_locked = false;
};

TEST(PrintJob, APrintRemovesTheHiddenFilesOfKilledPrintsThatNoPrintHolds)
{
    FilePrinter target;
    const QDir folder(target.path());
    auto leave = [&](const QString &name) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("part of a print");
    };
    // Left by prints killed while they wrote: no print holds them.
    const QStringList killed = {".sestava.pdf.tisk-abc123", ".jina sestava.pdf.tisk-zz9999"};
    // The user's own, whatever their names look like.
    const QStringList users = {"sestava.pdf.tisk-abc123", ".sestava.pdf.tisk-abc12",
                               ".sestava.pdf.tisk-abc123.pdf", ".sestava.pdf.tisk-ABC123",
                               ".poznamky"};
    for (const QString &name : killed + users)
        leave(name);
    // Of prints still writing: one in another process, one through another
    // open file of this one.
    const QString child = ".sestava.pdf.tisk-dite01";
    const QString here = ".sestava.pdf.tisk-tady01";
    LockingChild holder(folder.filePath(child));
    ASSERT_TRUE(holder.locked());
    const int fd = ::open(QFile::encodeName(folder.filePath(here)).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);

    EXPECT_EQ(printToFile(target.printer), QStringList());
    ::close(fd);

    QStringList left = users + QStringList{child, here, "sestava.pdf"};
    left.sort();
    QStringList files = target.files();
    files.sort();
    EXPECT_EQ(files.join(" | ").toStdString(), left.join(" | ").toStdString());
    EXPECT_EQ(pdfPageCount(target.file()), 3);
}

TEST(PrintJob, APrintStillWritingKeepsItsHiddenFileWhileAnotherPrintsIntoTheFolder)
{
    FilePrinter first;
    QPrinter second(QPrinter::HighResolution);
    setUp(second);
    second.setOutputFormat(QPrinter::PdfFormat);
    second.setOutputFileName(QDir(first.path()).filePath("druha.pdf"));
    QStringList messages;
    try {
        PrintJob job(first.printer);
        paintPages(job, 3);
        messages << printToFile(second);
        job.finish();
    } catch (const report::Error &error) {
        messages << error.message();
    }
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(first.files(), QStringList({"druha.pdf", "sestava.pdf"}));
    EXPECT_EQ(pdfPageCount(first.file()), 3);
    EXPECT_EQ(pdfPageCount(QDir(first.path()).filePath("druha.pdf")), 3);
}

} // namespace
