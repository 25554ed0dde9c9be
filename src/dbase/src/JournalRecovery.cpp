// Playing back a journal whose writer is gone: every file it names gets its
// old bytes and length again, synced, and only then does the journal go.
// A journal that cannot be read as one of ours moves aside, kept, and is
// reported; one whose writer still runs is waited for a moment.

#include "JournalInternals.h"

#include "LittleEndian.h"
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
#include <linux/magic.h>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace dbase {

using detail::JournalImage;

namespace detail::journal {

namespace {

// not in every kernel's headers
constexpr std::uint32_t kExfatMagic = 0x2011BAB0;
constexpr std::uint32_t kZfsMagic = 0x2FC12FC1;
constexpr std::uint32_t kNtfs3Magic = 0x7366746E;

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

// The file's old first bytes, as the journal holds them.
QByteArray oldHead(const JournalImage &image, std::size_t file)
{
    for (const JournalImage::Region &region : image.regions) {
        if (region.file == file && region.offset == 0)
            return region.bytes;
    }
    return {};
}

std::optional<std::uint32_t> &fileSystemForTesting()
{
    static std::optional<std::uint32_t> type;
    return type;
}

// Whether the file now at a journal's name can be the file it names, by
// what tells a file: its device and number where the journal is still in
// the folder it was written in (a copy of the folder numbers its files
// anew) and the file system keeps numbers, and a time of change not
// earlier than when it joined where the file system keeps times (a copy
// keeps the time or takes a later one).
bool isTheSameFile(const JournalImage::File &file, int fd, const struct stat &st,
                   dev_t journalDevice, bool travelled)
{
    if (!file.identified)
        return true; // an earlier version's journal: by name alone, as it was written
    // A device's number may change from one boot to the next: one on the
    // journal's own device is told by that.
    if (file.onFolderDevice ? st.st_dev != journalDevice
                            : !travelled && std::uint64_t(st.st_dev) != file.device)
        return false;
    const KeptOnDisk kept = keptOnDisk(fileSystemOf(fd));
    if (kept.inode && !travelled && std::uint64_t(st.st_ino) != file.inode)
        return false;
    // whole seconds: a time kept finer in memory than on the disk comes
    // back rounded down
    return !kept.time || std::int64_t(st.st_mtim.tv_sec) >= file.modified;
}

// Whether a file the change wrote is as it could have left it, or was
// put there since (a backup copied over it, or moved in): its length and
// header within what the change could have left.
bool isAsWritten(const JournalImage &image, std::size_t i, int fd, const struct stat &st)
{
    const JournalImage::File &file = image.files[i];
    if (!file.identified)
        return true;
    const std::uint64_t length = std::uint64_t(st.st_size);
    if (length < file.least || length > file.most)
        return false;
    // The header counts no less than the change could have left: a table
    // the rows it had and the rows its shortest length holds (appends only
    // add to the count, a cut back goes to the rows counted); a memo file
    // its next free block, which only moves past the texts the file holds.
    const QByteArray old = oldHead(image, i);
    char now[22];
    const bool table = file.name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
    const std::size_t wanted = table ? 12 : 22;
    if (std::size_t(old.size()) < wanted)
        return true; // too short to hold a header: the length said what there is
    if (::pread(fd, now, wanted, 0) != ssize_t(wanted))
        return length < wanted;
    if (table) {
        const std::uint64_t headerLength = readLe16(old.constData() + 8);
        const std::uint64_t rowLength = readLe16(old.constData() + 10);
        const auto rowsIn = [&](std::uint64_t bytes) {
            return bytes <= headerLength ? 0 : (bytes - headerLength) / rowLength;
        };
        if (rowLength == 0)
            return true;
        const std::uint64_t least = std::min<std::uint64_t>(
            readLe32(old.constData() + 4), std::min(rowsIn(file.oldLength), rowsIn(file.least)));
        return readLe32(now + 4) >= least;
    }
    // The block size of either memo format no smaller than the real one.
    const std::uint64_t block = std::max<std::uint64_t>(512, readLe16(old.constData() + 20));
    const std::uint64_t least =
        std::min<std::uint64_t>(readLe32(old.constData()), file.least / block);
    return readLe32(now) >= least;
}

// Whether a file the change joined but never wrote (a table's memo file,
// with the table) is still as it joined: its length, and the bytes the
// journal took of it then, its first and its last.
bool isAsJoined(const JournalImage &image, std::size_t i, int fd, const struct stat &st)
{
    if (std::uint64_t(st.st_size) != image.files[i].oldLength)
        return false;
    for (const JournalImage::Region &region : image.regions) {
        if (region.file != i)
            continue;
        QByteArray now(region.bytes.size(), Qt::Uninitialized);
        if (::pread(fd, now.data(), std::size_t(now.size()), off_t(region.offset)) !=
                ssize_t(now.size()) ||
            now != region.bytes)
            return false;
    }
    return true;
}

// The table a file of the journal belongs to, by its .dbf's name.
QString tableOf(const JournalImage &image, const QString &name)
{
    const QString table = name.chopped(4) + QStringLiteral(".dbf");
    for (const JournalImage::File &file : image.files) {
        if (file.name.compare(table, Qt::CaseInsensitive) == 0)
            return file.name;
    }
    return name.endsWith(QLatin1String(".dbt"), Qt::CaseInsensitive) ? table : name;
}

// Whether the change may have written the file: a bounds record names
// every file it wrote. Journals of earlier versions tell no such thing.
bool wasWritten(const JournalImage::File &file)
{
    return !file.identified || file.bounded;
}

// A journal's files opened and judged, table by table: a table goes back
// only with all its files, a .dbf and its memo file together, each still
// the one the change wrote or left as it was.
class Playback
{
public:
    Playback(const JournalImage &image, const QString &folder)
        : m_image(image), m_folder(folder), m_fds(image.files.size(), -1)
    {
    }
    ~Playback()
    {
        for (const int fd : m_fds) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    Playback(const Playback &) = delete;
    Playback &operator=(const Playback &) = delete;

    // The reason the files cannot be judged (one that cannot be opened),
    // else an empty string, and left() lists the tables whose files are
    // not all the ones the change wrote or left.
    QString judge(dev_t journalDevice, bool travelled)
    {
        for (std::size_t i = 0; i < m_image.files.size(); ++i) {
            const JournalImage::File &file = m_image.files[i];
            const QString table = tableOf(m_image, file.name);
            const bool written = wasWritten(file);
            const QString path = QDir(m_folder).filePath(file.name);
            const int fd =
                ::open(QFile::encodeName(path).constData(),
                       (written ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            const int reason = errno;
            if (fd < 0 && !written && reason == ENOENT) {
                leave(table); // the file it left as it was is gone
                continue;
            }
            if (fd < 0)
                return QStringLiteral("soubor %1 nelze otevřít: %2")
                    .arg(native(path), detail::systemReason(reason));
            m_fds[i] = fd;
            struct stat st;
            if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
                return QStringLiteral("%1 není obyčejný soubor").arg(native(path));
            if (!isTheSameFile(file, fd, st, journalDevice, travelled) ||
                !(written ? isAsWritten(m_image, i, fd, st) : isAsJoined(m_image, i, fd, st)))
                leave(table);
        }
        for (const JournalImage::File &file : m_image.files) {
            const QString table = tableOf(m_image, file.name);
            if (!m_left.contains(table) && !m_back.contains(table))
                m_back << table;
        }
        return {};
    }
    const QStringList &left() const { return m_left; }
    const QStringList &wentBack() const { return m_back; }

    // Puts the old bytes and lengths back into the files of the tables not
    // left and syncs them; the reason of the first failure, else an empty
    // string.
    QString restore()
    {
        for (std::size_t i = 0; i < m_image.files.size(); ++i) {
            const JournalImage::File &file = m_image.files[i];
            if (!wasWritten(file) || m_left.contains(tableOf(m_image, file.name)))
                continue;
            const QString path = QDir(m_folder).filePath(file.name);
            const int fd = m_fds[i];
            int error = 0;
            for (auto it = m_image.regions.rbegin(); it != m_image.regions.rend() && !error; ++it) {
                if (it->file == i)
                    error = seamWrite(fd, path, it->offset, it->bytes.constData(),
                                      std::size_t(it->bytes.size()));
            }
            if (!error)
                error = seamTruncate(fd, path, file.oldLength);
            if (!error)
                error = seamSync(fd, path);
            if (error)
                return QStringLiteral("do souboru %1 nelze zapisovat: %2")
                    .arg(native(path), detail::systemReason(error));
            if (rolledBackListener())
                rolledBackListener()(QFileInfo(path).canonicalFilePath());
        }
        return {};
    }

private:
    void leave(const QString &table)
    {
        if (!m_left.contains(table))
            m_left << table;
    }

    const JournalImage &m_image;
    const QString m_folder;
    std::vector<int> m_fds;
    QStringList m_left;
    QStringList m_back;
};

// What the start says of a journal some of whose tables were left as
// they are: those, and those that went back.
QString leftMessage(const QStringList &left, const QStringList &back, const QString &journal)
{
    const QString aside = QStringLiteral("Deník zůstává vedle s příponou %1; zkontrolujte, zda ")
                              .arg(kReplacedSuffix);
    QString said =
        left.size() == 1
            ? QStringLiteral("Tabulka %1 byla od přerušeného ukládání změněna nebo nahrazena jinou "
                             "verzí (například ze zálohy): deník %2 zůstal po přerušeném "
                             "ukládání její jiné verze, a tak se do ní nic nevrací a zůstává, jak "
                             "je. ") +
                  aside + QStringLiteral("tabulka obsahuje, co má.")
            : QStringLiteral("Tabulky %1 byly od přerušeného ukládání změněny nebo nahrazeny "
                             "jinými verzemi (například ze zálohy): deník %2 zůstal po "
                             "přerušeném ukládání jejich jiných verzí, a tak se do nich nic "
                             "nevrací a zůstávají, jak jsou. ") +
                  aside + QStringLiteral("tabulky obsahují, co mají.");
    said = said.arg(left.join(QStringLiteral(", ")), journal);
    if (!back.isEmpty())
        said += QStringLiteral(" Tabulky %1 byly vráceny do stavu před přerušeným ukládáním.")
                    .arg(back.join(QStringLiteral(", ")));
    return said;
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

std::uint32_t fileSystemOf(int fd)
{
    if (fileSystemForTesting())
        return *fileSystemForTesting();
    struct statfs fs;
    return ::fstatfs(fd, &fs) == 0 ? std::uint32_t(fs.f_type) : 0;
}

KeptOnDisk keptOnDisk(std::uint32_t fileSystemType)
{
    switch (fileSystemType) {
    // A file keeps its number for as long as it lives on these. Elsewhere
    // a number may be new after a reboot or when the kernel forgot the
    // file a while (network shares numbered by the client, FUSE, shared
    // folders of virtual machines; overlays unless set up to keep them):
    // the length, the header and the time tell the file there.
    case EXT4_SUPER_MAGIC: // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case NFS_SUPER_MAGIC:
    case kZfsMagic:
    case kNtfs3Magic:
        return {true, true};
    // FAT numbers a file anew at each mount, and its times move with the
    // time zone
    case MSDOS_SUPER_MAGIC:
    case kExfatMagic:
        return {false, false};
    default:
        return {false, true};
    }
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
        // A journal found in another folder than it was written in came
        // with its tables, copied or moved: their files have new numbers.
        // (The folder's device alone may be numbered anew at a boot.)
        struct stat place;
        const bool travelled = image.folderKnown &&
                               ::stat(QFile::encodeName(folder).constData(), &place) == 0 &&
                               std::uint64_t(place.st_ino) != image.folderInode;
        Playback playback(image, folder);
        if (image.state == JournalImage::State::Valid)
            failure = playback.judge(st.st_dev, travelled);
        if (failure.isEmpty() && !playback.left().isEmpty() && !concerns(image)) {
            // A look for another table's sake leaves it to be reported
            // with its own, nothing written.
            ::close(fd);
            continue;
        }
        if (failure.isEmpty() && image.state == JournalImage::State::Valid)
            failure = playback.restore();
        if (failure.isEmpty() && !playback.left().isEmpty()) {
            // A table changed or put in place since (a backup): the
            // journal's old bytes belong to the version it replaced, and
            // would spoil this one. The tables still as the change left
            // them went back; the journal is kept aside for whoever looks
            // into the others.
            const auto shown = [&](const QStringList &tables) {
                QStringList paths;
                for (const QString &table : tables)
                    paths << native(QDir(folder).filePath(table));
                return paths;
            };
            problems << leftMessage(shown(playback.left()), shown(playback.wentBack()),
                                    native(path));
            seamRename(path, path + kReplacedSuffix);
            ::close(fd);
            continue;
        }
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

void detail::setFileSystemForTesting(std::optional<std::uint32_t> type)
{
    detail::journal::fileSystemForTesting() = type;
}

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
