#include "core/TableSwap.h"

#include "core/FileLock.h"
#include "core/FileMoves.h"
#include "core/IniFile.h"
#include "dbase/Error.h"
#include "dbase/FileCalls.h"
#include "dbase/LockedJournal.h"
#include "dbase/TableLocks.h"
#include "dbase/Transaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kJournal = QStringLiteral("denik");
// The journal is written under this name and renamed to its own only when
// whole and locked: a journal by its own name is always complete.
const QString kJournalDraft = QStringLiteral("denik.zapis");
const QByteArray kHeader = "Kazetovna 2000: presun souboru";
const QByteArray kEnd = "konec";

// The folders a swap makes in Data: the old files' folder, which holds the
// journal, and the folders the new files are made in.
const QStringList kSwapFolders = {QStringLiteral(".puvodni-*"), QStringLiteral(".sablona-*"),
                                  QStringLiteral(".prevod-*")};
const QString kAsidePrefix = QStringLiteral(".puvodni-");

// More than any journal the program writes: a bigger file is none of ours.
constexpr off_t kMaxJournalSize = 64 * 1024;

std::function<void(SettleStep)> &StepHook()
{
    static std::function<void(SettleStep)> hook;
    return hook;
}

void Step(SettleStep step)
{
    if (StepHook())
        StepHook()(step);
}

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString Reason(int error)
{
    return dbase::filecalls::reason(error);
}

// The same for the messages that name the folder that took no file.
QString FolderReason(int error)
{
    return dbase::filecalls::reason(error, dbase::filecalls::Place::Folder);
}

void Say(QString *failure, const QString &message)
{
    if (failure)
        *failure = message;
}

// Whether anything, a dangling link too, stands at the path.
bool Exists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// A file of its own at the path: no link, folder, pipe or device.
bool IsPlainFile(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The table a file of Data belongs to: its base name, letter case aside.
QString TableOf(const QString &name)
{
    return QFileInfo(name).completeBaseName().toLower();
}

// A folder of Data that a swap made: a real folder, not a link to one
// elsewhere.
bool IsSwapFolder(const QString &name, const QStringList &kinds = {})
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\.(puvodni|sablona|prevod)-[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() && (kinds.isEmpty() || kinds.contains(match.captured(1)));
}

bool IsRealFolder(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A table file's name as it stands in a folder: no folder of its own, no
// way up, nothing hidden.
bool IsPlainName(const QString &name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

// A descriptor closed when the object goes.
class OpenFile
{
public:
    OpenFile() = default;
    ~OpenFile() { reset(); }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;

    OpenFile(OpenFile &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

    int fd() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

// Reads the file from the offset until the buffer is full; false when it
// ends sooner or cannot be read.
bool ReadAt(int fd, off_t offset, QByteArray *into)
{
    qsizetype done = 0;
    while (done < into->size()) {
        const ssize_t n =
            ::pread(fd, into->data() + done, size_t(into->size() - done), offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The checksum of all of a plain file's bytes (hex), or nothing when it
// cannot be read whole: what an earlier version of the program recorded.
QByteArray Digest(int fd)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(fd, chunk.data(), size_t(chunk.size()), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {};
        if (n == 0)
            return hash.result().toHex();
        hash.addData(QByteArrayView(chunk.constData(), n));
        offset += n;
    }
}

// The blocks of a file its sample reads: its first and last, where a table
// keeps its row count and the date of its last change and a memo file its
// next free block, and the others spread evenly between them. A file no
// longer than all of them is read whole.
constexpr off_t kSampleBlock = 4096;
constexpr int kSampleBlocks = 32;

// The checksum (hex) of the file's length and of the blocks of its sample,
// or nothing when they cannot be read. A few reads whatever the file's
// length: a swap brings in a catalogue just written, and reading it all
// again would cost as much as writing it.
QByteArray Sample(int fd, off_t size)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(qint64(size)) + '\n');
    const auto add = [&](off_t offset, off_t length) {
        QByteArray bytes(qsizetype(length), Qt::Uninitialized);
        if (!ReadAt(fd, offset, &bytes))
            return false;
        hash.addData(bytes);
        return true;
    };
    if (size <= kSampleBlock * kSampleBlocks)
        return add(0, size) ? hash.result().toHex() : QByteArray();
    const off_t step = (size - kSampleBlock) / (kSampleBlocks - 1);
    for (int block = 0; block < kSampleBlocks; ++block) {
        const off_t offset = block + 1 < kSampleBlocks ? step * block : size - kSampleBlock;
        if (!add(offset, kSampleBlock))
            return {};
    }
    return hash.result().toHex();
}

// The time of a file's last change, its seconds and nanoseconds apart: a
// time past the year 2262 fits no count of nanoseconds.
struct FileTime
{
    qint64 seconds = 0;
    qint64 nanoseconds = 0;

    bool operator==(const FileTime &) const = default;

    // Whether it is earlier than the recorded time; not the recorded time
    // as a disk keeping no finer than whole seconds gives it back once the
    // file is read again from it (after a restart).
    bool isEarlierThan(const FileTime &recorded) const
    {
        if (seconds != recorded.seconds)
            return seconds < recorded.seconds;
        return nanoseconds != 0 && nanoseconds < recorded.nanoseconds;
    }

    // An earlier version's count of nanoseconds, split without overflow;
    // rounded down, so that a time before 1970 splits as the file gives it.
    static FileTime fromNanoseconds(qint64 count)
    {
        constexpr qint64 kPerSecond = 1000000000;
        qint64 seconds = count / kPerSecond, rest = count % kPerSecond;
        if (rest < 0) {
            --seconds;
            rest += kPerSecond;
        }
        return {seconds, rest};
    }
};

// A plain file opened for telling it, never through a link, a pipe or a
// device, with what its inode says.
struct OpenedPlain
{
    OpenFile file;
    struct stat st = {};

    explicit OpenedPlain(const QString &path)
    {
        file.reset(::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (file.fd() >= 0 && (::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode)))
            file.reset();
    }
    bool isOpen() const { return file.fd() >= 0; }
    FileTime time() const { return {qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec)}; }
};

// What tells a file the swap brings in from any other at its name: its
// length, its time and the checksum of a sample of its bytes. Nothing
// writes the file once it is synced for the swap; one written over in place
// since, or moved or copied in over it, has a time no earlier than the
// file's (a backup put back with its own time is older), and its bytes
// tell it where the sample reads them. Its inode cannot tell it: a file
// system numbered anew when mounted again (a btrfs subvolume, a removable
// disk), or Data laid out anew from a copy, give the file itself another
// one, and a file of the same bytes at its name is as good as the swap's
// own.
struct Identity
{
    off_t size = 0;
    FileTime modified;
    // The sample's checksum.
    QByteArray digest;
    // A journal of an earlier version recorded the checksum of all the
    // bytes, and the device and inode that told the file without them.
    bool wholeDigest = false;
    dev_t device = 0;
    ino_t inode = 0;

    // Of the file at the path, when it is a plain file that can be read.
    static std::optional<Identity> of(const QString &path)
    {
        const OpenedPlain at(path);
        if (!at.isOpen())
            return std::nullopt;
        Identity id{at.st.st_size, at.time(), Sample(at.file.fd(), at.st.st_size)};
        if (id.digest.isEmpty())
            return std::nullopt;
        return id;
    }

    // Whether the file at the path is this one.
    bool isAt(const QString &path) const
    {
        const OpenedPlain at(path);
        if (!at.isOpen() || at.st.st_size != size)
            return false;
        if (wholeDigest) {
            // as the earlier version that wrote the journal told it
            if (at.st.st_dev == device && at.st.st_ino == inode && at.time() == modified)
                return true;
            return Digest(at.file.fd()) == digest;
        }
        return !at.time().isEarlierThan(modified) && Sample(at.file.fd(), size) == digest;
    }
};

// The plan as the journal keeps it: paths relative to Data, so that a
// program folder moved after a crash is still settled.
struct Journal
{
    struct Move
    {
        QString from;
        QString to;
        bool incoming;
        // Of a file brought in; a journal of an earlier version of the
        // program has none and trusts the name.
        std::optional<Identity> identity = std::nullopt;

        // Whether the file at the path (relative to Data) is the one the
        // move is about.
        bool isAt(const QDir &data, const QString &path) const
        {
            return !identity || identity->isAt(data.filePath(path));
        }

        // The file's name in Data.
        QString dataName() const { return incoming ? to : from; }

        // An old file goes from Data into the swap's own folder under its
        // name; a new one comes from a folder the new files are made in.
        bool isValid(const QString &ownFolder) const
        {
            const QString inFolder = incoming ? from : to;
            const QString folder = inFolder.section(QLatin1Char('/'), 0, 0);
            const QString name = inFolder.section(QLatin1Char('/'), 1);
            if (!IsPlainName(dataName()) || !IsPlainName(name))
                return false;
            return incoming
                       ? IsSwapFolder(folder, {QStringLiteral("sablona"), QStringLiteral("prevod")})
                       : folder == ownFolder && name == from;
        }
    };
    QList<Move> moves;
    std::optional<IniChange> last;

    QByteArray encode() const
    {
        QByteArray bytes = kHeader + '\n';
        if (last)
            bytes += "ini\t" + last->section.toUtf8() + '\t' + last->key.toUtf8() + '\t' +
                     last->value.toUtf8() + '\n';
        for (const Move &move : moves) {
            bytes +=
                (move.incoming ? "new\t" : "old\t") + move.from.toUtf8() + '\t' + move.to.toUtf8();
            if (const std::optional<Identity> &id = move.identity)
                bytes += '\t' + QByteArray::number(qint64(id->size)) + '\t' +
                         QByteArray::number(id->modified.seconds) + '\t' +
                         QByteArray::number(id->modified.nanoseconds) + '\t' + id->digest;
            bytes += '\n';
        }
        return bytes + kEnd + '\n';
    }

    bool isValid(const QString &ownFolder) const
    {
        return !moves.isEmpty() && std::all_of(moves.cbegin(), moves.cend(),
                                               [&](const Move &m) { return m.isValid(ownFolder); });
    }

    // False for a journal that is not whole or names any place other than
    // its own folders: nothing of it may be acted on.
    bool decode(const QByteArray &bytes, const QString &ownFolder)
    {
        if (!bytes.endsWith('\n'))
            return false;
        QList<QByteArray> lines = bytes.split('\n');
        lines.removeLast(); // after the last line end
        if (lines.size() < 3 || lines.first() != kHeader || lines.last() != kEnd)
            return false;
        for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
            const QList<QByteArray> parts = lines.at(i).split('\t');
            if (parts.size() == 4 && parts.at(0) == "ini" && !last && moves.isEmpty()) {
                last = IniChange{QString::fromUtf8(parts.at(1)), QString::fromUtf8(parts.at(2)),
                                 QString::fromUtf8(parts.at(3))};
                continue;
            }
            // A move without the file's identity is one an earlier version
            // of the program wrote, and so is one whose time is a count of
            // nanoseconds, with the device, inode and the checksum of all the
            // file's bytes.
            const bool earlier = parts.size() == 8, identified = earlier || parts.size() == 7;
            if ((parts.size() != 3 && !identified) ||
                (parts.at(0) != "new" && parts.at(0) != "old"))
                return false;
            Move move{QString::fromUtf8(parts.at(1)), QString::fromUtf8(parts.at(2)),
                      parts.at(0) == "new"};
            if (identified) {
                static const QRegularExpression digest(QStringLiteral("\\A[0-9a-f]{64}\\z"));
                bool ok[5] = {true, true, true, true, true};
                Identity id;
                id.digest = parts.last();
                if (earlier) {
                    id.wholeDigest = true;
                    id.device = dev_t(parts.at(3).toULongLong(&ok[0]));
                    id.inode = ino_t(parts.at(4).toULongLong(&ok[1]));
                    id.size = off_t(parts.at(5).toLongLong(&ok[2]));
                    id.modified = FileTime::fromNanoseconds(parts.at(6).toLongLong(&ok[3]));
                } else {
                    id.size = off_t(parts.at(3).toLongLong(&ok[0]));
                    id.modified = {parts.at(4).toLongLong(&ok[1]), parts.at(5).toLongLong(&ok[2])};
                    ok[3] = id.modified.nanoseconds >= 0 && id.modified.nanoseconds < 1000000000;
                }
                if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) ||
                    !digest.match(QString::fromLatin1(id.digest)).hasMatch())
                    return false;
                move.identity = id;
            }
            moves.append(move);
        }
        return isValid(ownFolder);
    }

    // The swap folders in Data the journal's files lie in, its own first.
    QStringList folders(const QString &ownFolder) const
    {
        QStringList names{ownFolder};
        for (const Move &move : moves)
            names.append((move.incoming ? move.from : move.to).section(QLatin1Char('/'), 0, 0));
        names.removeDuplicates();
        return names;
    }

    // A file of Data it names with one of these base names, the table
    // file rather than its memo.
    const Move *naming(const QStringList &baseNames) const
    {
        const Move *found = nullptr;
        for (const Move &move : moves) {
            const QFileInfo file(move.dataName());
            if (!baseNames.contains(file.completeBaseName(), Qt::CaseInsensitive))
                continue;
            if (!found || file.suffix().compare(QLatin1String("dbf"), Qt::CaseInsensitive) == 0)
                found = &move;
        }
        return found;
    }
};

QString Relative(const QString &data, const QString &path)
{
    return QDir(data).relativeFilePath(path);
}

QString StoredValue(const IniChange &change)
{
    return IniFile::product().readString(change.section, change.key);
}

// Takes the byte every copy holds shared while it has the file open, for
// the swap that puts the file aside: the file may go only while no other
// copy uses it, and no copy opens it until the swap is over. The answer is
// why it may not go, or an empty string with the lock in held.
QString LockForSwap(const QString &path, OpenFile *held)
{
    const QByteArray name = QFile::encodeName(path);
    // A file replaced between the opening and the lock is opened anew.
    for (int attempt = 0; attempt < 20; ++attempt) {
        OpenFile file;
        file.reset(::open(name.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
        if (file.fd() < 0)
            return QStringLiteral("Soubor %1 nelze nahradit: %2.").arg(Native(path), Reason(errno));
        struct stat open, now;
        if (::fstat(file.fd(), &open) != 0 || !S_ISREG(open.st_mode))
            return QStringLiteral("Soubor %1 nelze nahradit, protože to není obyčejný soubor.")
                .arg(Native(path));
        const filelock::Outcome got = filelock::TakeByte(file.fd(), path, dbase::tablelocks::kInUse,
                                                         filelock::Kind::Exclusive);
        if (got == filelock::Outcome::Refused)
            return QStringLiteral("Tabulka %1 je otevřená v jiné spuštěné kopii "
                                  "programu, a proto "
                                  "ji nelze změnit. Zavřete ji tam a akci opakujte.")
                .arg(Native(path));
        // A file system without such locks lets no copy see another: there
        // each works as the only one, as the start has said.
        if (::stat(name.constData(), &now) == 0 && now.st_dev == open.st_dev &&
            now.st_ino == open.st_ino) {
            held->reset(file.release());
            return QString();
        }
    }
    return QStringLiteral("Soubor %1 nelze nahradit: %2.").arg(Native(path), Reason(ESTALE));
}

// The mode a new file takes: that of the working file it replaces, so that
// whoever could write the table still can; else as open to others as Data.
mode_t ModeFor(const QString &data, const QString &name)
{
    struct stat st;
    if (::stat(QFile::encodeName(QDir(data).filePath(name)).constData(), &st) == 0 &&
        S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return filemoves::SharedMode(data);
}

// The names in Data the new files take.
QStringList IncomingNames(const QList<std::pair<QString, QString>> &incoming)
{
    QStringList names;
    for (const auto &[file, name] : incoming)
        names.append(name);
    return names;
}

} // namespace

TableSwap::TableSwap(const QString &dataFolder) : m_data(QDir::cleanPath(dataFolder))
{
}

void TableSwap::PutAside(const QString &name)
{
    m_aside.append(name);
}

void TableSwap::BringIn(const QString &newFile, const QString &name)
{
    m_incoming.append({newFile, name});
}

void TableSwap::WriteLast(const IniChange &change)
{
    m_last = change;
}

bool TableSwap::Run(QString *failure, bool *unchanged)
{
    if (unchanged)
        *unchanged = true;
    // A value the ini holds already cannot mark the swap as done: its
    // journal's removal does.
    if (m_last && StoredValue(*m_last) == m_last->value)
        m_last.reset();
    // The reason when the ini change failed.
    const auto writeLast = [&] {
        if (!m_last)
            return QString();
        IniFile ini = IniFile::product();
        try {
            ini.writeString(m_last->section, m_last->key, m_last->value);
        } catch (const dbase::Error &busy) {
            return busy.message(); // another copy changes the ini: taken back
        }
        return ini.failure();
    };
    if (m_aside.isEmpty() && m_incoming.isEmpty()) {
        const QString refusal = writeLast();
        Say(failure, refusal);
        return refusal.isEmpty();
    }

    // Every file that goes is locked before anything changes, and stays
    // locked until the swap is over.
    std::vector<OpenFile> locks;
    for (const QString &name : m_aside) {
        OpenFile held;
        if (const QString refusal = LockForSwap(QDir(m_data).filePath(name), &held);
            !refusal.isEmpty()) {
            Say(failure, refusal);
            return false;
        }
        locks.push_back(std::move(held));
    }
    // A save another copy left half done in these tables goes back into the
    // old files before they go aside: played back later, it would land in
    // the new ones. Only now, with every file locked, so that no copy's
    // change of them begins between the playback and the renames.
    QStringList settled;
    for (const QString &name : m_aside + IncomingNames(m_incoming)) {
        if (settled.contains(name, Qt::CaseInsensitive))
            continue;
        settled.append(name);
        if (const QStringList problems =
                dbase::SettleJournalsBeforeUse(QDir(m_data).filePath(name));
            !problems.isEmpty()) {
            Say(failure, problems.join(QLatin1Char('\n')));
            return false;
        }
    }

    // A folder entry that did not reach the disk would lose its file in a
    // power cut: a swap does not go on past a folder that cannot be synced.
    const auto folderRefusal = [&](int error) {
        return QStringLiteral("Do složky %1 nelze zapisovat: %2.")
            .arg(Native(m_data), FolderReason(error));
    };
    // The new files reach the disk, with the mode of what they replace,
    // before they can replace anything.
    QStringList newFolders;
    for (const auto &[file, name] : m_incoming) {
        int error = filemoves::SetMode(file, ModeFor(m_data, name));
        if (error == 0)
            error = filemoves::Sync(file);
        if (error) {
            Say(failure, QStringLiteral("Soubor %1 nelze zapsat: %2.")
                             .arg(Native(QDir(m_data).filePath(name)), Reason(error)));
            return false;
        }
        newFolders.append(QFileInfo(file).absolutePath());
    }
    newFolders.removeDuplicates();
    for (const QString &folder : newFolders) {
        if (const int error = filemoves::Sync(folder)) {
            Say(failure, folderRefusal(error));
            return false;
        }
    }

    filemoves::TemporaryFolder aside(
        QDir(m_data).filePath(kAsidePrefix + QStringLiteral("XXXXXX")));
    if (!aside.isValid()) {
        Say(failure, aside.failure());
        return false;
    }
    const QString ownFolder = QFileInfo(aside.path()).fileName();
    QList<Journal::Move> moves;
    for (const QString &name : m_aside)
        moves.append({QDir(m_data).filePath(name), aside.filePath(name), false});
    // The settling takes back only the very file brought in, not whatever
    // the user puts at its name meanwhile.
    for (const auto &[file, name] : m_incoming) {
        const std::optional<Identity> identity = Identity::of(file);
        if (!identity) {
            Say(failure, QStringLiteral("Soubor %1 nelze zapsat: %2.")
                             .arg(Native(QDir(m_data).filePath(name)), Reason(errno)));
            return false;
        }
        moves.append({file, QDir(m_data).filePath(name), true, identity});
    }

    Journal journal;
    journal.last = m_last;
    for (const Journal::Move &move : moves)
        journal.moves.append(
            {Relative(m_data, move.from), Relative(m_data, move.to), move.incoming, move.identity});
    // A plan the settling would refuse, or read otherwise, is never begun.
    Journal readBack;
    if (!journal.isValid(ownFolder) || !readBack.decode(journal.encode(), ownFolder) ||
        readBack.encode() != journal.encode()) {
        Say(failure, QStringLiteral("Soubory tabulek lze nahradit jen soubory připravenými ve "
                                    "složce %1.")
                         .arg(Native(m_data)));
        return false;
    }
    const QString journalPath = aside.filePath(kJournal);
    const QString draftPath = aside.filePath(kJournalDraft);
    // Locked before it carries its name, so that no copy takes it for the
    // journal of a run that ended; held until the swap is over. Copies of
    // other users who may write Data must be able to lock it for settling.
    OpenFile lock;
    int fd = -1;
    int error = filemoves::Sync(m_data); // the journal's folder
    // A journal by that name is never replaced, not even one that could
    // only have come from elsewhere.
    if (error == 0)
        error = dbase::lockedjournal::make(draftPath, journalPath, journal.encode(),
                                           filemoves::SharedMode(m_data), &fd);
    lock.reset(fd);
    if (error) {
        Say(failure, folderRefusal(error));
        return false;
    }

    QString refusal;
    qsizetype done = 0;
    for (; done < moves.size(); ++done) {
        const Journal::Move &move = moves.at(done);
        // Every old file is aside on the disk before a new one takes its
        // place: a disk that wrote the renames out of order would otherwise
        // lose the old file, or pair it with a new file of its table.
        if (move.incoming && done > 0 && !moves.at(done - 1).incoming) {
            int error = filemoves::Sync(m_data);
            if (error == 0)
                error = filemoves::Sync(aside.path());
            if (error) {
                refusal = folderRefusal(error);
                break;
            }
        }
        // A file that appeared meanwhile, a table another copy made, is
        // never replaced.
        if (const int error = filemoves::RenameNoReplace(move.from, move.to)) {
            const QString file = Native(move.incoming ? move.to : move.from);
            refusal =
                error == EEXIST
                    ? QStringLiteral("Soubor %1 mezitím vytvořila jiná spuštěná kopie "
                                     "programu, a proto jej nelze nahradit.")
                          .arg(file)
                    : QStringLiteral("Soubor %1 nelze nahradit: %2.").arg(file, Reason(error));
            break;
        }
    }
    if (refusal.isEmpty()) {
        // The renames reach the disk before the ini change that says they
        // were made.
        int error = filemoves::Sync(m_data);
        if (error == 0)
            error = filemoves::Sync(aside.path());
        refusal = error ? folderRefusal(error) : writeLast();
    }
    if (refusal.isEmpty()) {
        // Without an ini change, removing the journal is what makes the
        // swap done: a journal that stays would be taken back.
        const int error = filemoves::Remove(journalPath);
        if (error && !m_last)
            refusal = folderRefusal(error);
        else
            filemoves::Sync(aside.path());
    }
    if (refusal.isEmpty())
        return true; // the old files go with the folder

    // Taken back in the reverse order. A table's old files come back only
    // after all of its new ones left, and none after one that could not:
    // a table in Data is never half old, half new.
    QStringList stuck;
    QSet<QString> tablesStuck;
    const bool moved = done > 0;
    while (done-- > 0) {
        const Journal::Move &move = moves.at(done);
        const QString table = TableOf(move.dataName());
        if (move.incoming) {
            // An old file never goes back over a new one that could not
            // leave, and only the very file brought in is removed.
            if (filemoves::RenameNoReplace(move.to, move.from) == 0 ||
                (move.identity->isAt(move.to) && filemoves::Remove(move.to) == 0))
                continue;
        } else if (!tablesStuck.contains(table) &&
                   filemoves::RenameNoReplace(move.to, move.from) == 0) {
            continue;
        }
        tablesStuck.insert(table);
        stuck.append(Native(move.incoming ? move.to : move.from));
    }
    // The files are back before the journal that would bring them back goes.
    if (moved && stuck.isEmpty() && filemoves::Sync(m_data) != 0)
        stuck.append(Native(m_data));
    if (stuck.isEmpty()) {
        filemoves::Remove(journalPath);
    } else {
        // Nothing of the old files may be lost: the journal stays with
        // them, and the settling puts them back once this run lets it go.
        aside.keep();
        refusal += QStringLiteral(" Soubory %1 nelze vrátit na místo; původní soubory jsou ve "
                                  "složce %2 a program je tam vrátí při příštím spuštění.")
                       .arg(stuck.join(QStringLiteral(", ")), Native(aside.path()));
        if (unchanged)
            *unchanged = false;
    }
    Say(failure, refusal);
    return false;
}

namespace {

// The settling of one journal found in Data.
class FoundSwap
{
public:
    FoundSwap(const QString &dataFolder, const QString &folder)
        : m_data(dataFolder), m_folder(folder),
          m_path(m_data.filePath(folder + QLatin1Char('/') + kJournal))
    {
    }

    enum class State {
        Gone,    // no journal (any more): nothing to settle
        Running, // its writer still holds it
        Damaged,
        Foreign, // another user's, which this copy may not lock
        Locked,  // read and locked for settling
    };

    // Reads the journal as it stands, without a lock: what it names.
    State peek()
    {
        OpenFile file;
        file.reset(::open(QFile::encodeName(m_path).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (file.fd() < 0)
            return errno == ENOENT ? State::Gone : State::Damaged;
        return read(file.fd());
    }

    // Locks the journal for settling, and reads it from the locked file.
    // A writer that holds it is waited for, with waitForWriter, as a change
    // waits for another copy's (the copies' wait, under the busy cursor).
    State take(bool waitForWriter)
    {
        State state = State::Running;
        const auto attempt = [&] {
            state = tryToTake();
            return state != State::Running;
        };
        if (waitForWriter)
            dbase::Transaction::waitAsAChange(attempt);
        else
            attempt();
        return state;
    }

    // Whether a journal that cannot be acted on names a file of a table
    // with one of these base names, as far as it can be read.
    bool mentions(const QStringList &baseNames) const
    {
        for (const QByteArray &line : m_bytes.split('\n')) {
            for (const QByteArray &part : line.split('\t')) {
                const QString name = QString::fromUtf8(part).section(QLatin1Char('/'), -1);
                if (baseNames.contains(QFileInfo(name).completeBaseName(), Qt::CaseInsensitive))
                    return true;
            }
        }
        return false;
    }

    const Journal &journal() const { return m_journal; }
    QString folderPath() const { return Native(m_data.filePath(m_folder)); }
    QString journalPath() const { return Native(m_path); }

    // What follows a failure that leaves the swap for another try.
    QString keptForNextTry() const
    {
        return QStringLiteral(" Soubory ve složce %1 zůstávají, jak jsou; program "
                              "se o to pokusí "
                              "znovu při příštím spuštění.")
            .arg(folderPath());
    }

    // Settles the locked journal: empty when it is done, else why not (the
    // journal and its folders then stay). A folder of the swap that holds
    // files the journal does not name stays, and kept says so.
    QString settle(QString *kept = nullptr)
    {
        QString failure;
        if (!moveBack(&failure))
            return failure;
        if (const int error = filemoves::Remove(m_path)) {
            return QStringLiteral("Soubor %1 nelze odstranit: %2.")
                       .arg(journalPath(), Reason(error)) +
                   keptForNextTry();
        }
        // Done: what the journal names in its folders is no longer needed;
        // nothing else there, nor another file at a name of one it brought
        // in, is the program's to remove.
        for (const Journal::Move &move : m_journal.moves) {
            const QString relative = move.incoming ? move.from : move.to;
            if (IsPlainFile(m_data.filePath(relative)) && move.isAt(m_data, relative))
                filemoves::Remove(m_data.filePath(relative));
        }
        QStringList stayed;
        for (const QString &folder : m_journal.folders(m_folder)) {
            const QString path = m_data.filePath(folder);
            if (IsRealFolder(path) && !filemoves::RemoveEmptyFolder(path))
                stayed.append(Native(path));
        }
        if (!stayed.isEmpty() && kept)
            *kept = KeptFolders(stayed);
        return QString();
    }

    static QString KeptFolders(const QStringList &folders)
    {
        return QStringLiteral("Přerušený přesun souborů je dokončen, ale %1 %2 "
                              "program nechává, "
                              "protože jsou v ní i soubory, které do ní program "
                              "nedal. Přesuňte "
                              "si je jinam a složku odstraňte.")
            .arg(folders.size() == 1 ? QStringLiteral("složku") : QStringLiteral("složky"),
                 folders.join(QStringLiteral(", ")));
    }

private:
    // One try to lock the journal for settling: Running while its writer
    // holds it.
    State tryToTake()
    {
        for (;;) {
            // Only an exclusive lock keeps a second settler out: a journal
            // that cannot be opened for writing is not settled here.
            const dbase::lockedjournal::Opened opened =
                dbase::lockedjournal::openForSettling(m_path, kMaxJournalSize);
            m_lock.reset(opened.fd);
            switch (opened.found) {
            case dbase::lockedjournal::Found::Gone:
                return State::Gone;
            case dbase::lockedjournal::Found::Foreign:
                if (opened.st.st_uid != ::geteuid())
                    return State::Foreign;
                return State::Damaged;
            case dbase::lockedjournal::Found::Damaged:
                return State::Damaged;
            case dbase::lockedjournal::Found::Open:
                break;
            }
            Step(SettleStep::BeforeLock);
            if (dbase::lockedjournal::lockWhole(m_lock.fd(), m_path) !=
                dbase::lockedjournal::Lock::Locked) {
                m_lock.reset();
                return State::Running;
            }
            // The writer may have removed it, or another copy settled it,
            // between the opening and the lock; replaced, the journal there
            // now is opened anew.
            switch (dbase::lockedjournal::stillAtPath(m_lock.fd(), m_path)) {
            case dbase::lockedjournal::AtPath::Gone:
                return State::Gone;
            case dbase::lockedjournal::AtPath::Same:
                return read(m_lock.fd());
            case dbase::lockedjournal::AtPath::Replaced:
                continue;
            }
        }
    }

    // Reads a journal from the open file: a plain file no bigger than a
    // journal, read whole.
    State read(int fd)
    {
        m_journal = Journal();
        m_bytes.clear();
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxJournalSize)
            return State::Damaged;
        QByteArray bytes(qsizetype(st.st_size), '\0');
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return State::Damaged;
            done += n;
        }
        m_bytes = bytes;
        if (m_journal.decode(bytes, m_folder) && foldersAreReal())
            return State::Locked;
        m_journal = Journal();
        return State::Damaged;
    }

    // A swap folder that is a link could lead anywhere.
    bool foldersAreReal() const
    {
        const QStringList folders = m_journal.folders(m_folder);
        return std::all_of(folders.cbegin(), folders.cend(), [&](const QString &folder) {
            const QString path = m_data.filePath(folder);
            return !Exists(path) || IsRealFolder(path);
        });
    }

    bool committed() const
    {
        return m_journal.last && StoredValue(*m_journal.last) == m_journal.last->value;
    }

    QString paths(const QStringList &relative) const
    {
        QStringList found;
        for (const QString &path : relative)
            found.append(Native(m_data.filePath(path)));
        return found.join(QStringLiteral(", "));
    }

    // Every file that is where an old one is to return, or where the
    // journal's files cannot go, with those files, and every file found
    // where the swap's own new file was: one message for all.
    QString conflict(const QStringList &kept, const QStringList &found,
                     const QStringList &strangers) const
    {
        if (kept.isEmpty())
            return (strangers.size() == 1
                        ? QStringLiteral("Po přerušeném běhu programu nelze soubory tabulek dát "
                                         "na místo, protože soubor %1 tam mezitím dal někdo "
                                         "jiný "
                                         "než program. Program nechává všechny soubory, jak "
                                         "jsou; "
                                         "původní soubory jsou ve složce %2. Ten soubor si "
                                         "přesuňte jinam; program pak při příštím spuštění "
                                         "vrátí "
                                         "soubory na místo a vy jej můžete vrátit zpět.")
                        : QStringLiteral("Po přerušeném běhu programu nelze soubory tabulek dát "
                                         "na místo, protože soubory %1 tam mezitím dal někdo "
                                         "jiný "
                                         "než program. Program nechává všechny soubory, jak "
                                         "jsou; "
                                         "původní soubory jsou ve složce %2. Ty soubory si "
                                         "přesuňte jinam; program pak při příštím spuštění "
                                         "vrátí "
                                         "soubory na místo a vy je můžete vrátit zpět."))
                .arg(paths(strangers), folderPath());
        QString also;
        if (!strangers.isEmpty())
            also = (strangers.size() == 1
                        ? QStringLiteral(" Také soubor %1 tam mezitím dal někdo jiný než program.")
                        : QStringLiteral(" Také soubory %1 tam mezitím dal někdo jiný než "
                                         "program."))
                       .arg(paths(strangers));
        return conflictWithOld(kept, found) + also;
    }

    QString conflictWithOld(const QStringList &kept, const QStringList &found) const
    {
        if (kept.size() == 1)
            return QStringLiteral("Soubor %1 nelze po přerušeném běhu programu dát "
                                  "na místo, protože tam "
                                  "mezitím vznikl soubor %2. Program nechává oba "
                                  "soubory, jak jsou; původní "
                                  "soubory jsou ve složce %3. Ponechte ten soubor, "
                                  "který chcete používat, a "
                                  "druhý přesuňte jinam.")
                .arg(paths(kept), paths(found), folderPath());
        return QStringLiteral("Soubory %1 nelze po přerušeném běhu programu dát na "
                              "místo, protože "
                              "tam mezitím vznikly soubory %2. Program nechává "
                              "všechny soubory, "
                              "jak jsou; původní soubory jsou ve složce %3. "
                              "Ponechte ty soubory, "
                              "které chcete používat, a ostatní přesuňte jinam.")
            .arg(paths(kept), paths(found), folderPath());
    }

    // Plans the renames on the files as they stand, and makes them only
    // when none of them would meet a file the journal does not expect.
    bool moveBack(QString *failure)
    {
        const QList<Journal::Move> &moves = m_journal.moves;
        // Only plain files are moved: a link or anything else where the
        // journal names a file is kept and reported.
        QStringList odd;
        for (const Journal::Move &move : moves)
            for (const QString &path : {move.from, move.to})
                if (Exists(m_data.filePath(path)) && !IsPlainFile(m_data.filePath(path)))
                    odd.append(path);
        if (!odd.isEmpty()) {
            Say(failure,
                QStringLiteral("Po přerušeném běhu programu nelze dát soubory tabulek na místo, "
                               "protože %1 není obyčejný soubor. Program nechává vše, jak je; "
                               "původní soubory jsou ve složce %2. Nahraďte jej souborem, "
                               "který chcete používat, nebo jej přesuňte jinam.")
                    .arg(paths(odd), folderPath()));
            return false;
        }

        QSet<QString> present;
        for (const Journal::Move &move : moves)
            for (const QString &path : {move.from, move.to})
                if (Exists(m_data.filePath(path)))
                    present.insert(path);
        QList<std::pair<QString, QString>> renames;
        const auto plan = [&](const QString &from, const QString &to) {
            renames.append({from, to});
            present.remove(from);
            present.insert(to);
        };
        QStringList kept, found, strangers;
        const auto clash = [&](const QString &keptFile, const QString &foundFile) {
            kept.append(keptFile);
            found.append(foundFile);
        };

        if (committed()) {
            // The ini change was the last step, so every rename was made;
            // what was not is finished. Rolling forward never moves a file
            // out of Data: whatever stands there is kept.
            for (const Journal::Move &move : moves) {
                if (!move.incoming || !present.contains(move.from))
                    continue;
                if (!move.isAt(m_data, move.from))
                    strangers.append(move.from);
                else if (present.contains(move.to))
                    clash(move.from, move.to);
                else
                    plan(move.from, move.to);
            }
        } else {
            for (qsizetype i = moves.size() - 1; i >= 0; --i) {
                const Journal::Move &move = moves.at(i);
                const bool from = present.contains(move.from), to = present.contains(move.to);
                if (!to)
                    continue; // not made
                if (from) {
                    // A new file that never came in is dropped with its
                    // folder; an old file must find its place empty.
                    if (!move.incoming)
                        clash(move.to, move.from);
                    continue;
                }
                // A new file goes back only while the old file of its name
                // is still aside (or there was none): after a take-back
                // whose journal stayed, the file there is the old one.
                if (move.incoming) {
                    const auto old =
                        std::find_if(moves.cbegin(), moves.cend(), [&](const Journal::Move &m) {
                            return !m.incoming && m.from == move.to;
                        });
                    if (old != moves.cend() && !present.contains(old->to)) {
                        // Old files come back in the reverse order, a
                        // table's stopping at its first that cannot: one
                        // of its old files later in the journal still
                        // aside means this file never went back, and the
                        // table's files would be of two versions.
                        const QString table = TableOf(move.dataName());
                        for (auto later = old + 1; later != moves.cend(); ++later) {
                            if (!later->incoming && TableOf(later->dataName()) == table &&
                                present.contains(later->to))
                                clash(later->to, move.to);
                        }
                        continue;
                    }
                    // Only the very file brought in goes back. Another at
                    // its name stays: the old file of that name, still
                    // aside, then meets it and names it, and so does the
                    // table's other file when the user put that back too.
                    if (!move.isAt(m_data, move.to)) {
                        if (old == moves.cend())
                            strangers.append(move.to);
                        continue;
                    }
                }
                plan(move.to, move.from);
            }
            // The user's file is named with the table's other file the user
            // put beside it: a table file goes with its memo file.
            const QStringList replaced = strangers;
            for (const Journal::Move &move : moves) {
                const bool partner =
                    std::any_of(replaced.cbegin(), replaced.cend(), [&](const QString &file) {
                        return file != move.to && TableOf(file) == TableOf(move.to);
                    });
                if (partner && move.incoming && !strangers.contains(move.to) &&
                    !found.contains(move.to) && IsPlainFile(m_data.filePath(move.to)) &&
                    !move.isAt(m_data, move.to))
                    strangers.append(move.to);
            }
        }
        if (!kept.isEmpty() || !strangers.isEmpty()) {
            Say(failure, conflict(kept, found, strangers));
            return false;
        }
        Step(SettleStep::BeforeRenames);
        for (const auto &[from, to] : renames) {
            if (const int error =
                    filemoves::RenameNoReplace(m_data.filePath(from), m_data.filePath(to))) {
                Say(failure,
                    QStringLiteral("Soubor %1 nelze po přerušeném běhu programu přesunout do %2: "
                                   "%3.")
                            .arg(Native(m_data.filePath(from)), Native(m_data.filePath(to)),
                                 Reason(error)) +
                        keptForNextTry());
                return false;
            }
        }
        // The files are back before the journal that brings them back goes.
        QStringList synced{m_data.path()};
        for (const QString &folder : m_journal.folders(m_folder))
            if (IsRealFolder(m_data.filePath(folder)))
                synced.append(m_data.filePath(folder));
        for (const QString &folder : synced) {
            if (const int error = filemoves::Sync(folder)) {
                Say(failure, QStringLiteral("Do složky %1 nelze zapisovat: %2.")
                                     .arg(Native(folder), FolderReason(error)) +
                                 keptForNextTry());
                return false;
            }
        }
        return true;
    }

    QDir m_data;
    QString m_folder;
    QString m_path;
    Journal m_journal;
    QByteArray m_bytes;
    OpenFile m_lock;
};

QString DamagedMessage(const FoundSwap &swap)
{
    return QStringLiteral("Záznam přerušeného přesunu souborů %1 nelze přečíst. Složku %2 "
                          "program "
                          "nechává, jak je; najdete v ní původní soubory tabulek.")
        .arg(swap.journalPath(), swap.folderPath());
}

QString ForeignMessage(const FoundSwap &swap)
{
    return QStringLiteral("Záznam přerušeného přesunu souborů %1 patří jinému uživateli a "
                          "tato "
                          "kopie programu jej nesmí zamknout, a proto přesun nemůže "
                          "dokončit. "
                          "Složku %2 program nechává, jak je; najdete v ní původní soubory "
                          "tabulek. Přesun dokončí kopie programu spuštěná tímto "
                          "uživatelem.")
        .arg(swap.journalPath(), swap.folderPath());
}

// The folders of Data that hold a journal, in name order.
QStringList JournalFolders(const QDir &data)
{
    QStringList found;
    for (const QString &folder :
         data.entryList({kAsidePrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden, QDir::Name)) {
        if (IsSwapFolder(folder) && IsRealFolder(data.filePath(folder)) &&
            Exists(data.filePath(folder + QLatin1Char('/') + kJournal)))
            found.append(folder);
    }
    return found;
}

// A file a swap leaves in its folders: its journal, a table file, or the
// engine's rollback journal (or its draft) of a table made there.
bool IsSwapFile(const QString &name)
{
    static const QRegularExpression table(QStringLiteral("^[A-Za-z0-9]{1,8}\\.(dbf|dbt|mdx)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString draft = QStringLiteral(".novy");
    return name == kJournal || name == kJournalDraft || table.match(name).hasMatch() ||
           dbase::IsRollbackJournalName(name) ||
           (name.endsWith(draft) && dbase::IsRollbackJournalName(name.chopped(draft.size())));
}

// Removes a swap folder no journal needs: the plain files a swap leaves in
// it, then the folder when nothing else is left; false when it stays.
bool RemoveSwapFolder(const QString &path)
{
    const QDir folder(path);
    for (const QString &name :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (IsSwapFile(name) && IsPlainFile(folder.filePath(name)))
            filemoves::Remove(folder.filePath(name));
    }
    return filemoves::RemoveEmptyFolder(path);
}

} // namespace

QStringList SettleInterruptedSwaps(const QString &dataFolder)
{
    const QDir data(dataFolder);
    QStringList problems;
    QSet<QString> keep;
    for (const QString &folder : JournalFolders(data)) {
        FoundSwap swap(dataFolder, folder);
        swap.peek(); // the folders it needs, whatever becomes of it
        switch (swap.take(false)) {
        case FoundSwap::State::Gone:
            continue;
        case FoundSwap::State::Running:
            break;
        case FoundSwap::State::Damaged:
            problems.append(DamagedMessage(swap));
            break;
        case FoundSwap::State::Foreign:
            problems.append(ForeignMessage(swap));
            break;
        case FoundSwap::State::Locked: {
            // A folder the settling had to keep is reported once, here.
            QString kept;
            const QString problem = swap.settle(&kept);
            if (!problem.isEmpty() || !kept.isEmpty())
                problems.append(problem.isEmpty() ? kept : problem);
            break;
        }
        }
        keep.insert(folder);
        for (const QString &other : swap.journal().folders(folder))
            keep.insert(other);
    }
    QStringList stayed;
    for (const QString &folder :
         data.entryList(kSwapFolders, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
        if (!keep.contains(folder) && IsSwapFolder(folder) &&
            !RemoveSwapFolder(data.filePath(folder)))
            stayed.append(Native(data.filePath(folder)));
    }
    if (!stayed.isEmpty())
        problems.append(FoundSwap::KeptFolders(stayed));
    return problems;
}

QString SettleSwapsBeforeUse(const QString &dataFolder, const QStringList &baseNames)
{
    const QDir data(dataFolder);
    for (const QString &folder : JournalFolders(data)) {
        FoundSwap swap(dataFolder, folder);
        const FoundSwap::State seen = swap.peek();
        // A journal that cannot be read is not acted on; when it names a
        // file of these tables, that file's originals may be in its folder.
        if (seen == FoundSwap::State::Damaged && swap.mentions(baseNames))
            return DamagedMessage(swap);
        if (seen != FoundSwap::State::Locked)
            continue;
        const Journal::Move *named = swap.journal().naming(baseNames);
        if (!named)
            continue; // left to whoever uses its files, or to the start alone
        const QString ours = named->dataName();
        switch (swap.take(true)) {
        case FoundSwap::State::Gone:
            continue;
        case FoundSwap::State::Damaged:
            return DamagedMessage(swap);
        case FoundSwap::State::Foreign:
            return ForeignMessage(swap);
        case FoundSwap::State::Running:
            return QStringLiteral("Soubory tabulky %1 právě mění jiná spuštěná kopie programu. "
                                  "Zkuste to prosím znovu, až s tím skončí.")
                .arg(Native(data.filePath(ours)));
        case FoundSwap::State::Locked:
            if (const QString problem = swap.settle(); !problem.isEmpty())
                return problem;
            break;
        }
    }
    return QString();
}

void SetSettleStepForTesting(std::function<void(SettleStep)> hook)
{
    StepHook() = std::move(hook);
}

void SetWaitForWriterForTesting(int milliseconds)
{
    dbase::detail::setLockWaitForTesting(milliseconds);
}
