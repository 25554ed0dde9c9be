#include "SpoolFile.h"

#include "dbase/FileCalls.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace report {

namespace {

constexpr qsizetype HeldBytes = 64 * 1024;

} // namespace

SpoolFile::~SpoolFile()
{
    closeFile();
    if (!m_path.isEmpty() && dbase::filecalls::before() == 0)
        ::unlink(QFile::encodeName(m_path).constData());
}

QString SpoolFile::folder()
{
    return QDir::tempPath();
}

bool SpoolFile::create()
{
    if ((m_failure = dbase::filecalls::before()))
        return false;
    // The queue tells a job's kind by its name too.
    QByteArray name =
        QFile::encodeName(QDir(folder()).filePath(QStringLiteral("kazetovna-XXXXXX.pdf")));
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0) {
        m_failure = errno;
        return false;
    }
    m_fd = fd;
    m_path = QFile::decodeName(name);
    return open(QIODevice::WriteOnly);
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
