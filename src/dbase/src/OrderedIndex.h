#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbase::detail {

// Sort keys of one index by record number, in one arena.
class KeyStore
{
public:
    void clear();
    void resize(std::size_t records);
    std::size_t records() const { return m_offset.size(); }
    void set(std::uint32_t record, std::string_view key);
    std::string_view get(std::uint32_t record) const
    {
        return std::string_view(m_arena.data() + m_offset[record], m_length[record]);
    }

private:
    void compact();
    std::string m_arena;
    std::vector<std::uint32_t> m_offset;
    std::vector<std::uint32_t> m_length;
    std::size_t m_garbage = 0;
};

// The live records of a table in key order (ties by record number), kept in
// chunks so that an insert or a removal moves a few hundred entries, never
// the whole index.
class OrderedIndex
{
public:
    struct Pos
    {
        int chunk = -1;
        int offset = 0;
        bool valid() const { return chunk >= 0; }
    };

    explicit OrderedIndex(const KeyStore &keys) : m_keys(keys) {}

    // Builds from every record in 'records' (their keys must be in the store).
    void build(std::vector<std::uint32_t> records);
    void clear();
    std::size_t size() const { return m_size; }

    void insert(std::uint32_t record);
    void remove(std::uint32_t record); // the record's key must still be stored
    Pos find(std::uint32_t record) const;
    // The first entry whose key is not less than 'key'.
    Pos lowerBound(std::string_view key) const;

    Pos first() const;
    Pos last() const;
    Pos next(Pos pos) const;
    Pos prior(Pos pos) const;
    std::uint32_t at(Pos pos) const { return m_chunks[pos.chunk][pos.offset]; }
    // Whether 'record' stands at 'pos': a position kept from an earlier
    // look-up is then still its place, as every record is in an index once.
    bool holds(Pos pos, std::uint32_t record) const
    {
        return pos.chunk >= 0 && std::size_t(pos.chunk) < m_chunks.size() && pos.offset >= 0 &&
               std::size_t(pos.offset) < m_chunks[std::size_t(pos.chunk)].size() &&
               m_chunks[std::size_t(pos.chunk)][std::size_t(pos.offset)] == record;
    }

private:
    // <0, 0, >0 comparing the entry with (key, record)
    int compare(std::uint32_t entry, std::string_view key, std::uint32_t record) const;
    Pos locate(std::string_view key, std::uint32_t record) const;

    const KeyStore &m_keys;
    std::vector<std::vector<std::uint32_t>> m_chunks;
    std::size_t m_size = 0;
};

} // namespace dbase::detail
