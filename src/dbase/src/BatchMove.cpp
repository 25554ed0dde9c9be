#include "dbase/Table.h"

#include "TablePrivate.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace dbase {

using detail::CodePage;
using detail::Column;

namespace {

bool isNumeric(const Column &c)
{
    return c.type == 'N' || c.type == 'F';
}

// Text bytes of the source's code page as the destination's, byte for
// byte: what reading the text and writing it back gives, without making a
// string of every value. A byte whose way through text this cannot follow
// (one the destination's page lacks, the memo end mark, a line end) maps
// to -1, and its value then takes the text path, which also gives the
// message of a value that cannot be stored.
class Recoder
{
public:
    Recoder(const CodePage &from, const CodePage &to)
    {
        for (int b = 0; b < 256; ++b) {
            const char16_t c = from.toUnicode(static_cast<unsigned char>(b));
            const int mapped = to.fromUnicode(c);
            const bool lineEnd = c == u'\r' || c == u'\n';
            m_map[std::size_t(b)] = std::int16_t(
                mapped < 0 || mapped == 0x1A || (lineEnd && mapped != b) ? -1 : mapped);
        }
    }

    // A text column's value, when both columns are as wide: the trimmed
    // value recoded, blanks after it. False when the text path must take it.
    bool text(const char *from, char *to, int width) const
    {
        const int length = detail::trimmedLength(from, width);
        for (int i = 0; i < length; ++i) {
            const std::int16_t mapped = m_map[static_cast<unsigned char>(from[i])];
            if (mapped < 0)
                return false;
            to[i] = char(mapped);
        }
        std::memset(to + length, ' ', std::size_t(width - length));
        return true;
    }

    // A memo's stored text recoded into out. The text path turns each line
    // end into CR LF: a line feed without its carriage return, or one after
    // "\r\r", comes out otherwise, so such a memo takes the text path.
    bool memo(std::string_view stored, QByteArray &out) const
    {
        if (!detail::ValueCodec::memoBytesAsStored(stored))
            return false;
        out.resize(qsizetype(stored.size()));
        char *to = out.data();
        for (std::size_t i = 0; i < stored.size(); ++i) {
            const auto byte = static_cast<unsigned char>(stored[i]);
            const std::int16_t mapped = m_map[byte];
            if (mapped < 0)
                return false;
            to[i] = char(mapped);
        }
        return true;
    }

private:
    std::array<std::int16_t, 256> m_map;
};

// Fills destination records from source rows, columns matched by position.
// Every value is read before it is copied: bytes that are not a value of
// their column's type stop the move, naming the row and the field, so no
// destination takes bytes that neither this engine nor another reader can
// read back. Equal columns are copied byte for byte (the common case, and
// exact); text and memos are recoded byte for byte between the code pages;
// numbers convert as numbers; anything else goes through text.
class RowMover
{
public:
    RowMover(TablePrivate &source, TablePrivate &destination)
        : m_source(source), m_destination(destination),
          m_recoder(source.file.codePage(), destination.file.codePage()),
          m_samePage(&source.file.codePage() == &destination.file.codePage())
    {
    }

    void convert(const char *from, char *to)
    {
        const std::size_t pairs =
            std::min(m_source.file.columns().size(), m_destination.file.columns().size());
        std::memset(to, ' ', std::size_t(m_destination.file.recordLength()));
        for (std::size_t i = 0; i < pairs; ++i) {
            const int column = int(i);
            const Column &a = m_source.file.column(column);
            const Column &b = m_destination.file.column(column);
            if (!a.supported || !b.supported)
                continue;
            const bool text = a.type == 'C' || a.type == 'M';
            if (!text && !m_source.values.holdsValue(column, from))
                m_source.values.refuseValue(column, from);
            const bool sameShape =
                a.type == b.type && a.width == b.width && a.decimals == b.decimals;
            // A NUL, a blank to this engine, makes other readers refuse a
            // number, a logical or a date: such a value is written anew.
            if (sameShape && (text ? a.type == 'C' && m_samePage
                                   : !std::memchr(a.in(from), '\0', std::size_t(a.width))))
                std::memcpy(b.in(to), a.in(from), std::size_t(a.width));
            else if (!(sameShape && a.type == 'C' &&
                       m_recoder.text(a.in(from), b.in(to), a.width)) &&
                     !(a.type == 'M' && b.type == 'M' && moveMemo(column, from, to)))
                convertThroughValue(column, a, b, from, to);
        }
    }

private:
    void convertThroughValue(int column, const Column &a, const Column &b, const char *from,
                             char *to)
    {
        if (isNumeric(a) && isNumeric(b)) {
            bool empty = false;
            const double v = m_source.values.number(column, from, &empty);
            if (!empty)
                intoDestination(column, from,
                                [&] { m_destination.values.setNumber(column, to, v); });
        } else {
            const QString value = m_source.text(column, from);
            intoDestination(column, from, [&] { m_destination.setText(column, to, value, true); });
        }
    }

    // A value the destination's column cannot hold stops the move; the
    // message says which row and field of the source it is.
    template <class Write> void intoDestination(int column, const char *from, Write &&write)
    {
        try {
            write();
        } catch (const Error &error) {
            throw Error(QStringLiteral("Hodnotu %1 tabulky %2 nelze převést: %3")
                            .arg(m_source.fieldOfRow(column, from), m_source.file.nativePath(),
                                 error.message()));
        }
    }

    // Appends a memo's stored bytes, recoded, to the destination's memo
    // file. False when the memo must take the text path.
    bool moveMemo(int column, const char *from, char *to)
    {
        std::string_view stored;
        try {
            stored = m_source.storedMemo(column, from).value_or(std::string_view());
        } catch (const Error &) {
            return false; // the text path reads it again and gives its message
        }
        if (!m_recoder.memo(stored, m_bytes))
            return false;
        m_destination.storeMemo(m_destination.file.column(column).in(to),
                                std::string_view(m_bytes.constData(), std::size_t(m_bytes.size())));
        return true;
    }

    TablePrivate &m_source;
    TablePrivate &m_destination;
    Recoder m_recoder;
    bool m_samePage;
    QByteArray m_bytes; // one memo on its way, its room kept from memo to memo
};

// Appends every visible source row as one bulk append: rows, memos, the
// header and the indexes are brought up to date once at the end, also
// when a row fails half-way. Room for all rows and memos is made once, so
// that the growing files are not copied over and over in memory.
void appendRows(TablePrivate &source, TablePrivate &destination)
{
    std::vector<char> record(std::size_t(destination.file.recordLength()));
    RowMover mover(source, destination);
    destination.file.reserve(source.file.count()); // live() would read the source once more
    if (destination.file.header().memoFormat != detail::MemoFormat::None &&
        source.file.header().memoFormat != detail::MemoFormat::None)
        destination.memo.reserve(std::size_t(QFileInfo(source.memo.path()).size()));
    const bool wasBulk = destination.bulk;
    destination.bulk = true;
    std::uint32_t added = 0;
    try {
        for (qint64 r = source.scan(-1, true); r >= 0; r = source.scan(r, true)) {
            mover.convert(source.file.row(r), record.data());
            destination.appendRecord(record.data());
            ++added;
        }
    } catch (...) {
        destination.bulk = wasBulk;
        if (added)
            destination.changedRows(true);
        destination.indexes.markStale();
        if (!destination.bulk)
            destination.flush();
        throw;
    }
    destination.bulk = wasBulk;
    if (added) {
        destination.changedRows(true);
        destination.indexes.markStale();
        destination.invalidateCount();
    }
    if (!destination.bulk)
        destination.flush();
}

} // namespace

BatchMove::BatchMove(QObject *parent) : QObject(parent)
{
}

void BatchMove::setSource(Table *source)
{
    m_source = source;
}

void BatchMove::setDestination(Table *destination)
{
    m_destination = destination;
}

void BatchMove::execute()
{
    if (!m_source || !m_destination)
        throw Error(QStringLiteral("Přesun záznamů potřebuje zdrojovou i cílovou tabulku."));
    Table &source = *m_source;
    Table &destination = *m_destination;
    // each table is left open or closed as it was found
    const bool sourceWasOpen = source.isActive();
    const bool destinationWasOpen = destination.isActive();
    source.open();
    try {
        destination.open();
    } catch (...) {
        if (!sourceWasOpen)
            source.close();
        throw;
    }
    auto finish = [&]() {
        if (!sourceWasOpen)
            source.close();
        if (!destinationWasOpen)
            destination.close();
    };
    try {
        TablePrivate &s = *source.d;
        TablePrivate &t = *destination.d;
        s.checkBrowseMode();
        t.checkBrowseMode();
        t.checkWritable();
        detail::WriteScope scope(t.bulkState());
        t.beginWrite();
        t.checkSound();
        try {
            appendRows(s, t);
        } catch (...) {
            // the rows moved before the failure stay, as they always did
            scope.commit();
            throw;
        }
        scope.commit();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (destination.isActive())
        destination.first();
}

} // namespace dbase
