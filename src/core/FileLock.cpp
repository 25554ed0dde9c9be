/*
 * Takes and tests OFD locks on whole files or single bytes, and opens the lock files they are
 * taken on. Every lock request goes through the replaceable call pointer by way of Fcntl, which
 * retries interrupted calls and turns a failure into its errno value. SetLock maps that value to
 * Locked, Refused or Unsupported. SetCallForTesting swaps the pointer here and in the journals
 * together, so both answer as the same file system would.
 */
#include "core/FileLock.h"

#include "dbase/FileCalls.h"
#include "dbase/LockedJournal.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace filelock {

namespace {

int SystemCall(int fd, int command, struct flock *lock)
{
    return ::fcntl(fd, command, lock);
}

// Loaded afresh on every attempt, so a replacement set by SetCallForTesting takes effect on the
// next lock call.
std::atomic<Call> call = &SystemCall;

// Old kernels answer EINVAL to commands they do not know.
bool IsUnsupported(int error)
{
    return error == EINVAL || error == ENOLCK || error == EOPNOTSUPP;
}

// 0, or the errno value of the failure.
int Fcntl(int fd, int command, struct flock *lock)
{
    int result = 0;
    // A signal that interrupts a call, a waiting F_OFD_SETLKW above all, makes it repeat rather
    // than fail with EINTR.
    do
        result = call.load()(fd, command, lock);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

struct flock Range(short type, off_t offset, off_t length)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    // A length of 0 reaches to the end of the file however far it grows, so Take's offset 0 and
    // length 0 cover the whole file.
    lock.l_len = length;
    return lock;
}

Outcome SetLock(int fd, const QString &path, Kind kind, off_t offset, off_t length, bool wait)
{
    // Traced before the attempt, so refused and unsupported attempts are recorded too.
    dbase::filecalls::alsoTraced(dbase::filecalls::Call::Lock, path, dbase::filecalls::Place::File);
    struct flock lock = Range(kind == Kind::Exclusive ? F_WRLCK : F_RDLCK, offset, length);
    const int error = Fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    if (error == 0)
        return Outcome::Locked;
    return IsUnsupported(error) ? Outcome::Unsupported : Outcome::Refused;
}

} // namespace

Outcome Take(int fd, const QString &path, Kind kind, bool wait)
{
    return SetLock(fd, path, kind, 0, 0, wait);
}

Outcome TakeByte(int fd, const QString &path, off_t offset, Kind kind)
{
    return SetLock(fd, path, kind, offset, 1, false);
}

void ReleaseByte(int fd, off_t offset)
{
    struct flock lock = Range(F_UNLCK, offset, 1);
    Fcntl(fd, F_OFD_SETLK, &lock);
}

Holders ByteHolders(int fd, off_t offset)
{
    // F_WRLCK asks whether an exclusive lock would conflict; the kernel sets l_type to F_UNLCK
    // when nothing would.
    struct flock lock = Range(F_WRLCK, offset, 1);
    if (const int error = Fcntl(fd, F_OFD_GETLK, &lock))
        return IsUnsupported(error) ? Holders::Unsupported : Holders::Unknown;
    return lock.l_type == F_UNLCK ? Holders::None : Holders::Some;
}

int OpenLockFile(const QString &path, bool *writable)
{
    const QByteArray name = QFile::encodeName(path);
    *writable = true;
    int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd >= 0)
        return fd;
    if (errno == ENOENT) {
        struct stat st;
        mode_t mode = 0600;
        if (::stat(QFile::encodeName(QFileInfo(path).path()).constData(), &st) == 0)
            mode |= (st.st_mode & S_IWGRP ? 0060 : 0) | (st.st_mode & S_IWOTH ? 0006 : 0);
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            ::fchmod(fd, mode); // past the umask
            return fd;
        }
        // Made by another copy meanwhile.
        fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        if (fd >= 0)
            return fd;
    }
    *writable = false;
    // When this open fails as well, the result is -1.
    return ::open(name.constData(), O_RDONLY | O_CLOEXEC);
}

bool IsAtPath(int fd, const QString &path)
{
    struct stat open, atPath;
    // Compares device and inode, so a file renamed away or replaced at the path gives false, as
    // does a stat failure.
    return ::fstat(fd, &open) == 0 && ::stat(QFile::encodeName(path).constData(), &atPath) == 0 &&
           open.st_dev == atPath.st_dev && open.st_ino == atPath.st_ino;
}

void SetCallForTesting(Call replacement)
{
    call = replacement ? replacement : &SystemCall;
    // The journals' locks too: a file system without locks takes none.
    dbase::lockedjournal::setLockCallForTesting(replacement);
}

} // namespace filelock
