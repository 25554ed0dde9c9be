/*
 * Keeps every record's sort key in one string arena, and the live records in key order for
 * look-ups and walks. KeyStore addresses each key by offset and length, appends a replaced key and
 * leaves the old bytes as garbage until it compacts. OrderedIndex holds record numbers sorted by
 * (key, record number) in chunks, and reads each key from the store while ordering. build() sorts
 * from scratch; insert(), find(), remove() and lowerBound() all go through locate(). A record's
 * key must be in the store before it is inserted, and still there when it is removed.
 */
#include "OrderedIndex.h"

#include <algorithm>
#include <cstring>

namespace dbase::detail {

namespace {
// Chunks from build() hold this many entries; an insert that brings a chunk to twice this splits
// it into two halves.
constexpr std::size_t ChunkSize = 512;

// Orders by unsigned bytes; a key that is a prefix of another sorts first, so "AB" comes before
// "ABC".
int compareKeys(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    if (c)
        return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
} // namespace

void KeyStore::clear()
{
    m_arena.clear();
    m_offset.clear();
    m_length.clear();
    m_garbage = 0;
}

void KeyStore::resize(std::size_t records)
{
    m_offset.resize(records, 0);
    m_length.resize(records, 0);
}

void KeyStore::set(std::uint32_t record, std::string_view key)
{
    if (record >= m_offset.size())
        resize(record + 1);
    // The record's previous key becomes garbage; a record never set has length 0 and adds nothing.
    m_garbage += m_length[record];
    // Compacts only past 1 MiB of garbage that is also over half the arena, so the copy is paid
    // for by the many appends that made the garbage.
    if (m_garbage > (1u << 20) && m_garbage > m_arena.size() / 2)
        compact();
    // The offset is taken after any compaction, because compaction moves every key.
    m_offset[record] = std::uint32_t(m_arena.size());
    m_length[record] = std::uint32_t(key.size());
    m_arena.append(key);
}

void KeyStore::compact()
{
    std::string arena;
    arena.reserve(m_arena.size() - m_garbage);
    for (std::size_t r = 0; r < m_offset.size(); ++r) {
        const std::uint32_t offset = std::uint32_t(arena.size());
        arena.append(m_arena, m_offset[r], m_length[r]);
        m_offset[r] = offset;
    }
    m_arena.swap(arena);
    m_garbage = 0;
}

void OrderedIndex::clear()
{
    m_chunks.clear();
    m_size = 0;
}

// Each record gets its first 8 key bytes packed big-endian and zero-padded: "AB" becomes
// 0x4142000000000000. Comparing two such integers mostly settles the order without reading the
// store; equal prefixes fall back to the full keys, then to the record number.
void OrderedIndex::build(std::vector<std::uint32_t> records)
{
    struct Entry
    {
        std::uint64_t prefix;
        std::uint32_t record;
    };
    std::vector<Entry> entries;
    entries.reserve(records.size());
    for (std::uint32_t r : records) {
        const std::string_view key = m_keys.get(r);
        unsigned char bytes[8] = {};
        std::memcpy(bytes, key.data(), std::min<std::size_t>(8, key.size()));
        std::uint64_t prefix = 0;
        for (unsigned char b : bytes)
            prefix = (prefix << 8) | b;
        entries.push_back({prefix, r});
    }
    std::sort(entries.begin(), entries.end(), [this](const Entry &a, const Entry &b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const int c = compareKeys(m_keys.get(a.record), m_keys.get(b.record));
        return c ? c < 0 : a.record < b.record;
    });
    m_chunks.clear();
    m_size = entries.size();
    for (std::size_t i = 0; i < entries.size(); i += ChunkSize) {
        std::vector<std::uint32_t> chunk;
        const std::size_t end = std::min(entries.size(), i + ChunkSize);
        // Reserving twice the size lets a chunk grow to its split point without reallocating.
        chunk.reserve(ChunkSize * 2);
        for (std::size_t j = i; j < end; ++j)
            chunk.push_back(entries[j].record);
        m_chunks.push_back(std::move(chunk));
    }
}

int OrderedIndex::compare(std::uint32_t entry, std::string_view key, std::uint32_t record) const
{
    const int c = compareKeys(m_keys.get(entry), key);
    if (c)
        return c;
    return entry < record ? -1 : entry > record ? 1 : 0;
}

// Binary search over the chunks' last entries picks the chunk, then lower_bound picks the place
// inside it.
OrderedIndex::Pos OrderedIndex::locate(std::string_view key, std::uint32_t record) const
{
    // first chunk whose last entry is not less than (key, record)
    int lo = 0, hi = int(m_chunks.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (compare(m_chunks[mid].back(), key, record) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == int(m_chunks.size()))
        return {int(m_chunks.size()), 0}; // past the end
    const auto &chunk = m_chunks[lo];
    // The value argument of lower_bound is unused; the lambda compares against the captured key
    // and record.
    const auto it =
        std::lower_bound(chunk.begin(), chunk.end(), 0u, [&](std::uint32_t entry, unsigned) {
            return compare(entry, key, record) < 0;
        });
    return {lo, int(it - chunk.begin())};
}

void OrderedIndex::insert(std::uint32_t record)
{
    if (m_chunks.empty()) {
        m_chunks.emplace_back();
        m_chunks.back().reserve(ChunkSize * 2);
        m_chunks.back().push_back(record);
        ++m_size;
        return;
    }
    Pos pos = locate(m_keys.get(record), record);
    // A record beyond every entry goes to the end of the last chunk.
    if (pos.chunk == int(m_chunks.size())) {
        pos.chunk = int(m_chunks.size()) - 1;
        pos.offset = int(m_chunks[pos.chunk].size());
    }
    auto &chunk = m_chunks[pos.chunk];
    chunk.insert(chunk.begin() + pos.offset, record);
    ++m_size;
    // Splitting keeps every chunk below 2 * ChunkSize, so an insert shifts at most that many
    // entries.
    if (chunk.size() >= ChunkSize * 2) {
        std::vector<std::uint32_t> upper(chunk.begin() + ChunkSize, chunk.end());
        upper.reserve(ChunkSize * 2);
        chunk.resize(ChunkSize);
        m_chunks.insert(m_chunks.begin() + pos.chunk + 1, std::move(upper));
    }
}

OrderedIndex::Pos OrderedIndex::find(std::uint32_t record) const
{
    // Gives an invalid Pos when the record is not at its located place, for example when its
    // stored key changed after it was inserted.
    const Pos pos = locate(m_keys.get(record), record);
    if (pos.chunk >= int(m_chunks.size()) || pos.offset >= int(m_chunks[pos.chunk].size()) ||
        m_chunks[pos.chunk][pos.offset] != record)
        return {};
    return pos;
}

void OrderedIndex::remove(std::uint32_t record)
{
    const Pos pos = find(record);
    if (!pos.valid())
        return;
    auto &chunk = m_chunks[pos.chunk];
    chunk.erase(chunk.begin() + pos.offset);
    --m_size;
    // Empty chunks are dropped, so every chunk locate() visits has a back().
    if (chunk.empty())
        m_chunks.erase(m_chunks.begin() + pos.chunk);
}

OrderedIndex::Pos OrderedIndex::lowerBound(std::string_view key) const
{
    // Record number 0 is the smallest tie, so this finds the first entry whose key is not less
    // than 'key'.
    Pos pos = locate(key, 0);
    if (pos.chunk >= int(m_chunks.size()))
        return {};
    if (pos.offset >= int(m_chunks[pos.chunk].size()))
        return next({pos.chunk, pos.offset - 1});
    return pos;
}

OrderedIndex::Pos OrderedIndex::first() const
{
    return m_chunks.empty() ? Pos{} : Pos{0, 0};
}

OrderedIndex::Pos OrderedIndex::last() const
{
    if (m_chunks.empty())
        return {};
    return {int(m_chunks.size()) - 1, int(m_chunks.back().size()) - 1};
}

OrderedIndex::Pos OrderedIndex::next(Pos pos) const
{
    if (!pos.valid())
        return {};
    // Steps within the chunk, then to the next chunk's first entry; past the last entry the result
    // is invalid.
    if (pos.offset + 1 < int(m_chunks[pos.chunk].size()))
        return {pos.chunk, pos.offset + 1};
    if (pos.chunk + 1 < int(m_chunks.size()))
        return {pos.chunk + 1, 0};
    return {};
}

OrderedIndex::Pos OrderedIndex::prior(Pos pos) const
{
    if (!pos.valid())
        return {};
    if (pos.offset > 0)
        return {pos.chunk, pos.offset - 1};
    if (pos.chunk > 0)
        return {pos.chunk - 1, int(m_chunks[pos.chunk - 1].size()) - 1};
    return {};
}

} // namespace dbase::detail
