#pragma once

#include "Journaling.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

// Another copy holding the whole-file lock of a lock file (the ini's),
// stood in for by an open file description of this process's own: such
// locks of two descriptions exclude each other as two processes' do. While
// it is held, a change that waits for it gives up at once.
class AnotherCopysLock
{
public:
    explicit AnotherCopysLock(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        m_held = m_fd >= 0 && ::fcntl(m_fd, F_OFD_SETLK, &lock) == 0;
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
