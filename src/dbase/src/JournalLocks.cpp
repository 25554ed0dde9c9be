// The open-file-description locks of the journals and the tables (the
// kernel drops them with the description's last descriptor, so a killed
// copy keeps none), and the copies' wait for one another.

#include "JournalInternals.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <fcntl.h>

namespace dbase {

namespace {

int g_waitMs = 3000;

} // namespace

namespace detail::journal {

std::function<void(bool)> &waitNotifier()
{
    static std::function<void(bool)> notifier;
    return notifier;
}

bool lockRange(int fd, short type, off_t start, off_t length, bool wait)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    int result = 0;
    do
        result = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

bool heldElsewhere(int error)
{
    return error == EAGAIN || error == EACCES;
}

bool lockWaiting(int fd, short type, off_t start, off_t length)
{
    // Done once the lock is taken, or where the file system keeps no such
    // locks and there is nothing to wait for.
    return Transaction::waitAsAChange(
        [&] { return lockRange(fd, type, start, length) || !heldElsewhere(errno); });
}

void unlockRange(int fd, off_t start, off_t length)
{
    lockRange(fd, F_UNLCK, start, length);
}

} // namespace detail::journal

void detail::setLockWaitForTesting(int milliseconds)
{
    g_waitMs = milliseconds;
}

void Transaction::setLockWaitNotifier(std::function<void(bool waiting)> notifier)
{
    detail::journal::waitNotifier() = std::move(notifier);
}

bool Transaction::waitAsAChange(const std::function<bool()> &attempt)
{
    if (attempt())
        return true;
    const QDeadlineTimer deadline(g_waitMs);
    if (detail::journal::waitNotifier())
        detail::journal::waitNotifier()(true);
    bool done = false;
    while (!(done = attempt()) && !deadline.hasExpired())
        QThread::msleep(10);
    if (detail::journal::waitNotifier())
        detail::journal::waitNotifier()(false);
    return done;
}

} // namespace dbase
