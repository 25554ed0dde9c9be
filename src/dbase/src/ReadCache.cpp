/*
 * Keeps recently read parts of one file in memory and reads what is missing with as few system
 * calls as it can. ReadCache splits the file into equal pieces held in a fixed set of slots. get()
 * returns a held piece, or reads the missing one, plus up to kAhead following pieces when the walk
 * goes on from the last miss, in one vectored read into slots chosen by claim(). ReadBatch sorts
 * scattered spans, merges the nearby ones into runs stored back to back in one buffer, and finds
 * bytes by binary search over those runs. In both classes patch, drop and locate keep the held
 * bytes in step with writes and map pointers back to file positions; configure() must come before
 * get().
 */
#include "ReadCache.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace dbase::detail {

void ReadCache::configure(std::size_t base, std::size_t pieceSize, std::size_t bound, Reader reader)
{
    m_base = base;
    m_pieceSize = pieceSize;
    m_reader = std::move(reader);
    m_slots.clear();
    // One slot per piece the bound allows, but at least kMinPieces; e.g. a bound of 1 MiB and 64
    // KiB pieces gives 16 slots, which is raised to 32. A piece size of 0 also gives kMinPieces
    // slots.
    m_slots.resize(std::max(kMinPieces, pieceSize ? bound / pieceSize : 0));
    // No end until setEnd() is called, so reads are limited only by what the reader returns.
    m_end = ~std::size_t(0);
    m_once = 0;
    m_nextMiss = kNone;
}

void ReadCache::clear()
{
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_reader = nullptr;
    m_pieceSize = 0;
    m_once = 0;
    m_nextMiss = kNone;
}

ReadCache::Slot *ReadCache::find(std::size_t index)
{
    for (Slot &slot : m_slots) {
        if (slot.index == index)
            return &slot;
    }
    return nullptr;
}

bool ReadCache::holds(std::size_t index) const
{
    return std::any_of(m_slots.begin(), m_slots.end(),
                       [index](const Slot &slot) { return slot.index == index; });
}

const char *ReadCache::get(std::size_t index, std::size_t &size)
{
    if (Slot *slot = find(index)) {
        slot->used = ++m_clock;
        // A piece read ahead stays "once" through its first get, and only a second get takes it
        // out of the once pool.
        if (slot->ahead) {
            slot->ahead = false; // its first use: still read once
        } else if (slot->once) {
            slot->once = false;
            --m_once;
        }
        size = slot->size;
        return slot->bytes.get();
    }
    if (!m_reader || m_slots.empty())
        throw std::logic_error("ReadCache used before configure()");
    // going forward piece after piece: read the next few with this one
    const std::size_t offset = m_base + index * m_pieceSize;
    // A piece at or past the end is not read; the caller gets nullptr and size 0.
    if (offset >= m_end) {
        size = 0;
        return nullptr;
    }
    // Reading ahead happens only when this miss is the piece right after the previous read, i.e.
    // during a forward walk.
    std::size_t count = index == m_nextMiss ? kAhead : 1;
    const std::size_t left = m_end - offset;
    // Limits count to the pieces before m_end, rounding up; e.g. 150 bytes left with 64-byte
    // pieces gives 2 + 1 = 3.
    count = std::min(count, left / m_pieceSize + (left % m_pieceSize ? 1 : 0));
    // Stops before a piece that is already held, so no piece ends up in two slots; count stays at
    // least 1.
    for (std::size_t i = 1; i < count; ++i) {
        if (find(index + i)) {
            count = i;
            break;
        }
    }
    Slot *parts[kAhead];
    iovec vectors[kAhead];
    for (std::size_t i = 0; i < count; ++i) {
        parts[i] = &claim(index + i);
        // The last piece is cut at m_end; e.g. with 150 bytes left and i = 2, length is 150 - 128
        // = 22.
        const std::size_t length = std::min(m_pieceSize, m_end - offset - i * m_pieceSize);
        vectors[i] = {parts[i]->bytes.get(), length};
    }
    std::size_t got = 0;
    try {
        got = m_reader(offset, vectors, int(count));
    } catch (...) {
        for (std::size_t i = 0; i < count; ++i)
            forget(*parts[i]);
        throw;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t before = i * m_pieceSize;
        // The bytes got fill the pieces in order; e.g. got 100 with 64-byte pieces gives sizes 64,
        // 36 and 0.
        parts[i]->size = got > before ? std::min(vectors[i].iov_len, got - before) : 0;
        parts[i]->ahead = i > 0;
    }
    m_nextMiss = index + count;
    size = parts[0]->size;
    return parts[0]->bytes.get();
}

ReadCache::Slot &ReadCache::claim(std::size_t index)
{
    Slot *chosen = nullptr;
    // Once kOnce pieces read once are held, new pieces replace the least recently used of them.
    // Otherwise the first free slot is taken, and if there is none, the least recently used slot
    // of all.
    const bool onceFull = m_once >= kOnce;
    for (Slot &slot : m_slots) {
        if (onceFull ? slot.once && (!chosen || slot.used < chosen->used) : slot.index == kNone) {
            chosen = &slot;
            if (!onceFull)
                break;
        }
    }
    if (!chosen) {
        chosen = &m_slots.front();
        for (Slot &slot : m_slots) {
            if (slot.used < chosen->used)
                chosen = &slot;
        }
    }
    forget(*chosen);
    // The buffer is allocated once at the full piece size and kept when the slot is reused.
    if (!chosen->bytes)
        chosen->bytes.reset(new char[m_pieceSize]);
    chosen->index = index;
    chosen->used = ++m_clock;
    chosen->once = true;
    ++m_once;
    return *chosen;
}

void ReadCache::forget(Slot &slot)
{
    if (slot.once)
        --m_once;
    slot.index = kNone;
    slot.size = 0;
    slot.once = slot.ahead = false;
}

void ReadCache::patch(std::size_t index, std::size_t at, const char *bytes, std::size_t count)
{
    Slot *slot = find(index);
    // A write outside the bytes held in the piece is ignored.
    if (!slot || at + count > slot->size)
        return;
    char *target = slot->bytes.get() + at;
    // The caller may pass a pointer into the piece itself, so copying is skipped when source and
    // target are the same.
    if (target != bytes)
        std::memmove(target, bytes, count);
}

void ReadCache::drop(std::size_t first, std::size_t last)
{
    for (Slot &slot : m_slots) {
        if (slot.index != kNone && slot.index >= first && slot.index <= last)
            forget(slot);
    }
    // The walk is broken here, so the next miss reads a single piece.
    m_nextMiss = kNone;
}

bool ReadCache::locate(const char *pointer, std::size_t &index, std::size_t &offset) const
{
    for (const Slot &slot : m_slots) {
        const char *start = slot.bytes.get();
        if (slot.index != kNone && pointer >= start && pointer < start + slot.size) {
            index = slot.index;
            offset = std::size_t(pointer - start);
            return true;
        }
    }
    return false;
}

std::size_t ReadCache::heldBytes() const
{
    std::size_t bytes = 0;
    for (const Slot &slot : m_slots)
        bytes += slot.bytes ? m_pieceSize : 0;
    return bytes;
}

void ReadBatch::read(std::vector<Span> &spans, std::size_t bridge, const Reader &reader)
{
    m_runs.clear();
    std::sort(spans.begin(), spans.end(),
              [](const Span &a, const Span &b) { return a.offset < b.offset; });
    // the spans come first: gaps are read with them only in the room left
    std::size_t room = m_bound;
    for (const Span &span : spans)
        room -= std::min(room, span.length);
    std::size_t total = 0;
    for (const Span &span : spans) {
        const std::size_t end = span.offset + span.length;
        if (!m_runs.empty()) {
            Run &last = m_runs.back();
            const std::size_t lastEnd = last.offset + last.length;
            // Spans are sorted by offset, so a span ending inside the last run is already held.
            if (end <= lastEnd)
                continue; // held already
            const std::size_t gap = span.offset > lastEnd ? span.offset - lastEnd : 0;
            // A span is merged into the last run when the gap fits both the bridge and the room
            // left, and the longer run stays within the bound.
            if (gap <= std::min(bridge, room) && total + (end - lastEnd) <= m_bound) {
                room -= gap;
                total += end - lastEnd;
                last.length = end - last.offset;
                continue;
            }
        }
        // Once a span does not fit, the remaining spans, which lie further into the file, are left
        // out.
        if (total + span.length > m_bound)
            break;
        // Each run starts in m_bytes where the previous one ended, so 'at' rises with 'offset'.
        m_runs.push_back({span.offset, total, span.length});
        total += span.length;
    }
    if (m_runs.empty())
        return;
    if (!m_bytes)
        m_bytes.reset(new char[m_bound]);
    m_parts.clear();
    for (const Run &run : m_runs)
        m_parts.push_back({run.offset, m_bytes.get() + run.at, run.length, 0});
    try {
        reader(m_parts.data(), m_parts.size());
    } catch (...) {
        m_runs.clear();
        throw;
    }
    // A run is shortened to the bytes actually read, which is fewer at the end of the file.
    for (std::size_t i = 0; i < m_runs.size(); ++i)
        m_runs[i].length = std::min(m_runs[i].length, m_parts[i].got);
}

const ReadBatch::Run *ReadBatch::runAt(std::size_t offset) const
{
    // Finds the first run starting after 'offset'; the run before it is the only one that can hold
    // 'offset'.
    auto after =
        std::upper_bound(m_runs.begin(), m_runs.end(), offset,
                         [](std::size_t value, const Run &run) { return value < run.offset; });
    if (after == m_runs.begin())
        return nullptr;
    const Run &run = *(after - 1);
    return offset < run.offset + run.length ? &run : nullptr;
}

const char *ReadBatch::find(std::size_t offset, std::size_t &available) const
{
    const Run *run = runAt(offset);
    if (!run) {
        available = 0;
        return nullptr;
    }
    available = run->offset + run->length - offset;
    return m_bytes.get() + run->at + (offset - run->offset);
}

bool ReadBatch::locate(const char *pointer, std::size_t &offset) const
{
    const char *start = m_bytes.get();
    if (m_runs.empty() || pointer < start || pointer >= start + m_bound)
        return false;
    const auto at = std::size_t(pointer - start);
    auto after = std::upper_bound(m_runs.begin(), m_runs.end(), at,
                                  [](std::size_t value, const Run &run) { return value < run.at; });
    if (after == m_runs.begin())
        return false;
    const Run &run = *(after - 1);
    if (at >= run.at + run.length)
        return false;
    offset = run.offset + (at - run.at);
    return true;
}

void ReadBatch::patch(std::size_t offset, const char *bytes, std::size_t count)
{
    // a write may cover the end of one run and the start of the next
    for (Run &run : m_runs) {
        const std::size_t from = std::max(offset, run.offset);
        const std::size_t to = std::min(offset + count, run.offset + run.length);
        if (from >= to)
            continue;
        char *target = m_bytes.get() + run.at + (from - run.offset);
        const char *source = bytes + (from - offset);
        if (target != source)
            std::memmove(target, source, to - from);
    }
}

void ReadBatch::drop(std::size_t first, std::size_t end)
{
    for (const Run &run : m_runs) {
        // Checks whether the run overlaps the range [first, end).
        if (run.offset < end && first < run.offset + run.length) {
            m_runs.clear(); // seldom: forget the whole batch
            return;
        }
    }
}

void ReadBatch::clear()
{
    m_runs = {};
    m_parts = {};
    m_bytes.reset();
}

} // namespace dbase::detail
