#include "core/TableSwap.h"

#include "core/FileMoves.h"
#include "core/IniFile.h"
#include "dbase/FileCalls.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <sys/stat.h>

namespace {

const QString kJournal = QStringLiteral("denik");
const QByteArray kHeader = "Kazetovna 2000: presun souboru";
const QByteArray kEnd = "konec";

// The folders a swap makes in Data, and the ones older runs made.
const QStringList kSwapFolders = {QStringLiteral(".puvodni-*"), QStringLiteral(".sablona-*"),
                                  QStringLiteral(".prevod-*")};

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

// The plan as the journal keeps it: paths relative to Data, so that a
// program folder moved after a crash is still settled.
struct Journal
{
    struct Move
    {
        QString from;
        QString to;
        bool incoming;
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

    enum class Read { Whole, Unfinished, Damaged };

    // A journal without its end line was being written when the run ended:
    // no rename had started.
    Read decode(const QByteArray &bytes)
    {
        if (!bytes.endsWith(kEnd + '\n'))
            return Read::Unfinished;
        QList<QByteArray> lines = bytes.split('\n');
        lines.removeLast(); // after the last line end
        if (lines.size() < 2 || lines.first() != kHeader)
            return Read::Damaged;
        for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
            const QList<QByteArray> parts = lines.at(i).split('\t');
            if (parts.size() == 4 && parts.at(0) == "ini" && !last && moves.isEmpty()) {
                last = IniChange{QString::fromUtf8(parts.at(1)), QString::fromUtf8(parts.at(2)),
                                 QString::fromUtf8(parts.at(3))};
                continue;
            }
            if (parts.size() != 3 || (parts.at(0) != "new" && parts.at(0) != "old"))
                return Read::Damaged;
            const QString from = QString::fromUtf8(parts.at(1));
            const QString to = QString::fromUtf8(parts.at(2));
            if (from.isEmpty() || to.isEmpty() || QDir::isAbsolutePath(from) ||
                QDir::isAbsolutePath(to))
                return Read::Damaged;
            moves.append({from, to, parts.at(0) == "new"});
        }
        return Read::Whole;
    }

    // The swap folders in Data the journal's files lie in.
    QStringList folders() const
    {
        QStringList names;
        for (const Move &move : moves)
            for (const QString &path : {move.from, move.to})
                if (path.contains(QLatin1Char('/')))
                    names.append(path.section(QLatin1Char('/'), 0, 0));
        names.removeDuplicates();
        return names;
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
    for (const QString &folder : newFolders)
        filemoves::Sync(folder);

    filemoves::TemporaryFolder aside(QDir(m_data).filePath(QStringLiteral(".puvodni-XXXXXX")));
    if (!aside.isValid()) {
        Say(failure, aside.failure());
        return false;
    }
    QList<Move> moves;
    for (const QString &name : m_aside)
        moves.append({QDir(m_data).filePath(name), aside.filePath(name), false});
    for (const auto &[file, name] : m_incoming)
        moves.append({file, QDir(m_data).filePath(name), true});

    Journal journal;
    journal.last = m_last;
    for (const Move &move : moves)
        journal.moves.append(
            {Relative(m_data, move.from), Relative(m_data, move.to), move.incoming});
    const QString journalPath = aside.filePath(kJournal);
    filemoves::Sync(m_data);
    if (const int error = filemoves::WriteNew(journalPath, journal.encode())) {
        Say(failure, QStringLiteral("Do složky %1 nelze zapisovat: %2.")
                         .arg(Native(m_data), FolderReason(error)));
        return false;
    }
    filemoves::Sync(aside.path());

    QString refusal;
    qsizetype done = 0;
    for (; done < moves.size(); ++done) {
        const Move &move = moves.at(done);
        if (const int error = filemoves::Rename(move.from, move.to)) {
            refusal = QStringLiteral("Soubor %1 nelze nahradit: %2.")
                          .arg(Native(move.incoming ? move.to : move.from), Reason(error));
            break;
        }
    }
    if (refusal.isEmpty()) {
        filemoves::Sync(m_data);
        filemoves::Sync(aside.path());
        refusal = writeLast();
    }
    if (refusal.isEmpty()) {
        // Without an ini change, removing the journal is what makes the
        // swap done: a journal that stays would be taken back.
        const int error = filemoves::Remove(journalPath);
        if (error && !m_last)
            refusal = QStringLiteral("Do složky %1 nelze zapisovat: %2.")
                          .arg(Native(m_data), FolderReason(error));
        else
            filemoves::Sync(aside.path());
    }
    if (refusal.isEmpty())
        return true; // the old files go with the folder

    QStringList stuck;
    while (done-- > 0) {
        const Move &move = moves.at(done);
        if (filemoves::Rename(move.to, move.from) == 0 ||
            (move.incoming && filemoves::Remove(move.to) == 0))
            continue;
        stuck.append(Native(move.incoming ? move.to : move.from));
    }
    if (stuck.isEmpty()) {
        filemoves::Remove(journalPath);
    } else {
        // Nothing of the old files may be lost: the journal stays with
        // them, and the next start puts them back.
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

// Whether the rename was made: the file is no longer where it came from,
// and stands where it went.
bool Made(const QDir &data, const Journal::Move &move)
{
    return !Exists(data.filePath(move.from)) && Exists(data.filePath(move.to));
}

// Settles the swap of one journal; false with the reason when a rename
// failed.
bool Settle(const QString &dataFolder, const Journal &journal, QString *failure)
{
    const QDir data(dataFolder);
    const auto rename = [&](const QString &from, const QString &to) {
        if (const int error = filemoves::Rename(data.filePath(from), data.filePath(to))) {
            Say(failure,
                QStringLiteral("Soubor %1 nelze po přerušeném běhu programu přesunout "
                               "do %2: %3.")
                    .arg(Native(data.filePath(from)), Native(data.filePath(to)), Reason(error)));
            return false;
        }
        return true;
    };
    if (journal.last && StoredValue(*journal.last) == journal.last->value) {
        // The ini change was the last step: the renames were all made.
        for (const Journal::Move &move : journal.moves)
            if (Exists(data.filePath(move.from)) && !Exists(data.filePath(move.to)) &&
                !rename(move.from, move.to))
                return false;
    } else {
        for (auto it = journal.moves.crbegin(); it != journal.moves.crend(); ++it) {
            if (!Made(data, *it))
                continue;
            // A new file goes back only while the old file of its name is
            // still aside (or there was none): after a take-back that was
            // finished but whose journal stayed, the file there is the old.
            if (it->incoming) {
                const auto old = std::find_if(
                    journal.moves.cbegin(), journal.moves.cend(),
                    [&](const Journal::Move &m) { return !m.incoming && m.from == it->to; });
                if (old != journal.moves.cend() && !Exists(data.filePath(old->to)))
                    continue;
            }
            if (!rename(it->to, it->from))
                return false;
        }
    }
    filemoves::Sync(dataFolder);
    return true;
}

} // namespace

QStringList SettleInterruptedSwaps(const QString &dataFolder)
{
    const QDir data(dataFolder);
    QStringList problems;
    QSet<QString> keep;
    const QStringList journals =
        data.entryList({QStringLiteral(".puvodni-*")}, QDir::Dirs | QDir::Hidden, QDir::Name);
    for (const QString &folder : journals) {
        const QString path = data.filePath(folder + QLatin1Char('/') + kJournal);
        QFile file(path);
        if (!file.exists())
            continue;
        Journal journal;
        const bool read = file.open(QIODevice::ReadOnly);
        const Journal::Read state = read ? journal.decode(file.readAll()) : Journal::Read::Damaged;
        if (state == Journal::Read::Unfinished)
            continue;
        const QString kept = Native(data.filePath(folder));
        if (state == Journal::Read::Damaged) {
            problems.append(QStringLiteral("Záznam přerušeného přesunu souborů %1 nelze přečíst. "
                                           "Složku %2 program nechává, jak je; najdete v ní "
                                           "původní soubory tabulek.")
                                .arg(Native(path), kept));
        } else {
            QString failure;
            if (Settle(dataFolder, journal, &failure)) {
                const int error = filemoves::Remove(path);
                if (error == 0)
                    continue;
                failure = QStringLiteral("Soubor %1 nelze odstranit: %2.")
                              .arg(Native(path), Reason(error));
            }
            problems.append(failure + QStringLiteral(" Soubory ve složce %1 zůstávají, jak jsou; "
                                                     "program se o to pokusí znovu při příštím "
                                                     "spuštění.")
                                          .arg(kept));
        }
        keep.insert(folder);
        for (const QString &other : journal.folders())
            keep.insert(other);
    }
    for (const QString &folder : data.entryList(kSwapFolders, QDir::Dirs | QDir::Hidden)) {
        if (!keep.contains(folder))
            filemoves::RemoveFolder(data.filePath(folder));
    }
    return problems;
}
