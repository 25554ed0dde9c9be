#include "SpoolFile.h"

#include "dbase/FileCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace report {

namespace {

constexpr qsizetype HeldBytes = 64 * 1024;

QString randomTag()
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < 6; ++i)
        tag += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)]);
    return tag;
}

} // namespace

SpoolFile::~SpoolFile()
{
    closeFile();
    if (!m_path.isEmpty() && dbase::filecalls::before() == 0)
        ::unlink(QFile::encodeName(m_path).constData());
}

QString SpoolFile::folder()
{
    // Qt answers an empty path for a TMPDIR that does not exist, which would
    // make the file in the working folder and name no folder in a message.
    const QString temp = QDir::tempPath();
    return temp.isEmpty() ? QDir::cleanPath(qEnvironmentVariable("TMPDIR")) : temp;
}

bool SpoolFile::create()
{
    // The queue tells a job's kind by its name too; only the job's user
    // reads it.
    return create(folder(), QStringLiteral("kazetovna-"), QStringLiteral(".pdf"), 0600);
}

bool SpoolFile::createFor(const QString &target)
{
    // Hidden and tagged: a user's own file beside the target is never taken
    // for a leftover of ours.
    const QFileInfo info(target);
    return create(info.path(), QLatin1Char('.') + info.fileName() + QStringLiteral(".tisk-"),
                  QString(), 0666);
}

bool SpoolFile::create(const QString &folder, const QString &prefix, const QString &suffix,
                       mode_t mode)
{
    const QDir dir(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        if ((m_failure = dbase::filecalls::before()))
            return false;
        const QString path = dir.filePath(prefix + randomTag() + suffix);
        int fd = -1;
        do
            fd = ::open(QFile::encodeName(path).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            m_fd = fd;
            m_path = path;
            return open(QIODevice::WriteOnly);
        }
        if (errno != EEXIST) {
            m_failure = errno;
            return false;
        }
    }
    m_failure = EEXIST;
    return false;
}

qint64 SpoolFile::writeData(const char *data, qint64 size)
{
    if (m_failure || m_fd < 0)
        return -1;
    m_held.append(data, size);
    if (m_held.size() >= HeldBytes)
        writeHeld();
    return m_failure ? -1 : size;
}

void SpoolFile::writeHeld()
{
    std::size_t size = std::size_t(m_held.size());
    const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
    const int refused = dbase::filecalls::beforeWrite(m_path, std::size_t(at < 0 ? 0 : at), size);
    std::size_t done = 0;
    while (done < size && !m_failure) {
        const ssize_t n = ::write(m_fd, m_held.constData() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            m_failure = n < 0 ? errno : ENOSPC;
        else
            done += std::size_t(n);
    }
    if (!m_failure)
        m_failure = refused;
    m_held.clear();
}

bool SpoolFile::finish()
{
    if (m_fd >= 0 && !m_failure && !m_held.isEmpty())
        writeHeld();
    closeFile();
    return m_failure == 0;
}

void SpoolFile::sync()
{
    if (m_fd < 0 || m_failure)
        return;
    if ((m_failure = dbase::filecalls::before(dbase::filecalls::Call::Sync, m_path)))
        return;
    if (::fsync(m_fd) != 0)
        m_failure = errno;
}

bool SpoolFile::putInPlace(const QString &target)
{
    if (m_fd >= 0 && !m_failure && !m_held.isEmpty())
        writeHeld();
    // A file put in place is the user's: after a power cut it is there whole
    // or not at all.
    sync();
    if (!finish())
        return false;
    if ((m_failure = dbase::filecalls::before(dbase::filecalls::Call::Rename, m_path)))
        return false;
    if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) !=
        0) {
        m_failure = errno;
        return false;
    }
    m_path.clear();
    return true;
}

void SpoolFile::closeFile()
{
    if (m_fd < 0)
        return;
    // Some file systems report a write the disk did not take only here.
    if (::close(m_fd) != 0 && errno != EINTR && !m_failure)
        m_failure = errno;
    m_fd = -1;
    m_held.clear();
    QIODevice::close();
}

} // namespace report
