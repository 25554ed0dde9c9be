#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <sys/types.h>

namespace report {

// The file a print job is written into before it is handed over: to the
// printer's queue from the temporary folder, or put in place of the file a
// printer prints to. Qt's PDF writer does not look at what its writes
// answer; this file keeps the first refusal of the disk and takes nothing
// after it, so a job that did not reach the disk whole is known. Its calls
// ask the engine's file seam first, as the program's own file changes do.
// The file goes with the object unless it was put in place.
class SpoolFile : public QIODevice
{
public:
    SpoolFile() = default;
    ~SpoolFile() override;
    SpoolFile(const SpoolFile &) = delete;
    SpoolFile &operator=(const SpoolFile &) = delete;

    // The folder the files for the queue are made in.
    static QString folder();

    // Makes the file for the queue and opens it for writing; false, with
    // failure() set, when the folder does not take it.
    bool create();
    // The same for a job that ends as 'target': the file is made hidden
    // beside it, with the permissions a new file there gets, and locked
    // while it is written. Where 'target' is a symbolic link, the job ends
    // as the file the link points to, and the file is made beside that one.
    // The hidden files that killed prints left in that folder, those no
    // print holds, are removed.
    bool createFor(const QString &target);
    QString fileName() const { return m_path; }
    // Writes what is still held and closes the file; false when any of it
    // did not reach the disk.
    bool finish();
    // Finishes a file made by createFor(), makes its bytes reach the disk
    // and puts it in place of its target, replacing what was there and
    // keeping that file's permissions; false, with failure() set, when any
    // step is refused: the file is then still the object's, unless only the
    // sync of the folder after the rename failed.
    bool putInPlace();
    // The errno value of the first call the disk refused, 0 while none was.
    int failure() const { return m_failure; }

    bool isSequential() const override { return true; }
    void close() override { finish(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool create(const QString &folder, const QString &prefix, const QString &suffix, mode_t mode,
                bool locked);
    void writeHeld();
    void sync();
    void closeFile();
    bool lock();

    int m_fd = -1;
    // The same open file as m_fd, kept open until the file is put in place
    // or removed: it holds the file's lock after m_fd is closed.
    int m_lockFd = -1;
    QString m_path;
    // Where a file made by createFor() is put, links followed.
    QString m_target;
    // Bytes gathered for one write: the PDF writer hands them over a few at
    // a time.
    QByteArray m_held;
    int m_failure = 0;
};

} // namespace report
