#include "RecordFile.h"

#include "LittleEndian.h"
#include "SystemReason.h"
#include "dbase/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace dbase::detail {

namespace {

// Writes made by this program's tables, per real path: a table on the same
// file as another sees their writes even within one tick of the file's time.
QHash<QString, quint64> &writeCounts()
{
    static QHash<QString, quint64> counts;
    return counts;
}

} // namespace

QString RecordFile::nativePath() const
{
    return QDir::toNativeSeparators(m_path);
}

namespace {

// Opens the file and reads its header alone; throws Error naming the file
// when it is missing, cannot be opened, or its header is damaged or foreign.
DbfHeader openHeader(PosixFile &file, const QString &path, bool write, std::size_t &fileSize)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!file.open(path, write)) {
        if (errno == ENOENT)
            throw Error(
                QStringLiteral("Soubor tabulky %1 neexistuje. Obnovte jej ze zálohy.").arg(shown));
        throw Error(
            QStringLiteral("Tabulku %1 nelze otevřít: %2.").arg(shown, systemReason(errno)));
    }
    bool regular = false;
    if (!file.status(fileSize, regular) || !regular)
        throwDamaged(path, QStringLiteral("nejde o obyčejný soubor"));
    // the fixed part first: it says how long the whole header is
    char first[32] = {};
    const std::size_t got = file.readAt(0, first, sizeof first);
    std::vector<char> header(first, first + got);
    if (got == 32) {
        const std::size_t length = std::min<std::size_t>(readLe16(first + 8), fileSize);
        header.resize(std::max<std::size_t>(length, 32));
        if (length > 32 && file.readAt(32, header.data() + 32, length - 32) != length - 32)
            throwDamaged(path, QStringLiteral("její hlavičku nelze přečíst"));
    }
    return DbfHeader::parse(header.data(), header.size(), fileSize, path);
}

} // namespace

DbfHeader RecordFile::readHeader(const QString &path)
{
    PosixFile file;
    std::size_t fileSize = 0;
    return openHeader(file, path, false, fileSize);
}

void RecordFile::open(const QString &path, bool write)
{
    m_path = path;
    std::size_t fileSize = 0;
    takeHeader(openHeader(m_file, path, write, fileSize));
    const std::size_t bytes = std::size_t(m_count) * std::size_t(recordLength());
    m_rows.resize(bytes);
    if (m_file.readAt(std::size_t(m_header.headerLength), m_rows.data(), bytes) != bytes)
        damaged(QStringLiteral("její záznamy nelze přečíst"));
    m_live = 0;
    for (std::uint32_t r = 0; r < m_count; ++r)
        m_live += isLive(r) ? 1 : 0;
    m_key = QFileInfo(path).canonicalFilePath();
    noteRead();
}

void RecordFile::openFromMemory(const QString &name, const QByteArray &bytes)
{
    m_path = name;
    const std::size_t size = std::size_t(bytes.size());
    takeHeader(DbfHeader::parse(bytes.constData(), size, size, m_path));
    m_rows.resize(std::size_t(m_count) * std::size_t(recordLength()));
    if (m_rows.size())
        std::memcpy(m_rows.data(), bytes.constData() + m_header.headerLength, m_rows.size());
    m_live = 0;
    for (std::uint32_t r = 0; r < m_count; ++r)
        m_live += isLive(r) ? 1 : 0;
}

void RecordFile::takeHeader(DbfHeader header)
{
    m_header = std::move(header);
    m_count = m_flushed = m_header.count;
    m_headerDirty = m_touched = false;
}

void RecordFile::close()
{
    m_file.close();
    m_rows.clear();
    m_header = DbfHeader();
    m_count = m_live = m_flushed = 0;
    m_headerDirty = m_touched = false;
    m_key.clear();
}

qint64 RecordFile::numberOf(const char *record) const
{
    if (record >= m_rows.data() && record < m_rows.data() + m_rows.size())
        return (record - m_rows.data()) / recordLength() + 1;
    return 0;
}

void RecordFile::store(qint64 record, const char *bytes)
{
    const std::size_t length = std::size_t(recordLength());
    if (record < qint64(m_flushed)) {
        m_file.writeAt(std::size_t(m_header.headerLength) + std::size_t(record) * length, bytes,
                       length);
        if (!m_touched)
            m_headerDirty = true; // today's date
        noteWrite();
    }
    char *target = m_rows.data() + std::size_t(record) * length;
    if (target != bytes)
        std::memcpy(target, bytes, length);
}

void RecordFile::setMark(qint64 record, char mark)
{
    char *at = m_rows.data() + std::size_t(record) * std::size_t(recordLength());
    const bool wasLive = *at != '*';
    *at = mark;
    m_live = m_live - (wasLive ? 1 : 0) + (mark != '*' ? 1 : 0);
}

void RecordFile::append(const char *bytes)
{
    if (m_count == 0xFFFFFFFFu)
        throw Error(QStringLiteral("Tabulka %1 je plná: další záznam do ní nelze přidat.")
                        .arg(nativePath()));
    m_rows.append(bytes, std::size_t(recordLength()));
    ++m_count;
    if (bytes[0] != '*')
        ++m_live;
}

void RecordFile::dropLast()
{
    const char *last = row(m_count - 1);
    if (last[0] != '*')
        --m_live;
    --m_count;
    // the rows may be in the file already, with only the header unwritten
    if (m_flushed > m_count)
        m_flushed = m_count;
    m_rows.resize(m_rows.size() - std::size_t(recordLength()));
}

void RecordFile::flush()
{
    if (m_count > m_flushed) {
        const std::size_t length = std::size_t(recordLength());
        const std::size_t start = std::size_t(m_flushed) * length;
        const std::size_t size = std::size_t(m_count - m_flushed) * length;
        const char eofMark = 0x1A;
        m_file.writeAt(std::size_t(m_header.headerLength) + start, m_rows.data() + start, size,
                       &eofMark, 1);
        m_flushed = m_count;
        m_headerDirty = true;
    }
    if (m_headerDirty) {
        writeHeader();
        noteWrite();
    }
}

void RecordFile::writeHeader()
{
    char head[8];
    head[0] = char(m_header.version);
    stampToday(head + 1);
    writeLe32(head + 4, m_flushed);
    m_file.writeAt(0, head, sizeof head);
    m_headerDirty = false;
    m_touched = true;
}

void RecordFile::dropIndexClaim()
{
    if (!m_header.indexClaim)
        return;
    const char none = 0;
    m_file.writeAt(28, &none, 1);
    m_header.indexClaim = false;
    noteWrite();
}

void RecordFile::noteRead()
{
    m_seenWrites = m_key.isEmpty() ? 0 : writeCounts().value(m_key);
    m_file.stamp(m_seenSize, m_seenChange);
}

void RecordFile::noteWrite()
{
    if (!m_file.isOpen())
        return;
    if (!m_key.isEmpty())
        m_seenWrites = ++writeCounts()[m_key];
    m_file.stamp(m_seenSize, m_seenChange);
}

bool RecordFile::changedOnDisk() const
{
    if (!m_file.isOpen())
        return false;
    if (!m_key.isEmpty() && writeCounts().value(m_key) != m_seenWrites)
        return true;
    std::size_t size = 0;
    qint64 changed = 0;
    if (!m_file.stamp(size, changed))
        return true;
    if (size != m_seenSize || changed != m_seenChange)
        return true;
    char count[4] = {};
    return m_file.readAt(4, count, sizeof count) != sizeof count || readLe32(count) != m_flushed;
}

void RecordFile::reread()
{
    const QString path = m_path;
    close();
    open(path);
}

void RecordFile::writeByte(qint64 record, int offset, char byte)
{
    const std::size_t length = std::size_t(recordLength());
    m_file.writeAt(std::size_t(m_header.headerLength) + std::size_t(record) * length +
                       std::size_t(offset),
                   &byte, 1);
    m_rows.data()[std::size_t(record) * length + std::size_t(offset)] = byte;
    noteWrite();
}

} // namespace dbase::detail
