#pragma once

#include <sys/types.h>

// The locks copies of the program take on a table's .dbf file to share it:
// open-file-description locks (the kernel drops them with the file's last
// descriptor, so a killed copy keeps none) on single bytes far past any row.
// A lock needs no byte of the file, and these never hold one: other dBase
// programs, which lock their rows near the start, never meet them.
namespace dbase::tablelocks {

// Held shared by every copy while a table of it has the file open; held
// exclusively by a copy about to replace or remove the file, which may do
// so only while no other copy has it open.
inline constexpr off_t kInUse = off_t(1) << 40;
// Held exclusively while a copy changes the file's bytes: one writer at a
// time, and a reader that takes it shared sees no change half made.
inline constexpr off_t kWriting = kInUse + 1;

} // namespace dbase::tablelocks
