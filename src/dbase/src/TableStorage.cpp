// TablePrivate: rows and memos on their way to the files. Outside a bulk
// append every change is in the file when the call returns; a change that
// could not be written is taken back in memory, so that the table never
// shows as stored what is not.

#include "TablePrivate.h"

#include <cstring>
#include <vector>

namespace dbase {

using detail::Column;

void TablePrivate::flush()
{
    if (!file.hasFile())
        return;
    // memo text first: a row must never point at text not yet written
    memo.flush();
    file.flush();
}

void TablePrivate::changedRows(bool keysOrText)
{
    if (keysOrText)
        file.dropIndexClaim();
}

void TablePrivate::storeRecord(qint64 record, const char *bytes)
{
    file.store(record, bytes);
    if (!bulk)
        flush();
}

std::uint32_t TablePrivate::appendRecord(const char *bytes)
{
    if (file.inSections()) {
        const std::uint32_t record = file.appendToSection(bulkSection, bytes);
        if (file.unflushedBytes() >= kBulkChunk) {
            // The rows of sections count only once the append ends, and
            // their texts are synced then, all at once: a piece written on
            // the way needs no sync of its own.
            memo.write();
            file.flush();
        }
        return record;
    }
    file.append(bytes);
    if (!bulk) {
        try {
            flush();
        } catch (...) {
            file.dropLast();
            throw;
        }
    } else if (file.unflushedBytes() >= kBulkChunk) {
        // A bulk append writes as it goes, in bounded pieces, so that its
        // end does not stall on one huge write. A failure here is the
        // append's failure: the rows stay in memory for endBulkAppend.
        flush();
    }
    return file.count() - 1;
}

void TablePrivate::beginBulkTransaction()
{
    if (!bulkTransaction && !builtAside && !Transaction::active() && file.hasFile())
        bulkTransaction = std::make_unique<detail::KeptTransaction>();
}

void TablePrivate::endBulkTransaction(bool commit)
{
    const std::unique_ptr<detail::KeptTransaction> kept = std::move(bulkTransaction);
    if (kept && commit)
        kept->commit(); // rolled back when it cannot be
    // otherwise it goes, and with it what the append wrote
}

void TablePrivate::endBulk()
{
    try {
        detail::WriteScope scope(bulkState());
        endBulkRows();
        scope.commit();
    } catch (...) {
        endBulkTransaction(false);
        throw;
    }
    endBulkTransaction(true);
}

void TablePrivate::endBulkRows()
{
    bulk = false;
    bulkSection = 0;
    if (file.inSections()) {
        try {
            memo.flush(); // a row must never point at text not yet written
            file.endSections();
        } catch (...) {
            // the rows of the sections are out: the cursor goes back to
            // the rows there are
            file.abandonSections();
            indexes.markStale();
            invalidateCount();
            if (current >= qint64(file.count()))
                current = -1;
            bof = eof = current < 0;
            throw;
        }
    }
    flush();
}

namespace {

// Whether anything but logical columns differs: flags (seen, lent...) are
// no index key and no text, so the production index claim survives them.
bool keysOrTextDiffer(const std::vector<Column> &columns, const char *old, const char *now)
{
    for (const Column &c : columns) {
        if (std::memcmp(c.in(old), c.in(now), std::size_t(c.width)) != 0 &&
            !(c.supported && c.type == 'L'))
            return true;
    }
    return false;
}

} // namespace

void TablePrivate::storeChangedRow(qint64 record, const char *bytes)
{
    const char *old = file.row(record);
    if (std::memcmp(old, bytes, std::size_t(file.recordLength())) == 0)
        return;
    const auto r = std::uint32_t(record);
    // new keys first: a damaged value fails before anything is written
    const bool followed = !indexes.isStale() && !bulk;
    detail::KeyChange change;
    if (followed)
        change = indexes.keysAfterChange(r, bytes);
    changedRows(keysOrTextDiffer(file.columns(), old, bytes));
    if (followed)
        indexes.takeOut(change, r);
    try {
        storeRecord(record, bytes);
    } catch (...) {
        indexes.markStale(); // rebuilt from the rows as they are
        throw;
    }
    if (!followed)
        indexes.markStale();
    else if (indexes.putBack(change, r, index))
        bof = eof = false; // the row has moved in the cursor's order
    invalidateCount();
}

void TablePrivate::deleteRow(qint64 record)
{
    changedRows(true);
    indexRemove(std::uint32_t(record));
    const char *stored = file.row(record);
    std::vector<char> deleted(stored, stored + file.recordLength());
    deleted[0] = '*';
    try {
        storeRecord(record, deleted.data());
    } catch (...) {
        indexes.markStale();
        throw;
    }
    invalidateCount();
}

void TablePrivate::writeMemos(char *record)
{
    for (const detail::EditBuffer::PendingMemo &pending : edit.memos)
        storeMemo(file.column(pending.column).in(record), pending.bytes);
}

void TablePrivate::storeMemo(char *pointer, std::string_view bytes)
{
    std::uint32_t block = 0; // an empty text takes no block
    if (!bytes.empty()) {
        block = memo.append(bytes);
        if (!bulk)
            flush();
    }
    detail::ValueCodec::setMemoBlock(pointer, block);
}

void TablePrivate::indexInsert(std::uint32_t record)
{
    if (bulk)
        indexes.markStale();
    else
        indexes.added(record);
}

void TablePrivate::indexRemove(std::uint32_t record)
{
    if (bulk)
        indexes.markStale();
    else
        indexes.removed(record);
}

} // namespace dbase
