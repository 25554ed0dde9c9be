#include "core/FileLock.h"

#include "dbase/FileCalls.h"

#include <cerrno>
#include <fcntl.h>

namespace filelock {

namespace {

int SetLock(int fd, const QString &path, Kind kind, off_t at, off_t length, bool wait)
{
    dbase::filecalls::note(dbase::filecalls::Call::Lock, path);
    struct flock lock = {};
    lock.l_type = kind == Kind::Exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = at;
    lock.l_len = length;
    int result = 0;
    do
        result = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

} // namespace

bool Lock(int fd, const QString &path, Kind kind, bool wait)
{
    return SetLock(fd, path, kind, 0, 0, wait) == 0;
}

int LockByte(int fd, const QString &path, off_t at, Kind kind)
{
    return SetLock(fd, path, kind, at, 1, false);
}

} // namespace filelock
