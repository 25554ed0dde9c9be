// Editing: the Browse, Edit and Insert states and the moves between them.
// An edit works on a copy of the row (EditBuffer); post() stores it,
// cancel() drops it.

#include "TablePrivate.h"

namespace dbase {

void Table::edit()
{
    d->checkActive();
    if (d->editing())
        return;
    if (d->current < 0) {
        insert(); // nothing to edit: a new row
        return;
    }
    d->checkWritable();
    d->checkSound();
    // A row whose note cannot be read is not edited: saving it would keep
    // a pointer to nothing. The read says which file, row and field.
    const char *row = d->file.row(d->current);
    for (int column = 0; column < int(d->file.columns().size()); ++column) {
        if (d->file.column(column).type == 'M')
            d->storedMemo(column, row);
    }
    d->edit.start(row, d->file.recordLength());
    d->file.setEditedRow(d->editRow(), d->current);
    d->state = TableState::Edit;
    d->emitStateChanged();
}

void Table::insert()
{
    d->checkActive();
    d->checkWritable();
    d->checkBrowseMode();
    d->checkSound();
    d->beforeInsert = {d->current, d->bof, d->eof};
    d->edit.startBlank(d->file.recordLength());
    d->file.setEditedRow(d->editRow(), -1);
    d->state = TableState::Insert;
    d->bof = d->eof = false;
    d->emitStateChanged();
    d->emitRecordChanged();
}

void Table::append()
{
    insert();
}

void Table::post()
{
    d->checkEditing();
    d->emitUpdateRecord();
    d->checkWritable();
    // a save within an outer change can still be taken back with it
    const bool withinChange = Transaction::active();
    detail::WriteScope scope(d->bulkState());
    d->beginWrite();
    d->checkSound();
    if (d->state == TableState::Edit) {
        // Another copy may have changed the row since it was read: the
        // fields the user left alone take its bytes as they are now.
        const qint64 edited = d->current;
        d->freshenRow(edited);
        if (d->state == TableState::Edit) {
            if (!d->file.isLive(edited))
                d->deletedElsewhere(edited);
            d->takeStoredFields(d->file.row(edited));
        }
    }
    // Every value the user did not change keeps its stored bytes, also
    // bytes that read as empty because they are no number: what can still
    // be made of them is not lost by a save of another field.
    char *record = d->editRow(); // memo pointers are filled in here
    if (!d->edit.memos.empty()) {
        // written after the texts: the journal takes it with them
        if (d->state == TableState::Edit)
            d->file.expectStore(d->current);
        else
            d->file.expectAppend();
    }
    d->writeMemos(record);
    if (d->state == TableState::Insert) {
        // the other programs' index stops matching before the row is in
        d->changedRows(true);
        const std::uint32_t r = d->appendRecord(record);
        scope.commit();
        d->indexInsert(r);
        d->invalidateCount();
        d->leaveEditing();
        d->current = r;
        d->bof = d->eof = false;
    } else {
        d->storeChangedRow(d->current, record);
        scope.commit();
        d->posted.row = withinChange ? d->current : -1;
        if (withinChange) {
            d->posted.bytes = d->edit.bytes;
            std::swap(d->posted.memos, d->edit.memos);
        }
        d->leaveEditing();
    }
    d->emitStateChanged();
    d->emitRecordChanged();
}

void Table::cancel()
{
    if (!d->active || !d->editing())
        return;
    const bool inserting = d->state == TableState::Insert;
    d->leaveEditing();
    if (inserting) {
        // the new row disappears and the row current before returns
        d->current = d->beforeInsert.current;
        d->bof = d->beforeInsert.bof;
        d->eof = d->beforeInsert.eof;
        if (d->current < 0)
            d->bof = d->eof = true;
    }
    d->emitStateChanged();
    d->emitRecordChanged();
}

void Table::deleteRecord()
{
    d->checkActive();
    if (d->state == TableState::Insert) {
        cancel();
        return;
    }
    if (d->current < 0)
        throw Error(QStringLiteral("Tuto operaci nelze provést s prázdnou tabulkou."));
    d->checkWritable();
    const qint64 r = d->current;
    detail::WriteScope scope(d->bulkState());
    d->beginWrite();
    d->checkSound();
    if (d->current == r)
        d->freshenRow(r); // deleted with its bytes as another copy left them
    if (d->current != r || !d->file.isLive(r))
        d->deletedElsewhere(r);
    qint64 following = d->scan(r, true);
    if (following < 0)
        following = d->scan(r, false);
    d->deleteRow(r);
    scope.commit();
    const bool wasEditing = d->state == TableState::Edit;
    d->leaveEditing();
    if (wasEditing)
        d->emitStateChanged();
    d->setCurrent(following, false, false);
}

bool Table::isModified() const
{
    return d->edit.modified;
}

} // namespace dbase
