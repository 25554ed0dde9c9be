#pragma once

#include "dbase/Transaction.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace dbase::detail {

class PosixFile;

// What the open files of the engine ask of the transaction of their thread
// before they change a byte.
namespace journaling {

// Before bytes [offset, offset + size) of the file change: their old bytes
// go into the journal, synced, unless it holds them already. Throws Error
// when the journal cannot take them; the write must then not be made.
void beforeWrite(const PosixFile &file, std::size_t offset, std::size_t size);
// A region the change is to write after others: its old bytes go into the
// journal with the first write that syncs it, not in a batch of their own.
// Nothing without a transaction. Throws Error as enlist() does.
void expect(const PosixFile &file, std::size_t offset, std::size_t size);
// Whether the thread's transaction guards the file's writes: a power cut
// before it commits brings back the file's old bytes and length from its
// journal, so the order in which its writes reach the disk matters not,
// and syncs that only order them are left out. False without a
// transaction, and for a file built aside.
bool guarded(const PosixFile &file);
// Before the file is cut to 'size' bytes; false, with errno set, when the
// journal cannot take the bytes that go.
bool beforeCut(const PosixFile &file, std::size_t size);
// Joins the file to the thread's transaction ahead of its first write:
// takes its write lock (waiting a little for another copy's change) and
// puts in order what a copy that ended half-way left. Nothing without a
// transaction. Throws Error when the file stays locked.
void enlist(const PosixFile &file);
// Takes the shared lock every copy holds on a table file it has open,
// waiting a little for a copy that is replacing it; throws Error when that
// copy keeps it. False when the file at the path is no longer the one
// opened (it was replaced meanwhile): the caller opens it again.
bool shareInUse(const PosixFile &file);
// Waits, as a change waits for another copy's, until no copy is changing
// the file, and keeps any from starting one until letWritersOn(): the
// writing lock, taken shared; at once when the thread's own change holds
// the file. False when a copy kept changing it all the while.
bool holdOffWriters(const PosixFile &file);
void letWritersOn(const PosixFile &file);

} // namespace journaling

// Entered by each change of a table: within the thread's transaction, or
// within one of its own that commit() makes durable. A bulk append keeps
// one transaction for its whole run and resumes it at each of its calls.
class WriteScope
{
public:
    explicit WriteScope(Transaction::Private *resumed = nullptr);
    ~WriteScope();
    WriteScope(const WriteScope &) = delete;
    WriteScope &operator=(const WriteScope &) = delete;
    void commit();

private:
    Transaction::Private *m_previous = nullptr;
    Transaction::Private *m_own = nullptr;
    bool m_resumed = false;
};

// A transaction kept by its owner across calls (a bulk append).
struct KeptTransaction
{
    KeptTransaction();
    ~KeptTransaction(); // rolls back when not committed
    KeptTransaction(const KeptTransaction &) = delete;
    KeptTransaction &operator=(const KeptTransaction &) = delete;
    void commit();
    Transaction::Private *state = nullptr;
};

// Called with the canonical path of every file a rollback of this process
// gave its old bytes back, so that the tables on it read it again.
void setRolledBackListener(std::function<void(const QString &canonicalPath)> listener);

// The journal as its reader sees it, for recovery and for the fuzz target.
struct JournalImage
{
    struct File
    {
        QString name;
        std::uint64_t oldLength = 0;
        // What told the file when it joined the change; the journals of
        // earlier versions have none and are played back by name alone.
        bool identified = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool onFolderDevice = false; // the device its journal's folder is on
        std::int64_t modified = 0;   // whole seconds
        // The shortest and the longest the change could have left it.
        std::uint64_t least = 0;
        std::uint64_t most = 0;
        // A bounds record names it: its change wrote it. An identified file
        // that none names was never written.
        bool bounded = false;
    };
    struct Region
    {
        std::uint32_t file = 0;
        std::uint64_t offset = 0;
        QByteArray bytes;
    };
    enum class State {
        NotWhole, // its beginning never reached the disk: no table byte changed
        Damaged,  // whole records that make no sense: nothing may be acted on
        Valid,
    };
    State state = State::NotWhole;
    std::size_t records = 0; // whole records read
    // The folder it was written in; journals of earlier versions tell none.
    bool folderKnown = false;
    std::uint64_t folderDevice = 0;
    std::uint64_t folderInode = 0;
    std::vector<File> files;
    std::vector<Region> regions;
};
// Reads the records up to the first that is not whole (a write the power
// cut tore, which no table write followed).
JournalImage readJournal(const QByteArray &bytes);

// The file system a journal's playback takes every table file to be on,
// as statfs would give its type; none: the one each file is on.
void setFileSystemForTesting(std::optional<std::uint32_t> type);

} // namespace dbase::detail
