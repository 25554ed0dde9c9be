#pragma once

#include <cstddef>
#include <cstdint>

// The entry points of the fuzz targets, shared with the test that replays
// their corpus in the normal build. Each opens the bytes as a table, walks
// it reading every field and changes it; the first two also index, search
// and filter it. A damaged input must end in dbase::Error, never in a crash
// or a read out of bounds.
namespace fuzz {

// The input is a .dbf; its memo file is a small fixed one.
void dbfInput(const std::uint8_t *data, std::size_t size);
// The input's first byte chooses the memo format (bit 0: dBase IV), the
// rest is the .dbt read through a fixed table that points into it.
void dbtInput(const std::uint8_t *data, std::size_t size);
// The input is a table in files, opened by its path as the program opens
// its tables: the first byte holds the flags below, the rest is the .dbf
// and, after the first TableFilesMarker, the .dbt (no memo file without
// one). The files go into a folder in TMPDIR, written anew for each input.
void tableFilesInput(const std::uint8_t *data, std::size_t size);
inline constexpr char TableFilesMarker[] = "\n--dbt--\n";
namespace tablefiles {
enum Flag : std::uint8_t {
    ReadOnly = 1,    // opened for reading only; otherwise rows are changed
    SameTick = 2,    // the second table's change keeps the files' times as they were
    UpperMemo = 4,   // the memo file named "FUZZ.DBT"
    OtherWriter = 8, // a second table appends a row to the same files
    CutBehind = 16,  // the .dbf cut to half its length while the table is open
};
} // namespace tablefiles

// The input is a rollback journal, read and played back onto small table
// files it names in a folder of its own.
void journalInput(const std::uint8_t *data, std::size_t size);

} // namespace fuzz
