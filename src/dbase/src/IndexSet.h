#pragma once

#include "IndexKeys.h"
#include "OrderedIndex.h"
#include "RecordFile.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dbase::detail {

// An index chosen by field names: the sort key of every live record and
// the records in key order.
struct SortIndex
{
    QString names; // upper-cased, as compared
    std::vector<int> columns;
    KeyStore keys;
    OrderedIndex order{keys};
};

// The new keys of a changed row, computed before anything is written so
// that a damaged value fails first.
struct KeyChange
{
    std::vector<std::string> keys; // one an index
    std::vector<bool> moved;       // the key differs from the stored one
};

// Every index a table has built, kept in step with its rows. An index is
// built when first chosen and then kept, so switching back is free. A
// change the upkeep does not follow (a bulk append, a failed write) marks
// them stale, and they are built again from the rows before the next use.
class IndexSet
{
public:
    IndexSet(const RecordFile &file, const IndexKeys &keys) : m_file(file), m_keys(keys) {}

    // The index for 'names' ("CISLO", "ROK;JMENO"), built when it is new;
    // nullptr for no names. Throws for a field that is missing or a memo.
    SortIndex *indexFor(const QString &names);
    void clear();
    bool isStale() const { return m_stale; }
    void markStale() { m_stale = !m_indexes.empty(); }
    // Whether some index keys on the column.
    bool uses(int column) const;
    // Builds stale indexes again.
    void refresh();

    // A new live row, or a row deleted (its key must still be stored).
    void added(std::uint32_t record);
    void removed(std::uint32_t record);

    // A changed row: its new keys, then out of the indexes whose key moves
    // (before it is written), then back in under the new keys. putBack()
    // says whether 'order' moved it.
    KeyChange keysAfterChange(std::uint32_t record, const char *bytes) const;
    void takeOut(const KeyChange &change, std::uint32_t record);
    bool putBack(const KeyChange &change, std::uint32_t record, const SortIndex *order);

private:
    void build(SortIndex &index);

    const RecordFile &m_file;
    const IndexKeys &m_keys;
    std::vector<std::unique_ptr<SortIndex>> m_indexes;
    bool m_stale = false;
};

} // namespace dbase::detail
