#pragma once

#include "dbase/Error.h"
#include "dbase/Field.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>
#include <cstddef>
#include <functional>
#include <memory>

namespace dbase {

class TablePrivate;
class Table;

namespace detail {
void openFromMemory(Table &table, const QByteArray &dbf, const QByteArray &dbt);
// What the table's caches of its .dbf and .dbt rows and notes hold, and the
// most they may hold, in bytes (for tests and measurements).
struct CacheUse
{
    std::size_t held = 0;
    std::size_t bound = 0;
};
CacheUse cacheUse(const Table &table);
} // namespace detail

enum class TableState { Inactive, Browse, Edit, Insert };

// A record-number bookmark; stays valid while the row is not deleted.
using Bookmark = qint64;

// Reads the value of a candidate row for a filter predicate without moving
// the cursor.
class RowView
{
public:
    virtual ~RowView() = default;
    virtual QString asString(const QString &fieldName) const = 0;
};

// A dBase table (.dbf with its .dbt memo file) with a cursor, in the manner
// of the class library's table component: open, move, edit, insert, post,
// cancel, delete, indexes chosen by field names, key search, filters and
// bookmarks. Every failure throws dbase::Error with a message for the user.
class Table : public QObject
{
    Q_OBJECT
public:
    explicit Table(QObject *parent = nullptr);
    ~Table() override;

    // The folder ("database name"). Setting the value it has does nothing;
    // changing it while the table is open throws. "Data", "Data/" and
    // "Data\" name the same folder.
    void setDatabaseName(const QString &folder);
    QString databaseName() const;
    // The file name within the folder, e.g. "VideoS.dbf" (".dbf" when the
    // name has no extension); matched without regard to letter case, and so
    // is the memo file "<base>.dbt".
    void setTableName(const QString &fileName);
    QString tableName() const;
    QString filePath() const;
    // Opens the files for reading only (a table of another installation that
    // must stay as it is): every change then throws. Set while closed.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // A table built aside (in a folder no one else reads) until its files
    // replace working ones: its writes go without a journal and without
    // syncs of their own, since whoever brings the files in syncs each
    // once, whole. Set while closed.
    void setBuiltAside(bool aside);
    bool isBuiltAside() const;

    // The declared layout. Persistent fields are created from it at once and
    // bound by name when the table opens (a declared field the file lacks,
    // or of another type, fails the open); a table without declared fields
    // gets its fields from the file on open. Columns of the file that are
    // not declared are kept untouched when a row is written.
    void setFieldDefs(const QVector<FieldDef> &defs);
    // The layout of the open file, every column in file order.
    QVector<FieldDef> fileFieldDefs() const;

    void open();  // no effect when open; stands on the first row
    void close(); // a pending edit is dropped
    bool isActive() const;
    void setActive(bool active);
    TableState state() const;

    // Open and first() set the beginning flag, last() the end flag; a next()
    // or prior() that finds no row stays and sets its flag; every other move
    // clears both; a table without rows has both. Every move first stores a
    // changed pending edit or new row and drops an unchanged one.
    void first();
    void last();
    void next();
    void prior();
    bool bof() const;
    bool eof() const;
    bool isEmpty() const;
    int recordCount() const; // visible rows (filter applied)

    // edit(): no effect while editing; on an empty table it starts a new row.
    // insert()/append(): a new empty row (placed by its key when posted).
    // post(): writes the row; when it returns the row and the header's
    // record count are in the file. Throws outside Edit and Insert state.
    // cancel(): drops the changes; a new row disappears and the row that
    // was current before returns.
    // deleteRecord(): sets the row's delete mark; the table then stands on
    // the following row, or on the new last row. Deleted rows are never
    // shown. In Insert state it only cancels the new row.
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void deleteRecord();
    bool isModified() const;

    int fieldCount() const;
    Field &field(int index) const;
    Field &fieldByName(const QString &name) const; // throws when absent
    Field *findField(const QString &name) const;   // nullptr when absent

    // Indexes, chosen by the names of their key fields ("CISLO", "FILM1").
    // Changing the index keeps the current row.
    void setIndexFieldNames(const QString &names);
    QString indexFieldNames() const;
    // Exact search on the current index's key; the text is converted to the
    // key's type. On success the table stands on the first matching row.
    bool findKey(const QString &value);
    // The first row whose key is not less than the value in index order
    // (the last row, with the end flag, when every key is less).
    void findNearest(const QString &value);

    // Filters. A filter text is FIELD = 'literal' (an apostrophe inside the
    // literal doubled); any other text throws when filtering is switched on.
    // A predicate filter serves the program's own code. Comparison is exact
    // and case-sensitive with trailing blanks ignored. Switching filtering
    // on stores or drops a pending edit and goes to the first row.
    void setFilter(const QString &text);
    QString filter() const;
    void setFilterPredicate(std::function<bool(const RowView &)> predicate);
    void setFiltered(bool on);
    bool isFiltered() const;

    Bookmark bookmark() const;
    void gotoBookmark(Bookmark bookmark);

    // While controls are disabled (counted), the table's signals are held;
    // enabling them the last time emits one recordChanged().
    void disableControls();
    void enableControls();
    bool controlsDisabled() const;

    // A table rebuilt in one run (the auxiliary film table): until
    // endBulkAppend() (or close()) posted rows are kept in memory and the
    // header's record count and the indexes are brought up to date at the
    // end, instead of after every Post. Rows go to the file in bounded
    // pieces as they are made, each synced to the disk before the header
    // counts it; expectedRows, when known, makes room for them at once.
    void beginBulkAppend(qint64 expectedRows = 0);
    // The same in sections of known sizes, filled in any order: a section's
    // rows follow every row of the sections before it, as though the
    // sections had been appended one after another, so that a table made
    // in several passes over another can be made in one. Posted rows go to
    // the section setBulkSection() names (the first at the start). A post
    // beyond its section's size throws; endBulkAppend() (or close()) throws
    // when a section is not full, and then leaves every row of the
    // sections out of the table. The rows count only at the end, and are
    // synced to the disk then, all at once.
    void beginBulkAppend(const QList<qint64> &sectionRows);
    void setBulkSection(int section);
    void endBulkAppend();

    // The code page the open file's text is stored in (1250, 852, 1252...).
    int codePage() const;

    // Files that other programs (another copy of this one), or other
    // tables of this one, write too. changedOnDisk(): whether the table's
    // files are no longer as this table last read or wrote them (the
    // header's record count or lengths, a file's size or time, the memo
    // file's next free block differ, or another table of this program
    // wrote them). refresh(): reads the rows again when they changed,
    // keeping the current row while it is still shown (else the first row)
    // and a pending edit; says whether it read. Every change (post,
    // delete, a flag written in place, a bulk append, a batch move) looks
    // again under the files' write lock and reads them again first, so
    // that a new row goes after the file's current last row, the header
    // counts the other writers' rows too, and a changed row is the row as
    // the file holds it then: an edited row keeps the fields the user
    // changed and takes the others from the file. Several tables on one
    // file are thus several cursors on it.
    bool changedOnDisk() const;
    bool refresh();

    // Writes a logical field of the current row into the file in place:
    // the one byte "T" or "F", only where the field does not read as the
    // value already (empty reads false). The header (its date and its index
    // claim), the memo file and every other byte stay as they are, so what
    // another program wrote meanwhile stays too. Needs the Browse state on
    // a row; says whether it wrote.
    bool writeFlagInPlace(Field &field, bool value);

    // Creates an empty dBase III+ table (code page 1250, claiming no
    // production index) with a dBase III memo file "<base>.dbt" when the
    // layout has memos. Overwrites existing files. Throws when a name, a
    // width or the record length (MaxRecordLength) is out of bounds.
    static void create(const QString &filePath, const QVector<FieldDef> &defs);
    // Asked with a table file's path before any table opens it or create()
    // makes it, so that whoever owns the files can keep them from use while
    // they are not whole; it throws Error to refuse. One for the process;
    // an empty one asks nothing.
    using FileGuard = std::function<void(const QString &filePath)>;
    static void setFileGuard(FileGuard guard);
    static void checkFileGuard(const QString &filePath);
    // The layout of the table file at that path, every column in file
    // order, read from its header alone: a quick look before a long read.
    // Throws Error naming the file when it is missing, damaged or foreign.
    static QVector<FieldDef> fileFieldDefs(const QString &filePath);

signals:
    // The current row changed: a move, open, close, cancel, delete, or a
    // reload of the row.
    void recordChanged();
    void stateChanged();
    // One field of the current row got a new value.
    void fieldChanged(dbase::Field *field);
    // A post is about to store the row: controls holding an unsaved value
    // write it now.
    void updateRecord();

protected:
    // The listeners of each signal are counted: one nobody listens to is
    // not emitted at all, which a table built row by row would do millions
    // of times.
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    friend class Field;
    friend class TablePrivate;
    friend class BatchMove;
    friend void detail::openFromMemory(Table &, const QByteArray &, const QByteArray &);
    friend detail::CacheUse detail::cacheUse(const Table &);
    std::unique_ptr<TablePrivate> d;
};

// Appends every row of the source to the destination, columns matched by
// position, values converted between types.
class BatchMove : public QObject
{
    Q_OBJECT
public:
    explicit BatchMove(QObject *parent = nullptr);
    void setSource(Table *source);
    void setDestination(Table *destination);
    Table *source() const { return m_source; }
    Table *destination() const { return m_destination; }
    void execute();

private:
    Table *m_source = nullptr;
    Table *m_destination = nullptr;
};

} // namespace dbase
