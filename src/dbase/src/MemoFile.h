#pragma once

#include "ByteBuffer.h"
#include "DbfHeader.h"
#include "PosixFile.h"
#include "ReadCache.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace dbase::detail {

// The .dbt memo file of a table, in either format: dBase III (512-byte
// blocks, each text ended by 0x1A) or dBase IV (the file's own block size,
// each text behind a length). Texts are read on demand through a bounded
// cache of pieces of the file, or read ahead in batches for a walk; new
// texts go after everything in it and wait in memory until flush().
// Throws the error of notes that lie past the end of their file: those of
// the fields named, in the row (from 1; 0 for a new row).
[[noreturn]] void throwPastEnd(const QString &memoPath, const QStringList &fields, qint64 row);

class MemoFile
{
public:
    // Opens the memo file of the table at 'tablePath' ("<base>.dbt" in any
    // letter case), writable when 'write' asks and the system allows it;
    // throws naming both files when it is missing or damaged.
    void open(const QString &tablePath, MemoFormat format, bool write);
    // A memo file given as bytes, for the fuzz targets.
    void openFromMemory(const QString &name, const QByteArray &bytes, MemoFormat format);
    void close();
    bool isWritable() const { return m_file.isWritable(); }
    // See PosixFile::setBuiltAside; set after open().
    void setBuiltAside(bool aside) { m_file.setBuiltAside(aside); }
    int readOnlyReason() const { return m_file.readOnlyReason(); }
    const QString &path() const { return m_path; }
    const PosixFile &posixFile() const { return m_file; }

    // The stored text starting at 'block' (code page bytes, CR LF line
    // ends, without the end mark), valid until the next read, append or
    // flush; nothing when the block lies past the end of the file (the
    // caller names the owner in throwPastEnd()).
    std::optional<std::string_view> read(std::uint32_t block);
    // Reads the texts starting at these blocks (in any order; sorted here)
    // in one batch, for a walk about to ask for them: texts next to each
    // other or nearly in one read. They replace the batch before; a text
    // the batch holds only in part is read on its own when asked for.
    void readAhead(std::vector<std::uint32_t> &blocks);
    // A walk about to read the texts of every row, in an order of its own:
    // the kernel reads the file in, in its order, when it is mostly not in
    // memory.
    void readWholeAheadWhenCold() const
    {
        if (!m_inMemory)
            m_file.readWholeAheadWhenCold();
    }
    // Adds a text after everything in the file; returns its first block.
    std::uint32_t append(std::string_view bytes);
    // Room for that many more bytes of texts, made once before a long run of
    // appends, so that the texts already added are not copied as it grows.
    void reserve(std::size_t bytes);
    // Writes what append() added and the header's next free block, each
    // synced to the disk before what is written after it (outside a
    // transaction, whose journal makes the order matter not).
    void flush();
    // Writes what append() added and no more: for texts of rows that are
    // not counted before the next flush(), which syncs them all at once.
    void write();

    // Whether another program changed the file since this object last read
    // or wrote it: its size, its time or the header's next free block. Not
    // asked while texts wait to be written (a write lock is held then).
    bool changedOnDisk() const;

    // The memory the cache of the file's pieces and the batch read ahead
    // take, and the most they may take.
    std::size_t cacheHeld() const { return m_cache.heldBytes() + m_batch.heldBytes(); }
    std::size_t cacheBound() const { return m_cache.bound() + m_batch.bound(); }

    static constexpr std::size_t kPieceBytes = std::size_t(16) << 10;
    static constexpr std::size_t kCacheBound = std::size_t(1) << 20;
    static constexpr std::size_t kBatchBytes = std::size_t(512) << 10;
    static constexpr std::size_t kBridgeBytes = std::size_t(8) << 10;
    static constexpr std::size_t kPendingRoom = std::size_t(2) << 20;

private:
    void readHeader(const char *header, std::size_t size);
    // The text at 'start' when the batch holds all of it.
    std::optional<std::string_view> readFromBatch(std::uint64_t start) const;
    // Up to 'length' bytes at 'offset' in one run: within a cached piece
    // when one holds them, else read into m_long. Fewer at the file's end.
    std::size_t view(std::uint64_t offset, std::size_t length, const char *&bytes);
    std::size_t fileSize() const;
    std::size_t readAt(std::size_t offset, char *bytes, std::size_t size) const;
    std::size_t readAt(std::size_t offset, const iovec *parts, int count) const;
    void readParts(ReadPart *parts, std::size_t count) const
    {
        if (m_inMemory)
            readImage(m_image, parts, count);
        else
            m_file.readParts(parts, count);
    }
    void writeAt(std::size_t offset, const char *bytes, std::size_t size);
    void sync();
    // What the file is after this object's read or write of it.
    void noteFile();

    PosixFile m_file;
    QString m_path;
    MemoFormat m_format = MemoFormat::None;
    std::size_t m_blockSize = 512;
    bool m_inMemory = false;
    ByteBuffer m_image; // the whole file of a table in memory
    ReadCache m_cache;
    // the piece last read from, which most reads of a walk ask for again
    static constexpr std::uint64_t kNoPiece = ~std::uint64_t(0);
    std::uint64_t m_lastPiece = kNoPiece;
    const char *m_lastBytes = nullptr;
    std::size_t m_lastSize = 0;
    ByteBuffer m_long; // a text longer than a piece, read on its own
    ReadBatch m_batch{kBatchBytes};
    std::vector<ReadBatch::Span> m_spans;
    // Texts appended and not yet in the file, which they will continue
    // at m_pendingStart.
    ByteBuffer m_pending;
    std::size_t m_pendingStart = 0;
    bool m_unsynced = false; // texts write() wrote, not yet synced
    std::uint32_t m_nextBlock = 1;
    // The file as last read or written: size, time of change, next free
    // block in its header.
    std::size_t m_seenSize = 0;
    FileTime m_seenChange;
    std::uint32_t m_seenNext = 0;
};

} // namespace dbase::detail
