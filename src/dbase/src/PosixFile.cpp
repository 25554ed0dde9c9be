#include "PosixFile.h"

#include "SystemReason.h"
#include "dbase/Error.h"
#include "dbase/FileCalls.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace dbase::detail {

bool PosixFile::open(const QString &path, bool write)
{
    close();
    m_path = path;
    const QByteArray native = QFile::encodeName(path);
    m_writable = write;
    m_readOnlyReason = 0;
    m_fd = ::open(native.constData(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (m_fd < 0 && write && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        const int refused = errno;
        m_fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        m_writable = false;
        m_readOnlyReason = m_fd >= 0 ? refused : 0;
    }
    return m_fd >= 0;
}

void PosixFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_writable = false;
    m_readOnlyReason = 0;
}

bool PosixFile::status(std::size_t &size, bool &regular) const
{
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return false;
    size = std::size_t(st.st_size);
    regular = S_ISREG(st.st_mode);
    return true;
}

bool PosixFile::stamp(std::size_t &size, qint64 &changed) const
{
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return false;
    size = std::size_t(st.st_size);
    changed = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

std::size_t PosixFile::readAt(std::size_t offset, char *bytes, std::size_t size) const
{
    const iovec part{bytes, size};
    return readAt(offset, &part, 1);
}

std::size_t PosixFile::readAt(std::size_t offset, const iovec *parts, int count) const
{
    constexpr int Most = 16;
    iovec rest[Most];
    count = std::min(count, Most);
    std::copy(parts, parts + count, rest);
    iovec *next = rest;
    std::size_t done = 0;
    while (count > 0) {
        const ssize_t n = ::preadv(m_fd, next, count, off_t(offset + done));
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            break;
        }
        done += std::size_t(n);
        // a short read goes on where it stopped
        std::size_t got = std::size_t(n);
        while (count > 0 && got >= next->iov_len) {
            got -= next->iov_len;
            ++next;
            --count;
        }
        if (count > 0) {
            next->iov_base = static_cast<char *>(next->iov_base) + got;
            next->iov_len -= got;
        }
    }
    return done;
}

void PosixFile::writeAt(std::size_t offset, const char *bytes, std::size_t size) const
{
    if (m_fd < 0)
        return;
    std::size_t written = size;
    if (const int refused = filecalls::beforeWrite(written)) {
        writeAll(offset, bytes, written);
        throw writeFailure(refused);
    }
    writeAll(offset, bytes, size);
}

void PosixFile::writeAll(std::size_t offset, const char *bytes, std::size_t size) const
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(m_fd, bytes + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw writeFailure(n < 0 ? errno : ENOSPC);
        done += std::size_t(n);
    }
}

Error PosixFile::writeFailure(int error) const
{
    return Error(QStringLiteral("Do souboru %1 nelze zapisovat: %2. Změna nebyla uložena.")
                     .arg(QDir::toNativeSeparators(m_path), systemReason(error)));
}

bool PosixFile::truncate(std::size_t size) const
{
    if (m_fd < 0)
        return true;
    if (const int refused = filecalls::before()) {
        errno = refused;
        return false;
    }
    int result = 0;
    do
        result = ::ftruncate(m_fd, off_t(size));
    while (result < 0 && errno == EINTR);
    return result == 0;
}

void PosixFile::writeAt(std::size_t offset, const char *first, std::size_t firstSize,
                        const char *second, std::size_t secondSize) const
{
    if (m_fd < 0)
        return;
    std::size_t written = firstSize + secondSize;
    if (const int refused = filecalls::beforeWrite(written)) {
        writeAll(offset, first, std::min(written, firstSize));
        if (written > firstSize)
            writeAll(offset + firstSize, second, written - firstSize);
        throw writeFailure(refused);
    }
    iovec parts[2] = {{const_cast<char *>(first), firstSize},
                      {const_cast<char *>(second), secondSize}};
    // a short or failed write is simply done again piece by piece, which
    // also reports the reason
    if (::pwritev(m_fd, parts, 2, off_t(offset)) == ssize_t(firstSize + secondSize))
        return;
    writeAll(offset, first, firstSize);
    writeAll(offset + firstSize, second, secondSize);
}

} // namespace dbase::detail
