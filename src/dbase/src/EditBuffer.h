#pragma once

#include <QString>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbase::detail {

// The row being edited or inserted: a copy of its bytes, and the memo texts
// it will get, which reach the memo file only when the row is posted (a
// cancelled edit must leave nothing behind).
struct EditBuffer
{
    struct PendingMemo
    {
        int column = -1;
        std::optional<QString> text; // made from the bytes when first asked for
        std::string bytes;           // as the memo file will hold it
    };

    // The pending memos in column order, the order they are stored in. A
    // table built row by row gives every row a note: the entries (and the
    // room their bytes took) stay for the next row instead of being freed
    // and allocated again each time.
    class Memos
    {
    public:
        using const_iterator = std::vector<PendingMemo>::const_iterator;
        const_iterator begin() const { return m_slots.begin(); }
        const_iterator end() const { return m_slots.begin() + std::ptrdiff_t(m_used); }
        bool empty() const { return m_used == 0; }
        std::size_t size() const { return m_used; }

        PendingMemo *find(int column)
        {
            const auto it = lowerBound(column);
            return it != usedEnd() && it->column == column ? &*it : nullptr;
        }
        // The column's entry, new or with its text and bytes to be replaced.
        PendingMemo &set(int column)
        {
            auto it = lowerBound(column);
            if (it == usedEnd() || it->column != column) {
                if (m_used == m_slots.size()) {
                    const auto at = it - m_slots.begin();
                    m_slots.emplace_back();
                    it = m_slots.begin() + at;
                }
                // the first unused entry moves into place, its room kept
                std::rotate(it, usedEnd(), usedEnd() + 1);
                ++m_used;
                it->column = column;
            }
            it->text.reset();
            return *it;
        }
        void set(int column, std::optional<QString> text, std::string_view bytes)
        {
            PendingMemo &memo = set(column);
            memo.bytes.assign(bytes);
            memo.text = std::move(text);
        }
        void clear()
        {
            for (std::size_t i = 0; i < m_used; ++i) {
                // texts, and the room of an unusually long note, are not kept
                m_slots[i].text.reset();
                if (m_slots[i].bytes.capacity() > kKeptRoom)
                    std::string().swap(m_slots[i].bytes);
            }
            m_used = 0;
        }
        // Gives back the room too (a closed table).
        void release()
        {
            m_slots.clear();
            m_slots.shrink_to_fit();
            m_used = 0;
        }

    private:
        static constexpr std::size_t kKeptRoom = std::size_t(64) << 10;
        std::vector<PendingMemo>::iterator usedEnd()
        {
            return m_slots.begin() + std::ptrdiff_t(m_used);
        }
        std::vector<PendingMemo>::iterator lowerBound(int column)
        {
            // most rows have one or two notes: a linear look is the fastest
            auto it = m_slots.begin();
            while (it != usedEnd() && it->column < column)
                ++it;
            return it;
        }

        std::vector<PendingMemo> m_slots; // the first m_used are pending
        std::size_t m_used = 0;
    };

    std::vector<char> bytes;
    // The stored row the edit started from, or last took fields from: a
    // field whose bytes still equal these is one the user left alone.
    std::vector<char> original;
    Memos memos;
    bool modified = false;

    void start(const char *row, int length)
    {
        bytes.assign(row, row + length);
        original = bytes;
        memos.clear();
        modified = false;
    }
    void startBlank(int length)
    {
        bytes.assign(std::size_t(length), ' ');
        original.clear();
        memos.clear();
        modified = false;
    }
    void clear()
    {
        bytes.clear();
        original.clear();
        memos.clear();
        modified = false;
    }
};

} // namespace dbase::detail
