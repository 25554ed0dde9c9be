// Files written by others too: noticing their changes, reading the rows
// again, and flags written in place without touching anything else.

#include "TablePrivate.h"

#include <cstring>

namespace dbase {

void TablePrivate::reread(bool rolledBack, bool writeLocked)
{
    const qint64 keep = current;
    try {
        file.reread(writeLocked);
        const detail::MemoFormat format = file.header().memoFormat;
        memo.close();
        if (format != detail::MemoFormat::None)
            memo.open(file.path(), format, !readOnly);
        bindFields();
    } catch (...) {
        // Files that no longer read as a table close it: its fields would
        // still point into the columns it had.
        active = false;
        closeFiles();
        emitStateChanged();
        emitRecordChanged();
        throw;
    }
    if (filter.enabled)
        filter.compile(file);
    indexes.markStale();
    invalidateCount();
    if (editing()) {
        // the pending row keeps its place; a new one its way back. A row
        // the file no longer holds (a new row whose save was taken back)
        // is a new row again, to be saved anew.
        if (state == TableState::Edit && keep >= qint64(file.count())) {
            state = TableState::Insert;
            const qint64 first = scan(-1, true);
            beforeInsert = {first, true, first < 0};
            current = first;
            emitStateChanged();
        }
        if (state == TableState::Edit) {
            current = keep;
            const char *stored = file.row(current);
            if (rolledBack && resumesPostedEdit(stored)) {
                // The change that saved the edit's values (and went on
                // editing the row) was taken back: no other copy wrote
                // them, they are the user's, unsaved again. The notes saved
                // with them are gone from the memo file: pending again.
                const std::size_t length = edit.bytes.size();
                for (const detail::Column &c : file.columns()) {
                    if (c.type == 'M')
                        std::memcpy(c.in(edit.bytes.data()), c.in(stored), std::size_t(c.width));
                }
                for (const detail::EditBuffer::PendingMemo &memo : posted.memos) {
                    if (!edit.memos.find(memo.column))
                        edit.memos.set(memo.column, memo.text, memo.bytes);
                }
                edit.original.assign(stored, stored + length);
                edit.modified = true;
                posted = {};
            } else {
                takeStoredFields(stored);
            }
        }
        file.setEditedRow(editRow(), state == TableState::Edit ? current : -1);
        return;
    }
    if (keep >= 0 && keep < qint64(file.count()) && passes(keep))
        setCurrent(keep, false, false);
    else
        setCurrent(scan(-1, true), true, false);
}

void TablePrivate::beginWrite()
{
    // the .dbt with its .dbf: both reach the journal in its first batch
    detail::journaling::enlist(file.posixFile());
    detail::journaling::enlist(memo.posixFile());
    if (file.unflushedBytes() != 0 || file.inSections() || !changedOnDisk())
        return;
    reread(false, true);
    // the files at the path may be other ones now (put there by another
    // program): they join the change too
    detail::journaling::enlist(file.posixFile());
    detail::journaling::enlist(memo.posixFile());
}

void TablePrivate::freshenRow(qint64 record)
{
    if (!file.rereadRow(record))
        return;
    if (file.unflushedBytes() == 0 && !file.inSections()) {
        reread(false, true);
        return;
    }
    // rows waiting to be written stay: the changed row alone is taken as
    // it is now, and what was known of it goes
    indexes.markStale();
    invalidateCount();
}

void TablePrivate::takeStoredFields(const char *stored)
{
    const std::size_t length = std::size_t(file.recordLength());
    if (edit.bytes.size() != length || edit.original.size() != length)
        return; // a new row, or a file of another layout now
    for (const detail::Column &c : file.columns()) {
        char *mine = c.in(edit.bytes.data());
        const std::size_t width = std::size_t(c.width);
        if (std::memcmp(mine, c.in(edit.original.data()), width) == 0)
            std::memcpy(mine, c.in(stored), width);
    }
    edit.original.assign(stored, stored + length);
}

bool TablePrivate::resumesPostedEdit(const char *stored) const
{
    const std::size_t length = std::size_t(file.recordLength());
    return posted.row == current && posted.bytes.size() == length &&
           edit.original == posted.bytes && edit.bytes.size() == length &&
           std::memcmp(stored, posted.bytes.data(), length) != 0;
}

void TablePrivate::deletedElsewhere(qint64 record) const
{
    throw Error(QStringLiteral("Záznam %1 tabulky %2 mezitím smazala jiná spuštěná kopie "
                               "programu nebo jiný program. Změna nebyla uložena.")
                    .arg(record + 1)
                    .arg(file.nativePath()));
}

bool Table::changedOnDisk() const
{
    return d->active && d->changedOnDisk();
}

bool Table::refresh()
{
    d->checkActive();
    if (!d->changedOnDisk())
        return false;
    d->reread();
    return true;
}

bool Table::writeFlagInPlace(Field &field, bool value)
{
    d->checkActive();
    if (d->editing())
        throw Error(QStringLiteral("Cannot write a flag in place while the row is edited"));
    if (d->current < 0)
        throw Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (&field.table() != this || field.m_column < 0 || field.dataType() != FieldType::Logical)
        throw Error(QStringLiteral("Field '%1' is not a logical field of the table %2.")
                        .arg(field.fieldName(), d->file.nativePath()));
    if (d->readOnly && field.asBoolean() == value)
        return false; // nothing to write, and nothing could be
    d->checkWritable();
    const qint64 record = d->current;
    detail::WriteScope scope(d->bulkState());
    d->beginWrite();
    d->checkSound();
    // the flag as the file holds it now, another copy's write included
    d->freshenRow(record);
    if (d->current != record || !d->file.isLive(record))
        d->deletedElsewhere(record);
    if (field.asBoolean() == value) {
        scope.commit(); // nothing written: nothing to take back
        return false;
    }
    d->file.writeByte(d->current, 1 + d->file.column(field.m_column).offset, value ? 'T' : 'F');
    scope.commit();
    // a flag is seldom a key: only an index on it is built again
    if (d->indexes.uses(field.m_column))
        d->indexes.markStale();
    d->emitFieldChanged(&field);
    d->emitRecordChanged();
    return true;
}

} // namespace dbase
