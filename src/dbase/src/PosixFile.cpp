#include "PosixFile.h"

#include "Journaling.h"
#include "SystemReason.h"
#include "dbase/Error.h"
#include "dbase/FileCalls.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/aio_abi.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace dbase::detail {

namespace {

long systemSetup(unsigned depth, aio_context_t *context)
{
    return ::syscall(SYS_io_setup, long(depth), context);
}

long systemSubmit(aio_context_t context, long count, iocb **blocks)
{
    return ::syscall(SYS_io_submit, context, count, blocks);
}

long systemGetEvents(aio_context_t context, long least, long most, io_event *events)
{
    return ::syscall(SYS_io_getevents, context, least, most, events, nullptr);
}

long systemDestroy(aio_context_t context)
{
    return ::syscall(SYS_io_destroy, context);
}

AsyncReads g_asyncReads = {systemSetup, systemSubmit, systemGetEvents, systemDestroy};

// Reads at many places of files in two system calls, through the kernel's
// asynchronous reads: reads of a file's cached bytes complete at once,
// while they are submitted, so each costs no more than its copy. One
// context per thread, made at the first use; where the system refuses one,
// the parts are read one by one.
class ReadsAtOnce
{
public:
    static ReadsAtOnce &forThisThread()
    {
        static thread_local ReadsAtOnce reads;
        return reads;
    }
    ReadsAtOnce(const ReadsAtOnce &) = delete;
    ReadsAtOnce &operator=(const ReadsAtOnce &) = delete;
    ~ReadsAtOnce()
    {
        if (m_context)
            m_calls.destroy(m_context);
    }

    // How many of the parts (from the first) were read; the caller reads
    // the rest.
    std::size_t read(int fd, ReadPart *parts, std::size_t count)
    {
        if (!m_context)
            return 0;
        std::size_t done = 0;
        while (done < count) {
            const std::size_t batch = std::min(count - done, kDepth);
            for (std::size_t i = 0; i < batch; ++i) {
                ReadPart &part = parts[done + i];
                iocb &block = m_blocks[i];
                block = {};
                block.aio_data = i;
                block.aio_fildes = std::uint32_t(fd);
                block.aio_lio_opcode = IOCB_CMD_PREAD;
                block.aio_buf = reinterpret_cast<std::uint64_t>(part.bytes);
                block.aio_nbytes = part.size;
                block.aio_offset = std::int64_t(part.offset);
                m_pointers[i] = &block;
            }
            const long submitted = m_calls.submit(m_context, long(batch), m_pointers);
            if (submitted <= 0)
                return done;
            // every read submitted is reaped before anything else happens
            long reaped = 0;
            while (reaped < submitted) {
                const long n = m_calls.getEvents(m_context, submitted - reaped, submitted - reaped,
                                                 m_events + reaped);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                reaped += n;
            }
            for (long e = 0; e < reaped; ++e) {
                ReadPart &part = parts[done + m_events[e].data];
                part.got = m_events[e].res > 0 ? std::size_t(m_events[e].res) : 0;
            }
            if (reaped < submitted) {
                // Reads not given back may still be going on, into buffers
                // that the caller reads again and then gives to other rows:
                // destroying the context waits for them. Never again.
                m_calls.destroy(m_context);
                m_context = 0;
                return done;
            }
            done += std::size_t(submitted);
        }
        return done;
    }

private:
    static constexpr std::size_t kDepth = 128;
    ReadsAtOnce() : m_calls(g_asyncReads)
    {
        if (m_calls.setup(unsigned(kDepth), &m_context) != 0)
            m_context = 0;
    }

    const AsyncReads m_calls;
    aio_context_t m_context = 0;
    iocb m_blocks[kDepth];
    iocb *m_pointers[kDepth];
    io_event m_events[kDepth];
};

} // namespace

AsyncReads systemAsyncReads()
{
    return {systemSetup, systemSubmit, systemGetEvents, systemDestroy};
}

void setAsyncReads(const AsyncReads &calls)
{
    g_asyncReads = calls;
}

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
    struct stat st;
    if (m_fd >= 0 && ::fstat(m_fd, &st) == 0) {
        m_device = st.st_dev;
        m_inode = st.st_ino;
    }
    return m_fd >= 0;
}

void PosixFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_device = 0;
    m_inode = 0;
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

bool PosixFile::stamp(std::size_t &size, FileTime &changed) const
{
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return false;
    size = std::size_t(st.st_size);
    changed = {qint64(st.st_mtim.tv_sec), long(st.st_mtim.tv_nsec)};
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

void PosixFile::readParts(ReadPart *parts, std::size_t count) const
{
    for (std::size_t i = 0; i < count; ++i)
        parts[i].got = 0;
    // two submitted reads take as many system calls as reading two parts
    const std::size_t done =
        m_fd < 0 || count < 3 ? 0 : ReadsAtOnce::forThisThread().read(m_fd, parts, count);
    // what was not read, or only in part, is read as readAt() reads
    for (std::size_t i = 0; i < count; ++i) {
        ReadPart &part = parts[i];
        if (i >= done || part.got < part.size)
            part.got += readAt(part.offset + part.got, part.bytes + part.got, part.size - part.got);
    }
}

void PosixFile::readWholeAheadWhenCold() const
{
    // The kernel cuts one advice to its read-ahead window or the device's
    // largest request, whichever is larger (128 KB and more): a whole file
    // is advised window by window.
    constexpr off_t kWindow = off_t(128) << 10;
    constexpr int kSamples = 16;
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || st.st_size < kSamples * kWindow)
        return;
    // Places spread over the file, read without waiting: where a read would
    // wait for the disk, the bytes are not in memory. A file system that
    // cannot tell keeps its files in memory or reads them its own way.
    int cold = 0;
    for (int i = 0; i < kSamples; ++i) {
        char byte = 0;
        iovec part{&byte, 1};
        const off_t at = st.st_size / kSamples * i + st.st_size / (2 * kSamples);
        if (::preadv2(m_fd, &part, 1, at, RWF_NOWAIT) < 0 && errno == EAGAIN)
            ++cold;
    }
    if (2 * cold < kSamples)
        return;
    for (off_t at = 0; at < st.st_size; at += kWindow)
        ::posix_fadvise(m_fd, at, kWindow, POSIX_FADV_WILLNEED);
}

void PosixFile::writeAt(std::size_t offset, const char *bytes, std::size_t size) const
{
    if (m_fd < 0)
        return;
    journaling::beforeWrite(*this, offset, size);
    std::size_t written = size;
    if (const int refused = filecalls::beforeWrite(m_path, offset, written, {bytes, size})) {
        writeAll(offset, bytes, written);
        throw writeFailure(refused);
    }
    writeAll(offset, bytes, size);
}

int writeWhole(int fd, std::size_t offset, const char *bytes, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, bytes + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += std::size_t(n);
    }
    return 0;
}

void PosixFile::writeAll(std::size_t offset, const char *bytes, std::size_t size) const
{
    if (const int error = writeWhole(m_fd, offset, bytes, size))
        throw writeFailure(error);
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
    if (!journaling::beforeCut(*this, size))
        return false;
    if (const int refused = filecalls::before(filecalls::Call::Truncate, m_path, size)) {
        errno = refused;
        return false;
    }
    int result = 0;
    do
        result = ::ftruncate(m_fd, off_t(size));
    while (result < 0 && errno == EINTR);
    return result == 0;
}

void PosixFile::sync() const
{
    if (m_fd < 0 || m_aside)
        return;
    if (const int refused = filecalls::before(filecalls::Call::Sync, m_path))
        throw writeFailure(refused);
    // The bytes are what matters; the file's size, which reading them back
    // needs, comes with them.
    int result = 0;
    do
        result = ::fdatasync(m_fd);
    while (result < 0 && errno == EINTR);
    if (result != 0)
        throw writeFailure(errno);
}

void PosixFile::writeAt(std::size_t offset, const char *first, std::size_t firstSize,
                        const char *second, std::size_t secondSize) const
{
    if (m_fd < 0)
        return;
    journaling::beforeWrite(*this, offset, firstSize + secondSize);
    std::size_t written = firstSize + secondSize;
    if (const int refused = filecalls::beforeWrite(m_path, offset, written, {first, firstSize},
                                                   {second, secondSize})) {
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
