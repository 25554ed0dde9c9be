#include "MemoFile.h"

#include "CzechWords.h"
#include "FileNames.h"
#include "Journaling.h"
#include "LittleEndian.h"
#include "dbase/Error.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace dbase::detail {

namespace {

// A dBase IV block starts with this mark and the length of what follows,
// the eight bytes of the mark and the length included.
const char DBase4Mark[4] = {'\xFF', '\xFF', '\x08', '\x00'};
constexpr std::size_t DBase4Head = 8;

} // namespace

void throwPastEnd(const QString &memoPath, const QStringList &fields, qint64 row)
{
    const bool one = fields.size() == 1;
    const QString where =
        row > 0 ? QStringLiteral("záznamu %1").arg(row) : QStringLiteral("nového záznamu");
    const QString message =
        one ? QStringLiteral("Soubor poznámek %1 je poškozený: poznámka pole %2 %3 leží za jeho "
                             "koncem. Poznámku nelze přečíst a záznam nelze upravit; obnovte "
                             "soubory tabulky ze zálohy.")
            : QStringLiteral("Soubor poznámek %1 je poškozený: poznámky polí %2 %3 leží za jeho "
                             "koncem. Poznámky nelze přečíst a záznam nelze upravit; obnovte "
                             "soubory tabulky ze zálohy.");
    throw Error(message.arg(QDir::toNativeSeparators(memoPath), listed(fields), where));
}

void MemoFile::open(const QString &tablePath, MemoFormat format, bool write)
{
    const QFileInfo info(tablePath);
    m_path = findCaseInsensitive(info.path(), info.completeBaseName() + QStringLiteral(".dbt"));
    m_format = format;
    if (!m_file.open(m_path, write))
        throw Error(
            QStringLiteral(
                "Chybí soubor poznámek %1 k tabulce %2. Obnovte jej ze zálohy spolu s tabulkou.")
                .arg(QDir::toNativeSeparators(m_path), QDir::toNativeSeparators(tablePath)));
    char header[22];
    readHeader(header, m_file.readAt(0, header, sizeof header));
    noteFile();
}

void MemoFile::noteFile()
{
    if (m_inMemory || !m_file.isOpen())
        return;
    m_file.stamp(m_seenSize, m_seenChange);
    char next[4] = {};
    m_seenNext = m_file.readAt(0, next, sizeof next) == sizeof next ? readLe32(next) : 0;
}

bool MemoFile::changedOnDisk() const
{
    if (m_inMemory || !m_file.isOpen() || m_pending.size() != 0)
        return false;
    std::size_t size = 0;
    FileTime changed;
    if (!m_file.stamp(size, changed) || size != m_seenSize || changed != m_seenChange)
        return true;
    char next[4] = {};
    return m_file.readAt(0, next, sizeof next) != sizeof next || readLe32(next) != m_seenNext;
}

void MemoFile::openFromMemory(const QString &name, const QByteArray &bytes, MemoFormat format)
{
    m_path = name;
    m_format = format;
    m_inMemory = true;
    m_image.resize(std::size_t(bytes.size()));
    if (!bytes.isEmpty())
        std::memcpy(m_image.data(), bytes.constData(), std::size_t(bytes.size()));
    readHeader(m_image.data(), m_image.size());
}

void MemoFile::close()
{
    m_file.close();
    m_cache.clear();
    m_batch.clear();
    m_spans = {};
    m_lastPiece = kNoPiece;
    m_long.clear();
    m_pending.clear();
    m_unsynced = false;
    m_image.clear();
    m_inMemory = false;
}

void MemoFile::readHeader(const char *header, std::size_t size)
{
    if (size < 22)
        throw Error(QStringLiteral(
                        "Soubor poznámek %1 je poškozený: je příliš krátký. Obnovte jej ze zálohy.")
                        .arg(QDir::toNativeSeparators(m_path)));
    m_nextBlock = readLe32(header);
    m_blockSize = 512;
    if (m_format == MemoFormat::DBase4) {
        const int blockSize = readLe16(header + 20);
        m_blockSize = blockSize == 0 ? 512 : std::size_t(blockSize);
        if (m_blockSize < 64)
            throw Error(QStringLiteral("Soubor poznámek %1 je poškozený: velikost bloku %2 je "
                                       "příliš malá. Obnovte jej ze zálohy.")
                            .arg(QDir::toNativeSeparators(m_path))
                            .arg(m_blockSize));
    }
    m_cache.configure(0, kPieceBytes, kCacheBound,
                      [this](std::size_t offset, const iovec *parts, int count) {
                          return readAt(offset, parts, count);
                      });
    m_batch.clear();
    m_lastPiece = kNoPiece;
    m_pending.resize(0);
    m_unsynced = false;
}

std::size_t MemoFile::fileSize() const
{
    if (m_inMemory)
        return m_image.size();
    std::size_t size = 0;
    bool regular = false;
    if (!m_file.status(size, regular))
        throw Error(QStringLiteral("Soubor poznámek %1 nelze přečíst.")
                        .arg(QDir::toNativeSeparators(m_path)));
    return size;
}

std::size_t MemoFile::readAt(std::size_t offset, char *bytes, std::size_t size) const
{
    const iovec part = {bytes, size};
    return readAt(offset, &part, 1);
}

std::size_t MemoFile::readAt(std::size_t offset, const iovec *parts, int count) const
{
    if (!m_inMemory)
        return m_file.readAt(offset, parts, count);
    return readImage(m_image, offset, parts, count);
}

void MemoFile::writeAt(std::size_t offset, const char *bytes, std::size_t size)
{
    if (!m_inMemory) {
        m_file.writeAt(offset, bytes, size);
        return;
    }
    writeImage(m_image, offset, bytes, size);
}

void MemoFile::sync()
{
    // Within a transaction the journal gives a cut file its old header and
    // length back: the order of the writes matters not, and the
    // transaction syncs the file once as it commits.
    if (!m_inMemory && !journaling::guarded(m_file))
        m_file.sync();
}

std::size_t MemoFile::view(std::uint64_t offset, std::size_t length, const char *&bytes)
{
    if (m_pending.size() != 0 && offset >= m_pendingStart) {
        const std::uint64_t at = offset - m_pendingStart;
        if (at >= m_pending.size())
            return 0;
        bytes = m_pending.data() + at;
        return std::min<std::size_t>(length, m_pending.size() - std::size_t(at));
    }
    const std::uint64_t piece = offset / kPieceBytes;
    const std::size_t within = std::size_t(offset % kPieceBytes);
    if (within + length <= kPieceBytes) {
        if (piece != m_lastPiece) {
            m_lastPiece = kNoPiece; // the read may take its place
            m_lastBytes = m_cache.get(std::size_t(piece), m_lastSize);
            m_lastPiece = piece;
        }
        if (within >= m_lastSize)
            return 0;
        bytes = m_lastBytes + within;
        return std::min(length, m_lastSize - within);
    }
    // longer than a piece: read on its own, no further than the file goes
    const std::size_t size = fileSize();
    if (offset >= size)
        return 0;
    length = std::min<std::uint64_t>(length, size - offset);
    m_long.resize(length);
    bytes = m_long.data();
    return readAt(std::size_t(offset), m_long.data(), length);
}

std::optional<std::string_view> MemoFile::read(std::uint32_t block)
{
    if (!m_inMemory && !m_file.isOpen())
        fileSize(); // says that the file cannot be read
    const std::uint64_t start = std::uint64_t(block) * m_blockSize;
    if (!m_batch.empty()) {
        if (const auto text = readFromBatch(start))
            return text;
    }
    const char *bytes = nullptr;
    if (m_format == MemoFormat::DBase4) {
        const std::size_t head = view(start, DBase4Head, bytes);
        if (head == 0)
            return std::nullopt;
        if (head == DBase4Head && std::memcmp(bytes, DBase4Mark, sizeof DBase4Mark) == 0) {
            const std::uint32_t length = readLe32(bytes + 4);
            if (length < DBase4Head)
                return std::string_view();
            const std::size_t textLength = length - DBase4Head;
            if (view(start + DBase4Head, textLength, bytes) < textLength)
                return std::nullopt;
            // some writers end the text with the dBase III mark as well
            const char *end = static_cast<const char *>(std::memchr(bytes, 0x1A, textLength));
            return std::string_view(bytes, end ? std::size_t(end - bytes) : textLength);
        }
    }
    // dBase III: the text runs to the end-of-text mark, most often within
    // the rest of its piece
    std::size_t wanted = kPieceBytes - std::size_t(start % kPieceBytes);
    for (;;) {
        const std::size_t got = view(start, wanted, bytes);
        if (got == 0)
            return std::nullopt;
        const char *end = static_cast<const char *>(std::memchr(bytes, 0x1A, got));
        if (end)
            return std::string_view(bytes, std::size_t(end - bytes));
        if (got < wanted)
            return std::string_view(bytes, got); // to the end of the file
        wanted *= 2;
    }
}

std::optional<std::string_view> MemoFile::readFromBatch(std::uint64_t start) const
{
    if (m_pending.size() != 0 && start >= m_pendingStart)
        return std::nullopt; // a text not yet written
    std::size_t available = 0;
    const char *bytes = m_batch.find(std::size_t(start), available);
    if (!bytes)
        return std::nullopt;
    if (m_format == MemoFormat::DBase4) {
        if (available < DBase4Head)
            return std::nullopt;
        if (std::memcmp(bytes, DBase4Mark, sizeof DBase4Mark) == 0) {
            const std::uint32_t length = readLe32(bytes + 4);
            if (length < DBase4Head)
                return std::string_view();
            const std::size_t textLength = length - DBase4Head;
            if (available - DBase4Head < textLength)
                return std::nullopt;
            const char *text = bytes + DBase4Head;
            const char *end = static_cast<const char *>(std::memchr(text, 0x1A, textLength));
            return std::string_view(text, end ? std::size_t(end - text) : textLength);
        }
    }
    const char *end = static_cast<const char *>(std::memchr(bytes, 0x1A, available));
    if (!end)
        return std::nullopt;
    return std::string_view(bytes, std::size_t(end - bytes));
}

void MemoFile::readAhead(std::vector<std::uint32_t> &blocks)
{
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    // Where texts lie one after another, their run is read whole; the
    // last text of a run is read as far as kTextAhead, which short notes
    // do not pass, or less where the batch has no room for that much of
    // each (but its first block).
    constexpr std::size_t kTextAhead = 1024;
    const std::size_t length = std::max(
        m_blockSize, std::min(kTextAhead, kBatchBytes / std::max<std::size_t>(1, blocks.size())));
    m_spans.clear();
    for (const std::uint32_t block : blocks) {
        const std::uint64_t start = std::uint64_t(block) * m_blockSize;
        if (block == 0 || (m_pending.size() != 0 && start >= m_pendingStart))
            continue;
        m_spans.push_back({std::size_t(start), length});
    }
    m_batch.read(m_spans, kBridgeBytes,
                 [this](ReadPart *parts, std::size_t count) { readParts(parts, count); });
}

std::uint32_t MemoFile::append(std::string_view bytes)
{
    // New text always goes after everything in the file: a damaged header's
    // next block, or a dBase IV free list, can point anywhere.
    if (m_pending.size() == 0) {
        const std::size_t used = (fileSize() + m_blockSize - 1) / m_blockSize;
        m_pendingStart = std::max<std::size_t>(used, 1) * m_blockSize;
    }
    const std::size_t block = (m_pendingStart + m_pending.size()) / m_blockSize;
    if (block > 0xFFFFFFF0u)
        throw Error(
            QStringLiteral("Soubor poznámek %1 je plný: další poznámku do něj nelze uložit.")
                .arg(QDir::toNativeSeparators(m_path)));
    // The text with its head or end mark, and the last block filled with
    // zeros as dBase leaves it, placed with one growth of the pending bytes.
    const bool dBase4 = m_format == MemoFormat::DBase4;
    const std::size_t at = m_pending.size();
    const std::size_t filled = at + bytes.size() + (dBase4 ? DBase4Head : 2);
    const std::size_t end = (filled + m_blockSize - 1) / m_blockSize * m_blockSize;
    m_pending.resize(end);
    char *to = m_pending.data() + at;
    if (dBase4) {
        std::memcpy(to, DBase4Mark, sizeof DBase4Mark);
        writeLe32(to + 4, std::uint32_t(bytes.size() + DBase4Head));
        to += DBase4Head;
    }
    if (!bytes.empty())
        std::memcpy(to, bytes.data(), bytes.size());
    if (!dBase4) {
        to[bytes.size()] = '\x1A';
        to[bytes.size() + 1] = '\x1A';
    }
    std::memset(m_pending.data() + filled, 0, end - filled);
    m_nextBlock = std::uint32_t((m_pendingStart + end) / m_blockSize);
    return std::uint32_t(block);
}

void MemoFile::reserve(std::size_t bytes)
{
    // texts are written with the rows, in pieces: room for one such piece
    m_pending.reserve(m_pending.size() + std::min(bytes, kPendingRoom));
}

void MemoFile::flush()
{
    if (m_pending.size() == 0 && !m_unsynced)
        return;
    // The texts reach the disk before anything that points at them: the
    // header's next free block, and the rows written after this. A pointer
    // a power cut kept without its text would name text that is not there.
    write();
    sync();
    char next[4];
    writeLe32(next, m_nextBlock);
    writeAt(0, next, 4);
    // And the next free block before the rows: other programs put their
    // new texts where it points, which would be over these ones were it
    // lost.
    sync();
    m_unsynced = false;
    noteFile();
}

void MemoFile::write()
{
    if (m_pending.size() == 0)
        return;
    writeAt(m_pendingStart, m_pending.data(), m_pending.size());
    m_unsynced = true;
    noteFile();
    // pieces read before end where the new texts begin
    m_cache.drop(m_pendingStart / kPieceBytes,
                 (m_pendingStart + m_pending.size() - 1) / kPieceBytes);
    m_batch.drop(m_pendingStart, m_pendingStart + m_pending.size());
    m_lastPiece = kNoPiece;
    m_pending.resize(0);
}

} // namespace dbase::detail
