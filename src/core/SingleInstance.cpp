#include "core/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString &OverridePath()
{
    static QString path;
    return path;
}

constexpr int Busy = -2;

// X11 names a display [host]:number[.screen]. The screens of one display
// are one desktop; a host, localhost too, names another display (an SSH
// forwarding one, say).
QString DesktopOf(const QString &display)
{
    static const QRegularExpression screen(QStringLiteral("(:\\d+)\\.\\d+$"));
    QString desktop = display;
    return desktop.replace(screen, QStringLiteral("\\1"));
}

// A folder only this user may enter, in the user's cache folder.
QString OwnFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QStringLiteral("/Kazetovna2000");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

// Opens the lock file and tries to lock it: the descriptor holding the lock,
// Busy when someone else holds it, -1 when the file cannot be made (then no
// copy can be told apart, and the program starts as the first).
int TryLock(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? Busy : -1;
    }
    return fd;
}

} // namespace

QString TSingleInstance::CurrentDisplay()
{
    // The program runs on X11 (XWayland on a Wayland desktop).
    const QString x11 = qEnvironmentVariable("DISPLAY");
    return x11.isEmpty() ? qEnvironmentVariable("WAYLAND_DISPLAY") : x11;
}

QString TSingleInstance::DefaultLockPath(const QString &display)
{
    // The display's name may hold any character (a path on some systems):
    // only letters, digits, '.' and '-' stay, every other one becomes '_'.
    QString name = DesktopOf(display);
    for (QChar &c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'-')
            c = u'_';
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/Kazetovna2000-%1-%2.lock").arg(::getuid()).arg(name);
    // Not a shared folder such as /tmp, where another user could make the
    // file first and so keep this user's copies from telling each other
    // apart. A home folder may be shared by several computers, each with
    // its own displays.
    return OwnFolder() +
           QStringLiteral("/Kazetovna2000-%1-%2.lock").arg(QSysInfo::machineHostName(), name);
}

QString TSingleInstance::DefaultLockPath()
{
    return DefaultLockPath(CurrentDisplay());
}

void TSingleInstance::SetLockPath(const QString &path)
{
    OverridePath() = path;
}

QString TSingleInstance::LockPath()
{
    return OverridePath().isEmpty() ? DefaultLockPath() : OverridePath();
}

TSingleInstance::~TSingleInstance()
{
    Release();
}

bool TSingleInstance::Acquire()
{
    if (m_fd >= 0 || m_unlockable)
        return true;
    const int fd = TryLock(LockPath());
    if (fd == Busy)
        return false;
    m_fd = fd;
    m_unlockable = fd < 0;
    return true;
}

void TSingleInstance::Release()
{
    m_unlockable = false;
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}
