#pragma once

#include "ByteBuffer.h"
#include "IndexSet.h"
#include "MemoFile.h"
#include "OrderedIndex.h"
#include "RecordFile.h"
#include "RecordFilter.h"
#include "ValueCodec.h"
#include "dbase/Table.h"

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dbase {

class TablePrivate
{
public:
    explicit TablePrivate(Table *q) : q(q) {}

    Table *q;

    // set up while closed
    QString folder;    // as given
    QString folderKey; // normalised, for comparison
    QString tableName;
    QVector<FieldDef> declared;
    std::vector<std::unique_ptr<Field>> fields;
    QString indexNames;
    detail::RecordFilter filter;

    // the open file
    bool active = false;
    bool readOnly = false;
    detail::RecordFile file;
    detail::MemoFile memo;
    detail::ValueCodec values{file};
    bool bulk = false;

    // cursor
    TableState state = TableState::Inactive;
    qint64 current = -1;
    bool bof = true;
    bool eof = true;
    std::vector<char> editBuffer;
    struct PendingMemo
    {
        QString text;
        QByteArray bytes; // as the memo file will hold it
    };
    std::map<int, PendingMemo> editMemos; // column -> new text
    bool modified = false;
    qint64 savedCurrent = -1;
    bool savedBof = true;
    bool savedEof = true;

    detail::IndexKeys keys{file, values};
    detail::IndexSet indexes{file, keys};
    detail::SortIndex *index = nullptr; // the order the cursor follows; nullptr: record order
    qint64 visibleCount = -1;

    int disableCount = 0;
    bool heldRecord = false;
    bool heldState = false;

    // --- opening and closing
    void openFiles();
    void bindFields();
    void activate(); // after the files are read: fields, counts, index, filter
    void closeFiles();

    // --- rows
    const char *currentRow() const;
    char *editRow() { return editBuffer.data(); }

    // --- cursor
    bool passes(qint64 record);
    // The next visible row after 'from' in the current order, or before it
    // (from -1: the first or the last); -1 when there is none.
    qint64 scan(qint64 from, bool forward);
    void move(bool forward);
    std::string searchKey(const QString &value);
    void checkActive() const;
    void checkWritable() const;
    void checkBrowseMode();
    void setCurrent(qint64 record, bool atBof, bool atEof);
    void invalidateCount() { visibleCount = -1; }

    // --- field values
    QString text(int column, const char *record);
    void setText(int column, char *record, const QString &value, bool memoNow);
    QString memoText(int column, const char *record);

    // --- writing
    void storeRecord(qint64 record, const char *bytes);
    void appendRecord(const char *bytes);
    void writeMemos(char *record);
    void storeMemo(char *pointer, const QByteArray &bytes);
    void flush();
    void changedRows(bool keysOrText);

    // --- indexes
    void indexInsert(std::uint32_t record);
    void indexRemove(std::uint32_t record);

    // --- notifications
    void emitRecordChanged();
    void emitStateChanged();
    void emitFieldChanged(Field *field);

    int columnOf(const QString &name) const { return file.columnOf(name); }
};

namespace detail {
// Opens a table from bytes in memory for the fuzz targets; changes stay in memory.
void openFromMemory(Table &table, const QByteArray &dbf, const QByteArray &dbt);
} // namespace detail

} // namespace dbase
