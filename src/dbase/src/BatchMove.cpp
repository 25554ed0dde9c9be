#include "dbase/Table.h"

#include "TablePrivate.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace dbase {

using detail::Column;

namespace {

bool isNumeric(const Column &c)
{
    return c.type == 'N' || c.type == 'F';
}

// Fills a destination record from a source row, columns matched by
// position. Equal columns are copied byte for byte (the common case, and
// exact); numbers convert as numbers; anything else goes through text.
void convertRow(TablePrivate &source, const char *from, TablePrivate &destination, char *to)
{
    const std::size_t pairs =
        std::min(source.file.columns().size(), destination.file.columns().size());
    std::memset(to, ' ', std::size_t(destination.file.recordLength()));
    for (std::size_t i = 0; i < pairs; ++i) {
        const int column = int(i);
        const Column &a = source.file.column(column);
        const Column &b = destination.file.column(column);
        if (!a.supported || !b.supported)
            continue;
        const bool sameBytes =
            a.type == b.type && a.width == b.width && a.decimals == b.decimals && a.type != 'M' &&
            (a.type != 'C' || &source.file.codePage() == &destination.file.codePage());
        if (sameBytes) {
            std::memcpy(b.in(to), a.in(from), std::size_t(a.width));
        } else if (isNumeric(a) && isNumeric(b)) {
            bool empty = false;
            const double v = source.values.number(column, from, &empty);
            if (!empty)
                destination.values.setNumber(column, to, v);
        } else {
            destination.setText(column, to, source.text(column, from), true);
        }
    }
}

// Appends every visible source row as one bulk append: rows, memos, the
// header and the indexes are brought up to date once at the end, also
// when a row fails half-way.
void appendRows(TablePrivate &source, TablePrivate &destination)
{
    std::vector<char> record(std::size_t(destination.file.recordLength()));
    const bool wasBulk = destination.bulk;
    destination.bulk = true;
    std::uint32_t added = 0;
    try {
        for (qint64 r = source.scan(-1, true); r >= 0; r = source.scan(r, true)) {
            convertRow(source, source.file.row(r), destination, record.data());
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
        appendRows(s, t);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (destination.isActive())
        destination.first();
}

} // namespace dbase
