#include "RecordFile.h"

#include "Journaling.h"

#include "LittleEndian.h"
#include "SystemReason.h"
#include "dbase/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace dbase::detail {

namespace {

// What follows the last row.
constexpr char EndMark = 0x1A;

// Writes made by this program's tables, per real path of a file one of them
// has open: a table on the same file as another sees their writes even
// within one tick of the file's time. A file none has open is forgotten (a
// table that opens it later reads it afresh), so the record holds no more
// files than are open, however many a long run opens and closes.
struct Writes
{
    quint64 count = 0;
    int tables = 0;
};

QHash<QString, Writes> &writes()
{
    static QHash<QString, Writes> files;
    return files;
}

// Rows past the header's count are written with the delete mark, whatever
// their own mark: a reader that goes by the end mark rather than the count
// (dbfread does) passes over them, so no reader sees a row the header does
// not count. Their own marks go into the file once the header counts them.
// For as long as it lives, this marks every row of the bytes deleted; then
// it puts the rows' own marks back.
class HiddenRows
{
public:
    HiddenRows(char *rows, std::size_t size, std::size_t length, std::string &saved)
        : m_rows(rows), m_size(size), m_length(length), m_saved(saved)
    {
        m_saved.clear();
        for (std::size_t at = 0; at < m_size; at += m_length) {
            m_saved.push_back(m_rows[at]);
            m_rows[at] = '*';
        }
    }
    ~HiddenRows()
    {
        std::size_t i = 0;
        for (std::size_t at = 0; at < m_size; at += m_length)
            m_rows[at] = m_saved[i++];
    }
    HiddenRows(const HiddenRows &) = delete;
    HiddenRows &operator=(const HiddenRows &) = delete;

private:
    char *m_rows;
    std::size_t m_size;
    std::size_t m_length;
    std::string &m_saved;
};

// The rows a read found damaged, per real path of the file.
QHash<QString, std::set<std::uint32_t>> &damage()
{
    static QHash<QString, std::set<std::uint32_t>> rows;
    return rows;
}

} // namespace

QString RecordFile::nativePath() const
{
    return QDir::toNativeSeparators(m_path);
}

void RecordFile::noteDamage(const char *record) const
{
    const qint64 number = numberOf(record);
    if (m_key.isEmpty() || number <= 0)
        return; // a table in memory, or a new row, which only setters fill
    auto it = damage().find(m_key);
    if (it == damage().end()) {
        it = damage().insert(m_key, {});
        ++s_damagedFiles;
    }
    it->insert(std::uint32_t(number - 1));
}

bool RecordFile::damageNoted() const
{
    return !m_key.isEmpty() && damage().contains(m_key);
}

std::vector<std::uint32_t> RecordFile::damagedRows() const
{
    const auto it = damage().constFind(m_key);
    return it == damage().cend() ? std::vector<std::uint32_t>()
                                 : std::vector<std::uint32_t>(it->begin(), it->end());
}

void RecordFile::damageGone(std::uint32_t record) const
{
    const auto it = damage().find(m_key);
    if (it == damage().end())
        return;
    it->erase(record);
    if (it->empty()) {
        damage().erase(it);
        --s_damagedFiles;
    }
}

namespace {

// What a test runs between the reads of a file's length and its header.
std::function<void()> &betweenLengthAndHeader()
{
    static std::function<void()> call;
    return call;
}

// The header of the open file as it is now, with the length read just
// before it.
DbfHeader currentHeader(const PosixFile &file, const QString &path, std::size_t &fileSize)
{
    bool regular = false;
    if (!file.status(fileSize, regular) || !regular)
        throwDamaged(path, QStringLiteral("nejde o obyčejný soubor"));
    if (betweenLengthAndHeader())
        betweenLengthAndHeader()();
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

// Keeps other copies from starting a change of the file for as long as it
// lives; throws Error when a copy goes on changing it.
class WritersHeldOff
{
public:
    explicit WritersHeldOff(const PosixFile &file) : m_file(file)
    {
        if (!journaling::holdOffWriters(m_file))
            throw Error(QStringLiteral("Tabulku %1 právě mění jiná spuštěná kopie programu. "
                                       "Zkuste to prosím za chvíli znovu.")
                            .arg(QDir::toNativeSeparators(m_file.path())));
    }
    ~WritersHeldOff() { journaling::letWritersOn(m_file); }
    WritersHeldOff(const WritersHeldOff &) = delete;
    WritersHeldOff &operator=(const WritersHeldOff &) = delete;

private:
    const PosixFile &m_file;
};

// Opens the file and reads its header alone; throws Error naming the file
// when it is missing, cannot be opened, or its header is damaged or foreign.
DbfHeader openHeader(PosixFile &file, const QString &path, bool write, std::size_t &fileSize,
                     bool writeLocked = false)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!file.open(path, write)) {
        if (errno == ENOENT)
            throw Error(
                QStringLiteral("Soubor tabulky %1 neexistuje. Obnovte jej ze zálohy.").arg(shown));
        throw Error(
            QStringLiteral("Tabulku %1 nelze otevřít: %2.").arg(shown, systemReason(errno)));
    }
    if (writeLocked)
        return currentHeader(file, path, fileSize);
    try {
        return currentHeader(file, path, fileSize);
    } catch (const Error &) {
        // Another copy's append writes its rows before the header that
        // counts them, and its rollback puts the old header back before it
        // cuts the rows off: a length read before either and a header read
        // after it disagree about a sound file. The file is damaged only
        // when they still disagree while no copy may change it.
    }
    const WritersHeldOff held(file);
    return currentHeader(file, path, fileSize);
}

} // namespace

void RecordFile::setBetweenLengthAndHeaderForTesting(std::function<void()> call)
{
    betweenLengthAndHeader() = std::move(call);
}

DbfHeader RecordFile::readHeader(const QString &path)
{
    PosixFile file;
    std::size_t fileSize = 0;
    return openHeader(file, path, false, fileSize);
}

void RecordFile::open(const QString &path, bool write, bool writeLocked)
{
    m_path = path;
    std::size_t fileSize = 0;
    // A copy replacing the file holds it exclusively; once it lets go, the
    // file at the path is its new one, opened again.
    for (int attempt = 0;; ++attempt) {
        takeHeader(openHeader(m_file, path, write, fileSize, writeLocked));
        if (journaling::shareInUse(m_file) || attempt == 2)
            break;
    }
    leaveWrites();
    m_key = QFileInfo(path).canonicalFilePath();
    if (!m_key.isEmpty())
        ++writes()[m_key].tables;
    noteRead();
}

void RecordFile::leaveWrites()
{
    const auto it = writes().find(m_key);
    if (it != writes().end() && --it->tables <= 0)
        writes().erase(it);
    m_key.clear();
}

std::size_t RecordFile::filesWithWrites()
{
    return std::size_t(writes().size());
}

void RecordFile::openFromMemory(const QString &name, const QByteArray &bytes)
{
    m_path = name;
    const std::size_t size = std::size_t(bytes.size());
    m_inMemory = true;
    m_image.resize(size);
    if (size)
        std::memcpy(m_image.data(), bytes.constData(), size);
    takeHeader(DbfHeader::parse(m_image.data(), size, size, m_path));
}

void RecordFile::takeHeader(DbfHeader header)
{
    m_header = std::move(header);
    m_count = m_flushed = m_header.count;
    m_headerDirty = m_touched = false;
    const std::size_t length = std::size_t(m_header.recordLength);
    m_rowsPerPiece = std::max<std::size_t>(1, kPieceBytes / length);
    m_cache.configure(std::size_t(m_header.headerLength), m_rowsPerPiece * length, kCacheBound,
                      [this](std::size_t offset, const iovec *parts, int count) {
                          return readAt(offset, parts, count);
                      });
    m_cache.setEnd(rowOffset(m_flushed));
    m_batch.clear();
    forgetLast();
    m_tail.resize(0);
    m_marks.assign(m_count, Mark::Unknown);
    m_unknownMarks = m_count;
    m_live = 0;
}

void RecordFile::close()
{
    m_file.close();
    m_cache.clear();
    m_batch.clear();
    m_spans = {};
    forgetLast();
    m_tail.clear();
    m_image.clear();
    m_inMemory = false;
    m_marks.clear();
    m_header = DbfHeader();
    m_count = m_live = m_unknownMarks = m_flushed = 0;
    m_headerDirty = m_touched = false;
    leaveWrites();
    m_editBuffer = nullptr;
    m_editedRecord = -1;
    m_sections.clear();
    m_placedWaiting = 0;
    m_placedRead.clear();
}

const char *RecordFile::readRow(std::size_t record) const
{
    const std::size_t length = std::size_t(m_header.recordLength);
    if (!m_batch.empty()) {
        std::size_t available = 0;
        if (const char *bytes = m_batch.find(rowOffset(record), available); available >= length) {
            // the rows that follow it in the batch come as quickly
            m_lastFirst = record;
            m_lastRows = available / length;
            m_lastBytes = bytes;
            return bytes;
        }
    }
    const std::size_t piece = record / m_rowsPerPiece;
    const std::size_t first = piece * m_rowsPerPiece;
    const std::size_t rows = std::min<std::size_t>(m_rowsPerPiece, m_flushed - first);
    // the piece read may take the place of the last one
    forgetLast();
    errno = 0;
    std::size_t size = 0;
    const char *bytes = m_cache.get(piece, size);
    // fewer rows when the file is shorter than when it was opened
    const std::size_t present = std::min(rows, size / length);
    if (record - first >= present)
        cannotRead(record);
    for (std::size_t r = 0; r < present && m_unknownMarks; ++r) {
        if (m_marks[first + r] == Mark::Unknown)
            setMark(first + r, bytes[r * length]);
    }
    m_lastFirst = first;
    m_lastRows = present;
    m_lastBytes = bytes;
    return bytes + (record - first) * length;
}

void RecordFile::readAhead(const std::vector<std::uint32_t> &records) const
{
    const std::size_t length = std::size_t(m_header.recordLength);
    forgetLast();
    m_spans.clear();
    for (const std::uint32_t r : records) {
        if (r < m_flushed)
            m_spans.push_back({rowOffset(r), length});
    }
    m_batch.read(m_spans, kBridgeBytes,
                 [this](ReadPart *parts, std::size_t count) { readParts(parts, count); });
    for (const std::uint32_t r : records) {
        if (m_unknownMarks == 0)
            break;
        if (r < m_flushed && m_marks[r] == Mark::Unknown) {
            if (const char *bytes = rowAhead(r))
                setMark(r, bytes[0]);
        }
    }
}

void RecordFile::full() const
{
    throw Error(
        QStringLiteral("Tabulka %1 je plná: další záznam do ní nelze přidat.").arg(nativePath()));
}

void RecordFile::cannotRead(std::size_t record) const
{
    const int reason = errno;
    std::size_t size = 0;
    bool regular = false;
    if (m_file.status(size, regular) && size < rowOffset(record + 1))
        throw Error(QStringLiteral("Tabulka %1 se mezitím zkrátila: záznam %2 v ní již není, jiný "
                                   "program z ní odstranil záznamy. Otevřete ji znovu.")
                        .arg(nativePath())
                        .arg(record + 1));
    throw Error(QStringLiteral("Záznam %1 tabulky %2 nelze přečíst: %3.")
                    .arg(record + 1)
                    .arg(nativePath(), systemReason(reason ? reason : EIO)));
}

void RecordFile::readAllMarks() const
{
    for (std::size_t r = 0; r < m_flushed && m_unknownMarks; r += m_rowsPerPiece) {
        const std::size_t end = std::min<std::size_t>(r + m_rowsPerPiece, m_flushed);
        if (std::find(m_marks.begin() + qsizetype(r), m_marks.begin() + qsizetype(end),
                      Mark::Unknown) != m_marks.begin() + qsizetype(end))
            readRow(r);
    }
}

void RecordFile::setMark(std::size_t record, char mark) const
{
    Mark &known = m_marks[record];
    if (known == Mark::Unknown)
        --m_unknownMarks;
    else if (known == Mark::Live)
        --m_live;
    known = mark == '*' ? Mark::Deleted : Mark::Live;
    if (known == Mark::Live)
        ++m_live;
}

void RecordFile::dropRows(std::size_t first, std::size_t last)
{
    m_cache.drop(first / m_rowsPerPiece, last / m_rowsPerPiece);
    m_batch.drop(rowOffset(first), rowOffset(last + 1));
    forgetLast();
}

std::size_t RecordFile::readAt(std::size_t offset, const iovec *parts, int count) const
{
    if (!m_inMemory)
        return m_file.readAt(offset, parts, count);
    return readImage(m_image, offset, parts, count);
}

void RecordFile::writeAt(std::size_t offset, const char *bytes, std::size_t size,
                         const char *second, std::size_t secondSize)
{
    if (!m_inMemory) {
        if (second)
            m_file.writeAt(offset, bytes, size, second, secondSize);
        else
            m_file.writeAt(offset, bytes, size);
        return;
    }
    writeImage(m_image, offset, bytes, size);
    if (second)
        writeImage(m_image, offset + size, second, secondSize);
}

qint64 RecordFile::numberOf(const char *record) const
{
    if (record == m_editBuffer && record)
        return m_editedRecord + 1;
    const std::size_t length = std::size_t(recordLength());
    if (record >= m_tail.data() && record < m_tail.data() + m_tail.size())
        return qint64(m_flushed + std::size_t(record - m_tail.data()) / length) + 1;
    for (const auto &s : m_sections) {
        const ByteBuffer &w = s->waiting;
        if (record >= w.data() && record < w.data() + w.size())
            return qint64(s->written + std::size_t(record - w.data()) / length) + 1;
    }
    std::size_t piece = 0;
    std::size_t offset = 0;
    if (m_batch.locate(record, offset))
        return qint64((offset - rowOffset(0)) / length) + 1;
    if (m_cache.locate(record, piece, offset))
        return qint64(piece * m_rowsPerPiece + offset / length) + 1;
    return 0;
}

void RecordFile::checkCounted(std::size_t record) const
{
    if (record >= m_count)
        throw Error(QStringLiteral("Záznam %1 tabulky %2 nelze změnit, dokud se do ní hromadně "
                                   "přidává.")
                        .arg(record + 1)
                        .arg(nativePath()));
}

void RecordFile::store(qint64 record, const char *bytes)
{
    const std::size_t length = std::size_t(recordLength());
    const auto r = std::size_t(record);
    checkCounted(r);
    if (r < m_flushed) {
        writeAt(rowOffset(r), bytes, length);
        if (!m_touched)
            m_headerDirty = true; // today's date
        noteWrite();
        const std::size_t piece = r / m_rowsPerPiece;
        m_cache.patch(piece, (r - piece * m_rowsPerPiece) * length, bytes, length);
        m_batch.patch(rowOffset(r), bytes, length);
    } else {
        char *target = m_tail.data() + (r - m_flushed) * length;
        if (target != bytes)
            std::memmove(target, bytes, length);
    }
    setMark(r, bytes[0]);
}

void RecordFile::append(const char *bytes)
{
    if (m_count == 0xFFFFFFFFu)
        full();
    m_tail.append(bytes, std::size_t(recordLength()));
    m_marks.push_back(Mark::Unknown);
    ++m_unknownMarks;
    setMark(m_count, bytes[0]);
    ++m_count;
}

void RecordFile::beginSections(const std::vector<std::uint32_t> &sizes)
{
    abandonSections(); // sections begun before and never ended
    flush();
    dropUncounted();
    std::uint64_t first = m_count;
    for (const std::uint32_t size : sizes) {
        if (first + size > 0xFFFFFFFFu)
            full();
        auto section = std::make_unique<Section>();
        section->first = section->next = section->written = std::uint32_t(first);
        section->end = std::uint32_t(first + size);
        first += size;
        m_sections.push_back(std::move(section));
    }
    // a row not posted yet counts as deleted: it is none of the live rows
    m_marks.resize(std::size_t(first), Mark::Deleted);
}

std::uint32_t RecordFile::appendToSection(std::size_t section, const char *bytes)
{
    if (section >= m_sections.size() || m_sections[section]->next == m_sections[section]->end)
        throw Error(QStringLiteral("Do tabulky %1 přibylo více záznamů, než bylo ohlášeno. "
                                   "Přidávání bylo zrušeno; zkuste to znovu.")
                        .arg(nativePath()));
    Section &s = *m_sections[section];
    const std::size_t length = std::size_t(recordLength());
    s.waiting.append(bytes, length);
    m_placedWaiting += length;
    setMark(s.next, bytes[0]);
    return s.next++;
}

const char *RecordFile::placedRow(std::size_t record) const
{
    for (const auto &s : m_sections) {
        if (record < s->first || record >= s->next)
            continue;
        const std::size_t length = std::size_t(recordLength());
        if (record >= s->written)
            return s->waiting.data() + (record - s->written) * length;
        m_placedRead.resize(length);
        errno = 0;
        iovec part = {m_placedRead.data(), length};
        if (readAt(rowOffset(record), &part, 1) != length)
            cannotRead(record);
        return m_placedRead.data();
    }
    // a row number no row has
    throw Error(
        QStringLiteral("Záznam %1 tabulky %2 neexistuje.").arg(record + 1).arg(nativePath()));
}

void RecordFile::writeWaiting()
{
    for (const auto &s : m_sections) {
        if (s->waiting.size() == 0)
            continue;
        {
            const HiddenRows hidden(s->waiting.data(), s->waiting.size(),
                                    std::size_t(recordLength()), m_savedMarks);
            writeAt(rowOffset(s->written), s->waiting.data(), s->waiting.size());
        }
        m_placedWaiting -= s->waiting.size();
        s->written = s->next;
        s->waiting.resize(0);
        noteWrite();
    }
}

void RecordFile::endSections()
{
    if (m_sections.empty())
        return;
    for (const auto &s : m_sections) {
        if (s->next != s->end) {
            abandonSections();
            throw Error(QStringLiteral("Do tabulky %1 přibylo méně záznamů, než bylo ohlášeno. "
                                       "Přidávání bylo zrušeno; zkuste to znovu.")
                            .arg(nativePath()));
        }
    }
    flush(); // the rows of the sections, and any appended the usual way
    const std::uint32_t first = m_count;
    const std::uint32_t end = m_sections.back()->end;
    // the rows of every section, written piece by piece, are synced once
    writeAt(rowOffset(end), &EndMark, 1);
    syncBeforeCount();
    writeHeader(end);
    // counted from here on: the rows stay, shown once their marks are in
    if (end > m_count)
        dropRows(m_count, end - 1); // the last piece read held fewer rows
    m_count = m_flushed = end;
    m_cache.setEnd(rowOffset(m_flushed));
    m_sections.clear();
    showRows(first, end);
}

void RecordFile::showRows(std::uint32_t first, std::uint32_t end)
{
    showMarks(first, end, [&] {
        syncBeforeMarks();
        rewriteMarks(first, end, true);
    });
}

void RecordFile::rewriteMarks(std::uint32_t first, std::uint32_t end, bool shown)
{
    // read back and written again in pieces, each row with its own mark or
    // the delete mark
    const std::size_t length = std::size_t(recordLength());
    const std::size_t perPiece = std::max<std::size_t>(1, kTailRoom / length);
    for (std::size_t r = first; r < end; r += perPiece) {
        const std::size_t rows = std::min<std::size_t>(perPiece, end - r);
        m_tail.resize(rows * length);
        iovec part = {m_tail.data(), rows * length};
        errno = 0;
        if (readAt(rowOffset(r), &part, 1) != rows * length)
            cannotRead(r);
        for (std::size_t i = 0; i < rows; ++i)
            m_tail.data()[i * length] = shown && m_marks[r + i] != Mark::Deleted ? ' ' : '*';
        writeAt(rowOffset(r), m_tail.data(), rows * length);
    }
}

template <class F> void RecordFile::showMarks(std::uint32_t first, std::uint32_t end, F &&write)
{
    try {
        write();
    } catch (...) {
        // Counted but not shown: deleted rows for every reader, this one
        // too. A write that stopped half-way may have shown some of them;
        // they are hidden again (bytes the file has, which even a full disk
        // takes). The pieces read may hold some of them shown already; they
        // are read again.
        try {
            rewriteMarks(first, end, false);
        } catch (const Error &) {
            // the rows that were shown stay shown; the next open reads them
        }
        m_tail.resize(0);
        for (std::size_t r = first; r < end; ++r)
            setMark(r, '*');
        dropRows(first, end - 1);
        noteWrite();
        throw;
    }
    m_tail.resize(0);
    noteWrite();
}

void RecordFile::dropUncounted()
{
    // What an interrupted append of this or another program left past the
    // rows the header counts goes before new rows come, so that none of it
    // stays behind their end mark.
    // The size as this table last read or wrote the file: another
    // program's change makes a shared table read the file again first.
    const std::size_t end = rowOffset(m_flushed) + 1;
    if (!m_inMemory && m_seenSize > end && m_file.truncate(end))
        noteWrite();
}

void RecordFile::cutBack()
{
    // The file ends again after the rows the header counts, with the end
    // mark. It is cut one byte past them first, so that the mark goes into
    // a byte the file has, which even a full disk takes.
    const std::size_t end = rowOffset(m_flushed);
    if (m_inMemory) {
        m_image.resize(std::min(m_image.size(), end));
    } else if (!m_file.truncate(end + 1)) {
        return; // what is past the count stays hidden
    }
    try {
        writeAt(end, &EndMark, 1);
    } catch (const Error &) {
        // the rows past the count are hidden; readers do without the mark
    }
    noteWrite();
}

void RecordFile::abandonSections()
{
    if (m_sections.empty())
        return;
    for (std::size_t r = m_count; r < m_marks.size(); ++r) {
        if (m_marks[r] == Mark::Live)
            --m_live;
    }
    m_marks.resize(m_count);
    m_sections.clear();
    m_placedWaiting = 0;
    m_placedRead.clear();
    // rows already written past the last counted one go, and the end mark
    // comes back; a file that cannot be cut keeps them past the count,
    // hidden
    cutBack();
}

void RecordFile::dropLast()
{
    const std::size_t last = m_count - 1;
    if (last < m_flushed)
        return; // counted already: it stays, as a deleted row
    if (m_marks[last] == Mark::Unknown)
        --m_unknownMarks;
    else if (m_marks[last] == Mark::Live)
        --m_live;
    m_marks.pop_back();
    m_tail.resize(m_tail.size() - std::size_t(recordLength()));
    --m_count;
}

void RecordFile::flush()
{
    if (m_count > m_flushed)
        writeTail();
    writeWaiting();
    if (m_headerDirty) {
        writeHeader(m_flushed);
        noteWrite();
    }
}

void RecordFile::writeTail()
{
    // The rows hidden and the end mark after them, then the header's count,
    // then the rows' own marks, each step synced before the next: a kill or
    // a power cut leaves rows that no reader shows, counted or not. A
    // failure before the count cuts the file back.
    const std::size_t length = std::size_t(recordLength());
    const std::uint32_t first = m_flushed;
    dropUncounted();
    try {
        {
            const HiddenRows hidden(m_tail.data(), m_tail.size(), length, m_savedMarks);
            writeAt(rowOffset(first), m_tail.data(), m_tail.size(), &EndMark, 1);
        }
        syncBeforeCount();
        writeHeader(m_count);
    } catch (...) {
        cutBack();
        throw;
    }
    // pieces read before hold fewer rows than the file now has
    dropRows(first, m_count - 1);
    m_flushed = m_count;
    m_cache.setEnd(rowOffset(m_flushed));
    showMarks(first, m_count, [&] {
        syncBeforeMarks();
        // one row's mark alone, or the rows again with theirs
        writeAt(rowOffset(first), m_tail.data(), m_count - first == 1 ? 1 : m_tail.size());
    });
}

void RecordFile::syncBeforeCount()
{
    // A header that reached the disk before the rows it counts would count
    // rows a power cut took away: the file would end short of its count,
    // and every reader refuse it whole.
    orderingSync();
}

void RecordFile::orderingSync()
{
    // Within a transaction the journal gives a cut file its old header and
    // length back, whatever order its writes reached the disk in.
    if (!m_inMemory && !journaling::guarded(m_file))
        m_file.sync();
}

void RecordFile::syncBeforeMarks()
{
    // The rows' own marks make them rows for a reader that goes by the end
    // mark and not by the count (the end mark is on the disk already, after
    // them). Should a mark reach the disk before the count, a power cut
    // could leave such a reader a row the header does not count. A failure
    // here comes after the count is written: the rows stay, as deleted
    // rows, and the file is not cut back under them.
    orderingSync();
}

void RecordFile::writeHeader(std::uint32_t count)
{
    char head[8];
    head[0] = char(m_header.version);
    stampToday(head + 1);
    writeLe32(head + 4, count);
    writeAt(0, head, sizeof head);
    m_headerDirty = false;
    m_touched = true;
}

void RecordFile::dropIndexClaim()
{
    if (!m_header.indexClaim)
        return;
    const char none = 0;
    writeAt(28, &none, 1);
    noteWrite();
    // A changed key that reached the disk before the cleared claim would
    // leave the other programs trusting their index after a power cut. The
    // claim is cleared once, so this costs one sync per table at most.
    orderingSync();
    m_header.indexClaim = false;
}

void RecordFile::noteRead()
{
    m_seenWrites = m_key.isEmpty() ? 0 : writes().value(m_key).count;
    m_file.stamp(m_seenSize, m_seenChange);
}

void RecordFile::noteWrite()
{
    if (!m_file.isOpen())
        return;
    if (const auto it = writes().find(m_key); it != writes().end())
        m_seenWrites = ++it->count;
    m_file.stamp(m_seenSize, m_seenChange);
}

bool RecordFile::changedOnDisk() const
{
    if (!m_file.isOpen())
        return false;
    if (!m_key.isEmpty() && writes().value(m_key).count != m_seenWrites)
        return true;
    std::size_t size = 0;
    FileTime changed;
    if (!m_file.stamp(size, changed))
        return true;
    if (size != m_seenSize || changed != m_seenChange)
        return true;
    // the version, the count and the lengths: a change of any of them is
    // a file this object no longer reads right
    char head[12] = {};
    return m_file.readAt(0, head, sizeof head) != sizeof head ||
           std::uint8_t(head[0]) != m_header.version || readLe32(head + 4) != m_flushed ||
           readLe16(head + 8) != m_header.headerLength ||
           readLe16(head + 10) != m_header.recordLength;
}

bool RecordFile::rereadRow(qint64 record)
{
    const auto r = std::size_t(record);
    if (m_inMemory || !m_file.isOpen() || record < 0 || r >= m_flushed)
        return false;
    const std::size_t length = std::size_t(m_header.recordLength);
    std::string stored(length, '\0');
    errno = 0;
    if (m_file.readAt(rowOffset(r), stored.data(), length) != length)
        cannotRead(r);
    bool changed = false;
    if (holds(record)) {
        changed = std::memcmp(row(record), stored.data(), length) != 0;
        const std::size_t piece = r / m_rowsPerPiece;
        m_cache.patch(piece, (r - piece * m_rowsPerPiece) * length, stored.data(), length);
        m_batch.patch(rowOffset(r), stored.data(), length);
    }
    // A row not held is read from the file when next asked for; only the
    // mark known of it can be stale.
    const Mark known = m_marks[r];
    changed = changed || (known != Mark::Unknown && (known == Mark::Deleted) != (stored[0] == '*'));
    setMark(r, stored[0]);
    return changed;
}

void RecordFile::reread(bool writeLocked)
{
    const QString path = m_path;
    const bool write = m_file.isWritable();
    close();
    open(path, write, writeLocked);
}

void RecordFile::expectStore(qint64 record) const
{
    if (!m_inMemory && std::size_t(record) < m_flushed)
        journaling::expect(m_file, rowOffset(std::size_t(record)),
                           std::size_t(m_header.recordLength));
}

void RecordFile::expectAppend() const
{
    if (!m_inMemory && m_count == m_flushed)
        journaling::expect(m_file, rowOffset(m_flushed), std::size_t(m_header.recordLength) + 1);
}

void RecordFile::writeByte(qint64 record, int offset, char byte)
{
    const std::size_t length = std::size_t(recordLength());
    const auto r = std::size_t(record);
    checkCounted(r);
    if (r >= m_flushed) {
        m_tail.data()[(r - m_flushed) * length + std::size_t(offset)] = byte;
        return;
    }
    writeAt(rowOffset(r) + std::size_t(offset), &byte, 1);
    const std::size_t piece = r / m_rowsPerPiece;
    m_cache.patch(piece, (r - piece * m_rowsPerPiece) * length + std::size_t(offset), &byte, 1);
    m_batch.patch(rowOffset(r) + std::size_t(offset), &byte, 1);
    noteWrite();
}

} // namespace dbase::detail
