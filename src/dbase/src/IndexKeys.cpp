/*
 * Turns a raw record's chosen columns, or a user's search text for one column, into key parts
 * built by the shared append helpers, so that both compare byte for byte. Each part of a record
 * key ends in a zero; ofRecord and ofValue differ only in where the value comes from.
 */
#include "IndexKeys.h"

#include "NumberText.h"
#include "SortKey.h"
#include "dbase/Error.h"

#include <algorithm>
#include <cstring>

namespace dbase::detail {

void IndexKeys::ofRecord(const std::vector<int> &columns, const char *record,
                         std::string &out) const
{
    out.clear();
    for (int column : columns) {
        const Column &c = m_file.column(column);
        const char *p = c.in(record);
        switch (c.type) {
        case 'C': {
            // decoded into a buffer kept between calls: building an index
            // makes a key for every row
            thread_local std::vector<char16_t> buffer;
            // Only the trimmed length is decoded; the buffer keeps at least one element, so data()
            // stays usable when n is 0.
            const int n = trimmedLength(p, c.width);
            buffer.resize(std::size_t(std::max(n, 1)));
            m_file.codePage().decodeInto(p, n, buffer.data());
            appendCzechKey(buffer.data(), n, out);
            break;
        }
        case 'N':
        case 'F': {
            bool empty = false;
            const double v = m_values.number(column, record, &empty);
            if (empty)
                appendEmptyKey(out);
            else
                appendNumberKey(v, out);
            break;
        }
        case 'L': {
            const char b = *p;
            // A byte in TtYy keys as 1, a byte in FfNn as 0, and anything else as -1. The '&& b'
            // test is needed because strchr also finds the terminating zero, so a zero byte would
            // otherwise count as true.
            appendLogicalKey(std::strchr("TtYy", b) && b   ? 1
                             : std::strchr("FfNn", b) && b ? 0
                                                           : -1,
                             out);
            break;
        }
        case 'D': {
            // Blank or all-zero dates key as empty. Any other date with a non-digit byte is
            // reported through damagedRow, and if that call returns, the date is still keyed from
            // its raw bytes.
            const bool empty = trimmedLength(p, 8) == 0 || std::memcmp(p, "00000000", 8) == 0;
            if (!empty) {
                for (int i = 0; i < 8; ++i) {
                    if (p[i] < '0' || p[i] > '9')
                        m_values.damagedRow(record);
                }
            }
            appendDateKey(empty ? nullptr : p, out);
            break;
        }
        default:
            appendEmptyKey(out);
            break;
        }
        out.push_back('\0');
    }
}

void IndexKeys::ofValue(int column, const QString &value, std::string &out) const
{
    const Column &c = m_file.column(column);
    switch (c.type) {
    case 'C': {
        qsizetype n = value.size();
        // Trailing spaces are dropped, so a search for 'ABC  ' gives the key of a stored 'ABC'.
        while (n > 0 && value.at(n - 1) == u' ')
            --n;
        appendCzechKey(reinterpret_cast<const char16_t *>(value.utf16()), n, out);
        return;
    }
    case 'N':
    case 'F': {
        if (value.trimmed().isEmpty()) {
            appendEmptyKey(out);
            return;
        }
        double v = 0;
        if (!parseUserNumber(value, m_values.decimalPoint(), v))
            throw Error(QStringLiteral("'%1' is not a valid floating point value").arg(value));
        appendNumberKey(v, out);
        return;
    }
    case 'L': {
        const QString t = value.trimmed();
        if (t.isEmpty())
            appendLogicalKey(-1, out);
        else
            appendLogicalKey(QStringLiteral("TtYy").contains(t.at(0)) ? 1 : 0, out);
        return;
    }
    case 'D': {
        // the user's date as a column would store it
        std::vector<char> record(std::size_t(m_file.recordLength()), ' ');
        m_values.setText(column, record.data(), value);
        const char *p = c.in(record.data());
        appendDateKey(trimmedLength(p, 8) ? p : nullptr, out);
        return;
    }
    default:
        appendEmptyKey(out);
        return;
    }
}

} // namespace dbase::detail
