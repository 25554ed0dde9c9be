#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace report {

// The file a print job for the printer's queue is written into, in the
// temporary folder, before it is handed over. Qt's PDF writer does not look
// at what its writes answer; this file keeps the first refusal of the disk
// and takes nothing after it, so a job that did not reach the disk whole is
// known. Its calls ask the engine's file seam first, as the program's own
// file changes do. The file goes with the object.
class SpoolFile : public QIODevice
{
public:
    SpoolFile() = default;
    ~SpoolFile() override;
    SpoolFile(const SpoolFile &) = delete;
    SpoolFile &operator=(const SpoolFile &) = delete;

    // The folder the files are made in.
    static QString folder();

    // Makes the file and opens it for writing; false, with failure() set,
    // when the folder does not take it.
    bool create();
    QString fileName() const { return m_path; }
    // Writes what is still held and closes the file; false when any of it
    // did not reach the disk.
    bool finish();
    // The errno value of the first call the disk refused, 0 while none was.
    int failure() const { return m_failure; }

    bool isSequential() const override { return true; }
    void close() override { finish(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    void writeHeld();
    void closeFile();

    int m_fd = -1;
    QString m_path;
    // Bytes gathered for one write: the PDF writer hands them over a few at
    // a time.
    QByteArray m_held;
    int m_failure = 0;
};

} // namespace report
