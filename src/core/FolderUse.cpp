#include "core/FolderUse.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Locks of the open file itself (not of the process), so that two uses in
// one process exclude each other as two processes do, and so that a change
// from exclusive to shared is one step that no other copy can come between.
bool Lock(int fd, short type, bool wait)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    int result = 0;
    do
        result = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// Opens the lock file for writing, made when it is missing with the
// permissions the folder gives others, so that whoever may write the folder
// may take the lock too; for reading only when writing is refused.
int Open(const QString &folder, bool *writable)
{
    const QByteArray name = QFile::encodeName(TFolderUse::LockPath(folder));
    struct stat st;
    mode_t mode = 0600;
    if (::stat(QFile::encodeName(folder).constData(), &st) == 0)
        mode |= (st.st_mode & S_IWGRP ? 0060 : 0) | (st.st_mode & S_IWOTH ? 0006 : 0);
    *writable = true;
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
        ::fchmod(fd, mode); // past the umask
        return fd;
    }
    fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd >= 0)
        return fd;
    *writable = false;
    return ::open(name.constData(), O_RDONLY | O_CLOEXEC);
}

} // namespace

QString TFolderUse::LockPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral(".Kazetovna2000.lock"));
}

TFolderUse::~TFolderUse()
{
    Leave();
}

bool TFolderUse::Join(const QString &folder, const std::function<void()> &alone)
{
    Leave();
    bool writable = false;
    m_fd = Open(folder, &writable);
    if (m_fd < 0)
        return false;
    if (writable && Lock(m_fd, F_WRLCK, false)) {
        if (alone)
            alone();
        Lock(m_fd, F_RDLCK, true);
        return true;
    }
    // Another copy runs, or is settling the folder as it starts: this one
    // waits until that is done.
    if (!Lock(m_fd, F_RDLCK, true))
        Leave();
    return false;
}

void TFolderUse::Leave()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}
