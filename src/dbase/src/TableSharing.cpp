// Files written by others too: noticing their changes, reading the rows
// again, and flags written in place without touching anything else.

#include "TablePrivate.h"

namespace dbase {

void TablePrivate::reread()
{
    const qint64 keep = current;
    try {
        file.reread();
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
        if (state == TableState::Edit)
            current = keep;
        file.setEditedRow(editRow(), state == TableState::Edit ? current : -1);
        return;
    }
    if (keep >= 0 && keep < qint64(file.count()) && passes(keep))
        setCurrent(keep, false, false);
    else
        setCurrent(scan(-1, true), true, false);
}

bool Table::changedOnDisk() const
{
    return d->active && d->file.changedOnDisk();
}

bool Table::refresh()
{
    d->checkActive();
    if (!d->file.changedOnDisk())
        return false;
    d->reread();
    return true;
}

void Table::setShared(bool on)
{
    d->shared = on;
}

bool Table::isShared() const
{
    return d->shared;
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
    if (field.asBoolean() == value)
        return false;
    d->checkWritable();
    detail::WriteScope scope(d->bulkState());
    detail::journaling::enlist(d->file.posixFile());
    d->checkSound();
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
