#include "MemoFile.h"

#include "FileNames.h"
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

void throwPastEnd(const QString &memoPath, const QString &owner)
{
    throw Error(QStringLiteral("Soubor poznámek %1 je poškozený: poznámka %2 leží za jeho koncem. "
                               "Poznámku nelze přečíst a záznam nelze upravit; obnovte soubory "
                               "tabulky ze zálohy.")
                    .arg(QDir::toNativeSeparators(memoPath), owner));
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
    m_loaded = false;
}

void MemoFile::openFromMemory(const QString &name, const QByteArray &bytes, MemoFormat format)
{
    m_path = name;
    m_format = format;
    readHeader(bytes.constData(), std::size_t(bytes.size()));
    m_bytes.resize(std::size_t(bytes.size()));
    std::memcpy(m_bytes.data(), bytes.constData(), std::size_t(bytes.size()));
    m_loaded = true;
    m_flushed = m_bytes.size();
}

void MemoFile::close()
{
    m_file.close();
    m_bytes.clear();
    m_loaded = false;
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
}

void MemoFile::load()
{
    if (m_loaded)
        return;
    std::size_t size = 0;
    bool regular = false;
    if (!m_file.status(size, regular))
        throw Error(QStringLiteral("Soubor poznámek %1 nelze přečíst.")
                        .arg(QDir::toNativeSeparators(m_path)));
    m_bytes.resize(size);
    // a file cut short reads as far as it goes; pointers past that fail
    m_bytes.resize(m_file.readAt(0, m_bytes.data(), size));
    m_flushed = m_bytes.size();
    m_loaded = true;
}

std::string_view MemoFile::read(std::uint32_t block, const QString &owner)
{
    load();
    const std::uint64_t start = std::uint64_t(block) * m_blockSize;
    const std::uint64_t size = m_bytes.size();
    auto pastEnd = [&]() { throwPastEnd(m_path, owner); };
    if (start >= size)
        pastEnd();
    const char *base = m_bytes.data();
    if (m_format == MemoFormat::DBase4 && start + DBase4Head <= size &&
        std::memcmp(base + start, DBase4Mark, sizeof DBase4Mark) == 0) {
        const std::uint32_t length = readLe32(base + start + 4);
        if (length < DBase4Head)
            return {};
        if (start + length > size)
            pastEnd();
        // some writers end the text with the dBase III mark as well
        const char *text = base + start + DBase4Head;
        const std::size_t textLength = length - DBase4Head;
        const char *end = static_cast<const char *>(std::memchr(text, 0x1A, textLength));
        return std::string_view(text, end ? std::size_t(end - text) : textLength);
    }
    // dBase III: the text runs to the end-of-text mark
    const char *text = base + start;
    const char *end = static_cast<const char *>(std::memchr(text, 0x1A, std::size_t(size - start)));
    return std::string_view(text, end ? std::size_t(end - text) : std::size_t(size - start));
}

std::uint32_t MemoFile::append(const QByteArray &bytes)
{
    load();
    // New text always goes after everything in the file: a damaged header's
    // next block, or a dBase IV free list, can point anywhere.
    const std::size_t block = std::max<std::size_t>(blocksUsed(), 1);
    if (block > 0xFFFFFFF0u)
        throw Error(
            QStringLiteral("Soubor poznámek %1 je plný: další poznámku do něj nelze uložit.")
                .arg(QDir::toNativeSeparators(m_path)));
    const std::size_t start = block * m_blockSize;
    const std::size_t old = m_bytes.size();
    if (start > old) {
        m_bytes.resize(start);
        std::memset(m_bytes.data() + old, 0, start - old);
    }
    if (m_flushed > start)
        m_flushed = start;
    if (m_format == MemoFormat::DBase4) {
        char head[DBase4Head];
        std::memcpy(head, DBase4Mark, sizeof DBase4Mark);
        writeLe32(head + 4, std::uint32_t(bytes.size() + DBase4Head));
        m_bytes.append(head, DBase4Head);
        m_bytes.append(bytes.constData(), std::size_t(bytes.size()));
    } else {
        m_bytes.append(bytes.constData(), std::size_t(bytes.size()));
        m_bytes.append("\x1A\x1A", 2);
    }
    // the last block filled with zeros, as dBase leaves it
    const std::size_t filled = m_bytes.size();
    const std::size_t end = blocksUsed() * m_blockSize;
    m_bytes.resize(end);
    std::memset(m_bytes.data() + filled, 0, end - filled);
    m_nextBlock = std::uint32_t(end / m_blockSize);
    return std::uint32_t(block);
}

void MemoFile::reserve(std::size_t bytes)
{
    load();
    m_bytes.reserve(m_bytes.size() + bytes);
}

void MemoFile::flush()
{
    if (!m_loaded || m_bytes.size() <= m_flushed)
        return;
    m_file.writeAt(m_flushed, m_bytes.data() + m_flushed, m_bytes.size() - m_flushed);
    char next[4];
    writeLe32(next, m_nextBlock);
    m_file.writeAt(0, next, 4);
    m_flushed = m_bytes.size();
}

} // namespace dbase::detail
