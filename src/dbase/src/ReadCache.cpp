#include "ReadCache.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace dbase::detail {

void SlotMap::reset(std::size_t entries)
{
    m_entries.clear();
    if (entries == 0) {
        m_entries.shrink_to_fit();
        m_mask = 0;
        return;
    }
    // at most half full, so that a probe ends soon
    int bits = 3;
    while ((std::size_t(1) << bits) < 2 * entries)
        ++bits;
    m_entries.resize(std::size_t(1) << bits);
    m_mask = m_entries.size() - 1;
    m_shift = 64 - bits;
}

std::uint32_t SlotMap::find(std::size_t piece) const
{
    if (m_entries.empty())
        return kNoSlot;
    for (std::size_t i = home(piece);; i = (i + 1) & m_mask) {
        const Entry &entry = m_entries[i];
        if (entry.piece == piece)
            return entry.slot;
        if (entry.piece == kEmpty)
            return kNoSlot;
    }
}

void SlotMap::insert(std::size_t piece, std::uint32_t slot)
{
    std::size_t i = home(piece);
    while (m_entries[i].piece != kEmpty)
        i = (i + 1) & m_mask;
    m_entries[i] = {piece, slot};
}

void SlotMap::erase(std::size_t piece)
{
    std::size_t hole = home(piece);
    while (m_entries[hole].piece != piece) {
        if (m_entries[hole].piece == kEmpty)
            return;
        hole = (hole + 1) & m_mask;
    }
    // the entries after it move back into the hole unless that would put
    // them before their home: every probe still finds them
    for (std::size_t i = (hole + 1) & m_mask; m_entries[i].piece != kEmpty; i = (i + 1) & m_mask) {
        const std::size_t from = home(m_entries[i].piece);
        if (((i - from) & m_mask) >= ((i - hole) & m_mask)) {
            m_entries[hole] = m_entries[i];
            hole = i;
        }
    }
    m_entries[hole] = Entry();
}

void ReadCache::configure(std::size_t base, std::size_t pieceSize, std::size_t bound, Reader reader)
{
    clear();
    m_base = base;
    m_pieceSize = pieceSize;
    m_reader = std::move(reader);
    m_bound = std::max(bound, kMinPieces * roundUp(pieceSize));
    // enough slots for the bound in runs of a page each
    const std::size_t slots = std::max(kMinPieces, m_bound / kPage);
    m_slots.resize(slots);
    m_free.reserve(slots);
    for (std::size_t s = slots; s-- > 0;)
        m_free.push_back(std::uint32_t(s));
    m_map.reset(slots);
}

void ReadCache::clear()
{
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_free.clear();
    m_free.shrink_to_fit();
    m_map.reset(0);
    m_onceList = m_keptList = List();
    m_reader = nullptr;
    m_pieceSize = 0;
    m_end = ~std::size_t(0);
    m_bound = m_held = m_once = m_retired = 0;
    m_nextMiss = m_lastStart = kNone;
    m_run = 0;
}

ReadCache::Run ReadCache::get(std::size_t index, std::size_t at, std::size_t need, std::size_t want)
{
    const std::uint32_t s = m_map.find(index);
    if (s != kNoSlot) {
        Slot &slot = m_slots[s];
        // past where the file's bytes end there is nothing more to read
        if (slot.from <= at && (at + need <= slot.from + slot.size || slot.ended)) {
            unlink(s);
            if (slot.ahead)
                slot.ahead = false; // its first use: still read once
            else
                slot.once = false;
            slot.used = ++m_clock;
            push(slot.once ? m_onceList : m_keptList, s);
            // a walk goes on past the pieces it finds held
            if (index == m_nextMiss && slot.from + slot.size == m_pieceSize)
                ++m_nextMiss;
            else if (index + 1 == m_lastStart && slot.from == 0)
                m_lastStart = index;
            return runOf(slot);
        }
    }
    if (!m_reader || m_slots.empty())
        throw std::logic_error("ReadCache used before configure()");
    return read(index, at, std::max(need, want));
}

ReadCache::Run ReadCache::read(std::size_t index, std::size_t at, std::size_t want)
{
    const std::size_t start = m_base + index * m_pieceSize;
    const std::uint32_t held = m_map.find(index);
    // A walk reads whole pieces: going forward, more of them at each miss
    // (a note that only crosses into the next piece costs one piece, a
    // long walk few system calls); going back, the piece before.
    const bool forward = index == m_nextMiss;
    const bool walk = forward || index + 1 == m_lastStart;
    std::size_t from = start;
    std::size_t to = start + m_pieceSize;
    if (forward) {
        m_run = std::min(kAhead, m_run ? 2 * m_run : 1);
        to = start + m_run * m_pieceSize;
    } else if (!walk) {
        m_run = 0;
        // what was asked for and no more: the system copies every byte
        from = start + at;
        to = std::min(from + want, start + kAhead * m_pieceSize);
        if (held != kNoSlot) {
            // one run over both, so that both stay held
            const Slot &slot = m_slots[held];
            from = std::min(from, start + slot.from);
            to = std::max(to, start + slot.from + slot.size);
        }
    }
    to = std::min(to, m_end);
    if (from >= to)
        return {nullptr, at, 0};

    // Each piece into a slot of its own, up to one held already: a walk
    // reads again a piece held only in part, to hold it whole.
    std::size_t count = (to - start + m_pieceSize - 1) / m_pieceSize;
    std::uint32_t replaced[kAhead];
    std::size_t replacedCount = 0;
    if (held != kNoSlot)
        replaced[replacedCount++] = held;
    for (std::size_t i = 1; i < count; ++i) {
        const std::uint32_t other = m_map.find(index + i);
        if (other == kNoSlot)
            continue;
        const Slot &slot = m_slots[other];
        if (!walk || (slot.from == 0 && (slot.size == m_pieceSize || slot.ended))) {
            count = i;
            to = std::min(to, start + i * m_pieceSize);
            break;
        }
        replaced[replacedCount++] = other;
    }
    for (std::size_t i = 0; i < replacedCount; ++i) {
        if (m_slots[replaced[i]].index < index + count)
            retire(replaced[i]);
    }
    std::uint32_t parts[kAhead];
    iovec vectors[kAhead];
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t pieceStart = start + i * m_pieceSize;
        const std::size_t begin = std::max(from, pieceStart);
        const std::size_t length = std::min(to, pieceStart + m_pieceSize) - begin;
        parts[i] = claim(length);
        Slot &slot = m_slots[parts[i]];
        slot.index = index + i;
        slot.from = begin - pieceStart;
        slot.live = true;
        slot.once = true;
        slot.ahead = i > 0;
        slot.used = ++m_clock;
        push(m_onceList, parts[i]);
        m_map.insert(slot.index, parts[i]);
        vectors[i] = {slot.bytes.get(), length};
    }
    std::size_t got = 0;
    try {
        got = m_reader(from, vectors, int(count));
    } catch (...) {
        for (std::size_t i = 0; i < count; ++i)
            bury(parts[i]);
        throw;
    }
    // where the file's bytes end, when this read found it
    const std::size_t fileEnd = got < to - from ? from + got : to == m_end ? to : kNone;
    std::size_t before = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Slot &slot = m_slots[parts[i]];
        const std::size_t length = vectors[i].iov_len;
        slot.size = got > before ? std::min(length, got - before) : 0;
        slot.ended = fileEnd != kNone && from + before + slot.size >= fileEnd;
        before += length;
    }
    m_lastStart = index;
    m_nextMiss = (from + got - m_base) / m_pieceSize;
    return runOf(m_slots[parts[0]]);
}

std::uint32_t ReadCache::claim(std::size_t length)
{
    std::uint32_t chosen = kNoSlot;
    if (m_once >= kOnce) {
        chosen = m_onceList.first;
    } else if (!m_free.empty()) {
        chosen = m_free.back();
        m_free.pop_back();
    } else {
        chosen = oldest();
    }
    forget(chosen);
    // whole pages, so that a buffer fits most runs that come after
    const std::size_t capacity = roundUp(length);
    Slot &slot = m_slots[chosen];
    while (m_held - slot.capacity + capacity > m_bound) {
        const std::uint32_t victim = oldest();
        if (victim == kNoSlot)
            break;
        forget(victim);
        setBuffer(m_slots[victim], 0);
        m_free.push_back(victim);
    }
    if (slot.capacity != capacity)
        setBuffer(slot, capacity);
    return chosen;
}

void ReadCache::setBuffer(Slot &slot, std::size_t capacity)
{
    m_held -= slot.capacity;
    slot.bytes.reset(capacity ? new char[capacity] : nullptr);
    slot.capacity = capacity;
    m_held += capacity;
}

void ReadCache::forget(std::uint32_t s)
{
    Slot &slot = m_slots[s];
    if (slot.listed)
        unlink(s);
    if (slot.live)
        m_map.erase(slot.index);
    else if (slot.index != kNone)
        --m_retired;
    slot.index = kNone;
    slot.from = slot.size = 0;
    slot.live = slot.once = slot.ahead = slot.ended = false;
}

void ReadCache::retire(std::uint32_t s)
{
    Slot &slot = m_slots[s];
    unlink(s);
    m_map.erase(slot.index);
    slot.live = false;
    ++m_retired;
    slot.once = true;
    slot.ahead = false;
    slot.used = ++m_clock;
    push(m_onceList, s);
}

void ReadCache::bury(std::uint32_t s)
{
    // first to go, its bytes kept until then as a dropped piece's always were
    forget(s);
    Slot &slot = m_slots[s];
    slot.once = true;
    slot.used = 0;
    push(m_onceList, s, true);
}

void ReadCache::push(List &list, std::uint32_t s, bool first)
{
    Slot &slot = m_slots[s];
    slot.listed = true;
    if (slot.once)
        ++m_once;
    if (list.first == kNoSlot) {
        slot.prev = slot.next = kNoSlot;
        list.first = list.last = s;
    } else if (first) {
        slot.prev = kNoSlot;
        slot.next = list.first;
        m_slots[list.first].prev = s;
        list.first = s;
    } else {
        slot.prev = list.last;
        slot.next = kNoSlot;
        m_slots[list.last].next = s;
        list.last = s;
    }
}

void ReadCache::unlink(std::uint32_t s)
{
    Slot &slot = m_slots[s];
    List &list = slot.once ? m_onceList : m_keptList;
    if (slot.once)
        --m_once;
    (slot.prev == kNoSlot ? list.first : m_slots[slot.prev].next) = slot.next;
    (slot.next == kNoSlot ? list.last : m_slots[slot.next].prev) = slot.prev;
    slot.prev = slot.next = kNoSlot;
    slot.listed = false;
}

std::uint32_t ReadCache::oldest() const
{
    const std::uint32_t once = m_onceList.first;
    const std::uint32_t kept = m_keptList.first;
    if (once == kNoSlot || kept == kNoSlot)
        return once == kNoSlot ? kept : once;
    return m_slots[once].used <= m_slots[kept].used ? once : kept;
}

void ReadCache::patch(std::size_t index, std::size_t at, const char *bytes, std::size_t count)
{
    auto copy = [&](Slot &slot) {
        const std::size_t begin = std::max(at, slot.from);
        const std::size_t end = std::min(at + count, slot.from + slot.size);
        if (begin >= end)
            return;
        char *target = slot.bytes.get() + (begin - slot.from);
        const char *source = bytes + (begin - at);
        if (target != source)
            std::memmove(target, source, end - begin);
    };
    const std::uint32_t s = m_map.find(index);
    if (s != kNoSlot)
        copy(m_slots[s]);
    // a retired run may still be read through a pointer into it
    if (m_retired == 0)
        return;
    for (Slot &slot : m_slots) {
        if (!slot.live && slot.index == index)
            copy(slot);
    }
}

void ReadCache::drop(std::size_t first, std::size_t last)
{
    for (std::size_t s = 0; s < m_slots.size(); ++s) {
        const Slot &slot = m_slots[s];
        if (slot.index != kNone && slot.index >= first && slot.index <= last)
            bury(std::uint32_t(s));
    }
    m_nextMiss = m_lastStart = kNone;
    m_run = 0;
}

bool ReadCache::locate(const char *pointer, std::size_t &index, std::size_t &offset) const
{
    for (const Slot &slot : m_slots) {
        const char *start = slot.bytes.get();
        if (slot.index != kNone && pointer >= start && pointer < start + slot.size) {
            index = slot.index;
            offset = slot.from + std::size_t(pointer - start);
            return true;
        }
    }
    return false;
}

} // namespace dbase::detail
