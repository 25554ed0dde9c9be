#pragma once

#include "ByteBuffer.h"
#include "DbfHeader.h"
#include "PosixFile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace dbase::detail {

// The .dbf file: its header and every row, read whole when the table opens
// and kept in memory. A changed row is written through at once; new rows
// wait in memory until flush() writes them, the end mark and the header's
// row count together.
class RecordFile
{
public:
    // Opens and reads the file; throws Error naming it when it is missing,
    // damaged or foreign. Opens it read-only when asked to, or where writing
    // is refused.
    void open(const QString &path, bool write = true);
    // The header of the file at that path, read without its rows; throws as
    // open() does.
    static DbfHeader readHeader(const QString &path);
    // A file given as bytes, for the fuzz targets: changes stay in memory.
    void openFromMemory(const QString &name, const QByteArray &bytes);
    void close();

    const QString &path() const { return m_path; }
    // The path as messages show it.
    QString nativePath() const;
    bool isWritable() const { return m_file.isWritable(); }
    int readOnlyReason() const { return m_file.readOnlyReason(); }
    bool hasFile() const { return m_file.isOpen(); }
    [[noreturn]] void damaged(const QString &what) const { throwDamaged(m_path, what); }

    const DbfHeader &header() const { return m_header; }
    const std::vector<Column> &columns() const { return m_header.columns; }
    const Column &column(int index) const { return m_header.columns[std::size_t(index)]; }
    int columnOf(const QString &name) const { return m_header.columnOf(name); }
    void setSmallInt(int column, bool on) { m_header.columns[std::size_t(column)].smallInt = on; }
    const CodePage &codePage() const { return *m_header.codePage; }
    int recordLength() const { return m_header.recordLength; }

    std::uint32_t count() const { return m_count; } // rows, deleted ones included
    std::uint32_t live() const { return m_live; }   // rows without the delete mark
    const char *row(qint64 record) const
    {
        return m_rows.data() + std::size_t(record) * std::size_t(m_header.recordLength);
    }
    bool isLive(qint64 record) const { return row(record)[0] != '*'; }
    // The number (from 1) of the row 'record' points into, or 0 when it
    // points elsewhere (an edit buffer).
    qint64 numberOf(const char *record) const;

    // Replaces a row: in the file first, so that a row that could not be
    // written is not shown as stored.
    void store(qint64 record, const char *bytes);
    // Sets a row's delete mark ('*') or clears it (' ') in memory; store()
    // writes it.
    void setMark(qint64 record, char mark);
    // Adds a row in memory; flush() writes it.
    void append(const char *bytes);
    // Takes back the last append() when its flush failed.
    void dropLast();
    // Room for that many more rows, made once before a long run of appends.
    void reserve(std::size_t rows)
    {
        m_rows.reserve(m_rows.size() + rows * std::size_t(m_header.recordLength));
    }
    // The bytes of the rows appended but not yet written.
    std::size_t unflushedBytes() const
    {
        return std::size_t(m_count - m_flushed) * std::size_t(m_header.recordLength);
    }
    // Writes the rows not yet in the file and, when anything changed, the
    // header with today's date and the row count.
    void flush();
    // Clears the header's claim of a production index, which the other
    // programs' index files stop matching once keys change.
    void dropIndexClaim();

    // Whether the file is no longer as this object last read or wrote it:
    // another program changed its record count, size or time, or another
    // table of this program wrote it.
    bool changedOnDisk() const;
    // Reads the header and every row again; rows not yet flushed are lost.
    void reread();
    // Writes one byte of a stored row where it lies, and nothing else: the
    // header keeps its date and its index claim.
    void writeByte(qint64 record, int offset, char byte);

private:
    void readRows(std::size_t headerSize, std::size_t fileSize);
    void takeHeader(DbfHeader header);
    void writeHeader();
    // After every write: what the file now is, and one more write of this
    // program to it.
    void noteWrite();
    void noteRead();

    PosixFile m_file;
    QString m_path;
    DbfHeader m_header;
    ByteBuffer m_rows; // every record of the file, delete marks included
    std::uint32_t m_count = 0;
    std::uint32_t m_live = 0;
    std::uint32_t m_flushed = 0; // records whose bytes are in the file
    bool m_headerDirty = false;
    bool m_touched = false; // the header already holds today's date
    // The file as last read or written: size, time of change, and the
    // count of writes this program's tables made to it (by real path).
    QString m_key;
    std::size_t m_seenSize = 0;
    qint64 m_seenChange = 0;
    quint64 m_seenWrites = 0;
};

} // namespace dbase::detail
