#include "core/Detached.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The environment as it was when the program started, before anything of
// the program's own (the platform choice on Wayland) was added to it.
const QList<QByteArray> &StartEnvironment()
{
    static const QList<QByteArray> kept = [] {
        QList<QByteArray> variables;
        for (char **entry = environ; entry && *entry; ++entry)
            variables.append(QByteArray(*entry));
        return variables;
    }();
    return kept;
}

// Taken before main runs.
[[maybe_unused]] const bool kEnvironmentKept = (StartEnvironment(), true);

std::vector<char *> Pointers(QList<QByteArray> &strings)
{
    std::vector<char *> pointers;
    for (QByteArray &s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

void WriteError(int fd, int error)
{
    while (write(fd, &error, sizeof error) < 0 && errno == EINTR) {
    }
}

} // namespace

int StartDetached(const QString &program, const QStringList &arguments, const QString &folder)
{
    // Everything the child needs is made before the fork: after it only
    // calls that are safe in the child of a threaded process are made.
    QList<QByteArray> argv{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        argv.append(argument.toLocal8Bit());
    QList<QByteArray> envp = StartEnvironment();
    std::vector<char *> argvPointers = Pointers(argv);
    std::vector<char *> envpPointers = Pointers(envp);
    const QByteArray path = argv.first();
    const QByteArray workingFolder = QFile::encodeName(folder);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return errno;

    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(report[0]);
        close(report[1]);
        return error;
    }
    if (child == 0) {
        // A session of its own, and a grandchild that init adopts as soon as
        // this child ends: nobody waits for the program.
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            if (!workingFolder.isEmpty() && chdir(workingFolder.constData()) != 0) {
                WriteError(report[1], errno);
                _exit(127);
            }
            execve(path.constData(), argvPointers.data(), envpPointers.data());
            WriteError(report[1], errno);
            _exit(127);
        }
        if (grandchild < 0)
            WriteError(report[1], errno);
        _exit(0);
    }

    close(report[1]);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    // The end of the pipe closes at a successful exec; an error number
    // arrives before that otherwise.
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    return got == ssize_t(sizeof error) ? error : 0;
}

QString StartFailureReason(int error)
{
    switch (error) {
    case ENOEXEC:
        return QStringLiteral("Soubor není program, který lze v tomto systému spustit. Program "
                              "pro Windows spusťte skriptem téhož jména, který ho spustí "
                              "například pod Wine.");
    case ENOENT:
        return QStringLiteral("Nebyl nalezen program, který má soubor spustit (například "
                              "interpret uvedený v jeho prvním řádku), nebo soubor mezitím "
                              "zmizel.");
    case EACCES:
    case EPERM:
        return QStringLiteral("K spuštění souboru nemáte oprávnění.");
    default:
        return QString::fromLocal8Bit(strerror(error));
    }
}
