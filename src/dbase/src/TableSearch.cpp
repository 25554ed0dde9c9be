// The order rows are shown in (an index chosen by field names), searching
// it by key, and filtering.

#include "TablePrivate.h"

namespace dbase {

void Table::setIndexFieldNames(const QString &names)
{
    if (!d->active) {
        d->indexNames = names;
        return;
    }
    // Names equal ignoring case and outer spaces, such as " name" and "NAME", keep the current
    // order and cursor; only the stored spelling changes.
    if (names.trimmed().toUpper() == d->indexNames.trimmed().toUpper()) {
        d->indexNames = names;
        return;
    }
    d->checkBrowseMode();
    // Looked up before either member changes, so a lookup that throws leaves indexNames and index
    // still matching each other.
    detail::SortIndex *index = d->indexes.indexFor(names);
    d->indexNames = names;
    d->index = index;
    // the current row stays; in another order it has rows on both sides
    if (d->current >= 0)
        d->bof = d->eof = false;
    d->emitRecordChanged();
}

QString Table::indexFieldNames() const
{
    return d->indexNames;
}

// The value is encoded for the index's first column only, so columns after it take no part in a
// search.
std::string TablePrivate::searchKey(const QString &value)
{
    checkActive();
    checkBrowseMode();
    if (!index)
        throw Error(QStringLiteral("V tabulce %1 nelze hledat: není zvoleno pořadí podle klíče.")
                        .arg(file.nativePath()));
    indexes.refresh();
    std::string key;
    keys.ofValue(index->columns.front(), value, key);
    return key;
}

bool Table::findKey(const QString &value)
{
    std::string key = d->searchKey(value);
    key.push_back('\0'); // the whole first key field, no longer one
    const detail::OrderedIndex &order = d->index->order;
    for (auto pos = order.lowerBound(key); pos.valid(); pos = order.next(pos)) {
        const std::uint32_t r = order.at(pos);
        // The walk ends at the first row whose stored key does not begin with the whole first
        // field; matching rows the filter rejects are skipped.
        if (d->index->keys.get(r).substr(0, key.size()) != key)
            break;
        if (d->passes(r)) {
            d->setCurrent(r, false, false);
            return true;
        }
    }
    return false;
}

void Table::findNearest(const QString &value)
{
    const std::string key = d->searchKey(value);
    const detail::OrderedIndex &order = d->index->order;
    // Unlike findKey there is no prefix test here: the first passing row at or after the key is
    // taken, whatever its key.
    for (auto pos = order.lowerBound(key); pos.valid(); pos = order.next(pos)) {
        const std::uint32_t r = order.at(pos);
        if (d->passes(r)) {
            d->setCurrent(r, false, false);
            return;
        }
    }
    d->setCurrent(d->scan(-1, false), false, true);
}

void Table::setFilter(const QString &text)
{
    if (text == d->filter.text)
        return;
    const QString previous = d->filter.text;
    d->filter.text = text;
    if (d->active && d->filter.enabled) {
        d->checkBrowseMode();
        try {
            d->filter.compile(d->file);
        } catch (...) {
            // a text that is not valid leaves the previous filter working
            d->filter.text = previous;
            // Compiled again so that the compiled filter matches the restored text before the
            // error goes on to the caller.
            d->filter.compile(d->file);
            throw;
        }
        d->invalidateCount();
        // The cursor goes back to the first row under the new filter, since the row it was on may
        // no longer pass.
        first();
    }
}

QString Table::filter() const
{
    return d->filter.text;
}

void Table::setFilterPredicate(std::function<bool(const RowView &)> predicate)
{
    // There is no comparison with the old predicate, so every call on an active, filtered table
    // recounts and moves to the first row.
    d->filter.predicate = std::move(predicate);
    if (d->active && d->filter.enabled) {
        d->checkBrowseMode();
        d->invalidateCount();
        first();
    }
}

void Table::setFiltered(bool on)
{
    if (on == d->filter.enabled)
        return;
    if (!d->active) {
        d->filter.enabled = on;
        return;
    }
    d->checkBrowseMode();
    // Compiled before enabled is set, so a text that fails to compile leaves the filter off.
    if (on)
        d->filter.compile(d->file);
    d->filter.enabled = on;
    d->invalidateCount();
    first();
}

bool Table::isFiltered() const
{
    return d->filter.enabled;
}

} // namespace dbase
