#pragma once

#include "dbase/Error.h"

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <linux/aio_abi.h>
#include <sys/types.h>
#include <sys/uio.h>

namespace dbase::detail {

// One of several reads at places of their own.
struct ReadPart
{
    std::size_t offset;
    char *bytes;
    std::size_t size;
    std::size_t got; // set by the read: fewer at the file's end or on an error
};

// The kernel's asynchronous reads, through which readParts() reads many
// parts at once; each returns what its system call does (errno set on a
// failure). A test stands in for them, to make them fail where the kernel
// never fails on its own, and puts back systemAsyncReads() after.
struct AsyncReads
{
    long (*setup)(unsigned depth, aio_context_t *context);
    long (*submit)(aio_context_t context, long count, iocb **blocks);
    long (*getEvents)(aio_context_t context, long least, long most, io_event *events);
    long (*destroy)(aio_context_t context);
};
AsyncReads systemAsyncReads();
// The calls a thread's first readParts() takes for its reads from then on.
void setAsyncReads(const AsyncReads &calls);

// Writes every byte at 'offset', again after an interrupted or partial
// write; 0, or the errno value of the failure (ENOSPC for a write that took
// nothing).
int writeWhole(int fd, std::size_t offset, const char *bytes, std::size_t size);

// A file's time of last change. Seconds and nanoseconds stay apart: a time
// after 2262 in nanoseconds alone does not fit in 64 bits.
struct FileTime
{
    qint64 seconds = 0;
    long nanoseconds = 0;
    friend bool operator==(const FileTime &, const FileTime &) = default;
};

// An open file reached by offsets (pread/pwrite), closed with its owner.
// The table keeps its own copy of the bytes in memory and writes through
// only what changed, so no stream buffering sits in between.
class PosixFile
{
public:
    PosixFile() = default;
    PosixFile(const PosixFile &) = delete;
    PosixFile &operator=(const PosixFile &) = delete;
    ~PosixFile() { close(); }

    // Opens for reading, and for writing too when 'write' asks for it;
    // where writing is refused (access rights, read-only media) it settles
    // for reading. False, with errno set, when the file cannot be opened.
    bool open(const QString &path, bool write);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    bool isWritable() const { return m_writable; }
    int descriptor() const { return m_fd; }
    const QString &path() const { return m_path; }
    // The file's identity, taken when it opened.
    dev_t device() const { return m_device; }
    ino_t inode() const { return m_inode; }
    // A file built aside, where no one else reads it until it replaces a
    // working one: written without a journal and without syncs of its own,
    // since whoever brings it in syncs it once, whole.
    void setBuiltAside(bool aside) { m_aside = aside; }
    bool isBuiltAside() const { return m_aside; }
    // Why an open that asked for writing settled for reading (an errno
    // value), 0 otherwise.
    int readOnlyReason() const { return m_readOnlyReason; }

    // The file's size and whether it is a regular file; false when the
    // system cannot tell.
    bool status(std::size_t &size, bool &regular) const;
    // The file's size and its time of last change; false when the system
    // cannot tell.
    bool stamp(std::size_t &size, FileTime &changed) const;
    // Reads up to 'size' bytes at 'offset'; returns how many it got (fewer
    // at the end of the file or on a read error).
    std::size_t readAt(std::size_t offset, char *bytes, std::size_t size) const;
    // Reads into the parts, one after the other, in as few system calls as
    // it can; returns how many bytes it got.
    std::size_t readAt(std::size_t offset, const iovec *parts, int count) const;
    // Reads each part at its own place, many of them in one system call
    // where the system offers it.
    void readParts(ReadPart *parts, std::size_t count) const;
    // When most of the file is not in the page cache, asks the kernel to
    // read all of it in, in the file's order, without waiting for it: a
    // walk about to read a whole file in an order of its own then finds its
    // bytes in memory, where at random a cold file reads many times slower.
    void readWholeAheadWhenCold() const;
    // Writes every byte or throws Error naming the file. A file that is not
    // open (a table held in memory) takes nothing and says nothing.
    void writeAt(std::size_t offset, const char *bytes, std::size_t size) const;
    // Two pieces, one after the other, in one system call where it can.
    void writeAt(std::size_t offset, const char *first, std::size_t firstSize, const char *second,
                 std::size_t secondSize) const;
    // Cuts the file to 'size' bytes; false, with errno set, when it cannot.
    bool truncate(std::size_t size) const;
    // Makes the bytes written so far reach the disk before any written
    // after it: a power cut keeps them all, whatever it keeps of the later
    // ones. Throws Error as a failed write does when the disk did not take
    // them.
    void sync() const;

private:
    void writeAll(std::size_t offset, const char *bytes, std::size_t size) const;
    Error writeFailure(int error) const;

    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_aside = false;
    bool m_writable = false;
    int m_readOnlyReason = 0;
    QString m_path;
};

} // namespace dbase::detail
