#pragma once

#include "RecordFile.h"
#include "dbase/Table.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace dbase {

class TablePrivate;

namespace detail {

// A table's filter: the text FIELD = 'literal', compared exactly with
// trailing blanks ignored, and a predicate of the program's own. Both may
// be set while the table is closed; the text is compiled against the open
// file's columns when filtering goes on.
class RecordFilter
{
public:
    QString text;
    std::function<bool(const RowView &)> predicate;
    bool enabled = false;

    // Parses the text; any other form, or a field the file lacks, throws
    // (leaving no condition).
    void compile(const RecordFile &file);
    // Whether every live row passes, so that counting them is needless.
    bool passesAll() const { return m_column < 0 && !predicate; }
    // Whether a live row passes. Text columns compare in the file's bytes;
    // other columns, and the predicate, read values through the table.
    bool matches(const char *record, TablePrivate &table) const;

private:
    int m_column = -1;
    QString m_literal;  // trailing blanks trimmed
    QByteArray m_bytes; // the literal in the file's code page
    bool m_representable = true;
};

} // namespace detail
} // namespace dbase
