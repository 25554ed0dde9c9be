#pragma once

#include <QString>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace dbase::detail {

// Makes 'text' a string of 'size' characters to be written in place and
// returns where they start (nullptr for none). Its own buffer is reused when
// nobody else holds it and it is large enough. Otherwise a new one is
// taken, and whoever holds the old one keeps it as it was: one of 'size'
// characters when the old one is held elsewhere (values that are kept, in
// a list or a tree, take no more than their length), else of at least
// 'capacity', so that the values after it fit.
inline char16_t *reuseFor(QString &text, qsizetype size, qsizetype capacity = 0)
{
    const bool own = text.isDetached();
    if (own && text.capacity() >= size) {
        text.resize(size);
    } else {
        text = QString();
        if (size == 0)
            return nullptr;
        text.reserve(own ? std::max(size, capacity) : size);
        text.resize(size);
    }
    return size == 0 ? nullptr : reinterpret_cast<char16_t *>(text.data());
}

// One string per column that values are written into and handed out from.
// A caller that lets go of a value before it asks for the column's next one
// (a walk over the rows, a grid painting its cells) gets every value
// without an allocation: the column's string is written again in place.
// A value still held elsewhere is left alone: the column takes a new string.
class TextBuffers
{
public:
    // Longer values get strings of their own, so a long note read once is
    // not held until the table closes.
    static constexpr qsizetype kLongestKept = 8192;

    // The column's string, sized with reuseFor() and written through its
    // data() before a copy is handed out.
    QString &of(int column)
    {
        if (std::size_t(column) >= m_texts.size())
            m_texts.resize(std::size_t(column) + 1);
        return m_texts[std::size_t(column)];
    }
    void clear() { std::vector<QString>().swap(m_texts); }

private:
    std::vector<QString> m_texts;
};

} // namespace dbase::detail
