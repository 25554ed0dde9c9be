#pragma once

#include "EditBuffer.h"
#include "IndexKeys.h"
#include "IndexSet.h"
#include "Journaling.h"
#include "MemoFile.h"
#include "RecordFile.h"
#include "RecordFilter.h"
#include "ValueCodec.h"
#include "dbase/Table.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbase {

// Everything behind a Table. The parts with a job of their own are classes:
// RecordFile and MemoFile hold the two files, ValueCodec converts values,
// IndexSet keeps the indexes and RecordFilter the filter. TablePrivate joins
// them into a cursor that moves over the rows, edits them and stores them.
// Its functions are in files by role: TablePrivate.cpp (opening, closing,
// values of the current row, notifications), TableStorage.cpp (writing rows
// and memos), TableCursor.cpp (moving), TableEditing.cpp (editing and
// posting), TableSearch.cpp (indexes, key search, filters).
class TablePrivate
{
public:
    explicit TablePrivate(Table *q) : q(q) {}

    Table *q;

    // --- set up while closed
    QString folder;    // as given
    QString folderKey; // normalised, for comparison
    QString tableName;
    bool openReadOnly = false; // asked for by the owner: never write the files
    QVector<FieldDef> declared;
    std::vector<std::unique_ptr<Field>> fields;
    QString indexNames;
    detail::RecordFilter filter;

    // --- the open table
    bool active = false;
    bool readOnly = false;
    bool builtAside = false; // see Table::setBuiltAside
    // Rows, memos, the header and the indexes are brought up to date at the
    // end of a bulk append instead of after every row; rows and memos also
    // whenever a piece of kBulkChunk bytes of rows is waiting.
    bool bulk = false;
    static constexpr std::size_t kBulkChunk = detail::RecordFile::kTailRoom;
    std::size_t bulkSection = 0; // where posted rows go in a bulk append in sections
    // A bulk append is one change: its transaction lasts from its begin to
    // its end, and each call of it resumes it.
    std::unique_ptr<detail::KeptTransaction> bulkTransaction;
    detail::RecordFile file;
    detail::MemoFile memo;
    detail::ValueCodec values{file};
    detail::IndexKeys keys{file, values};
    detail::IndexSet indexes{file, keys};
    detail::SortIndex *index = nullptr; // the order the cursor follows; nullptr: record order

    // --- the cursor
    struct Position
    {
        qint64 current = -1; // record number, -1 for none
        bool bof = true;
        bool eof = true;
    };
    TableState state = TableState::Inactive;
    qint64 current = -1;
    bool bof = true;
    bool eof = true;
    detail::EditBuffer edit;
    // What this table's last save of an edited row within an outer change
    // stored: the row, its bytes and the notes it wrote. An edit started
    // anew from that row goes on with those values when the change is
    // taken back (see reread()).
    struct Posted
    {
        qint64 row = -1;
        std::vector<char> bytes;
        detail::EditBuffer::Memos memos;
    } posted;
    Position beforeInsert;    // where cancelling a new row returns to
    qint64 visibleCount = -1; // rows passing the filter, -1 until counted
    // Where the row scan() last gave stands in the order it followed: the
    // next step starts there without a search while that entry is still
    // the row (any change of the index is caught by OrderedIndex::holds).
    detail::OrderedIndex::Pos scanned;
    // The walk along the index going on: the steps it has taken since the
    // cursor last went elsewhere, and which way. Its rows are read ahead in
    // batches (taken in the index's order, read in the file's) that grow as
    // it goes on; the first step after a jump reads one piece, as any
    // single row does.
    std::size_t walkSteps = 0;
    bool walkForward = true;
    std::vector<std::uint32_t> ahead; // the rows of the last batch, in the walk's order
    bool notesAhead = false;          // their notes are read ahead at the first one asked for
    std::vector<std::uint32_t> noteBlocks;
    // Once a walk has gone a full batch, it is likely to read every row
    // (and note) it walks along: where those lie about a file mostly not in
    // memory, the file is read in whole, in its order, once a walk.
    bool rowsWholeAhead = false;
    bool notesWholeAhead = false;

    // --- notifications held while controls are disabled
    int disableCount = 0;
    bool heldRecord = false;
    bool heldState = false;

    // --- opening and closing (TablePrivate.cpp)
    void openFiles();
    void bindFields();
    void activate(); // after the files are read: fields, index, filter
    void closeFiles();
    // Enters or leaves the tables a rollback reads again.
    void joinOpenTables(bool open);
    // Files written by others too (TableSharing.cpp). Whether either file
    // is no longer as this table last read or wrote it.
    bool changedOnDisk() const { return file.changedOnDisk() || memo.changedOnDisk(); }
    // Reads the files again; a row being edited keeps the fields the user
    // changed and takes the others as the file holds them now. After a
    // rollback ('rolledBack') an edit that goes on from this table's own
    // save taken back keeps all it holds: the values it saved are its own.
    // 'writeLocked': within a change that holds the files' writing locks.
    void reread(bool rolledBack = false, bool writeLocked = false);
    // Whether the edit went on from this table's save of the row, which
    // the file no longer holds.
    bool resumesPostedEdit(const char *stored) const;
    // Every change of the files starts here, within the transaction a
    // WriteScope opened: the files take their write locks, what another
    // copy left half done is put back, and files another copy changed
    // (another program, another table of this one) are read again before
    // this one writes them: its new rows go after the last row in the
    // file, and the header it writes counts every row there. Rows waiting
    // in memory (a bulk append) are never dropped for it: the lock taken
    // before they were added is held until they are written.
    void beginWrite();
    // Under the write lock, before the row is changed: its bytes as the
    // file holds them now. A row changed in place by another copy within
    // one tick of the file's clock shows in nothing but its bytes: the
    // files are then read again too.
    void freshenRow(qint64 record);
    // The row being edited takes the stored bytes of every field the user
    // left alone; the fields they changed keep what they typed.
    void takeStoredFields(const char *stored);
    [[noreturn]] void deletedElsewhere(qint64 record) const;
    Transaction::Private *bulkState() const
    {
        return bulkTransaction ? bulkTransaction->state : nullptr;
    }
    // Ends the bulk append's transaction: committed, or rolled back when
    // the append failed.
    void endBulkTransaction(bool commit);
    void beginBulkTransaction();

    // --- values (TablePrivate.cpp)
    bool editing() const { return state == TableState::Edit || state == TableState::Insert; }
    // The current row's bytes (the edit buffer while editing), or nullptr.
    const char *currentRow() const
    {
        if (editing())
            return edit.bytes.data();
        return current < 0 ? nullptr : file.row(current);
    }
    char *editRow() { return edit.bytes.data(); }
    // Any column as text, memos included (a pending memo of the edit first).
    // Inline: reading every field of every row goes through here.
    QString text(int column, const char *record)
    {
        if (file.column(column).type == 'M')
            return memoText(column, record);
        return values.text(column, record);
    }
    QString memoText(int column, const char *record);
    // The stored bytes of a row's note, nothing when the row has none; a
    // block past the end of the memo file throws, naming the row and every
    // note of it that lies past the end.
    std::optional<std::string_view> storedMemo(int column, const char *record);
    [[noreturn]] void notesPastEnd(const char *record);
    // The row's number from 1 (the row being edited included), 0 for a new
    // row; and "pole X záznamu N" for messages about one of its fields.
    qint64 rowNumber(const char *record) const;
    QString fieldOfRow(int column, const char *record) const;
    // Writes the user's text; a memo is kept pending, or with 'memoNow'
    // stored in the memo file at once. (Inline for the same reason.)
    void setText(int column, char *record, const QString &value, bool memoNow)
    {
        if (file.column(column).type == 'M')
            setMemoText(column, record, value, memoNow);
        else
            values.setText(column, record, value);
    }
    void setMemoText(int column, char *record, const QString &value, bool memoNow);

    // --- checks: inline, as every field write makes one; the messages are
    // built out of line (TablePrivate.cpp)
    void checkActive() const
    {
        if (!active)
            throwClosed();
    }
    void checkWritable() const
    {
        if (readOnly)
            throwReadOnly();
    }
    void checkEditing() const
    {
        checkActive();
        if (!editing())
            throwNotEditing();
    }
    // Before a change: a file in which a read met damage is not written
    // until every damaged row reads cleanly (a copy from the backup put
    // back meanwhile is read first).
    void checkSound()
    {
        if (detail::RecordFile::anyDamage() && file.damageNoted())
            refuseDamaged();
    }
    void refuseDamaged();
    bool readsCleanly(std::uint32_t record);
    [[noreturn]] static void throwClosed();
    [[noreturn]] void throwReadOnly() const;
    [[noreturn]] static void throwNotEditing();

    // --- writing (TableStorage.cpp)
    void storeRecord(qint64 record, const char *bytes);
    // Returns the new row's record number.
    std::uint32_t appendRecord(const char *bytes);
    // Ends a bulk append: its rows, notes and header written.
    void endBulk();
    void endBulkRows();
    void storeChangedRow(qint64 record, const char *bytes);
    void deleteRow(qint64 record);
    void writeMemos(char *record);
    void storeMemo(char *pointer, std::string_view bytes);
    void flush();
    void changedRows(bool keysOrText);
    void indexInsert(std::uint32_t record);
    void indexRemove(std::uint32_t record);

    // --- the cursor (TableCursor.cpp)
    bool passes(qint64 record);
    // The next visible row after 'from' in the current order, or before it
    // (from -1: the first or the last); -1 when there is none.
    qint64 scan(qint64 from, bool forward);
    // Reads ahead the rows of the walk from 'pos' on (the row there is not
    // at hand); their notes follow at the first note asked for of them.
    void readAhead(const detail::OrderedIndex &order, detail::OrderedIndex::Pos pos, bool forward);
    void readNotesAhead();
    void move(bool forward);
    void setCurrent(qint64 record, bool atBof, bool atEof);
    void invalidateCount() { visibleCount = -1; }
    // Before a move: posts a changed edit, drops an unchanged one.
    void checkBrowseMode();
    void leaveEditing();

    // --- searching (TableSearch.cpp)
    std::string searchKey(const QString &value);

    // --- notifications (TablePrivate.cpp)
    // The signals counted by Table::connectNotify(). A count may stay above
    // the true number of listeners (Qt does not always say how many went),
    // never below it.
    enum Signal { RecordChanged, StateChanged, FieldChanged, UpdateRecord, SignalCount };
    std::array<std::atomic<int>, SignalCount> listeners{};
    bool listened(Signal signal) const
    {
        return listeners[signal].load(std::memory_order_relaxed) > 0;
    }
    void countListener(const QMetaMethod &signal, int change);
    void emitRecordChanged();
    void emitStateChanged();
    // Inline: every field write notifies.
    void emitFieldChanged(Field *field)
    {
        if (disableCount == 0 && listened(FieldChanged))
            emit q->fieldChanged(field);
    }
    void emitUpdateRecord()
    {
        if (listened(UpdateRecord))
            emit q->updateRecord();
    }

    int columnOf(const QString &name) const { return file.columnOf(name); }
};

} // namespace dbase
