#include "SpoolFile.h"

#include "dbase/FileCalls.h"
#include "dbase/LockedJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace report {

namespace {

constexpr qsizetype HeldBytes = 64 * 1024;

QString randomTag()
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < 6; ++i)
        tag += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)]);
    return tag;
}

// The folder a file's path names, and the file's name in it.
QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// An open-file-description lock on the whole file, without waiting: 0, or
// the errno value of the refusal. The kernel drops it with the last
// descriptor of the open file, so a killed print holds none.
int lockWhole(int fd, const QString &path, short type)
{
    dbase::filecalls::alsoTraced(dbase::filecalls::Call::Lock, path, dbase::filecalls::Place::File);
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    int result = 0;
    do
        result = ::fcntl(fd, F_OFD_SETLK, &lock);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

bool heldElsewhere(int error)
{
    return error == EAGAIN || error == EACCES;
}

// Whether the open file is the one the path names now, not one removed or
// replaced since.
bool isAtPath(int fd, const QString &path)
{
    struct stat open, atPath;
    return ::fstat(fd, &open) == 0 && ::lstat(QFile::encodeName(path).constData(), &atPath) == 0 &&
           open.st_dev == atPath.st_dev && open.st_ino == atPath.st_ino;
}

// The file a write through 'path' reaches: symbolic links at its end
// followed, the folder they lead to named without links. A path with no
// link at its end is given back as it is; one whose links end nowhere names
// the file that a write would make. 0, or the errno value of a link that
// cannot be read or of too many links.
int followLinks(QString &path)
{
    bool followed = false;
    for (int links = 0; links <= 40; ++links) {
        const QByteArray name = QFile::encodeName(path);
        struct stat st;
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            if (!followed)
                return 0;
            char real[PATH_MAX];
            if (::realpath(QFile::encodeName(folderOf(path)).constData(), real))
                path = QDir(QFile::decodeName(real)).filePath(nameOf(path));
            return 0;
        }
        QByteArray to(PATH_MAX, Qt::Uninitialized);
        const ssize_t size = ::readlink(name.constData(), to.data(), std::size_t(to.size()));
        if (size < 0)
            return errno;
        to.truncate(size);
        followed = true;
        if (to.startsWith('/'))
            path = QFile::decodeName(to);
        else
            path = path.left(path.lastIndexOf(QLatin1Char('/')) + 1) + QFile::decodeName(to);
    }
    return ELOOP;
}

// Removes the hidden files of prints to files in the folder that no print
// holds: those of prints killed while they wrote. A file of a print still
// writing is locked by it; one whose lock cannot be known (a file system
// without such locks) stays. 'own' is the name of this print's file.
void removeLeftovers(const QString &folder, const QString &own)
{
    static const QRegularExpression pattern(QStringLiteral("\\A\\..+\\.tisk-[a-z0-9]{6}\\z"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (name == own || !pattern.match(name).hasMatch())
            continue;
        const QString path = dir.filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // The lock is held while the file is removed: a print that made the
        // file just now and has not yet locked it finds its file gone, or
        // its lock refused, and makes another.
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lockWhole(fd, path, F_RDLCK) == 0 &&
            isAtPath(fd, path) &&
            dbase::filecalls::before(dbase::filecalls::Call::Remove, path,
                                     dbase::filecalls::Place::File) == 0)
            ::unlink(QFile::encodeName(path).constData());
        ::close(fd);
    }
}

// Makes the folder's entries reach the disk: 0, or the errno value.
int syncFolder(const QString &folder)
{
    return dbase::lockedjournal::syncFolder(folder);
}

} // namespace

SpoolFile::~SpoolFile()
{
    closeFile();
    if (!m_path.isEmpty() && dbase::filecalls::before() == 0)
        ::unlink(QFile::encodeName(m_path).constData());
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString SpoolFile::folder()
{
    // Qt answers an empty path for a TMPDIR that does not exist, which would
    // make the file in the working folder and name no folder in a message.
    const QString temp = QDir::tempPath();
    return temp.isEmpty() ? QDir::cleanPath(qEnvironmentVariable("TMPDIR")) : temp;
}

bool SpoolFile::create()
{
    // The queue tells a job's kind by its name too; only the job's user
    // reads it.
    return create(folder(), QStringLiteral("kazetovna-"), QStringLiteral(".pdf"), 0600, false);
}

bool SpoolFile::createFor(const QString &target)
{
    // A link the user chose keeps pointing where it did: the print goes
    // where the link leads, and the link is not replaced.
    m_target = target;
    if ((m_failure = followLinks(m_target)))
        return false;
    // Hidden and tagged: a user's own file beside the target is never taken
    // for a leftover of ours.
    const QString folder = folderOf(m_target);
    if (!create(folder, QLatin1Char('.') + nameOf(m_target) + QStringLiteral(".tisk-"), QString(),
                0666, true))
        return false;
    removeLeftovers(folder, nameOf(m_path));
    return true;
}

bool SpoolFile::create(const QString &folder, const QString &prefix, const QString &suffix,
                       mode_t mode, bool locked)
{
    const QDir dir(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        if ((m_failure = dbase::filecalls::before()))
            return false;
        const QString path = dir.filePath(prefix + randomTag() + suffix);
        int fd = -1;
        do
            fd = ::open(QFile::encodeName(path).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            m_fd = fd;
            m_path = path;
            if (locked && !lock()) {
                // Taken for a leftover by another print between its making
                // and its lock: that print removes it.
                ::close(m_fd);
                m_fd = -1;
                m_path.clear();
                if (m_failure)
                    return false;
                continue;
            }
            return open(QIODevice::WriteOnly);
        }
        if (errno != EEXIST) {
            m_failure = errno;
            return false;
        }
    }
    m_failure = EEXIST;
    return false;
}

bool SpoolFile::lock()
{
    // Where the file system keeps no such locks, the file is written
    // unlocked, and no print takes it for a leftover either.
    const int error = lockWhole(m_fd, m_path, F_WRLCK);
    if (heldElsewhere(error) || (error == 0 && !isAtPath(m_fd, m_path)))
        return false;
    // The lock goes with the open file, not with this descriptor: it lasts
    // past the close that reports the last writes, until the rename.
    m_lockFd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (m_lockFd < 0) {
        m_failure = errno;
        return false;
    }
    return true;
}

qint64 SpoolFile::writeData(const char *data, qint64 size)
{
    if (m_failure || m_fd < 0)
        return -1;
    m_held.append(data, size);
    if (m_held.size() >= HeldBytes)
        writeHeld();
    return m_failure ? -1 : size;
}

void SpoolFile::writeHeld()
{
    std::size_t size = std::size_t(m_held.size());
    const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
    const int refused = dbase::filecalls::beforeWrite(m_path, std::size_t(at < 0 ? 0 : at), size);
    std::size_t done = 0;
    while (done < size && !m_failure) {
        const ssize_t n = ::write(m_fd, m_held.constData() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            m_failure = n < 0 ? errno : ENOSPC;
        else
            done += std::size_t(n);
    }
    if (!m_failure)
        m_failure = refused;
    m_held.clear();
}

bool SpoolFile::finish()
{
    if (m_fd >= 0 && !m_failure && !m_held.isEmpty())
        writeHeld();
    closeFile();
    return m_failure == 0;
}

void SpoolFile::sync()
{
    if (m_fd < 0 || m_failure)
        return;
    if ((m_failure = dbase::filecalls::before(dbase::filecalls::Call::Sync, m_path)))
        return;
    if (::fsync(m_fd) != 0)
        m_failure = errno;
}

bool SpoolFile::putInPlace()
{
    if (m_fd >= 0 && !m_failure && !m_held.isEmpty())
        writeHeld();
    // The print takes the place of the file it replaces, with that file's
    // permissions. A disk that keeps none (FAT) refuses the change, which
    // does not spoil the print.
    struct stat replaced;
    if (m_fd >= 0 && ::stat(QFile::encodeName(m_target).constData(), &replaced) == 0 &&
        S_ISREG(replaced.st_mode))
        ::fchmod(m_fd, replaced.st_mode & 07777);
    // A file put in place is the user's: after a power cut it is there whole
    // or not at all.
    sync();
    if (!finish())
        return false;
    if ((m_failure = dbase::filecalls::beforeRename(m_path, m_target)))
        return false;
    if (std::rename(QFile::encodeName(m_path).constData(),
                    QFile::encodeName(m_target).constData()) != 0) {
        m_failure = errno;
        return false;
    }
    m_path.clear();
    ::close(m_lockFd);
    m_lockFd = -1;
    // The rename reaches the disk too before the print is done.
    m_failure = syncFolder(folderOf(m_target));
    return m_failure == 0;
}

void SpoolFile::closeFile()
{
    if (m_fd < 0)
        return;
    // Some file systems report a write the disk did not take only here.
    if (::close(m_fd) != 0 && errno != EINTR && !m_failure)
        m_failure = errno;
    m_fd = -1;
    m_held.clear();
    QIODevice::close();
}

} // namespace report
