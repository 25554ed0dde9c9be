#pragma once

#include <cstddef>
#include <cstdint>

// The entry points of the fuzz targets, shared with the test that replays
// their corpus in the normal build. Each opens the bytes as a table, walks
// it reading every field, indexes, searches and filters it; a damaged input
// must end in dbase::Error, never in a crash or a read out of bounds.
namespace fuzz {

// The input is a .dbf; its memo file is a small fixed one.
void dbfInput(const std::uint8_t *data, std::size_t size);
// The input's first byte chooses the memo format (bit 0: dBase IV), the
// rest is the .dbt read through a fixed table that points into it.
void dbtInput(const std::uint8_t *data, std::size_t size);

} // namespace fuzz
