#include "core/FolderUse.h"

#include "core/FileLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TFolderUse *thisRun = nullptr;

std::function<void()> &BeforeLock()
{
    static std::function<void()> hook;
    return hook;
}

// A file removed or replaced time after time is not waited out for ever.
constexpr int Attempts = 20;

struct Locked
{
    int fd = -1;
    bool exclusive = false;
    bool unsupported = false; // the file system takes no such locks
};

// Opens the lock file at the path and locks it: exclusively when that is
// asked for and no other copy holds it, else shared, after a copy that holds
// it exclusively lets go. A lock on a file that was removed or replaced
// between the opening and the locking keeps out no copy that starts later:
// the file at the path is taken again. When it keeps changing, the lock is
// shared, as whether this copy is alone cannot be told.
Locked LockAtPath(const QString &folder, bool exclusive)
{
    for (int attempt = 1;; ++attempt) {
        bool writable = false;
        const int fd = filelock::OpenLockFile(TFolderUse::LockPath(folder), &writable);
        if (fd < 0)
            return {};
        if (BeforeLock())
            BeforeLock()();
        filelock::Outcome got = filelock::Outcome::Refused;
        if (exclusive && writable)
            got = filelock::Take(fd, TFolderUse::LockPath(folder), filelock::Kind::Exclusive);
        const bool held = got == filelock::Outcome::Locked;
        if (got == filelock::Outcome::Refused)
            got = filelock::Take(fd, TFolderUse::LockPath(folder), filelock::Kind::Shared, true);
        if (got != filelock::Outcome::Locked) {
            ::close(fd);
            return {.unsupported = got == filelock::Outcome::Unsupported};
        }
        if (filelock::IsAtPath(fd, TFolderUse::LockPath(folder)))
            return {fd, held};
        if (attempt == Attempts) {
            if (held)
                filelock::Lock(fd, TFolderUse::LockPath(folder), filelock::Kind::Shared, true);
            return {fd, false};
        }
        ::close(fd);
    }
}

// 0, or the errno value of the failure.
int Flock(int fd, int operation)
{
    int result = 0;
    do
        result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// Every copy holds the program folder's flock shared for its whole run;
// a copy that takes it exclusively holds it so only for a moment.
void ShareFolder(int fd)
{
    if (fd >= 0)
        Flock(fd, LOCK_SH);
}

} // namespace

QString TFolderUse::LockPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral(".Kazetovna2000.lock"));
}

TFolderUse *TFolderUse::OfThisRun()
{
    return thisRun;
}

void TFolderUse::SetOfThisRun(TFolderUse *use)
{
    thisRun = use;
}

void TFolderUse::SetBeforeLockForTesting(std::function<void()> hook)
{
    BeforeLock() = std::move(hook);
}

TFolderUse::TFolderUse() = default;

TFolderUse::~TFolderUse()
{
    Leave();
    if (thisRun == this)
        thisRun = nullptr;
}

bool TFolderUse::Join(const QString &folder, const std::function<void()> &alone)
{
    Leave();
    m_folder = folder;
    // Another copy runs, or is settling the folder as it starts: then this
    // one waits until that is done.
    const Locked locked = LockAtPath(folder, true);
    m_fd = locked.fd;
    // Where no copy can see another's lock, none can tell whether it is
    // alone, and leaving the clean-up to a lock nobody gets would keep the
    // marks of a crash for ever: this copy works as the only one.
    m_lone = locked.unsupported;
    if (m_lone) {
        if (alone)
            alone();
        return true;
    }
    if (m_fd < 0)
        return false;
    m_folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Watch();
    bool isAlone = false;
    if (locked.exclusive)
        isAlone = FolderFree();
    else
        ShareFolder(m_folderFd);
    if (isAlone && alone)
        alone();
    if (locked.exclusive)
        filelock::Lock(m_fd, LockPath(m_folder), filelock::Kind::Shared, true);
    return isAlone;
}

bool TFolderUse::FolderFree()
{
    // A folder that takes no flock (some network file systems) leaves the
    // lock file alone to tell.
    if (m_folderFd < 0)
        return true;
    const int error = Flock(m_folderFd, LOCK_EX | LOCK_NB);
    const bool free = error != EWOULDBLOCK && error != EAGAIN;
    // The exclusive lock on the lock file keeps other starting copies out
    // while the folder's lock is changed back.
    ShareFolder(m_folderFd);
    return free;
}

bool TFolderUse::RunAlone(const std::function<void()> &alone)
{
    if (m_lone) {
        if (alone)
            alone();
        return true;
    }
    for (int attempt = 1; attempt <= Attempts; ++attempt) {
        // A lock on a file no longer at the path would find this copy alone
        // beside copies that lock the new one.
        Recheck();
        if (m_fd < 0 || !filelock::Lock(m_fd, LockPath(m_folder), filelock::Kind::Exclusive))
            return false;
        if (filelock::IsAtPath(m_fd, LockPath(m_folder))) {
            // This copy's own shared lock on the folder goes for a moment:
            // only other copies' keep it out.
            if (m_folderFd >= 0)
                Flock(m_folderFd, LOCK_UN);
            if (!FolderFree()) {
                filelock::Lock(m_fd, LockPath(m_folder), filelock::Kind::Shared, true);
                return false;
            }
            if (alone)
                alone();
            filelock::Lock(m_fd, LockPath(m_folder), filelock::Kind::Shared, true);
            return true;
        }
        filelock::Lock(m_fd, LockPath(m_folder), filelock::Kind::Shared, true);
    }
    return false;
}

void TFolderUse::Recheck()
{
    if (m_fd < 0)
        return;
    if (!filelock::IsAtPath(m_fd, LockPath(m_folder))) {
        const Locked now = LockAtPath(m_folder, false);
        // Without a file at the path the old lock is still the best there is.
        if (now.fd < 0)
            return;
        ::close(m_fd);
        m_fd = now.fd;
        // The watch followed the old file.
        if (m_watcher)
            m_watcher->removePath(LockPath(m_folder));
    }
    Watch();
}

void TFolderUse::Watch()
{
    // The watcher reports through the event loop.
    if (!QCoreApplication::instance())
        return;
    if (!m_watcher) {
        m_watcher = std::make_unique<QFileSystemWatcher>();
        QObject::connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, m_watcher.get(),
                         [this] { Recheck(); });
    }
    const QString path = LockPath(m_folder);
    if (!m_watcher->files().contains(path))
        m_watcher->addPath(path);
}

void TFolderUse::Leave()
{
    m_lone = false;
    m_watcher.reset();
    if (m_folderFd >= 0) {
        ::close(m_folderFd);
        m_folderFd = -1;
    }
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}
