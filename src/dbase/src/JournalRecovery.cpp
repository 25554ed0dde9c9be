// Playing back a journal whose writer is gone: every file it names gets its
// old bytes and length again, synced, and only then does the journal go.
// A journal that cannot be read as one of ours moves aside, kept, and is
// reported; one whose writer still runs is waited for a moment.

#include "JournalInternals.h"

#include "SystemReason.h"
#include "dbase/FileCalls.h"
#include "dbase/LockedJournal.h"
#include "dbase/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace dbase {

using detail::JournalImage;

namespace detail::journal {

namespace {

struct OwnJournals
{
    std::mutex lock;
    std::set<std::pair<dev_t, ino_t>> ids;
};
OwnJournals &ownJournals()
{
    static OwnJournals own;
    return own;
}

// Puts a journal's old bytes and lengths back into its folder's files and
// syncs them; the reason of the first failure, else an empty string.
QString playBack(const JournalImage &image, const QString &folder)
{
    for (std::size_t i = 0; i < image.files.size(); ++i) {
        const JournalImage::File &file = image.files[i];
        const QString path = QDir(folder).filePath(file.name);
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return QStringLiteral("soubor %1 nelze otevřít: %2")
                .arg(native(path), detail::systemReason(errno));
        struct stat st;
        int error = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? 0 : -1;
        if (error < 0) {
            ::close(fd);
            return QStringLiteral("%1 není obyčejný soubor").arg(native(path));
        }
        for (auto it = image.regions.rbegin(); it != image.regions.rend() && !error; ++it) {
            if (it->file == i)
                error = seamWrite(fd, path, it->offset, it->bytes.constData(),
                                  std::size_t(it->bytes.size()));
        }
        if (!error)
            error = seamTruncate(fd, path, file.oldLength);
        if (!error)
            error = seamSync(fd, path);
        ::close(fd);
        if (error)
            return QStringLiteral("do souboru %1 nelze zapisovat: %2")
                .arg(native(path), detail::systemReason(error));
        if (rolledBackListener())
            rolledBackListener()(QFileInfo(path).canonicalFilePath());
    }
    return {};
}

// The user the uid stands for, by name where the system knows one.
QString ownerName(uid_t uid)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(std::size_t(size > 0 ? size : 4096));
    passwd entry;
    passwd *found = nullptr;
    int error = 0;
    while ((error = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (std::size_t(1) << 20))
        buffer.resize(buffer.size() * 2);
    if (error == 0 && found && found->pw_name && *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

QStringList namesIn(const JournalImage &image)
{
    QStringList names;
    for (const JournalImage::File &file : image.files)
        names << file.name;
    return names;
}

} // namespace

bool isOwnJournal(dev_t device, ino_t inode)
{
    OwnJournals &own = ownJournals();
    const std::lock_guard<std::mutex> hold(own.lock);
    return own.ids.count({device, inode}) > 0;
}
void setOwnJournal(dev_t device, ino_t inode, bool own)
{
    OwnJournals &journals = ownJournals();
    const std::lock_guard<std::mutex> hold(journals.lock);
    if (own)
        journals.ids.insert({device, inode});
    else
        journals.ids.erase({device, inode});
}

std::function<void(const QString &)> &rolledBackListener()
{
    static std::function<void(const QString &)> listener;
    return listener;
}

QStringList settleFolder(const QString &folder, const QString &forName, bool drafts)
{
    QStringList problems;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return problems;
    QStringList names;
    while (const dirent *entry = ::readdir(dir))
        names << QFile::decodeName(entry->d_name);
    ::closedir(dir);
    const auto concerns = [&](const JournalImage &image) {
        return forName.isEmpty() || namesIn(image).contains(forName, Qt::CaseInsensitive);
    };
    for (const QString &name : std::as_const(names)) {
        const QString path = QDir(folder).filePath(name);
        if (drafts && name.endsWith(kDraftSuffix) &&
            IsRollbackJournalName(name.chopped(kDraftSuffix.size()))) {
            // Not named yet, so no table byte changed under it; the caller
            // is alone on the folder.
            seamRemove(path);
            continue;
        }
        if (!IsRollbackJournalName(name))
            continue;
        const QString shown = native(path);
        const lockedjournal::Opened opened =
            lockedjournal::openForSettling(path, kMostJournalBytes);
        const int fd = opened.fd;
        struct stat st = opened.st;
        if (fd < 0) {
            if (opened.found != lockedjournal::Found::Gone && forName.isEmpty())
                problems << QStringLiteral("Deník změny tabulek %1 nelze otevřít: %2.")
                                .arg(shown, detail::systemReason(opened.error));
            continue;
        }
        if (opened.found == lockedjournal::Found::Damaged) {
            ::close(fd);
            if (forName.isEmpty())
                problems << QStringLiteral(
                                "%1 není deníkem změny tabulek tohoto programu; zůstává, "
                                "jak je.")
                                .arg(shown);
            continue;
        }
        if (isOwnJournal(st.st_dev, st.st_ino)) {
            ::close(fd);
            continue;
        }
        if (opened.found == lockedjournal::Found::Foreign) {
            // Played back only under a lock no one else can share: a
            // journal this user may not lock for writing is left to one
            // who may.
            const bool concerned =
                forName.isEmpty() || concerns(detail::readJournal(readAll(fd, st.st_size)));
            ::close(fd);
            if (concerned)
                problems << QStringLiteral(
                                "Deník změny tabulek %1 patří uživateli %2 a program jej pod "
                                "vaším účtem nemůže zamknout ani vrátit. Požádejte uživatele %2 "
                                "o spuštění programu nebo upravte práva ke složce Data.")
                                .arg(shown, ownerName(st.st_uid));
            continue;
        }
        const lockedjournal::Lock got =
            lockedjournal::lockWhole(fd, path, lockedjournal::TraceLock::No);
        if (got == lockedjournal::Lock::Unsupported && !forName.isEmpty()) {
            // A file system without such locks cannot tell a running
            // writer from a gone one: only a start alone plays back.
            ::close(fd);
            continue;
        }
        if (got == lockedjournal::Lock::Held) {
            // A copy is changing tables now. Its change is short: one that
            // names the file asked for is waited for.
            const bool wanted =
                !forName.isEmpty() && concerns(detail::readJournal(readAll(fd, st.st_size)));
            if (!wanted || !lockWaiting(fd, F_WRLCK, 0, 0)) {
                if (wanted)
                    problems << QStringLiteral("Tabulku %1 právě mění jiná spuštěná kopie "
                                               "programu. Zkuste to prosím za chvíli znovu.")
                                    .arg(native(QDir(folder).filePath(forName)));
                ::close(fd);
                continue;
            }
        }
        // Locked: the writer is gone, or it finished and the journal went
        // meanwhile.
        if (lockedjournal::stillAtPath(fd, path) != lockedjournal::AtPath::Same) {
            ::close(fd);
            continue;
        }
        ::fstat(fd, &st);
        const JournalImage image = detail::readJournal(readAll(fd, st.st_size));
        QString failure;
        // A look for one table leaves a damaged journal that does not name
        // it where it is: a start reports it, whichever table it names.
        if (image.state == JournalImage::State::Damaged && !concerns(image)) {
            ::close(fd);
            continue;
        }
        if (image.state == JournalImage::State::Damaged) {
            if (concerns(image))
                problems << (image.files.empty()
                                 ? QStringLiteral("Deník změny tabulek %1 je poškozený: nelze z "
                                                  "něj poznat, které tabulky změna měnila. Deník "
                                                  "zůstává vedle nich s příponou .poskozeny; "
                                                  "zkontrolujte tabulky ve složce a případně je "
                                                  "obnovte ze zálohy.")
                                       .arg(shown)
                                 : QStringLiteral("Deník změny tabulek %1 je poškozený, a tak "
                                                  "tabulky %2 nelze uvést do stavu před přerušenou "
                                                  "změnou. Deník zůstává vedle nich s příponou "
                                                  ".poskozeny; obnovte tabulky ze zálohy.")
                                       .arg(shown, namesIn(image).join(QStringLiteral(", "))));
            // It moves aside, kept, so that the tables open again once the
            // user has put them in order.
            seamRename(path, path + kDamagedSuffix);
            ::close(fd);
            continue;
        }
        if (image.state == JournalImage::State::Valid)
            failure = playBack(image, folder);
        if (failure.isEmpty()) {
            // The files are whole and synced; the journal's removal ends
            // it, and is synced before anything counts on it.
            int error = seamRemove(path);
            if (!error)
                error = seamSyncFolder(folder);
            if (error)
                failure = QStringLiteral("deník nelze odstranit: %1")
                              .arg(detail::systemReason(error, filecalls::Place::Folder));
        }
        ::close(fd);
        if (!failure.isEmpty() && concerns(image))
            problems << QStringLiteral("Změnu tabulek %1 přerušenou při minulém běhu nelze vrátit: "
                                       "%2. Deník %3 zůstává; program to zkusí znovu.")
                            .arg(namesIn(image).join(QStringLiteral(", ")), failure, shown);
    }
    return problems;
}

} // namespace detail::journal

void detail::setRolledBackListener(std::function<void(const QString &)> listener)
{
    detail::journal::rolledBackListener() = std::move(listener);
}

QStringList RollBackAbandonedJournals(const QString &folder)
{
    return detail::journal::settleFolder(QDir::cleanPath(folder), {}, true);
}

QStringList SettleJournalsBeforeUse(const QString &filePath)
{
    const QFileInfo info(filePath);
    return detail::journal::settleFolder(info.absolutePath(), info.fileName(), false);
}

bool IsRollbackJournalName(const QString &fileName)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("\\.zurnal-[A-Za-z0-9]{6}")));
    return pattern.match(fileName).hasMatch();
}

} // namespace dbase
