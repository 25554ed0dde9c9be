#pragma once

#include <cstddef>
#include <cstdint>

// The entry points of the fuzz targets over the program's own readers of
// outside text, shared with the test that replays their corpus in the
// normal build. Besides never crashing, each checks what its reader
// promises, and aborts with a message when a promise is broken.
namespace fuzz {

// The input is an ini file: keys are read, one is written, and the write
// must read back as written and leave every other key as it was.
void iniInput(const std::uint8_t *data, std::size_t size);
// The input is a mount table, parsed as it stands; then its NUL-separated
// pieces are taken as mount points, written into a table as the kernel
// escapes them, and must be parsed back exactly.
void mountsInput(const std::uint8_t *data, std::size_t size);

} // namespace fuzz
