// The cursor: which rows are visible, in what order, and which one is
// current, with the beginning and end flags the program's loops test.

#include "TablePrivate.h"

#include <algorithm>

namespace dbase {

namespace {

// Whether the places (rows, or the blocks of texts) a walk asks for next lie
// about the file rather than one after another, each taking at most 'width'
// places. A walk along places one after another needs no help: the kernel
// reads such a file ahead as it goes.
bool scattered(const std::vector<std::uint32_t> &places, std::size_t width)
{
    if (places.empty())
        return false;
    const auto [first, last] = std::minmax_element(places.begin(), places.end());
    return std::size_t(*last - *first) >= width * places.size();
}

} // namespace

bool TablePrivate::passes(qint64 record)
{
    const char *r = file.row(record);
    if (r[0] == '*')
        return false; // deleted rows are never shown
    return !filter.enabled || filter.matches(r, *this);
}

qint64 TablePrivate::scan(qint64 from, bool forward)
{
    if (index) {
        indexes.refresh();
        const detail::OrderedIndex &order = index->order;
        auto step = [&](detail::OrderedIndex::Pos pos) {
            return forward ? order.next(pos) : order.prior(pos);
        };
        detail::OrderedIndex::Pos pos;
        const bool stepping = from >= 0 && order.holds(scanned, std::uint32_t(from));
        if (from < 0)
            pos = forward ? order.first() : order.last();
        else if (stepping)
            pos = step(scanned); // a walk: one step, no search
        else
            pos = step(order.find(std::uint32_t(from)));
        walkSteps = stepping && forward == walkForward ? walkSteps + 1 : 0;
        walkForward = forward;
        if (walkSteps == 0)
            rowsWholeAhead = notesWholeAhead = false;
        for (; pos.valid(); pos = step(pos)) {
            const std::uint32_t record = order.at(pos);
            if (walkSteps > 0 && !file.holds(record))
                readAhead(order, pos, forward);
            if (passes(record)) {
                scanned = pos;
                return record;
            }
            ++walkSteps; // rows the filter leaves out are walked over too
        }
        return -1;
    }
    const qint64 delta = forward ? 1 : -1;
    qint64 r = from >= 0 ? from + delta : forward ? 0 : qint64(file.count()) - 1;
    for (; r >= 0 && r < qint64(file.count()); r += delta) {
        if (passes(r))
            return r;
    }
    return -1;
}

void TablePrivate::readAhead(const detail::OrderedIndex &order, detail::OrderedIndex::Pos pos,
                             bool forward)
{
    // a batch as long as the walk so far: a long walk is likely to go on
    constexpr std::size_t kFirstBatch = 16;
    const std::size_t count = std::min(file.rowsAhead(), std::max(kFirstBatch, walkSteps));
    ahead.clear();
    for (; pos.valid() && ahead.size() < count; pos = forward ? order.next(pos) : order.prior(pos))
        ahead.push_back(order.at(pos));
    if (!rowsWholeAhead && walkSteps >= file.rowsAhead()) {
        rowsWholeAhead = true;
        if (scattered(ahead, 2))
            file.readWholeAheadWhenCold();
    }
    file.readAhead(ahead);
    notesAhead = true;
}

void TablePrivate::readNotesAhead()
{
    notesAhead = false;
    noteBlocks.clear();
    const std::vector<detail::Column> &columns = file.columns();
    for (const std::uint32_t record : ahead) {
        const char *row = file.rowAhead(record);
        if (!row)
            continue;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (columns[c].type != 'M')
                continue;
            const std::optional<std::uint64_t> block = values.readMemoBlock(int(c), row);
            if (block && *block > 0 && *block <= 0xFFFFFFFFu)
                noteBlocks.push_back(std::uint32_t(*block));
        }
    }
    // a text takes a block or a few
    if (!notesWholeAhead && walkSteps >= file.rowsAhead()) {
        notesWholeAhead = true;
        if (scattered(noteBlocks, 8))
            memo.readWholeAheadWhenCold();
    }
    memo.readAhead(noteBlocks);
}

void TablePrivate::move(bool forward)
{
    checkActive();
    checkBrowseMode();
    if (forward ? eof : bof)
        return;
    const qint64 r = scan(current, forward);
    if (r < 0) {
        // nothing further: stay, and say so
        bof = !forward;
        eof = forward;
        return;
    }
    setCurrent(r, false, false);
}

void TablePrivate::setCurrent(qint64 record, bool atBof, bool atEof)
{
    current = record;
    if (record < 0) {
        bof = eof = true;
    } else {
        bof = atBof;
        eof = atEof;
    }
    emitRecordChanged();
}

void TablePrivate::checkBrowseMode()
{
    if (!editing())
        return;
    emit q->updateRecord(); // controls holding an unsaved value write it now
    if (edit.modified)
        q->post();
    else
        q->cancel();
}

void TablePrivate::leaveEditing()
{
    edit.clear();
    state = TableState::Browse;
}

// ---------------------------------------------------------------- Table

void Table::first()
{
    d->checkActive();
    d->checkBrowseMode();
    d->setCurrent(d->scan(-1, true), true, false);
}

void Table::last()
{
    d->checkActive();
    d->checkBrowseMode();
    d->setCurrent(d->scan(-1, false), false, true);
}

void Table::next()
{
    d->move(true);
}

void Table::prior()
{
    d->move(false);
}

bool Table::bof() const
{
    return !d->active || d->bof;
}

bool Table::eof() const
{
    return !d->active || d->eof;
}

bool Table::isEmpty() const
{
    if (!d->active)
        return true;
    if (d->state == TableState::Insert)
        return false;
    return d->current < 0;
}

int Table::recordCount() const
{
    if (!d->active)
        return 0;
    if (!d->filter.enabled || d->filter.passesAll())
        return int(d->file.live());
    // counted once, until a change or another filter
    if (d->visibleCount < 0) {
        qint64 n = 0;
        for (qint64 r = 0; r < qint64(d->file.count()); ++r)
            n += d->passes(r) ? 1 : 0;
        d->visibleCount = n;
    }
    return int(d->visibleCount);
}

Bookmark Table::bookmark() const
{
    if (!d->active || d->state == TableState::Insert)
        return -1;
    return d->current;
}

void Table::gotoBookmark(Bookmark bookmark)
{
    d->checkActive();
    d->checkBrowseMode();
    if (bookmark < 0 || bookmark >= qint64(d->file.count()) || !d->file.isLive(bookmark))
        throw Error(QStringLiteral("Záznam v tabulce %1 nebyl nalezen.").arg(d->file.nativePath()));
    d->setCurrent(bookmark, false, false);
}

} // namespace dbase
