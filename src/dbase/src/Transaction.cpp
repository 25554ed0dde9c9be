// Transactions over table files, after the manner of a rollback journal:
// the old bytes of every region a change overwrites, and the old length of
// every file it touches, reach the disk in a journal beside the tables
// before the first byte of a table changes. The tables are then written and
// synced, and removing the journal (with a sync of its folder) commits. The
// writer's states are listed in TransactionWriter.h.

#include "TransactionWriter.h"

#include "PosixFile.h"
#include "SystemReason.h"
#include "dbase/Error.h"
#include "dbase/LockedJournal.h"
#include "dbase/TableLocks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbase {

using namespace detail::journal;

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
    KAZETOVNA_WRITER_CHECK(m_state != State::Committed);
    if (Joined *joined = find(file))
        return *joined;
    const QString shown = native(file.path());
    const QFileInfo info(file.path());
    // Only what a later start plays back may change: a file under another
    // name would keep its change after a kill.
    if (!isTableFileName(info.fileName()))
        throw Error(QStringLiteral("Soubor %1 není tabulkou (.dbf) ani souborem jejích poznámek "
                                   "(.dbt), a tak by jeho změnu po přerušení nešlo vzít zpět. "
                                   "Změna nebyla uložena.")
                        .arg(shown));
    // One journal per real folder, however the path spells it; a change
    // over two folders would need two journals, and could not be removed
    // in one step.
    QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        folder = info.absolutePath();
    if (!m_journals.empty() && m_journals.front()->folder != folder)
        throw Error(QStringLiteral("Tabulky ve složkách %1 a %2 nelze změnit najednou. "
                                   "Změna nebyla uložena.")
                        .arg(native(m_journals.front()->folder), native(folder)));
    // A description of its own holds the write lock: one a forked process
    // shares would keep the lock after that process ended.
    const int fd = ::open(QFile::encodeName(file.path()).constData(), O_RDWR | O_CLOEXEC);
    struct stat opened;
    if (fd < 0 || ::fstat(fd, &opened) != 0)
        throw Error(QStringLiteral("Do souboru %1 nelze zapisovat: %2. Změna nebyla uložena.")
                        .arg(shown, detail::systemReason(errno)));
    if (opened.st_dev != file.device() || opened.st_ino != file.inode()) {
        ::close(fd);
        throw Error(QStringLiteral("Soubor %1 byl mezitím nahrazen jiným. Změna nebyla uložena; "
                                   "otevřete tabulku znovu.")
                        .arg(shown));
    }
    // Held until the transaction ends, though the table may close sooner:
    // no copy puts the file aside while a journal of this one names it.
    if (!lockWaiting(fd, F_RDLCK, tablelocks::kInUse, 1)) {
        ::close(fd);
        throw Error(QStringLiteral("Tabulku %1 právě nahrazuje jiná spuštěná kopie programu. "
                                   "Změna nebyla uložena; zkuste to prosím za chvíli znovu.")
                        .arg(shown));
    }
    auto joined = std::make_unique<Joined>();
    joined->fd = fd;
    joined->device = file.device();
    joined->inode = file.inode();
    joined->path = file.path();
    if (!lockWaiting(fd, F_WRLCK, tablelocks::kWriting, 1)) {
        ::close(fd);
        throw Error(QStringLiteral("Tabulku %1 právě mění jiná spuštěná kopie programu. Změna "
                                   "nebyla uložena; zkuste to prosím za chvíli znovu.")
                        .arg(shown));
    }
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
    joined->oldLength = joined->least = joined->most = std::uint64_t(st.st_size);
    // What tells this file from one put at its name later (a backup copied
    // over it or moved in): the journal goes back only into this one.
    FileIdentity identity;
    identity.device = std::uint64_t(st.st_dev);
    identity.inode = std::uint64_t(st.st_ino);
    // A time ahead of the clock (one set back since, a time from another
    // machine) would be ahead of the time the change's own writes give:
    // no later than now, a second less for the coarser clock the file
    // system stamps by.
    identity.modified =
        std::min(std::int64_t(st.st_mtim.tv_sec), std::int64_t(::time(nullptr)) - 1);
    struct stat place;
    const bool placeKnown = ::stat(QFile::encodeName(folder).constData(), &place) == 0;
    identity.onFolderDevice = placeKnown && place.st_dev == st.st_dev;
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
    // A journal that finds itself in another folder later travelled with
    // its tables, which then have new numbers.
    if (index == 0 && placeKnown)
        journal.pending +=
            folderRecord(journal.salt, std::uint64_t(place.st_dev), std::uint64_t(place.st_ino));
    journal.pending +=
        identifiedFileRecord(journal.salt, index, joined->oldLength, identity, info.fileName());
    m_files.push_back(std::move(joined));
    if (m_state == State::Open)
        m_state = State::Joined;
    Joined &added = *m_files.back();
    cover(added, 0, std::min(kHeadBytes, added.oldLength));
    cover(added, added.oldLength - std::min(kTailBytes, added.oldLength), added.oldLength);
    added.recordEnd = journal.written + std::uint64_t(journal.pending.size());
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
    journal->pending = newHeader(&journal->salt);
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
            if (before->second.end > begin) {
                begin = before->second.end;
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
        joined.covered[begin] = {gapEnd, journal.written + std::uint64_t(journal.pending.size())};
        begin = gapEnd;
    }
}

std::uint64_t Transaction::Private::needed(const Joined &joined, std::uint64_t begin,
                                           std::uint64_t end, std::uint64_t least,
                                           std::uint64_t most)
{
    std::uint64_t need = joined.recordEnd;
    const auto allowing =
        std::find_if(joined.bounds.begin(), joined.bounds.end(), [&](const Joined::Bounds &bounds) {
            return bounds.least <= least && bounds.most >= most;
        });
    KAZETOVNA_WRITER_CHECK(allowing != joined.bounds.end());
    need = std::max(need, allowing->recordEnd);
    // Past its old length a file has no old bytes: the playback cuts them.
    end = std::min(end, joined.oldLength);
    auto it = joined.covered.upper_bound(begin);
    if (it != joined.covered.begin() && std::prev(it)->second.end > begin)
        --it;
    std::uint64_t from = begin;
    for (; from < end && it != joined.covered.end() && it->first <= from; ++it) {
        need = std::max(need, it->second.recordEnd);
        from = std::max(from, it->second.end);
    }
    KAZETOVNA_WRITER_CHECK(from >= end);
    return need;
}

void Transaction::Private::journalBefore(const Joined &joined, std::uint64_t needed)
{
    Journal &journal = *m_journals[joined.journal];
    if (journal.synced < needed)
        writeJournals(joined.journal);
    KAZETOVNA_WRITER_CHECK(m_state == State::Joined || m_state == State::Writing);
    KAZETOVNA_WRITER_CHECK(journal.named && journal.synced >= needed);
    m_state = State::Writing;
}

void Transaction::Private::bound(Joined &joined, std::uint64_t least, std::uint64_t most)
{
    // Before the file is cut shorter or written longer than the journal
    // allows: only a file within these bounds is played back into. The
    // first write of a file records them in any case: a file the journal
    // bounds nowhere was never written, and its playback leaves it as it
    // is, whatever another program did to it since.
    if (!joined.bounds.empty() && least >= joined.least && most <= joined.most)
        return;
    joined.least = std::min(joined.least, least);
    // grown by doubling, so that a long run of appends syncs the journal
    // only a few times for it
    if (most > joined.most)
        joined.most = std::max(most, joined.most + (joined.most - joined.oldLength));
    Journal &journal = *m_journals[joined.journal];
    journal.pending += boundsRecord(journal.salt, joined.index, joined.least, joined.most);
    joined.bounds.push_back(
        {joined.least, joined.most, journal.written + std::uint64_t(journal.pending.size())});
}

void Transaction::Private::checkFailed(const char *condition, int line)
{
    if (m_state != State::Committed)
        m_state = State::Failed;
    throw Error(QStringLiteral("Změnu nelze uložit: vnitřní chyba zápisu deníku změn (neplatí %1, "
                               "Transaction.cpp:%2). Změna nebyla uložena.")
                    .arg(QLatin1String(condition))
                    .arg(line));
}

void Transaction::Private::journalFailure(const QString &path, int error, filecalls::Place place)
{
    m_state = State::Failed;
    throw Error((place == filecalls::Place::Folder
                     ? QStringLiteral("Do složky %1 nelze zapisovat: %2. Změna nebyla uložena.")
                     : QStringLiteral("Do souboru %1 nelze zapisovat: %2. Změna nebyla uložena."))
                    .arg(native(path), detail::systemReason(error, place)));
}

void Transaction::Private::writeJournals(std::size_t only)
{
    KAZETOVNA_WRITER_CHECK(m_state == State::Joined || m_state == State::Writing);
    // A failure names the folder: the journal's hidden name tells the user
    // nothing, and the folder is where the space or the right is missing.
    for (const auto &owned : m_journals) {
        Journal &journal = *owned;
        if (journal.pending.isEmpty() || owned != m_journals[only])
            continue;
        // Joined: no journal on the disk yet
        KAZETOVNA_WRITER_CHECK(m_state == State::Writing || journal.fd < 0);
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
                // Where the file system keeps no locks, no copy can lock
                // it either, and the journal still guards the change.
                const int error = lockedjournal::createDraft(
                    journal.path + kDraftSuffix, mode, &journal.fd,
                    lockedjournal::WithoutLocks::Allow, lockedjournal::TraceLock::No);
                if (error && error != EEXIST)
                    journalFailure(journal.folder, error, filecalls::Place::Folder);
            }
            if (journal.fd < 0)
                journalFailure(journal.folder, EEXIST, filecalls::Place::Folder);
            struct stat st;
            ::fstat(journal.fd, &st);
            journal.device = st.st_dev;
            journal.inode = st.st_ino;
            setOwnJournal(journal.device, journal.inode, true);
        }
        const QString writing = journal.named ? journal.path : journal.path + kDraftSuffix;
        if (int error = seamWrite(journal.fd, writing, journal.written, journal.pending.constData(),
                                  std::size_t(journal.pending.size())))
            journalFailure(journal.folder, error, filecalls::Place::Folder);
        journal.written += std::uint64_t(journal.pending.size());
        journal.pending.clear();
        if (int error = seamSync(journal.fd, writing))
            journalFailure(journal.folder, error, filecalls::Place::Folder);
        journal.synced = journal.written;
        if (!journal.named) {
            if (int error = seamRename(writing, journal.path))
                journalFailure(journal.folder, error, filecalls::Place::Folder);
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
    if (m_state == State::Failed)
        throw Error(QStringLiteral("Změnu nelze uložit: zápis do deníku změn selhal."));
    Joined &joined = join(file);
    joined.dirty = joined.touched = true;
    bound(joined, joined.least, end);
    cover(joined, begin, end);
    // every bound allows the old length: a write asks only how far it goes
    journalBefore(joined, needed(joined, begin, end, joined.oldLength, end));
}

void Transaction::Private::expect(const detail::PosixFile &file, std::uint64_t begin,
                                  std::uint64_t end)
{
    if (file.isBuiltAside() || m_state == State::Failed)
        return;
    Joined &joined = join(file);
    bound(joined, joined.least, end);
    cover(joined, begin, end);
}

bool Transaction::Private::beforeCut(const detail::PosixFile &file, std::uint64_t size)
{
    if (file.isBuiltAside())
        return true;
    if (m_state == State::Failed) {
        errno = EIO;
        return false;
    }
    try {
        Joined &joined = join(file);
        joined.dirty = joined.touched = true;
        cover(joined, size, joined.oldLength);
        bound(joined, size, size);
        journalBefore(joined, needed(joined, size, joined.oldLength, size, size));
    } catch (const Error &) {
        errno = EIO;
        return false;
    }
    return true;
}

void Transaction::Private::commit()
{
    if (m_state == State::Failed)
        throw Error(QStringLiteral("Změnu nelze uložit: zápis do deníku změn selhal."));
    KAZETOVNA_WRITER_CHECK(m_state != State::Committed);
    // every file whole on the disk before the journal goes
    for (const auto &joined : m_files) {
        if (!joined->dirty)
            continue;
        KAZETOVNA_WRITER_CHECK(m_state == State::Writing);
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
        KAZETOVNA_WRITER_CHECK(journal->named &&
                               (m_state == State::Writing || m_state == State::Committed));
        const int error = seamRemove(journal->named ? journal->path : journal->path + kDraftSuffix);
        if (error && m_state != State::Committed)
            throw Error(QStringLiteral("Změnu tabulek ve složce %1 nelze dokončit: %2. Změna "
                                       "nebyla uložena.")
                            .arg(native(journal->folder),
                                 detail::systemReason(error, filecalls::Place::Folder)));
        m_state = State::Committed;
        seamSyncFolder(journal->folder);
        setOwnJournal(journal->device, journal->inode, false);
        ::close(journal->fd);
        journal->fd = -1;
    }
    release();
}

void Transaction::Private::rollback()
{
    if (m_state == State::Committed) {
        release(); // the change stands: no journal guards its old bytes
        return;
    }
    QStringList rolledBack;
    bool whole = true;
    for (const auto &joined : m_files) {
        if (!joined->touched)
            continue; // joined ahead of a write that never came: nothing to put back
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
        // Read again either way: what the tables hold of the change (a
        // note's text not yet written) must not reach the file later as if
        // it were a change of its own. A file not put back is settled from
        // the journal that stays, before it is read.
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
            unlockRange(joined->fd, tablelocks::kInUse, 1);
            ::close(joined->fd);
            joined->fd = -1;
        }
    }
    m_files.clear();
    m_journals.clear();
    m_regions.clear();
}

} // namespace dbase
