#pragma once

// Locks held by an open file itself (OFD locks), not by the process: two in
// one process exclude each other as two processes do, a change between
// shared and exclusive is one step no other holder can come between, and
// the kernel drops a lock when its holder ends, however it ends.
namespace filelock {

enum class Kind { Shared, Exclusive };

// Locks the whole file; false when another holder keeps it out (or the
// descriptor's access does not allow the kind). With wait, waits until the
// holders let go instead.
bool Lock(int fd, Kind kind, bool wait = false);

} // namespace filelock
