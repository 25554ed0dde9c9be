#include "core/FileLock.h"

#include <cerrno>
#include <fcntl.h>

namespace filelock {

bool Lock(int fd, Kind kind, bool wait)
{
    struct flock lock = {};
    lock.l_type = kind == Kind::Exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    int result = 0;
    do
        result = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace filelock
