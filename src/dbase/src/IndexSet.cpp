/*
 * Keeps a table's sort indexes. indexFor finds an index by its names or builds one from the live
 * rows; added, removed and the three change steps then keep every built index in step with
 * single-row edits. After markStale these edits are ignored, and refresh rebuilds all indexes from
 * the rows before the next lookup.
 */
#include "IndexSet.h"

#include "dbase/Error.h"

namespace dbase::detail {

SortIndex *IndexSet::indexFor(const QString &names)
{
    // Only the whole string is trimmed and upper-cased, so ' cislo' reuses the CISLO index, while
    // 'ROK; JMENO' and 'ROK;JMENO' build separate indexes.
    const QString wanted = names.trimmed().toUpper();
    if (wanted.isEmpty())
        return nullptr;
    // Rebuilds stale indexes first, so a found index is never served out of date.
    refresh();
    for (auto &index : m_indexes) {
        if (index->names == wanted)
            return index.get();
    }
    auto index = std::make_unique<SortIndex>();
    index->names = wanted;
    const QStringList parts = wanted.split(u';');
    for (const QString &part : parts) {
        const int column = m_file.columnOf(part);
        if (column < 0)
            throw Error(QStringLiteral("Pole '%1' v tabulce %2 neexistuje.")
                            .arg(part.trimmed(), m_file.nativePath()));
        const Column &c = m_file.column(column);
        // Memo columns and unsupported columns cannot be keyed; they throw before anything is
        // built.
        if (!c.supported || c.type == 'M')
            throw Error(QStringLiteral("Podle pole '%1' tabulky %2 nelze řadit.")
                            .arg(c.name, m_file.nativePath()));
        index->columns.push_back(column);
    }
    build(*index);
    m_indexes.push_back(std::move(index));
    return m_indexes.back().get();
}

void IndexSet::clear()
{
    m_indexes.clear();
    m_stale = false;
}

bool IndexSet::uses(int column) const
{
    for (const auto &index : m_indexes)
        for (int keyed : index->columns)
            if (keyed == column)
                return true;
    return false;
}

void IndexSet::refresh()
{
    if (!m_stale)
        return;
    m_stale = false;
    for (auto &index : m_indexes)
        build(*index);
}

void IndexSet::build(SortIndex &index)
{
    index.keys.clear();
    // Keys are sized for every record, deleted ones included, so a record number indexes them
    // directly; only live records get a key and a place in the order.
    index.keys.resize(m_file.count());
    std::vector<std::uint32_t> records;
    // not live(): counting the live rows would read the file once more
    records.reserve(m_file.count());
    std::string key;
    for (std::uint32_t r = 0; r < m_file.count(); ++r) {
        if (!m_file.isLive(r))
            continue;
        m_keys.ofRecord(index.columns, m_file.row(r), key);
        index.keys.set(r, key);
        records.push_back(r);
    }
    index.order.build(std::move(records));
}

void IndexSet::added(std::uint32_t record)
{
    if (m_stale)
        return; // built whole before the next use
    std::string key;
    for (auto &index : m_indexes) {
        m_keys.ofRecord(index->columns, m_file.row(record), key);
        index->keys.set(record, key);
        index->order.insert(record);
    }
}

void IndexSet::removed(std::uint32_t record)
{
    if (m_stale)
        return;
    for (auto &index : m_indexes)
        index->order.remove(record);
}

KeyChange IndexSet::keysAfterChange(std::uint32_t record, const char *bytes) const
{
    KeyChange change;
    for (const auto &index : m_indexes) {
        std::string key;
        m_keys.ofRecord(index->columns, bytes, key);
        // One entry for each index, in m_indexes order. takeOut and putBack act only on the
        // indexes whose key differs from the stored one.
        change.moved.push_back(key != index->keys.get(record));
        change.keys.push_back(std::move(key));
    }
    return change;
}

void IndexSet::takeOut(const KeyChange &change, std::uint32_t record)
{
    for (std::size_t i = 0; i < m_indexes.size(); ++i) {
        if (change.moved[i])
            m_indexes[i]->order.remove(record);
    }
}

bool IndexSet::putBack(const KeyChange &change, std::uint32_t record, const SortIndex *order)
{
    bool movedInOrder = false;
    for (std::size_t i = 0; i < m_indexes.size(); ++i) {
        if (!change.moved[i])
            continue;
        m_indexes[i]->keys.set(record, change.keys[i]);
        m_indexes[i]->order.insert(record);
        // Tells whether the caller's current index reordered the row; a change to JMENO, for
        // example, moves it only in indexes keyed on JMENO.
        movedInOrder = movedInOrder || m_indexes[i].get() == order;
    }
    return movedInOrder;
}

} // namespace dbase::detail
