#pragma once

#include "PosixFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <sys/uio.h>
#include <vector>

namespace dbase::detail {

// Pieces of one file, read by positioned reads and kept while they are
// used, within a bound. A piece read once waits among a few others read
// once; only a piece asked for again joins the pieces kept for longer. So a
// walk over a whole file cycles through a few warm buffers, as cat does,
// and does not push out the rows a window keeps showing; and a walk that
// goes on piece after piece reads several of them in one system call.
// Files are read, never mapped: a mapped read past the end of a file that
// another program shortened would end the process.
//
// A pointer into a piece stays valid until a later lookup reads other
// pieces into its place. Several pieces read once are always kept, so a
// caller may hold the pointer of one while it looks up another.
class ReadCache
{
public:
    // Reads into the parts, one after the other, from the file's offset;
    // returns how many bytes it got (fewer at the file's end) or throws.
    using Reader = std::function<std::size_t(std::size_t offset, const iovec *parts, int count)>;

    static constexpr std::size_t kOnce = 16; // pieces read once, held at most
    static constexpr std::size_t kAhead = 8; // pieces read at once going forward
    static constexpr std::size_t kMinPieces = 2 * kOnce;

    // Piece i starts at base + i * pieceSize. At most 'bound' bytes of
    // pieces are held, but never fewer than kMinPieces pieces. Drops what
    // was held.
    void configure(std::size_t base, std::size_t pieceSize, std::size_t bound, Reader reader);
    // Drops every piece and frees their memory.
    void clear();
    // Where the bytes the owner knows of end: no piece is read past it.
    void setEnd(std::size_t end) { m_end = end; }

    // Piece 'index', held or read now; 'size' is set to its bytes (fewer
    // at the end). Throws what the reader throws.
    const char *get(std::size_t index, std::size_t &size);
    // Whether piece 'index' is held.
    bool holds(std::size_t index) const;
    // Copies bytes into a held piece at 'at' (a write that went to the
    // file); nothing when the piece is not held.
    void patch(std::size_t index, std::size_t at, const char *bytes, std::size_t count);
    // Forgets the pieces first..last (the file changed there).
    void drop(std::size_t first, std::size_t last);
    // Which piece 'pointer' lies in, and where: false when in none.
    bool locate(const char *pointer, std::size_t &index, std::size_t &offset) const;

    // The memory the pieces take, and the most they may take.
    std::size_t heldBytes() const;
    std::size_t bound() const { return m_slots.size() * m_pieceSize; }

private:
    static constexpr std::size_t kNone = ~std::size_t(0);
    struct Slot
    {
        std::unique_ptr<char[]> bytes; // allocated at first use
        std::size_t index = kNone;
        std::size_t size = 0;
        std::uint64_t used = 0;
        bool once = false;  // read once, not asked for again since
        bool ahead = false; // read ahead, not asked for yet
    };
    Slot *find(std::size_t index);
    // A slot for piece 'index': the least recently used piece read once
    // when kOnce of them are held, else a free slot, else the least
    // recently used piece.
    Slot &claim(std::size_t index);
    void forget(Slot &slot);

    std::vector<Slot> m_slots;
    Reader m_reader;
    std::size_t m_base = 0;
    std::size_t m_pieceSize = 0;
    std::size_t m_end = ~std::size_t(0);
    std::size_t m_once = 0;                   // slots holding a piece read once
    std::size_t m_nextMiss = ~std::size_t(0); // the piece after the last read
    std::uint64_t m_clock = 0;
};

// Scattered parts of one file read ahead of a walk that asks for them in an
// order of its own (rows along an index, their notes): the parts in the
// order of their places in the file, those next to each other or nearly in
// one system call, gaps included. Kept until the next batch replaces them,
// within a bound.
class ReadBatch
{
public:
    // Reads each part at its place (PosixFile::readParts()).
    using Reader = std::function<void(ReadPart *parts, std::size_t count)>;
    struct Span
    {
        std::size_t offset;
        std::size_t length;
    };

    explicit ReadBatch(std::size_t bound) : m_bound(bound) {}

    // Drops what was held and reads the spans (in any order, sorted here):
    // spans apart by at most 'bridge' bytes are read as one. Spans past the
    // bound are left out, and so are bytes past the end of the file. Throws
    // what the reader throws, holding nothing then.
    void read(std::vector<Span> &spans, std::size_t bridge, const Reader &reader);
    // The bytes held from the file's 'offset' on, and how many of them
    // follow without a break; nullptr (and 0) when it is not held.
    const char *find(std::size_t offset, std::size_t &available) const;
    bool empty() const { return m_runs.empty(); }
    // Whether 'pointer' lies in the bytes held, and at which offset of the
    // file.
    bool locate(const char *pointer, std::size_t &offset) const;
    // Copies bytes written to the file at 'offset' into what is held of
    // them.
    void patch(std::size_t offset, const char *bytes, std::size_t count);
    // Forgets what is held of the file's bytes from 'first' up to 'end'.
    void drop(std::size_t first, std::size_t end);
    // Forgets everything and frees the memory.
    void clear();

    std::size_t heldBytes() const { return m_bytes ? m_bound : 0; }
    std::size_t bound() const { return m_bound; }

private:
    struct Run
    {
        std::size_t offset; // in the file
        std::size_t at;     // in m_bytes
        std::size_t length;
    };
    // The run that holds the file's 'offset', or nullptr.
    const Run *runAt(std::size_t offset) const;

    std::size_t m_bound;
    std::unique_ptr<char[]> m_bytes; // allocated at first use
    std::vector<Run> m_runs;         // by offset, and so by 'at'
    std::vector<ReadPart> m_parts;
};

} // namespace dbase::detail
