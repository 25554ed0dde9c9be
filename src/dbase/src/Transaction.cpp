// Transactions over table files, after the manner of a rollback journal:
// the old bytes of every region a change overwrites, and the old length of
// every file it touches, reach the disk in a journal beside the tables
// before the first byte of a table changes. The tables are then written and
// synced, and removing the journal (with a sync of its folder) commits. A
// journal whose writer is gone is played back: every file gets its old
// bytes and length again.
//
// The journal's records each carry a checksum over the journal's own salt:
// a record a power cut tore, or one left from an earlier file in the same
// blocks, ends the journal there. No table write ever follows a record
// that is not on the disk, so what the torn tail would have guarded was
// never changed.

#include "Journaling.h"

#include "LittleEndian.h"
#include "PosixFile.h"
#include "SystemReason.h"
#include "dbase/Error.h"
#include "dbase/FileCalls.h"
#include "dbase/TableLocks.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace dbase {

using detail::JournalImage;

namespace {

const QByteArray kMagic = QByteArrayLiteral("KZ2000 zurnal 1\n");
constexpr int kSaltSize = 8;
constexpr int kSumSize = 8;
constexpr int kHeaderSize = 16 + kSaltSize + kSumSize;
constexpr char kFileRecord = 'F';
constexpr char kBytesRecord = 'B';
// The bytes at the start of every file joined go into the journal at once:
// the headers a change rewrites (a table's row count, a memo file's next
// block) then need no sync of the journal of their own.
constexpr std::uint64_t kHeadBytes = 512;
// A journal larger than this is not one of ours.
constexpr qint64 kMostJournalBytes = qint64(256) << 20;
const QString kDraftSuffix = QStringLiteral(".novy");
const QString kDamagedSuffix = QStringLiteral(".poskozeny");

int g_waitMs = 3000;
std::function<void(bool)> &waitNotifier()
{
    static std::function<void(bool)> notifier;
    return notifier;
}
std::function<void(const QString &)> &rolledBackListener()
{
    static std::function<void(const QString &)> listener;
    return listener;
}

thread_local Transaction::Private *t_current = nullptr;

// The journals this process writes now: their locks are its own, and no
// look for abandoned journals may wait for them or play them back.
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

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QByteArray checksum(const QByteArray &salt, const char *bytes, std::size_t size)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(salt);
    hash.addData(QByteArrayView(bytes, qsizetype(size)));
    return hash.result().left(kSumSize);
}

// A table file's name, alone in its folder: nothing else is ever played
// back.
bool isTableFileName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[^./\\\\][^/\\\\]*\\.(dbf|dbt)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return !name.contains(QChar(0)) && pattern.match(name).hasMatch();
}

bool lockRange(int fd, short type, off_t start, off_t length, bool wait = false)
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

// Whether a refused lock says another holder has it, rather than that the
// file system keeps no such locks (then there is nothing to wait for).
bool heldElsewhere(int error)
{
    return error == EAGAIN || error == EACCES;
}

// Takes the lock, waiting up to the copies' wait under the busy cursor;
// false when another holder kept it all that time. Where the file system
// has no such locks, there is nothing to take and nothing to wait for.
bool lockWaiting(int fd, short type, off_t start, off_t length)
{
    if (lockRange(fd, type, start, length) || !heldElsewhere(errno))
        return true;
    const QDeadlineTimer deadline(g_waitMs);
    if (waitNotifier())
        waitNotifier()(true);
    bool got = false;
    while (!(got = lockRange(fd, type, start, length)) && heldElsewhere(errno) &&
           !deadline.hasExpired())
        QThread::msleep(10);
    if (waitNotifier())
        waitNotifier()(false);
    return got || !heldElsewhere(errno);
}

void unlockRange(int fd, off_t start, off_t length)
{
    lockRange(fd, F_UNLCK, start, length);
}

// The seam's file-changing calls, with their errno on failure.
int seamWrite(int fd, const QString &path, std::uint64_t offset, const char *bytes,
              std::size_t size)
{
    std::size_t allowed = size;
    const int refused =
        filecalls::beforeWrite(path, std::size_t(offset), allowed, std::string_view(bytes, size));
    if (const int error =
            detail::writeWhole(fd, std::size_t(offset), bytes, refused ? allowed : size))
        return error;
    return refused;
}

int seamSync(int fd, const QString &path, bool data = true)
{
    const auto place = data ? filecalls::Place::File : filecalls::Place::Folder;
    if (const int refused = filecalls::before(filecalls::Call::Sync, path, place))
        return refused;
    int result = 0;
    do
        result = data ? ::fdatasync(fd) : ::fsync(fd);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

int seamTruncate(int fd, const QString &path, std::uint64_t size)
{
    if (const int refused = filecalls::before(filecalls::Call::Truncate, path, std::size_t(size)))
        return refused;
    int result = 0;
    do
        result = ::ftruncate(fd, off_t(size));
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

int seamSyncFolder(const QString &folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = seamSync(fd, folder, false);
    ::close(fd);
    return error;
}

int seamRename(const QString &from, const QString &to)
{
    if (const int refused = filecalls::beforeRename(from, to))
        return refused;
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
               ? 0
               : errno;
}

int seamRemove(const QString &path)
{
    if (const int refused =
            filecalls::before(filecalls::Call::Remove, path, filecalls::Place::File))
        return refused;
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT ? 0 : errno;
}

QByteArray readAll(int fd, qint64 size)
{
    QByteArray bytes;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc &) {
        return {}; // read as a journal not whole
    }
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes.data() + done, std::size_t(size - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

QByteArray encodeRecord(const QByteArray &salt, char kind, const QByteArray &payload)
{
    QByteArray record(5, Qt::Uninitialized);
    record[0] = kind;
    detail::writeLe32(record.data() + 1, std::uint32_t(payload.size()));
    record += payload;
    return record + checksum(salt, record.constData(), std::size_t(record.size()));
}

// What both kinds of record begin with: the file's number in the journal
// and a 64-bit number (its old length, or the offset of the bytes).
QByteArray numbered(std::uint32_t index, std::uint64_t number)
{
    QByteArray head(12, Qt::Uninitialized);
    detail::writeLe32(head.data(), index);
    detail::writeLe32(head.data() + 4, std::uint32_t(number));
    detail::writeLe32(head.data() + 8, std::uint32_t(number >> 32));
    return head;
}

QByteArray fileRecord(const QByteArray &salt, std::uint32_t index, std::uint64_t oldLength,
                      const QString &name)
{
    return encodeRecord(salt, kFileRecord, numbered(index, oldLength) + name.toUtf8());
}

QByteArray bytesRecord(const QByteArray &salt, std::uint32_t index, std::uint64_t offset,
                       const QByteArray &bytes)
{
    return encodeRecord(salt, kBytesRecord, numbered(index, offset) + bytes);
}

std::uint64_t readLe64(const char *bytes)
{
    return std::uint64_t(detail::readLe32(bytes)) |
           (std::uint64_t(detail::readLe32(bytes + 4)) << 32);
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

QStringList namesIn(const JournalImage &image)
{
    QStringList names;
    for (const JournalImage::File &file : image.files)
        names << file.name;
    return names;
}

// Settles the abandoned journals of the folder. With 'forName', only the
// journals naming that file count: one whose writer still runs is waited
// for, and one that cannot be settled is reported; the others are left.
// Without it, every journal is settled, and the drafts of journals that
// never got their name (a writer killed before its first table write) go.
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
        int fd = ::open(QFile::encodeName(path).constData(),
                        O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        bool writable = fd >= 0;
        if (fd < 0 && errno == EACCES) {
            fd = ::open(QFile::encodeName(path).constData(),
                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        }
        if (fd < 0) {
            if (errno != ENOENT && forName.isEmpty())
                problems << QStringLiteral("Deník změny tabulek %1 nelze otevřít: %2.")
                                .arg(shown, detail::systemReason(errno));
            continue;
        }
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMostJournalBytes) {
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
        if (!writable) {
            // Played back only under a lock no one else can share: a
            // journal this user may not lock for writing is left to one
            // who may.
            const bool concerned =
                forName.isEmpty() || concerns(detail::readJournal(readAll(fd, st.st_size)));
            ::close(fd);
            if (concerned)
                problems << QStringLiteral(
                                "Deník změny tabulek %1 patří jinému uživateli a tento "
                                "uživatel jej nemůže zamknout ani vrátit. Požádejte jej, "
                                "ať program spustí, nebo složce Data upravte práva.")
                                .arg(shown);
            continue;
        }
        const short type = F_WRLCK;
        const bool locked = lockRange(fd, type, 0, 0);
        if (!locked && !heldElsewhere(errno) && !forName.isEmpty()) {
            // A file system without such locks cannot tell a running
            // writer from a gone one: only a start alone plays back.
            ::close(fd);
            continue;
        }
        if (!locked && heldElsewhere(errno)) {
            // A copy is changing tables now. Its change is short: one that
            // names the file asked for is waited for.
            const bool wanted =
                !forName.isEmpty() && concerns(detail::readJournal(readAll(fd, st.st_size)));
            if (!wanted || !lockWaiting(fd, type, 0, 0)) {
                if (wanted)
                    problems << QStringLiteral("Tabulku %1 právě mění jiná kopie programu. Zkuste "
                                               "to prosím za chvíli znovu.")
                                    .arg(native(QDir(folder).filePath(forName)));
                ::close(fd);
                continue;
            }
        }
        // Locked: the writer is gone, or it finished and the journal went
        // meanwhile.
        struct stat now;
        if (::lstat(QFile::encodeName(path).constData(), &now) != 0 || now.st_ino != st.st_ino ||
            now.st_dev != st.st_dev) {
            ::close(fd);
            continue;
        }
        ::fstat(fd, &st);
        const JournalImage image = detail::readJournal(readAll(fd, st.st_size));
        QString failure;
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

} // namespace

// ------------------------------------------------------------ the reader

JournalImage detail::readJournal(const QByteArray &bytes)
{
    JournalImage image;
    if (bytes.size() < kHeaderSize || !bytes.startsWith(kMagic))
        return image;
    const QByteArray salt = bytes.mid(kMagic.size(), kSaltSize);
    if (checksum({}, bytes.constData(), std::size_t(kMagic.size() + kSaltSize)) !=
        bytes.mid(kMagic.size() + kSaltSize, kSumSize))
        return image;
    image.state = JournalImage::State::Valid;
    qsizetype at = kHeaderSize;
    while (bytes.size() - at >= 5 + kSumSize) {
        const char kind = bytes.at(at);
        const std::uint32_t size = readLe32(bytes.constData() + at + 1);
        if (std::uint64_t(bytes.size() - at - 5 - kSumSize) < size)
            break; // torn
        const char *payload = bytes.constData() + at + 5;
        if (checksum(salt, bytes.constData() + at, 5 + std::size_t(size)) !=
            QByteArrayView(payload + size, kSumSize))
            break; // torn, or bytes of something else
        at += 5 + qsizetype(size) + kSumSize;
        const bool known = (kind == kFileRecord || kind == kBytesRecord) && size >= 12;
        const std::uint32_t index = known ? readLe32(payload) : 0;
        const std::uint64_t number = known ? readLe64(payload + 4) : 0;
        if (known && kind == kFileRecord && index == image.files.size()) {
            const QString name = QString::fromUtf8(payload + 12, qsizetype(size) - 12);
            if (isTableFileName(name)) {
                image.files.push_back({name, number});
                continue;
            }
        } else if (known && kind == kBytesRecord && index < image.files.size() &&
                   number <= image.files[index].oldLength &&
                   size - 12 <= image.files[index].oldLength - number) {
            image.regions.push_back(
                {index, number, QByteArray(payload + 12, qsizetype(size) - 12)});
            continue;
        }
        image.state = JournalImage::State::Damaged;
        break;
    }
    return image;
}

// ------------------------------------------------------------ the writer

class Transaction::Private
{
public:
    Private() = default;
    ~Private() { release(); }
    Private(const Private &) = delete;
    Private &operator=(const Private &) = delete;

    void beforeWrite(const detail::PosixFile &file, std::uint64_t begin, std::uint64_t end);
    bool beforeCut(const detail::PosixFile &file, std::uint64_t size);
    void enlist(const detail::PosixFile &file) { join(file); }
    void commit();
    // Gives every file its old bytes back; false when that failed and the
    // journal stays for a later settling.
    void rollback();

private:
    struct Journal
    {
        QString folder;
        QString path;
        int fd = -1;
        dev_t device = 0;
        ino_t inode = 0;
        QByteArray salt;
        QByteArray pending;
        std::uint64_t written = 0;
        bool named = false;
    };
    struct Joined
    {
        dev_t device = 0;
        ino_t inode = 0;
        int fd = -1; // the engine's description: reads old bytes, holds the write lock
        QString path;
        std::size_t journal = 0;
        std::uint32_t index = 0;
        std::uint64_t oldLength = 0;
        std::map<std::uint64_t, std::uint64_t> covered; // begin -> end
        bool dirty = false;                             // written since its last sync
        bool touched = false;                           // written in this transaction
    };

    Joined *find(const detail::PosixFile &file);
    Joined &join(const detail::PosixFile &file);
    Journal &journalFor(const QString &folder);
    void cover(Joined &joined, std::uint64_t begin, std::uint64_t end);
    void writeJournals();
    [[noreturn]] void journalFailure(const QString &path, int error,
                                     filecalls::Place place = filecalls::Place::File);
    void release();

    std::vector<std::unique_ptr<Journal>> m_journals;
    std::vector<std::unique_ptr<Joined>> m_files;
    // Old bytes as the journals hold them, for a rollback in this run.
    std::vector<std::pair<std::size_t, JournalImage::Region>> m_regions;
    bool m_failed = false;
    bool m_committed = false; // a journal was removed: the change stands
};

Transaction::Private::Joined *Transaction::Private::find(const detail::PosixFile &file)
{
    if (file.isBuiltAside())
        return nullptr;
    for (const auto &joined : m_files) {
        if (joined->device == file.device() && joined->inode == file.inode())
            return joined.get();
    }
    return nullptr;
}

Transaction::Private::Joined &Transaction::Private::join(const detail::PosixFile &file)
{
    if (Joined *joined = find(file))
        return *joined;
    const QString shown = native(file.path());
    // A description of its own holds the write lock: one a forked process
    // shares would keep the lock after that process ended.
    const int fd = ::open(QFile::encodeName(file.path()).constData(), O_RDWR | O_CLOEXEC);
    struct stat opened;
    if (fd < 0 || ::fstat(fd, &opened) != 0)
        throw Error(QStringLiteral("Do souboru %1 nelze zapisovat: %2. Změna nebyla uložena.")
                        .arg(shown, detail::systemReason(errno)));
    if (opened.st_dev != file.device() || opened.st_ino != file.inode()) {
        ::close(fd);
        throw Error(QStringLiteral("Soubor %1 mezitím nahradil jiný. Změna nebyla uložena; "
                                   "otevřete tabulku znovu.")
                        .arg(shown));
    }
    auto joined = std::make_unique<Joined>();
    joined->fd = fd;
    joined->device = file.device();
    joined->inode = file.inode();
    joined->path = file.path();
    if (!lockWaiting(fd, F_WRLCK, tablelocks::kWriting, 1)) {
        ::close(fd);
        throw Error(QStringLiteral("Tabulku %1 právě mění jiná kopie programu. Změna nebyla "
                                   "uložena; zkuste to prosím za chvíli znovu.")
                        .arg(shown));
    }
    const QFileInfo info(file.path());
    const QString folder = info.absolutePath();
    // What a copy that ended half-way left is put back before this one
    // reads or writes the file.
    const QStringList problems = settleFolder(folder, info.fileName(), false);
    struct stat st;
    if (!problems.isEmpty() || ::fstat(fd, &st) != 0) {
        const int reason = errno;
        unlockRange(fd, tablelocks::kWriting, 1);
        ::close(fd);
        throw Error(problems.isEmpty() ? QStringLiteral("Soubor %1 nelze přečíst: %2.")
                                             .arg(shown, detail::systemReason(reason))
                                       : problems.join(QLatin1Char('\n')));
    }
    joined->oldLength = std::uint64_t(st.st_size);
    journalFor(folder);
    for (std::size_t i = 0; i < m_journals.size(); ++i) {
        if (m_journals[i]->folder == folder)
            joined->journal = i;
    }
    Journal &journal = *m_journals[joined->journal];
    std::uint32_t index = 0;
    for (const auto &other : m_files)
        index += other->journal == joined->journal ? 1 : 0;
    joined->index = index;
    journal.pending += fileRecord(journal.salt, index, joined->oldLength, info.fileName());
    m_files.push_back(std::move(joined));
    Joined &added = *m_files.back();
    cover(added, 0, std::min(kHeadBytes, added.oldLength));
    return added;
}

Transaction::Private::Journal &Transaction::Private::journalFor(const QString &folder)
{
    for (const auto &journal : m_journals) {
        if (journal->folder == folder)
            return *journal;
    }
    auto journal = std::make_unique<Journal>();
    journal->folder = folder;
    journal->salt = QByteArray(kSaltSize, Qt::Uninitialized);
    QRandomGenerator::system()->generate(journal->salt.begin(), journal->salt.end());
    journal->pending = kMagic + journal->salt;
    journal->pending += checksum({}, journal->pending.constData(), std::size_t(kHeaderSize - 8));
    m_journals.push_back(std::move(journal));
    return *m_journals.back();
}

void Transaction::Private::cover(Joined &joined, std::uint64_t begin, std::uint64_t end)
{
    end = std::min(end, joined.oldLength);
    Journal &journal = *m_journals[joined.journal];
    while (begin < end) {
        // the first covered region that ends after 'begin'
        auto it = joined.covered.upper_bound(begin);
        if (it != joined.covered.begin()) {
            auto before = std::prev(it);
            if (before->second > begin) {
                begin = before->second;
                continue;
            }
        }
        const std::uint64_t gapEnd = it == joined.covered.end() ? end : std::min(end, it->first);
        QByteArray old(qsizetype(gapEnd - begin), Qt::Uninitialized);
        std::size_t got = 0;
        while (got < std::size_t(old.size())) {
            const ssize_t n = ::pread(joined.fd, old.data() + got, std::size_t(old.size()) - got,
                                      off_t(begin + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                journalFailure(joined.path, n < 0 ? errno : EIO);
            }
            got += std::size_t(n);
        }
        journal.pending += bytesRecord(journal.salt, joined.index, begin, old);
        m_regions.push_back({joined.journal, {joined.index, begin, old}});
        joined.covered[begin] = gapEnd;
        begin = gapEnd;
    }
}

void Transaction::Private::journalFailure(const QString &path, int error, filecalls::Place place)
{
    m_failed = true;
    throw Error((place == filecalls::Place::Folder
                     ? QStringLiteral("Do složky %1 nelze zapisovat: %2. Změna nebyla uložena.")
                     : QStringLiteral("Do souboru %1 nelze zapisovat: %2. Změna nebyla uložena."))
                    .arg(native(path), detail::systemReason(error, place)));
}

void Transaction::Private::writeJournals()
{
    for (const auto &owned : m_journals) {
        Journal &journal = *owned;
        if (journal.pending.isEmpty())
            continue;
        if (journal.fd < 0) {
            // Made under a draft name and locked before it carries its own:
            // no copy ever finds it by that name with its lock free while
            // this writer runs. It takes the mode of the table it guards,
            // so that whoever may change the table may settle it too.
            mode_t mode = 0600;
            for (const auto &joined : m_files) {
                struct stat table;
                if (m_journals[joined->journal].get() == &journal &&
                    ::fstat(joined->fd, &table) == 0)
                    mode = (table.st_mode & 0666) | 0600;
            }
            for (int attempt = 0; attempt < 100 && journal.fd < 0; ++attempt) {
                static const char letters[] =
                    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
                QString name = QStringLiteral(".zurnal-");
                for (int i = 0; i < 6; ++i)
                    name += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
                journal.path = QDir(journal.folder).filePath(name);
                const QString draft = journal.path + kDraftSuffix;
                if (const int refused =
                        filecalls::before(filecalls::Call::Create, draft, filecalls::Place::File))
                    journalFailure(draft, refused);
                journal.fd = ::open(QFile::encodeName(draft).constData(),
                                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
                if (journal.fd < 0 && errno != EEXIST)
                    journalFailure(draft, errno);
            }
            if (journal.fd < 0)
                journalFailure(journal.path, EEXIST);
            ::fchmod(journal.fd, mode);
            struct stat st;
            ::fstat(journal.fd, &st);
            journal.device = st.st_dev;
            journal.inode = st.st_ino;
            setOwnJournal(journal.device, journal.inode, true);
            if (!lockRange(journal.fd, F_WRLCK, 0, 0) && heldElsewhere(errno))
                journalFailure(journal.path, errno);
        }
        const QString writing = journal.named ? journal.path : journal.path + kDraftSuffix;
        if (int error = seamWrite(journal.fd, writing, journal.written, journal.pending.constData(),
                                  std::size_t(journal.pending.size())))
            journalFailure(writing, error);
        journal.written += std::uint64_t(journal.pending.size());
        journal.pending.clear();
        if (int error = seamSync(journal.fd, writing))
            journalFailure(writing, error);
        if (!journal.named) {
            if (int error = seamRename(writing, journal.path))
                journalFailure(writing, error);
            journal.named = true;
            if (int error = seamSyncFolder(journal.folder))
                journalFailure(journal.folder, error, filecalls::Place::Folder);
        }
    }
}

void Transaction::Private::beforeWrite(const detail::PosixFile &file, std::uint64_t begin,
                                       std::uint64_t end)
{
    if (file.isBuiltAside())
        return;
    if (m_failed)
        throw Error(QStringLiteral("Změnu nelze uložit: zápis do deníku změn selhal."));
    Joined &joined = join(file);
    joined.dirty = joined.touched = true;
    cover(joined, begin, end);
    writeJournals();
}

bool Transaction::Private::beforeCut(const detail::PosixFile &file, std::uint64_t size)
{
    if (file.isBuiltAside())
        return true;
    if (m_failed) {
        errno = EIO;
        return false;
    }
    try {
        Joined &joined = join(file);
        joined.dirty = joined.touched = true;
        cover(joined, size, joined.oldLength);
        writeJournals();
    } catch (const Error &) {
        errno = EIO;
        return false;
    }
    return true;
}

void Transaction::Private::commit()
{
    if (m_failed)
        throw Error(QStringLiteral("Změnu nelze uložit: zápis do deníku změn selhal."));
    // every file whole on the disk before the journal goes
    for (const auto &joined : m_files) {
        if (!joined->dirty)
            continue;
        if (const int error = seamSync(joined->fd, joined->path))
            throw Error(QStringLiteral("Do souboru %1 nelze zapisovat: %2. Změna nebyla uložena.")
                            .arg(native(joined->path), detail::systemReason(error)));
        joined->dirty = false;
    }
    // The journal's removal is the commit: from then on the change stands.
    // A folder that then refuses its sync leaves the tables whole and
    // synced; at worst a power cut brings the journal back and the change
    // is taken back whole, as one just before the commit would be.
    for (const auto &journal : m_journals) {
        if (journal->fd < 0)
            continue;
        const int error = seamRemove(journal->named ? journal->path : journal->path + kDraftSuffix);
        if (error && !m_committed)
            throw Error(QStringLiteral("Změnu tabulek ve složce %1 nelze dokončit: %2. Změna "
                                       "nebyla uložena.")
                            .arg(native(journal->folder),
                                 detail::systemReason(error, filecalls::Place::Folder)));
        m_committed = true;
        seamSyncFolder(journal->folder);
        setOwnJournal(journal->device, journal->inode, false);
        ::close(journal->fd);
        journal->fd = -1;
    }
    release();
}

void Transaction::Private::rollback()
{
    if (m_committed) {
        release(); // the change stands: no journal guards its old bytes
        return;
    }
    QStringList rolledBack;
    bool whole = true;
    for (const auto &joined : m_files) {
        int error = 0;
        for (auto it = m_regions.rbegin(); it != m_regions.rend() && !error; ++it) {
            if (it->first == joined->journal && it->second.file == joined->index)
                error =
                    seamWrite(joined->fd, joined->path, it->second.offset,
                              it->second.bytes.constData(), std::size_t(it->second.bytes.size()));
        }
        if (!error)
            error = seamTruncate(joined->fd, joined->path, joined->oldLength);
        // synced whatever a commit synced before: the journal goes only
        // once every old byte is back on the disk
        if (!error && joined->touched)
            error = seamSync(joined->fd, joined->path);
        if (error)
            whole = false;
        else
            rolledBack << joined->path;
    }
    for (const auto &journal : m_journals) {
        if (journal->fd < 0)
            continue;
        if (whole) {
            if (seamRemove(journal->named ? journal->path : journal->path + kDraftSuffix) == 0)
                seamSyncFolder(journal->folder);
        }
        // Otherwise the journal stays, its lock free once its descriptor
        // closes: the next look at the folder settles it.
        setOwnJournal(journal->device, journal->inode, false);
        ::close(journal->fd);
        journal->fd = -1;
    }
    release();
    if (rolledBackListener()) {
        for (const QString &path : std::as_const(rolledBack))
            rolledBackListener()(QFileInfo(path).canonicalFilePath());
    }
}

void Transaction::Private::release()
{
    for (const auto &journal : m_journals) {
        if (journal->fd >= 0) {
            setOwnJournal(journal->device, journal->inode, false);
            ::close(journal->fd);
            journal->fd = -1;
        }
    }
    for (const auto &joined : m_files) {
        if (joined->fd >= 0) {
            unlockRange(joined->fd, tablelocks::kWriting, 1);
            ::close(joined->fd);
            joined->fd = -1;
        }
    }
    m_files.clear();
    m_journals.clear();
    m_regions.clear();
}

// ------------------------------------------------------------ the faces

namespace {

// Commits the transaction, or rolls it back when it cannot, and lets it go
// either way.
void commitOrRollBack(Transaction::Private *transaction)
{
    try {
        transaction->commit();
    } catch (...) {
        transaction->rollback();
        delete transaction;
        throw;
    }
    delete transaction;
}

} // namespace

Transaction::Transaction()
{
    if (t_current)
        return;
    m_own = new Private;
    t_current = m_own;
}

Transaction::~Transaction()
{
    if (!m_own)
        return;
    t_current = nullptr;
    m_own->rollback();
    delete m_own;
}

void Transaction::commit()
{
    if (!m_own)
        return;
    t_current = nullptr;
    commitOrRollBack(std::exchange(m_own, nullptr));
}

bool Transaction::active()
{
    return t_current != nullptr;
}

void Transaction::setLockWaitNotifier(std::function<void(bool waiting)> notifier)
{
    waitNotifier() = std::move(notifier);
}

bool Transaction::waitAsAChange(const std::function<bool()> &attempt)
{
    if (attempt())
        return true;
    const QDeadlineTimer deadline(g_waitMs);
    if (waitNotifier())
        waitNotifier()(true);
    bool done = false;
    while (!(done = attempt()) && !deadline.hasExpired())
        QThread::msleep(10);
    if (waitNotifier())
        waitNotifier()(false);
    return done;
}

detail::WriteScope::WriteScope(Transaction::Private *resumed) : m_previous(t_current)
{
    if (t_current)
        return;
    if (resumed) {
        m_resumed = true;
        t_current = resumed;
        return;
    }
    m_own = new Transaction::Private;
    t_current = m_own;
}

detail::WriteScope::~WriteScope()
{
    t_current = m_previous;
    if (m_own) {
        m_own->rollback();
        delete m_own;
    }
}

void detail::WriteScope::commit()
{
    if (!m_own)
        return;
    t_current = m_previous;
    commitOrRollBack(std::exchange(m_own, nullptr));
}

detail::KeptTransaction::KeptTransaction() : state(new Transaction::Private)
{
}

detail::KeptTransaction::~KeptTransaction()
{
    if (!state)
        return;
    state->rollback();
    delete state;
}

void detail::KeptTransaction::commit()
{
    commitOrRollBack(std::exchange(state, nullptr));
}

void detail::setRolledBackListener(std::function<void(const QString &)> listener)
{
    rolledBackListener() = std::move(listener);
}

void detail::setLockWaitForTesting(int milliseconds)
{
    g_waitMs = milliseconds;
}

void detail::journaling::beforeWrite(const PosixFile &file, std::size_t offset, std::size_t size)
{
    if (t_current)
        t_current->beforeWrite(file, offset, std::uint64_t(offset) + size);
}

bool detail::journaling::beforeCut(const PosixFile &file, std::size_t size)
{
    return !t_current || t_current->beforeCut(file, size);
}

void detail::journaling::enlist(const PosixFile &file)
{
    if (t_current && !file.isBuiltAside() && file.isWritable())
        t_current->enlist(file);
}

bool detail::journaling::shareInUse(const PosixFile &file)
{
    if (!file.isOpen())
        return true;
    if (!lockWaiting(file.descriptor(), F_RDLCK, tablelocks::kInUse, 1))
        throw Error(QStringLiteral("Tabulku %1 právě nahrazuje jiná kopie programu. Zkuste to "
                                   "prosím za chvíli znovu.")
                        .arg(native(file.path())));
    struct stat st;
    return ::stat(QFile::encodeName(file.path()).constData(), &st) != 0 ||
           (st.st_dev == file.device() && st.st_ino == file.inode());
}

QStringList RollBackAbandonedJournals(const QString &folder)
{
    return settleFolder(QDir::cleanPath(folder), {}, true);
}

QStringList SettleJournalsBeforeUse(const QString &filePath)
{
    const QFileInfo info(filePath);
    return settleFolder(info.absolutePath(), info.fileName(), false);
}

bool IsRollbackJournalName(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.zurnal-[A-Za-z0-9]{6}$"));
    return pattern.match(fileName).hasMatch();
}

} // namespace dbase
