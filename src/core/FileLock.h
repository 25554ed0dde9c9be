#pragma once

#include <QString>

#include <fcntl.h>

// Locks held by an open file itself (OFD locks), not by the process: two in
// one process exclude each other as two processes do, a change between
// shared and exclusive is one step no other holder can come between, and
// the kernel drops a lock when its holder ends, however it ends.
namespace filelock {

enum class Kind { Shared, Exclusive };

// What asking for a lock came to. Unsupported: the file system takes no
// such locks (some network and FUSE file systems), so copies of the program
// on it cannot tell each other apart.
enum class Outcome { Locked, Refused, Unsupported };

// Locks the whole file; Refused when another holder keeps it out (or the
// descriptor's access does not allow the kind). With wait, waits until the
// holders let go instead. The file seam's trace records every attempt under
// the file's path.
Outcome Take(int fd, const QString &path, Kind kind, bool wait = false);
inline bool Lock(int fd, const QString &path, Kind kind, bool wait = false)
{
    return Take(fd, path, kind, wait) == Outcome::Locked;
}

// Locks the single byte at offset, without waiting, as Take the file.
Outcome TakeByte(int fd, const QString &path, off_t offset, Kind kind);
// Lets go of this description's lock on the byte at offset.
void ReleaseByte(int fd, off_t offset);

// Whether a lock of any open file description, this one's too, covers the
// byte at offset, such that an exclusive lock on it would be kept out.
enum class Holders { None, Some, Unsupported, Unknown };
Holders ByteHolders(int fd, off_t offset);

// Opens a lock file for writing, made when it is missing with the write
// permissions the folder gives its group and others, so that whoever may
// write the folder may take the lock too; for reading only when writing is
// refused (writable then tells). -1 when the file can be neither made nor
// opened.
int OpenLockFile(const QString &path, bool *writable);

// Whether the open file is the one at the path now, not one removed or
// replaced since it was opened.
bool IsAtPath(int fd, const QString &path);

// The system call every lock goes through, fcntl's with F_OFD_SETLK,
// F_OFD_SETLKW or F_OFD_GETLK: a test puts in one that answers as a file
// system without these locks does, and puts back nullptr (the system's).
using Call = int (*)(int fd, int command, struct flock *lock);
void SetCallForTesting(Call call);

} // namespace filelock
