#include "dbase/LockedJournal.h"

#include "PosixFile.h"
#include "dbase/FileCalls.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace dbase::lockedjournal {

namespace {

using filecalls::Call;
using filecalls::Place;

int systemLockCall(int fd, int command, struct flock *lock)
{
    return ::fcntl(fd, command, lock);
}

std::atomic<LockCall> g_lockCall = &systemLockCall;

int systemRenameNoReplace(const char *from, const char *to)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int systemLink(const char *from, const char *to)
{
    return ::link(from, to);
}

std::atomic<int (*)(const char *, const char *)> g_renameNoReplace = &systemRenameNoReplace;
std::atomic<int (*)(const char *, const char *)> g_link = &systemLink;

QByteArray name(const QString &path)
{
    return QFile::encodeName(path);
}

// A half-made draft goes again; the caller is told the first failure.
int dropDraft(int fd, const QString &draft, int error)
{
    ::close(fd);
    if (filecalls::before(Call::Remove, draft, Place::File) == 0)
        ::unlink(name(draft).constData());
    return error;
}

int openNoFollow(const QByteArray &path, int access)
{
    int fd = -1;
    do
        fd = ::open(path.constData(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

Lock lockWhole(int fd, const QString &path, TraceLock trace)
{
    if (trace == TraceLock::Yes)
        filecalls::alsoTraced(Call::Lock, path, Place::File);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    int result = 0;
    do
        result = g_lockCall.load()(fd, F_OFD_SETLK, &lock);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return Lock::Locked;
    return errno == EAGAIN || errno == EACCES ? Lock::Held : Lock::Unsupported;
}

void setLockCallForTesting(LockCall call)
{
    g_lockCall = call ? call : &systemLockCall;
}

void setLinkCallsForTesting(LinkCalls calls)
{
    g_renameNoReplace = calls.renameNoReplace ? calls.renameNoReplace : &systemRenameNoReplace;
    g_link = calls.link ? calls.link : &systemLink;
}

int createDraft(const QString &draft, mode_t mode, int *fd, WithoutLocks withoutLocks,
                TraceLock trace)
{
    *fd = -1;
    if (const int refused = filecalls::before(Call::Create, draft, Place::File))
        return refused;
    int made = -1;
    do
        made = ::open(name(draft).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
    while (made < 0 && errno == EINTR);
    if (made < 0)
        return errno;
    if (::fchmod(made, mode) != 0)
        return dropDraft(made, draft, errno);
    // Locked before a byte of it is written: no copy ever takes it, by its
    // name or its draft's, for the journal of a run that ended.
    const Lock got = lockWhole(made, draft, trace);
    const int lockError = errno ? errno : ENOLCK;
    if (got == Lock::Held || (got == Lock::Unsupported && withoutLocks == WithoutLocks::Refuse))
        return dropDraft(made, draft, lockError);
    *fd = made;
    return 0;
}

int renameNoReplace(const QString &from, const QString &to)
{
    if (const int refused = filecalls::beforeRename(from, to))
        return refused;
    const QByteArray source = name(from);
    const QByteArray target = name(to);
    if (g_renameNoReplace.load()(source.constData(), target.constData()) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a hard link cannot replace either.
    if (g_link.load()(source.constData(), target.constData()) == 0)
        return ::unlink(source.constData()) == 0 ? 0 : errno;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    // Nor links (shared folders of virtual machines, some FUSE mounts): a
    // plain rename once nothing stands at the name. Only the moment between
    // the look and the rename is left open there, and the copies' locks
    // keep each other out of it.
    struct stat st;
    if (::lstat(target.constData(), &st) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

int syncPath(const QString &path, Place place)
{
    if (const int refused = filecalls::before(Call::Sync, path, place))
        return refused;
    int fd = -1;
    do
        fd = ::open(name(path).constData(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    int error = ::fsync(fd) == 0 ? 0 : errno;
    // A folder that cannot be synced on its own (some file systems) is
    // synced with its files.
    if (error == EINVAL || error == EBADF)
        error = 0;
    ::close(fd);
    return error;
}

int syncFolder(const QString &folder)
{
    return syncPath(folder, Place::Folder);
}

int writeDraft(const QString &draft, const QByteArray &bytes, mode_t mode, int *fd)
{
    int made = -1;
    if (const int error = createDraft(draft, mode, &made))
        return error;
    std::size_t size = std::size_t(bytes.size());
    int error = filecalls::beforeWrite(draft, 0, size,
                                       std::string_view(bytes.constData(), std::size_t(size)));
    if (error == 0)
        error = detail::writeWhole(made, 0, bytes.constData(), std::size_t(bytes.size()));
    if (error == 0)
        error = filecalls::before(Call::Sync, draft, Place::File);
    if (error == 0 && ::fsync(made) != 0)
        error = errno;
    if (error)
        return dropDraft(made, draft, error);
    *fd = made;
    return 0;
}

int make(const QString &draft, const QString &journal, const QByteArray &bytes, mode_t mode,
         int *fd)
{
    if (const int error = writeDraft(draft, bytes, mode, fd))
        return error;
    if (const int error = renameNoReplace(draft, journal))
        return error;
    return syncFolder(QFileInfo(journal).path());
}

Opened openForSettling(const QString &path, qint64 mostBytes)
{
    Opened opened;
    const QByteArray at = name(path);
    // Only a lock no one else can share keeps a second settler out, and
    // only a description open for writing takes it. Neither a pipe nor a
    // link is waited on or followed.
    opened.fd = openNoFollow(at, O_RDWR);
    opened.found = Found::Open;
    if (opened.fd < 0 && (errno == EACCES || errno == EPERM)) {
        opened.error = errno;
        opened.found = Found::Foreign;
        opened.fd = openNoFollow(at, O_RDONLY);
    }
    if (opened.fd < 0) {
        opened.error = errno;
        if (opened.error == ENOENT) {
            opened.found = Found::Gone;
            return opened;
        }
        // Unreadable too: another user's, as far as what stands there says.
        const bool foreign = opened.found == Found::Foreign &&
                             ::lstat(at.constData(), &opened.st) == 0 &&
                             S_ISREG(opened.st.st_mode) && opened.st.st_uid != ::geteuid();
        opened.found = foreign ? Found::Foreign : Found::Damaged;
        return opened;
    }
    if (::fstat(opened.fd, &opened.st) != 0 || !S_ISREG(opened.st.st_mode) ||
        opened.st.st_size > mostBytes)
        opened.found = Found::Damaged;
    return opened;
}

AtPath stillAtPath(int fd, const QString &path)
{
    struct stat held, now;
    if (::lstat(name(path).constData(), &now) != 0)
        return AtPath::Gone;
    if (::fstat(fd, &held) != 0 || held.st_dev != now.st_dev || held.st_ino != now.st_ino)
        return AtPath::Replaced;
    return AtPath::Same;
}

} // namespace dbase::lockedjournal
