#pragma once

#include "ByteBuffer.h"
#include "DbfHeader.h"
#include "PosixFile.h"
#include "ReadCache.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dbase::detail {

// The .dbf file: its header, read when the table opens, and its rows, read
// on demand in pieces of several rows through a bounded cache, or read
// ahead in batches for a walk along an index. A big catalogue is never held
// whole. A changed row is written through at once; new rows wait in memory
// until flush() writes them, the end mark and the header's row count
// together.
class RecordFile
{
public:
    RecordFile() = default;
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;
    ~RecordFile() { leaveWrites(); }

    // Opens and reads the file; throws Error naming it when it is missing,
    // damaged or foreign. Opens it read-only when asked to, or where writing
    // is refused.
    void open(const QString &path, bool write = true) { open(path, write, false); }
    // The header of the file at that path, read without its rows; throws as
    // open() does.
    static DbfHeader readHeader(const QString &path);
    // Called as a file is opened, between the read of its length and the
    // read of its header: a test lets another copy change the file there.
    // An empty function takes it away.
    static void setBetweenLengthAndHeaderForTesting(std::function<void()> call);
    // A file given as bytes, for the fuzz targets: changes stay in memory.
    void openFromMemory(const QString &name, const QByteArray &bytes);
    void close();

    const QString &path() const { return m_path; }
    // The path as messages show it.
    QString nativePath() const;
    bool isWritable() const { return m_file.isWritable(); }
    int readOnlyReason() const { return m_file.readOnlyReason(); }
    bool hasFile() const { return m_file.isOpen(); }
    const PosixFile &posixFile() const { return m_file; }
    void setBuiltAside(bool aside) { m_file.setBuiltAside(aside); }
    [[noreturn]] void damaged(const QString &what) const { throwDamaged(m_path, what); }

    const DbfHeader &header() const { return m_header; }
    const std::vector<Column> &columns() const { return m_header.columns; }
    const Column &column(int index) const { return m_header.columns[std::size_t(index)]; }
    int columnOf(const QString &name) const { return m_header.columnOf(name); }
    void setSmallInt(int column, bool on) { m_header.columns[std::size_t(column)].smallInt = on; }
    const CodePage &codePage() const { return *m_header.codePage; }
    int recordLength() const { return m_header.recordLength; }

    std::uint32_t count() const { return m_count; } // rows, deleted ones included
    // Rows without the delete mark; reads the rows not yet seen.
    std::uint32_t live() const
    {
        if (m_unknownMarks)
            readAllMarks();
        return m_live;
    }
    // The bytes of a row (from 0). The pointer stays valid until rows of
    // other pieces have been read: a few rows may be held at once, never a
    // table. Throws Error when the file has become shorter than the row.
    const char *row(qint64 record) const
    {
        const auto r = std::size_t(record);
        if (r >= m_flushed) {
            if (r >= m_count)
                return placedRow(r);
            return m_tail.data() + (r - m_flushed) * std::size_t(m_header.recordLength);
        }
        if (r - m_lastFirst < m_lastRows)
            return m_lastBytes + (r - m_lastFirst) * std::size_t(m_header.recordLength);
        return readRow(r);
    }
    bool isLive(qint64 record) const
    {
        const Mark mark = m_marks[std::size_t(record)];
        return mark == Mark::Unknown ? row(record)[0] != '*' : mark == Mark::Live;
    }
    // The number (from 1) of the row 'record' points into, the row being
    // edited included, or 0 when it points elsewhere (a new row).
    qint64 numberOf(const char *record) const;
    // The copy of a row being edited (record from 0), or of a new row
    // (record -1), so that messages about its values name the row.
    void setEditedRow(const char *buffer, qint64 record)
    {
        m_editBuffer = buffer;
        m_editedRecord = record;
    }

    // Damage a read met in a row (bytes that are not the value their column
    // holds, a note that is not there). It is kept for the file, not for
    // this table alone, for the whole run: no table of the program writes
    // the file while a row of it is known damaged. noteDamage() takes the
    // row's bytes (a row of the file or the copy being edited).
    void noteDamage(const char *record) const;
    static bool anyDamage() { return s_damagedFiles > 0; }
    // How many files the record of this program's writes holds: those that
    // tables have open.
    static std::size_t filesWithWrites();
    bool damageNoted() const;
    // The rows known damaged (from 0), in order.
    std::vector<std::uint32_t> damagedRows() const;
    // A row that reads cleanly now.
    void damageGone(std::uint32_t record) const;

    // The memory the cache of rows and the batch read ahead take, and the
    // most they may take.
    std::size_t cacheHeld() const { return m_cache.heldBytes() + m_batch.heldBytes(); }
    std::size_t cacheBound() const { return m_cache.bound() + m_batch.bound(); }

    // Whether reading the row ahead gains nothing: its bytes are at hand,
    // or it is not among the rows written to the file.
    bool holds(qint64 record) const
    {
        const auto r = std::size_t(record);
        return r >= m_flushed || r - m_lastFirst < m_lastRows || rowAhead(std::uint32_t(r)) ||
               m_cache.holds(r / m_rowsPerPiece);
    }
    // How many rows one batch read ahead takes.
    std::size_t rowsAhead() const
    {
        return std::clamp<std::size_t>(kBatchBytes / 2 / std::size_t(m_header.recordLength), 1,
                                       kBatchRows);
    }
    // Reads the rows a walk in an order of its own is about to ask for (at
    // most rowsAhead()) in one batch: in the order of their places in the
    // file, rows next to each other or nearly in one read. They replace the
    // batch before, whose pointers row() gave go stale. Throws what a read
    // throws; rows past the file's end are left to row() to report.
    void readAhead(const std::vector<std::uint32_t> &records) const;
    // A walk in an order of its own about to read the whole file: the
    // kernel reads it in, in the file's order, when it is mostly not in
    // memory.
    void readWholeAheadWhenCold() const
    {
        if (!m_inMemory)
            m_file.readWholeAheadWhenCold();
    }
    // The bytes of a row in the batch read ahead, or nullptr.
    const char *rowAhead(std::uint32_t record) const
    {
        if (m_batch.empty())
            return nullptr;
        std::size_t available = 0;
        const char *bytes = m_batch.find(rowOffset(record), available);
        return available >= std::size_t(m_header.recordLength) ? bytes : nullptr;
    }
    // Whether 'record' points into the batch read ahead.
    bool isAhead(const char *record) const
    {
        std::size_t offset = 0;
        return m_batch.locate(record, offset);
    }

    // Replaces a row, its delete mark included: in the file first, so that
    // a row that could not be written is not shown as stored.
    void store(qint64 record, const char *bytes);
    // The row is to be stored once other files of the change are written
    // (a note's text first): its old bytes join the journal's first batch.
    void expectStore(qint64 record) const;
    // A row about to be appended, with the end mark after it.
    void expectAppend() const;
    // Adds a row in memory; flush() writes it.
    void append(const char *bytes);
    // Takes back the last append() when its flush failed; a row the header
    // counts already stays, as a deleted row.
    void dropLast();
    // Room for that many more rows, made once before a long run of appends.
    // A long run is written in pieces as it goes, so the rows waiting get
    // room for one such piece at most.
    void reserve(std::size_t rows)
    {
        const std::size_t length = std::size_t(m_header.recordLength);
        m_tail.reserve(m_tail.size() + std::min(rows * length, kTailRoom + length));
        m_marks.reserve(m_marks.size() + rows);
    }
    // The bytes of the rows appended but not yet written.
    std::size_t unflushedBytes() const
    {
        return std::size_t(m_count - m_flushed) * std::size_t(m_header.recordLength) +
               m_placedWaiting;
    }

    // Rows placed in sections of known sizes after the rows there are: a
    // section's rows follow every row of the sections before it, whichever
    // section gets its rows first. They count, and the header says so, only
    // once endSections() finds every section full. Rows appended before
    // are written first.
    void beginSections(const std::vector<std::uint32_t> &sizes);
    bool inSections() const { return !m_sections.empty(); }
    // Adds a row to the section, in memory until flush(); returns its
    // record number. Throws Error when the section is full already.
    std::uint32_t appendToSection(std::size_t section, const char *bytes);
    // Writes the rows of the sections and makes them count. A section not
    // full leaves them all out, the file as before beginSections(), and
    // throws Error.
    void endSections();
    // Leaves the rows of the sections out, the file as before.
    void abandonSections();
    // Writes the rows not yet in the file and, when anything changed, the
    // header with today's date and the row count. New rows are written so
    // that no reader sees one the header does not count, not even after a
    // power cut: hidden as deleted rows until it counts them, synced before
    // it does (outside a transaction: within one, the journal brings the
    // old header and length back). The rows of one flush share their
    // syncs, whatever their number. A failed write cuts the file back to
    // the rows it counts and its end mark; a failure once they are counted
    // leaves them as deleted rows.
    void flush();
    // Clears the header's claim of a production index, which the other
    // programs' index files stop matching once keys change.
    void dropIndexClaim();

    // Whether the file is no longer as this object last read or wrote it:
    // another program changed its header (the record count, the lengths of
    // the header and of a row), its size or its time, or another table of
    // this program wrote it. A row changed in place within one tick of the
    // file's clock shows in none of these: rereadRow() asks the row.
    bool changedOnDisk() const;
    // Reads a written row from the file again. When its bytes differ from
    // those held of it (or its delete mark from the one known), another
    // program changed it in place: the file's bytes take their place, and
    // the answer is true. Throws Error when the file no longer holds it.
    bool rereadRow(qint64 record);
    // Reads the header again and forgets the rows read; rows not yet
    // flushed are lost. 'writeLocked': this copy holds the file's writing
    // lock, so no other copy is changing it meanwhile.
    void reread(bool writeLocked = false);
    // Writes one byte of a stored row where it lies, and nothing else: the
    // header keeps its date and its index claim.
    void writeByte(qint64 record, int offset, char byte);

    static constexpr std::size_t kPieceBytes = std::size_t(16) << 10;
    static constexpr std::size_t kCacheBound = std::size_t(2) << 20;
    // The batch read ahead: rows for half of it, the other half for the
    // gaps read with them; gaps up to kBridgeBytes cost less to read than
    // another system call.
    static constexpr std::size_t kBatchBytes = std::size_t(512) << 10;
    static constexpr std::size_t kBridgeBytes = std::size_t(8) << 10;
    static constexpr std::size_t kBatchRows = 4096;
    static constexpr std::size_t kTailRoom = std::size_t(1) << 20;

private:
    void open(const QString &path, bool write, bool writeLocked);
    // Whether a row has the delete mark, once a read or a write has shown it.
    enum class Mark : std::uint8_t { Unknown, Live, Deleted };

    const char *readRow(std::size_t record) const;
    // A row of a section: waiting in memory, or read back from the file.
    const char *placedRow(std::size_t record) const;
    void writeWaiting();
    void writeTail();
    // The syncs that order an append's writes on the disk: the rows and
    // their end mark before the count, the count before the rows' marks.
    void syncBeforeCount();
    void syncBeforeMarks();
    // A sync that only orders the file's writes: left out where the
    // transaction's journal guards the file.
    void orderingSync();
    // Writes the own marks of rows written hidden and counted now, read
    // back from the file.
    void showRows(std::uint32_t first, std::uint32_t end);
    void rewriteMarks(std::uint32_t first, std::uint32_t end, bool shown);
    // Runs the write of the marks; rows whose marks it could not write
    // stay deleted rows, in the file and here.
    template <class F> void showMarks(std::uint32_t first, std::uint32_t end, F &&write);
    // After a failure: the file cut back to the rows the header counts.
    void cutBack();
    // Before new rows: bytes past the counted rows and one more (the end
    // mark) go.
    void dropUncounted();
    // Throws Error for a row of a section: it is changed only by its post.
    void checkCounted(std::size_t record) const;
    [[noreturn]] void full() const;
    [[noreturn]] void cannotRead(std::size_t record) const;
    void readAllMarks() const;
    void setMark(std::size_t record, char mark) const;
    void forgetLast() const { m_lastFirst = m_lastRows = 0; }
    // Forgets the pieces that hold rows first..last.
    void dropRows(std::size_t first, std::size_t last);
    std::size_t rowOffset(std::size_t record) const
    {
        return std::size_t(m_header.headerLength) + record * std::size_t(m_header.recordLength);
    }
    // The file's bytes: from the file, or from the bytes a table in memory
    // was given.
    std::size_t readAt(std::size_t offset, const iovec *parts, int count) const;
    void readParts(ReadPart *parts, std::size_t count) const
    {
        if (m_inMemory)
            readImage(m_image, parts, count);
        else
            m_file.readParts(parts, count);
    }
    void writeAt(std::size_t offset, const char *bytes, std::size_t size,
                 const char *second = nullptr, std::size_t secondSize = 0);
    void takeHeader(DbfHeader header);
    void writeHeader(std::uint32_t count);
    // After every write: what the file now is, and one more write of this
    // program to it.
    void noteWrite();
    void noteRead();
    // This table no longer has its file open: the record of its writes
    // forgets the file once no table has it open.
    void leaveWrites();

    static inline int s_damagedFiles = 0; // files with a row known damaged

    PosixFile m_file;
    QString m_path;
    const char *m_editBuffer = nullptr;
    qint64 m_editedRecord = -1;
    DbfHeader m_header;
    bool m_inMemory = false;
    ByteBuffer m_image; // the whole file of a table in memory
    // Rows read, in pieces of m_rowsPerPiece rows, and the piece last used.
    mutable ReadCache m_cache;
    std::size_t m_rowsPerPiece = 1;
    mutable std::size_t m_lastFirst = 0;
    mutable std::size_t m_lastRows = 0;
    mutable const char *m_lastBytes = nullptr;
    // Rows read ahead for a walk, and the spans of the file asked for.
    mutable ReadBatch m_batch{kBatchBytes};
    mutable std::vector<ReadBatch::Span> m_spans;
    ByteBuffer m_tail;        // rows appended and not yet in the file
    std::string m_savedMarks; // the own marks of rows being written hidden
    // The delete mark of each row, known once seen: live rows are counted
    // without a pass of their own over the file.
    mutable std::vector<Mark> m_marks;
    mutable std::uint32_t m_unknownMarks = 0;
    mutable std::uint32_t m_live = 0; // rows known to be live
    std::uint32_t m_count = 0;
    std::uint32_t m_flushed = 0; // records whose bytes are in the file
    // The sections being filled: rows from 'first' to 'end', those up to
    // 'next' posted, those from 'written' on still in 'waiting'.
    struct Section
    {
        std::uint32_t first = 0;
        std::uint32_t next = 0;
        std::uint32_t end = 0;
        std::uint32_t written = 0;
        ByteBuffer waiting;
    };
    std::vector<std::unique_ptr<Section>> m_sections;
    std::size_t m_placedWaiting = 0; // bytes waiting in the sections
    mutable ByteBuffer m_placedRead; // a section's row read back
    bool m_headerDirty = false;
    bool m_touched = false; // the header already holds today's date
    // The file as last read or written: size, time of change, and the
    // count of writes this program's tables made to it (by real path).
    QString m_key;
    std::size_t m_seenSize = 0;
    FileTime m_seenChange;
    quint64 m_seenWrites = 0;
};

} // namespace dbase::detail
