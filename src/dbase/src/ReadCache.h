#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <sys/uio.h>
#include <vector>

namespace dbase::detail {

// Which slot holds a piece, for the few hundred pieces a cache holds:
// open addressing with linear probing, so that a lookup costs the same
// however many pieces are held and no node is allocated per piece.
class SlotMap
{
public:
    static constexpr std::uint32_t kNoSlot = ~std::uint32_t(0);

    // Room for 'entries' pieces at once; forgets every piece.
    void reset(std::size_t entries);
    std::uint32_t find(std::size_t piece) const;
    // The piece must not be in the map yet.
    void insert(std::size_t piece, std::uint32_t slot);
    void erase(std::size_t piece);

private:
    static constexpr std::size_t kEmpty = ~std::size_t(0);
    struct Entry
    {
        std::size_t piece = kEmpty;
        std::uint32_t slot = kNoSlot;
    };
    std::size_t home(std::size_t piece) const
    {
        return std::size_t((std::uint64_t(piece) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }

    std::vector<Entry> m_entries;
    std::size_t m_mask = 0;
    int m_shift = 63;
};

// Pieces of one file, read by positioned reads and kept while they are
// used, within a bound. A piece read once waits among a few others read
// once; only a piece asked for again joins the pieces kept for longer. So a
// walk over a whole file cycles through a few warm buffers, as cat does,
// and does not push out the rows a window keeps showing.
// A walk that goes on piece after piece reads whole pieces, more of them in
// one system call the longer it goes on. Any other miss reads only what was
// asked for, a run of its piece: a row or a note looked up in no order costs
// its own bytes, not a piece. A piece asked for again elsewhere is read
// again as one run that spans both.
// Files are read, never mapped: a mapped read past the end of a file that
// another program shortened would end the process.
//
// A pointer into a piece stays valid until a later lookup reads other
// pieces into its place. Several pieces read once are always kept, so a
// caller may hold the pointer of one while it looks up another, of the
// same piece too.
class ReadCache
{
public:
    // Reads into the parts, one after the other, from the file's offset;
    // returns how many bytes it got (fewer at the file's end) or throws.
    using Reader = std::function<std::size_t(std::size_t offset, const iovec *parts, int count)>;

    static constexpr std::size_t kOnce = 16; // pieces read once, held at most
    static constexpr std::size_t kAhead = 8; // most pieces read at once going forward
    static constexpr std::size_t kMinPieces = 2 * kOnce;
    // Buffers are whole pages, so that one fits most of the runs that come
    // after; and there are slots enough for the bound in runs of a page.
    static constexpr std::size_t kPage = 4096;

    // The bytes held of one piece, in one run: 'size' bytes that stand at
    // 'from' in the piece, 'bytes' pointing at the first.
    struct Run
    {
        const char *bytes = nullptr;
        std::size_t from = 0;
        std::size_t size = 0;
    };

    // Piece i starts at base + i * pieceSize. At most 'bound' bytes of
    // pieces are held, but room is kept for kMinPieces whole pieces. Drops
    // what was held.
    void configure(std::size_t base, std::size_t pieceSize, std::size_t bound, Reader reader);
    // Drops every piece and frees their memory.
    void clear();
    // Where the bytes the owner knows of end: nothing is read past it.
    void setEnd(std::size_t end) { m_end = end; }

    // The run of piece 'index' that holds its bytes at..at+need, held or
    // read now (at + need must lie within the piece). Where the file's
    // bytes end sooner, the run ends with them, before at + need or even
    // at 'at'. A read that is no walk takes at..at+want, which may reach
    // into the pieces after (want >= need): a caller that knows what it
    // asks for next says so. Throws what the reader throws.
    Run get(std::size_t index, std::size_t at, std::size_t need, std::size_t want);
    // Copies bytes into the held bytes of the piece at 'at' (a write that
    // went to the file), where they are held.
    void patch(std::size_t index, std::size_t at, const char *bytes, std::size_t count);
    // Forgets the pieces first..last (the file changed there).
    void drop(std::size_t first, std::size_t last);
    // Which piece 'pointer' lies in, and where in it: false when in none.
    bool locate(const char *pointer, std::size_t &index, std::size_t &offset) const;

    // The memory the pieces take, and the most they may take.
    std::size_t heldBytes() const { return m_held; }
    std::size_t bound() const { return m_bound; }

private:
    static constexpr std::size_t kNone = ~std::size_t(0);
    static constexpr std::uint32_t kNoSlot = SlotMap::kNoSlot;
    struct Slot
    {
        std::unique_ptr<char[]> bytes;
        std::size_t capacity = 0;  // of 'bytes'
        std::size_t index = kNone; // the piece, kNone when the slot holds none
        std::size_t from = 0;      // where in the piece bytes[0] stands
        std::size_t size = 0;
        std::uint64_t used = 0;
        std::uint32_t prev = kNoSlot; // in the list of its kind, oldest first
        std::uint32_t next = kNoSlot;
        bool listed = false;
        bool once = false;  // read once, not asked for again since
        bool ahead = false; // read ahead, not asked for yet
        bool ended = false; // the file's bytes end where the run ends
        bool live = false;  // found by get(); else a run kept only for its pointers
    };
    // The slots of one kind, least recently used first.
    struct List
    {
        std::uint32_t first = kNoSlot;
        std::uint32_t last = kNoSlot;
    };

    static std::size_t roundUp(std::size_t bytes) { return (bytes + kPage - 1) / kPage * kPage; }
    Run runOf(const Slot &slot) const { return {slot.bytes.get(), slot.from, slot.size}; }
    Run read(std::size_t index, std::size_t at, std::size_t want);
    // A slot of 'length' bytes for a new run: the least recently used piece
    // read once when kOnce of them are held, else a free slot, else the
    // least recently used piece; and more of the least recently used go
    // until the bound holds.
    std::uint32_t claim(std::size_t length);
    // Takes the slot's piece out of the map and its list; the slot keeps
    // its bytes.
    void forget(std::uint32_t slot);
    // A live run that a wider one of the same piece replaces: kept as the
    // newest piece read once, so that pointers into it stay valid a while.
    void retire(std::uint32_t slot);
    // A slot whose piece is forgotten: the first to be claimed again.
    void bury(std::uint32_t slot);
    void setBuffer(Slot &slot, std::size_t capacity);
    void push(List &list, std::uint32_t slot, bool first = false);
    void unlink(std::uint32_t slot);
    std::uint32_t oldest() const;

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free; // slots without bytes
    SlotMap m_map;                     // the live slots by piece
    List m_onceList;
    List m_keptList;
    Reader m_reader;
    std::size_t m_base = 0;
    std::size_t m_pieceSize = 0;
    std::size_t m_end = ~std::size_t(0);
    std::size_t m_bound = 0;
    std::size_t m_held = 0;
    std::size_t m_once = 0;    // slots in the list of pieces read once
    std::size_t m_retired = 0; // runs kept only for their pointers
    // The walk: the piece where the last read ended (or the one after, when
    // it ended with its piece), the piece where it began, and how many
    // pieces the walk forward reads next.
    std::size_t m_nextMiss = kNone;
    std::size_t m_lastStart = kNone;
    std::size_t m_run = 0;
    std::uint64_t m_clock = 0;
};

} // namespace dbase::detail
