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
//   batch, never for a write whose old bytes and bounds it holds on the
//   disk.
// - Committed: every written file synced, then the journal removed (that
//   removal is the commit), then the folder synced. The change stands.
// - Failed: a journal write failed; nothing more is written, and the only
//   way out is a rollback.
// A rollback from Joined or Writing writes every old byte and length of
// each written file back, syncs it, and removes the journal only when all
// of that succeeded; otherwise the journal stays for the next settling.
// Locks go with release(), at the end of either.
//
// What a write relies on, the journal holds on the disk before the write:
// a region covered or a bound given counts only once the batch that
// carries it is synced, never while it waits in 'pending'. A write that
// adds nothing to the batch may still need it: a row expected ahead of its
// note, when the note fits within bounds given earlier and so syncs none.
//
// The writer checks its states itself, as SQLite's pager asserts its own,
// and in every build: the checks cost a few comparisons a write. One that
// fails ends the change just before a table byte changes that no journal
// on the disk could give back: the writer turns Failed and throws, so that
// the only way on is the rollback, and the user is told the change was not
// saved. Stopping the program there would lose what the other windows
// hold; a build without the checks would write the byte and lose the old
// one.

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

// A state of the writer that must hold, or the change ends here.
#define KAZETOVNA_WRITER_CHECK(condition)                                                          \
    do {                                                                                           \
        if (!(condition))                                                                          \
            checkFailed(#condition, __LINE__);                                                     \
    } while (false)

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
    // Whether the change holds the file's writing lock (it joined it).
    bool holds(const detail::PosixFile &file) { return find(file) != nullptr; }
    void commit();
    // Gives every file its old bytes back; false when that failed and the
    // journal stays for a later settling.
    void rollback();

private:
    enum class State { Open, Joined, Writing, Committed, Failed };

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
        std::uint64_t synced = 0; // how far the journal is on the disk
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
        // Where in the journal a record ends: the journal guards a write
        // that needs the record once it is written and synced that far.
        struct Covered
        {
            std::uint64_t end = 0;
            std::uint64_t recordEnd = 0;
        };
        std::map<std::uint64_t, Covered> covered; // by where the region begins
        // Each bounds record of it, each wider than the one before. The
        // first is the playback's sign that the change wrote the file,
        // given before its first write.
        struct Bounds
        {
            std::uint64_t least = 0;
            std::uint64_t most = 0;
            std::uint64_t recordEnd = 0;
        };
        std::vector<Bounds> bounds;
        bool dirty = false;   // written since its last sync
        bool touched = false; // written in this transaction
        // where the journal holds its name, old length and first covered
        // bytes once that much of the journal is written
        std::uint64_t recordEnd = 0;
    };

    Joined *find(const detail::PosixFile &file);
    Joined &join(const detail::PosixFile &file);
    Journal &journalFor(const QString &folder);
    // Puts the old bytes of the region not yet covered into the journal's
    // pending batch.
    void cover(Joined &joined, std::uint64_t begin, std::uint64_t end);
    // Puts a bounds record into the pending batch when the file is about to
    // be cut below or written past the bounds recorded so far, or is
    // written for the first time.
    void bound(Joined &joined, std::uint64_t least, std::uint64_t most);
    // How far the journal must be on the disk before the file's bytes in
    // [begin, end) change and its length goes anywhere within [least,
    // most]: the file's record, the old bytes of the region and the first
    // bounds record that allows that length.
    std::uint64_t needed(const Joined &joined, std::uint64_t begin, std::uint64_t end,
                         std::uint64_t least, std::uint64_t most);
    // Writes and syncs the journal's pending batch when the write about to
    // be made needs part of it; from then on the change is Writing.
    void journalBefore(const Joined &joined, std::uint64_t needed);
    // Writes and syncs the pending batch of that journal (by its index),
    // made and named first where it is new; the other journals' batches
    // wait for writes that need them.
    void writeJournals(std::size_t only);
    // A state check of the writer's that failed: Failed, unless the change
    // already stands, and an error for the user.
    [[noreturn]] void checkFailed(const char *condition, int line);
    [[noreturn]] void journalFailure(const QString &path, int error,
                                     filecalls::Place place = filecalls::Place::File);
    void release();

    std::vector<std::unique_ptr<Journal>> m_journals;
    std::vector<std::unique_ptr<Joined>> m_files;
    // Old bytes as the journals hold them, for a rollback in this run.
    std::vector<std::pair<std::size_t, detail::JournalImage::Region>> m_regions;
    // Committed once a journal was removed: the change stands.
    State m_state = State::Open;
};

} // namespace dbase
