#pragma once

#include "ByteBuffer.h"
#include "DbfHeader.h"
#include "PosixFile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string_view>

namespace dbase::detail {

// The .dbt memo file of a table, in either format: dBase III (512-byte
// blocks, each text ended by 0x1A) or dBase IV (the file's own block size,
// each text behind a length). It is read whole at the first memo a row
// asks for; new texts go after everything in it and reach the disk with
// flush().
// Throws the error of a memo that lies past the end of its file; 'owner'
// names the field and the row that point to it.
[[noreturn]] void throwPastEnd(const QString &memoPath, const QString &owner);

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
    int readOnlyReason() const { return m_file.readOnlyReason(); }
    const QString &path() const { return m_path; }

    // The stored text starting at 'block' (code page bytes, CR LF line
    // ends, without the end mark). A block past the end throws, naming
    // the owner that points to it ("pole POZNAMKA1 záznamu 5").
    std::string_view read(std::uint32_t block, const QString &owner);
    // Adds a text after everything in the file; returns its first block.
    std::uint32_t append(const QByteArray &bytes);
    // Room for that many more bytes of texts, made once before a long run of
    // appends, so that the texts already added are not copied as it grows.
    void reserve(std::size_t bytes);
    // Writes what append() added and the header's next free block.
    void flush();

private:
    void readHeader(const char *header, std::size_t size);
    void load();
    std::size_t blocksUsed() const { return (m_bytes.size() + m_blockSize - 1) / m_blockSize; }

    PosixFile m_file;
    QString m_path;
    MemoFormat m_format = MemoFormat::None;
    std::size_t m_blockSize = 512;
    bool m_loaded = false;
    ByteBuffer m_bytes; // the whole file once loaded
    std::size_t m_flushed = 0;
    std::uint32_t m_nextBlock = 1;
};

} // namespace dbase::detail
