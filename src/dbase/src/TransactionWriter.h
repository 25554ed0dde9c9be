#pragma once

// The writer of a transaction's journals.
//
// Its states, and what holds in each (after the manner of SQLite's pager):
// - Open: nothing joined. No lock, no journal.
// - Joined: files joined, none written. Each joined file holds the write
//   lock (kWriting) and the in-use lock shared (kInUse) on a description of
//   its own, both until the transaction ends, though its table may close
//   sooner; abandoned journals naming it are played back, and its old
//   length, what identifies it, and its first and last bytes wait in
//   'pending'; no journal is on the disk yet, and no table byte changed.
//   Every joined file is a table file (the reader plays back no other
//   name) of one real folder, which has the one journal.
// - Writing: at least one table byte changed. The folder's journal is on
//   the disk under its own name, locked by this process and synced, and it
//   holds the old bytes of every region written so far, synced before the
//   write that changes them, and the old length of every file written,
//   what identifies it, and bounds its length keeps within (synced before
//   a write past them or a cut below them). What no write needed yet
//   (files joined since, regions expected) waits in 'pending' for the
//   first write that does: the journal is synced once for each such
//   batch, never for a write whose old bytes and bounds it holds.
// - Committed: every written file synced, then the journal removed (that
//   removal is the commit), then the folder synced. The change stands.
// - Failed: a journal write failed; nothing more is written, and the only
//   way out is a rollback.
// A rollback from Joined or Writing writes every old byte and length of
// each written file back, syncs it, and removes the journal only when all
// of that succeeded; otherwise the journal stays for the next settling.
// Locks go with release(), at the end of either.

#include "JournalInternals.h"

#include "dbase/FileCalls.h"
#include "dbase/Transaction.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace dbase {

namespace detail {
class PosixFile;
}

class Transaction::Private
{
public:
    Private() = default;
    ~Private() { release(); }
    Private(const Private &) = delete;
    Private &operator=(const Private &) = delete;

    void beforeWrite(const detail::PosixFile &file, std::uint64_t begin, std::uint64_t end);
    // A region the change is to write later: its old bytes go into the
    // journal with the next batch, so that its write needs no batch of its
    // own.
    void expect(const detail::PosixFile &file, std::uint64_t begin, std::uint64_t end);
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
        // The shortest and the longest the change may leave the file, as
        // its journal has them.
        std::uint64_t least = 0;
        std::uint64_t most = 0;
        std::map<std::uint64_t, std::uint64_t> covered; // begin -> end
        bool dirty = false;                             // written since its last sync
        bool touched = false;                           // written in this transaction
        // A bounds record of it is in the journal: the playback's sign that
        // the change wrote it, given before its first write.
        bool bounded = false;
        // where the journal holds its name, old length and first covered
        // bytes once that much of the journal is written
        std::uint64_t recordEnd = 0;
    };

    Joined *find(const detail::PosixFile &file);
    Joined &join(const detail::PosixFile &file);
    Journal &journalFor(const QString &folder);
    // Whether old bytes not yet covered went into the journal's pending
    // batch.
    bool cover(Joined &joined, std::uint64_t begin, std::uint64_t end);
    // Whether a bounds record went into the pending batch: the file is
    // about to be cut below or written past the bounds recorded so far.
    bool bound(Joined &joined, std::uint64_t least, std::uint64_t most);
    // Writes and syncs the journal's pending batch when the write about to
    // be made needs it: the file's record, old bytes it changes or bounds
    // it leaves are not yet on the disk.
    void journalBefore(const Joined &joined, bool added);
    // Writes and syncs the pending batch of that journal (by its index),
    // made and named first where it is new; the other journals' batches
    // wait for writes that need them.
    void writeJournals(std::size_t only);
    [[noreturn]] void journalFailure(const QString &path, int error,
                                     filecalls::Place place = filecalls::Place::File);
    void release();

    std::vector<std::unique_ptr<Journal>> m_journals;
    std::vector<std::unique_ptr<Joined>> m_files;
    // Old bytes as the journals hold them, for a rollback in this run.
    std::vector<std::pair<std::size_t, detail::JournalImage::Region>> m_regions;
    bool m_failed = false;
    bool m_committed = false; // a journal was removed: the change stands
};

} // namespace dbase
