#pragma once

#include "Journaling.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

// Takes an exclusive lock on the open file description, without waiting:
// of the bytes from start on, or of the whole file with length 0.
inline bool TakeLock(int fd, off_t start = 0, off_t length = 0)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Another copy holding a lock of a file (the ini's lock file whole, or a
// table's writing byte), stood in for by an open file description of this
// process's own: such locks of two descriptions exclude each other as two
// processes' do. While it is held, a change that waits for it gives up at
// once.
class AnotherCopysLock
{
public:
    explicit AnotherCopysLock(const QString &path, off_t start = 0, off_t length = 0)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        m_held = TakeLock(m_fd, start, length);
        dbase::detail::setLockWaitForTesting(0);
    }
    ~AnotherCopysLock() { release(); }
    AnotherCopysLock(const AnotherCopysLock &) = delete;
    AnotherCopysLock &operator=(const AnotherCopysLock &) = delete;

    bool held() const { return m_held; }
    void release()
    {
        if (m_fd < 0)
            return;
        dbase::detail::setLockWaitForTesting(3000);
        ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
    bool m_held = false;
};
