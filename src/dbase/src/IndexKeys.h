#pragma once

#include "RecordFile.h"
#include "ValueCodec.h"

#include <QString>
#include <string>
#include <vector>

namespace dbase::detail {

// Sort keys (see SortKey.h) of a record's columns and of a value the user
// searches for, so that both compare byte for byte in index order.
class IndexKeys
{
public:
    IndexKeys(const RecordFile &file, const ValueCodec &values) : m_file(file), m_values(values) {}

    // The key of a record over the given columns, each part ended by a zero.
    void ofRecord(const std::vector<int> &columns, const char *record, std::string &out) const;
    // The key part of a text converted to the column's type (no zero after it).
    void ofValue(int column, const QString &value, std::string &out) const;

private:
    const RecordFile &m_file;
    const ValueCodec &m_values;
};

} // namespace dbase::detail
