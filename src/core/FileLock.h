#pragma once

#include <QString>

#include <sys/types.h>

// Locks held by an open file itself (OFD locks), not by the process: two in
// one process exclude each other as two processes do, a change between
// shared and exclusive is one step no other holder can come between, and
// the kernel drops a lock when its holder ends, however it ends. Every
// attempt is recorded in the file seam's trace under the file's path.
namespace filelock {

enum class Kind { Shared, Exclusive };

// Locks the whole file; false when another holder keeps it out (or the
// descriptor's access does not allow the kind). With wait, waits until the
// holders let go instead.
bool Lock(int fd, const QString &path, Kind kind, bool wait = false);

// Locks the single byte at 'at' without waiting; 0, or the errno value of
// the refusal (EAGAIN or EACCES while another holder keeps it out).
int LockByte(int fd, const QString &path, off_t at, Kind kind);

} // namespace filelock
