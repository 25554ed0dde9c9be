#pragma once

#include "dbase/FileCalls.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

// A journal that marks work under way, locked by its writer for as long as
// the work runs: the engine's rollback journal and the swaps' journal of
// moved files are both made and settled here, so that both keep one
// protocol.
//
// Made: a draft under a name of its own, created where nothing stands and
// never through a link, locked exclusively before a byte of it is written,
// written, synced, then renamed to the journal's name (never over a file
// standing there) and its folder synced. No copy ever finds the journal by
// its name unlocked while its writer runs, nor finds it there half-written.
//
// Settled: opened without following a link or waiting on a pipe, checked
// to be a plain file no bigger than a journal, locked, and the file at the
// path checked to be still the one opened and locked (a writer may remove
// the journal, or a settler may settle it, in between).
//
// Every call goes through the file seam (dbase/FileCalls.h), so that
// traces show it and tests can refuse it or end the run there; the locks
// appear in the trace too. The functions answer 0 or the errno value of
// the failure.
namespace dbase::lockedjournal {

// ------------------------------------------------------------ locks

// What asking for the journal's lock came to. Held: another open file
// description keeps it. Unsupported: the file system keeps no such locks.
enum class Lock { Locked, Held, Unsupported };

// Whether the seam's trace shows a lock. The engine's rollback journal
// keeps traces of the counted calls alone: its tests arm a call by its
// place in such a trace.
enum class TraceLock { Yes, No };

// An exclusive open-file-description lock of the whole file, without
// waiting.
Lock lockWhole(int fd, const QString &path, TraceLock trace = TraceLock::Yes);

// The system call the locks go through (fcntl's): a test puts in one that
// answers as a file system without such locks does, nullptr puts back the
// system's.
using LockCall = int (*)(int fd, int command, struct flock *lock);
void setLockCallForTesting(LockCall call);

// The file system's answer to a rename that may replace nothing and to a
// hard link, for renameNoReplace: a test puts in one that answers as a file
// system without them does; nullptr puts back the system's.
struct LinkCalls
{
    int (*renameNoReplace)(const char *from, const char *to) = nullptr;
    int (*link)(const char *from, const char *to) = nullptr;
};
void setLinkCallsForTesting(LinkCalls calls);

// ------------------------------------------------------------ making

// What a draft whose lock the file system cannot keep comes to: refused
// (ENOLCK then), or made without the lock.
enum class WithoutLocks { Refuse, Allow };

// Creates the draft with the mode (past the umask) and locks it; its
// descriptor, open for reading and writing, goes to fd. EEXIST when
// anything stands at the name. On failure nothing is left of it.
int createDraft(const QString &draft, mode_t mode, int *fd,
                WithoutLocks withoutLocks = WithoutLocks::Refuse, TraceLock trace = TraceLock::Yes);
// Renames, refused (EEXIST) when anything stands at 'to': a journal of
// another copy there would be lost, and its change with it.
int renameNoReplace(const QString &from, const QString &to);
// Syncs the file or folder at the path, through the file seam: 0, or the
// errno value; a folder the file system cannot sync on its own counts as
// synced.
int syncPath(const QString &path, filecalls::Place place);
// Syncs a folder's entries to the disk, as syncPath.
int syncFolder(const QString &folder);

// The draft created and locked, written whole with the bytes and synced;
// on failure nothing is left of it.
int writeDraft(const QString &draft, const QByteArray &bytes, mode_t mode, int *fd);
// The whole making: writeDraft, then renamed to 'journal' in the same
// folder and the folder synced. Once the draft is whole its descriptor is
// in fd, holding the lock, whatever the renaming comes to: the caller
// closes it when the work is over.
int make(const QString &draft, const QString &journal, const QByteArray &bytes, mode_t mode,
         int *fd);

// ------------------------------------------------------------ settling

// A journal found at a path, opened for settling. Gone: nothing there.
// Damaged: not a plain file, or bigger than any journal (fd open), or it
// could not be opened (fd -1, error tells why). Foreign: this user may not
// open it for writing, so cannot lock it: opened for reading (fd), or
// unreadable too while the file belongs to another user (fd -1, error
// tells why). Open: open for reading and writing, not locked yet.
enum class Found { Gone, Damaged, Foreign, Open };
struct Opened
{
    Found found = Found::Gone;
    int fd = -1; // the caller closes it
    int error = 0;
    struct stat st = {}; // what was opened (or, unopened, stands there)
};
Opened openForSettling(const QString &path, qint64 mostBytes);

// Whether the file at the path is still the one open: Same, Gone (nothing
// there now), or Replaced by another.
enum class AtPath { Same, Gone, Replaced };
AtPath stillAtPath(int fd, const QString &path);

} // namespace dbase::lockedjournal
