#include "core/TableSwap.h"

#include "core/FileLock.h"
#include "core/FileMoves.h"
#include "core/IniFile.h"
#include "dbase/FileCalls.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <algorithm>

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

// How long a copy waits for a swap another copy is running: the renames of
// a swap take a moment, the syncs before them a little longer.
constexpr int kWaitForWriterMs = 3000;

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

    int fd() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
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
        for (const Move &move : moves)
            bytes += (move.incoming ? "new\t" : "old\t") + move.from.toUtf8() + '\t' +
                     move.to.toUtf8() + '\n';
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
            if (parts.size() != 3 || (parts.at(0) != "new" && parts.at(0) != "old"))
                return false;
            moves.append({QString::fromUtf8(parts.at(1)), QString::fromUtf8(parts.at(2)),
                          parts.at(0) == "new"});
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
        ini.writeString(m_last->section, m_last->key, m_last->value);
        return ini.failure();
    };
    if (m_aside.isEmpty() && m_incoming.isEmpty()) {
        const QString refusal = writeLast();
        Say(failure, refusal);
        return refusal.isEmpty();
    }

    // A folder entry that did not reach the disk would lose its file in a
    // power cut: a swap does not go on past a folder that cannot be synced.
    const auto folderRefusal = [&](int error) {
        return QStringLiteral("Do složky %1 nelze zapisovat: %2.")
            .arg(Native(m_data), FolderReason(error));
    };
    // The new files reach the disk before they can replace anything.
    QStringList newFolders;
    for (const auto &[file, name] : m_incoming) {
        if (const int error = filemoves::Sync(file)) {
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
    for (const auto &[file, name] : m_incoming)
        moves.append({file, QDir(m_data).filePath(name), true});

    Journal journal;
    journal.last = m_last;
    for (const Journal::Move &move : moves)
        journal.moves.append(
            {Relative(m_data, move.from), Relative(m_data, move.to), move.incoming});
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
    // journal of a run that ended; held until the swap is over.
    OpenFile lock;
    int fd = -1;
    int error = filemoves::Sync(m_data); // the journal's folder
    if (error == 0)
        error = filemoves::WriteNew(draftPath, journal.encode(), &fd);
    lock.reset(fd);
    if (error == 0 && !filelock::Lock(fd, filelock::Kind::Exclusive))
        error = errno;
    if (error == 0)
        error = filemoves::Rename(draftPath, journalPath);
    if (error == 0)
        error = filemoves::Sync(aside.path());
    if (error) {
        Say(failure, folderRefusal(error));
        return false;
    }

    QString refusal;
    qsizetype done = 0;
    for (; done < moves.size(); ++done) {
        const Journal::Move &move = moves.at(done);
        if (const int error = filemoves::Rename(move.from, move.to)) {
            refusal = QStringLiteral("Soubor %1 nelze nahradit: %2.")
                          .arg(Native(move.incoming ? move.to : move.from), Reason(error));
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

    QStringList stuck;
    const bool moved = done > 0;
    while (done-- > 0) {
        const Journal::Move &move = moves.at(done);
        // An old file never goes back over a new one that could not leave.
        if (filemoves::RenameNoReplace(move.to, move.from) == 0 ||
            (move.incoming && filemoves::Remove(move.to) == 0))
            continue;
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
        Locked, // read and locked for settling
    };

    // Reads the journal as it stands, without a lock: what it names.
    State peek()
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return Exists(m_path) ? State::Damaged : State::Gone;
        m_journal = Journal();
        if (m_journal.decode(file.readAll(), m_folder) && foldersAreReal())
            return State::Locked;
        m_journal = Journal();
        return State::Damaged;
    }

    // Locks the journal for settling, waiting up to waitMs for a writer
    // that holds it, then reads it.
    State take(int waitMs)
    {
        const QDeadlineTimer deadline(waitMs);
        const QByteArray name = QFile::encodeName(m_path);
        for (;;) {
            // Only an exclusive lock keeps a second settler out: a journal
            // that cannot be opened for writing is not settled here.
            const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0)
                return errno == ENOENT ? State::Gone : State::Damaged;
            m_lock.reset(fd);
            if (filelock::Lock(fd, filelock::Kind::Exclusive)) {
                // The writer may have removed it, or another copy settled
                // it, between the opening and the lock.
                struct stat held, now;
                if (::fstat(fd, &held) != 0 || ::lstat(name.constData(), &now) != 0)
                    return State::Gone;
                if (held.st_dev == now.st_dev && held.st_ino == now.st_ino)
                    return peek();
                continue;
            }
            m_lock.reset();
            if (deadline.hasExpired())
                return State::Running;
            QThread::msleep(20);
        }
    }

    const Journal &journal() const { return m_journal; }
    QString folderPath() const { return Native(m_data.filePath(m_folder)); }
    QString journalPath() const { return Native(m_path); }

    // What follows a failure that leaves the swap for another try.
    QString keptForNextTry() const
    {
        return QStringLiteral(" Soubory ve složce %1 zůstávají, jak jsou; program se o to pokusí "
                              "znovu při příštím spuštění.")
            .arg(folderPath());
    }

    // Settles the locked journal: empty when it is done and its folders are
    // gone, else why not (the journal and its folders then stay).
    QString settle()
    {
        QString failure;
        if (!moveBack(&failure))
            return failure;
        if (const int error = filemoves::Remove(m_path)) {
            return QStringLiteral("Soubor %1 nelze odstranit: %2.")
                       .arg(journalPath(), Reason(error)) +
                   keptForNextTry();
        }
        for (const QString &folder : m_journal.folders(m_folder))
            if (IsRealFolder(m_data.filePath(folder)))
                filemoves::RemoveFolder(m_data.filePath(folder));
        return QString();
    }

private:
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

    QString conflict(const QString &kept, const QString &found) const
    {
        return QStringLiteral("Soubor %1 nelze po přerušeném běhu programu dát na místo, protože "
                              "tam mezitím vznikl soubor %2. Program nechává oba soubory, jak "
                              "jsou; původní soubory jsou ve složce %3. Ponechte ten soubor, "
                              "který chcete používat, a druhý přesuňte jinam.")
            .arg(Native(m_data.filePath(kept)), Native(m_data.filePath(found)), folderPath());
    }

    // Plans the renames on the files as they stand, and makes them only
    // when none of them would meet a file the journal does not expect.
    bool moveBack(QString *failure)
    {
        QSet<QString> present;
        for (const Journal::Move &move : m_journal.moves)
            for (const QString &path : {move.from, move.to})
                if (Exists(m_data.filePath(path)))
                    present.insert(path);
        QList<std::pair<QString, QString>> renames;
        const auto plan = [&](const QString &from, const QString &to) {
            renames.append({from, to});
            present.remove(from);
            present.insert(to);
        };

        const QList<Journal::Move> &moves = m_journal.moves;
        if (committed()) {
            // The ini change was the last step, so every rename was made;
            // what was not is finished.
            for (const Journal::Move &move : moves) {
                const bool from = present.contains(move.from), to = present.contains(move.to);
                if (from && !to)
                    plan(move.from, move.to);
                else if (from && to && move.incoming) {
                    Say(failure, conflict(move.from, move.to));
                    return false;
                }
            }
        } else {
            for (auto it = moves.crbegin(); it != moves.crend(); ++it) {
                const bool from = present.contains(it->from), to = present.contains(it->to);
                if (!to)
                    continue; // not made
                if (from) {
                    // A new file that never came in is dropped with its
                    // folder; an old file must find its place empty.
                    if (it->incoming)
                        continue;
                    Say(failure, conflict(it->to, it->from));
                    return false;
                }
                // A new file goes back only while the old file of its name
                // is still aside (or there was none): after a take-back
                // whose journal stayed, the file there is the old one.
                if (it->incoming) {
                    const auto old =
                        std::find_if(moves.cbegin(), moves.cend(), [&](const Journal::Move &m) {
                            return !m.incoming && m.from == it->to;
                        });
                    if (old != moves.cend() && !present.contains(old->to))
                        continue;
                }
                plan(it->to, it->from);
            }
        }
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
        if (const int error = filemoves::Sync(m_data.path())) {
            Say(failure, QStringLiteral("Do složky %1 nelze zapisovat: %2.")
                                 .arg(Native(m_data.path()), FolderReason(error)) +
                             keptForNextTry());
            return false;
        }
        return true;
    }

    QDir m_data;
    QString m_folder;
    QString m_path;
    Journal m_journal;
    OpenFile m_lock;
};

QString DamagedMessage(const FoundSwap &swap)
{
    return QStringLiteral("Záznam přerušeného přesunu souborů %1 nelze přečíst. Složku %2 program "
                          "nechává, jak je; najdete v ní původní soubory tabulek.")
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

} // namespace

QStringList SettleInterruptedSwaps(const QString &dataFolder)
{
    const QDir data(dataFolder);
    QStringList problems;
    QSet<QString> keep;
    for (const QString &folder : JournalFolders(data)) {
        FoundSwap swap(dataFolder, folder);
        swap.peek(); // the folders it needs, whatever becomes of it
        switch (swap.take(0)) {
        case FoundSwap::State::Gone:
            continue;
        case FoundSwap::State::Running:
            break;
        case FoundSwap::State::Damaged:
            problems.append(DamagedMessage(swap));
            break;
        case FoundSwap::State::Locked: {
            const QString problem = swap.settle();
            if (problem.isEmpty())
                continue;
            problems.append(problem);
            break;
        }
        }
        keep.insert(folder);
        for (const QString &other : swap.journal().folders(folder))
            keep.insert(other);
    }
    for (const QString &folder :
         data.entryList(kSwapFolders, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
        if (!keep.contains(folder) && IsSwapFolder(folder))
            filemoves::RemoveFolder(data.filePath(folder));
    }
    return problems;
}

QString SettleSwapsBeforeUse(const QString &dataFolder, const QStringList &baseNames)
{
    const QDir data(dataFolder);
    for (const QString &folder : JournalFolders(data)) {
        FoundSwap swap(dataFolder, folder);
        // A journal that cannot be read is reported by the start alone.
        if (swap.peek() != FoundSwap::State::Locked)
            continue;
        const Journal::Move *named = swap.journal().naming(baseNames);
        if (!named)
            continue; // left to whoever uses its files, or to the start alone
        const QString ours = named->dataName();
        switch (swap.take(kWaitForWriterMs)) {
        case FoundSwap::State::Gone:
            continue;
        case FoundSwap::State::Damaged:
            return DamagedMessage(swap);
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
