#include "dbase/Table.h"

#include "FileNames.h"
#include "LittleEndian.h"
#include "NumberText.h"
#include "SortKey.h"
#include "TablePrivate.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace dbase {

using detail::Column;
using detail::compatible;
using detail::fieldDefOf;
using detail::findCaseInsensitive;
using detail::MemoFormat;
using detail::normaliseFolder;
using detail::readLe16;
using detail::readLe32;
using detail::SortIndex;
using detail::trimmedLength;
using detail::typeName;
using detail::writeLe32;

namespace {

const char *const NotEditing = "Dataset not in edit or insert mode";

} // namespace

// ---------------------------------------------------------------- opening

void TablePrivate::openFiles()
{
    QString name = tableName;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".dbf");
    file.open(findCaseInsensitive(folder.isEmpty() ? QString() : folderKey, name));
    readOnly = !file.isWritable();
    const MemoFormat format = file.header().memoFormat;
    if (format != MemoFormat::None) {
        memo.open(file.path(), format, !readOnly);
        readOnly = readOnly || !memo.isWritable();
    }
}

void TablePrivate::activate()
{
    bindFields();
    values.setDecimalPoint(QLocale().decimalPoint().at(0));
    state = TableState::Browse;
    active = true;
    if (!indexNames.isEmpty())
        index = indexes.indexFor(indexNames);
    if (filter.enabled)
        filter.compile(file);
}

void TablePrivate::bindFields()
{
    if (!declared.isEmpty()) {
        for (auto &field : fields) {
            const int column = columnOf(field->m_def.name);
            if (column < 0)
                throw Error(QStringLiteral("Field '%1' not found in the table %2.")
                                .arg(field->m_def.name, file.nativePath()));
            const Column &c = file.column(column);
            if (!compatible(field->m_def.type, c))
                throw Error(
                    QStringLiteral(
                        "Type mismatch for field '%1' in the table %2, expecting: %3 actual: %4.")
                        .arg(field->m_def.name, file.nativePath(),
                             typeName(char(field->m_def.type)), typeName(c.type)));
            field->m_column = column;
            file.setSmallInt(column, field->m_def.smallInt);
        }
        return;
    }
    std::vector<int> supported;
    for (int i = 0; i < int(file.columns().size()); ++i) {
        if (file.column(i).supported)
            supported.push_back(i);
    }
    bool same = fields.size() == supported.size();
    for (std::size_t i = 0; same && i < supported.size(); ++i) {
        const Column &c = file.column(supported[i]);
        same = fields[i]->m_def.name.compare(c.name, Qt::CaseInsensitive) == 0 &&
               fields[i]->m_def.type == fieldDefOf(c).type;
    }
    if (!same) {
        fields.clear();
        for (int i : supported)
            fields.emplace_back(new Field(*q, fieldDefOf(file.column(i))));
    }
    for (std::size_t i = 0; i < supported.size(); ++i)
        fields[i]->m_column = supported[i];
}

void TablePrivate::closeFiles()
{
    file.close();
    memo.close();
    indexes.clear();
    index = nullptr;
    editBuffer.clear();
    editMemos.clear();
    for (auto &field : fields)
        field->m_column = -1;
    current = -1;
    bof = eof = true;
    state = TableState::Inactive;
    bulk = false;
    invalidateCount();
}

void detail::openFromMemory(Table &table, const QByteArray &dbf, const QByteArray &dbt)
{
    TablePrivate *d = table.d.get();
    table.close();
    try {
        d->file.openFromMemory(QStringLiteral("memory.dbf"), dbf);
        const MemoFormat format = d->file.header().memoFormat;
        if (format != MemoFormat::None)
            d->memo.openFromMemory(QStringLiteral("memory.dbt"), dbt, format);
        d->readOnly = false; // changes stay in memory
        d->activate();
        d->setCurrent(d->scan(-1, true), true, false);
    } catch (...) {
        d->active = false;
        d->closeFiles();
        throw;
    }
}

// ---------------------------------------------------------------- values

const char *TablePrivate::currentRow() const
{
    if (state == TableState::Edit || state == TableState::Insert)
        return editBuffer.data();
    if (current < 0)
        return nullptr;
    return file.row(current);
}

QString TablePrivate::text(int column, const char *record)
{
    if (file.column(column).type == 'M')
        return memoText(column, record);
    return values.text(column, record);
}

QString TablePrivate::memoText(int column, const char *record)
{
    if (record == editBuffer.data()) {
        const auto it = editMemos.find(column);
        if (it != editMemos.end())
            return it->second.text;
    }
    const std::uint64_t block = values.memoBlock(column, record);
    if (block == 0)
        return QString();
    const Column &c = file.column(column);
    if (block > 0xFFFFFFFFu)
        throw Error(QStringLiteral("The memo file %1 is damaged: field %2 points past its end.")
                        .arg(QDir::toNativeSeparators(memo.path()), c.name));
    return values.memoText(memo.read(std::uint32_t(block), c.name));
}

void TablePrivate::setText(int column, char *record, const QString &value, bool memoNow)
{
    const Column &c = file.column(column);
    if (c.type != 'M') {
        values.setText(column, record, value);
        return;
    }
    const QByteArray bytes = values.memoBytes(column, value);
    if (memoNow)
        storeMemo(c.in(record), bytes);
    else
        editMemos[column] = {value, bytes};
}

// ---------------------------------------------------------------- writing

void TablePrivate::storeMemo(char *pointer, const QByteArray &bytes)
{
    std::uint32_t block = 0;
    if (!bytes.isEmpty()) {
        block = memo.append(bytes);
        if (!bulk)
            flush();
    }
    detail::ValueCodec::setMemoBlock(pointer, block);
}

void TablePrivate::writeMemos(char *record)
{
    for (const auto &[column, memoValue] : editMemos)
        storeMemo(record + 1 + file.column(column).offset, memoValue.bytes);
}

void TablePrivate::flush()
{
    if (!file.hasFile())
        return;
    // memo text first: a row must never point at text not yet written
    memo.flush();
    file.flush();
}

void TablePrivate::changedRows(bool keysOrText)
{
    if (keysOrText)
        file.dropIndexClaim();
}

void TablePrivate::storeRecord(qint64 record, const char *bytes)
{
    file.store(record, bytes);
    if (!bulk)
        flush();
}

void TablePrivate::appendRecord(const char *bytes)
{
    file.append(bytes);
    if (!bulk) {
        try {
            flush();
        } catch (...) {
            file.dropLast();
            throw;
        }
    }
}

// ---------------------------------------------------------------- indexes

void TablePrivate::indexInsert(std::uint32_t record)
{
    if (bulk)
        indexes.markStale();
    else
        indexes.added(record);
}

void TablePrivate::indexRemove(std::uint32_t record)
{
    if (bulk)
        indexes.markStale();
    else
        indexes.removed(record);
}

// ---------------------------------------------------------------- filters

bool TablePrivate::passes(qint64 record)
{
    const char *r = file.row(record);
    if (r[0] == '*')
        return false;
    return !filter.enabled || filter.matches(r, *this);
}

// ---------------------------------------------------------------- cursor

qint64 TablePrivate::scan(qint64 from, bool forward)
{
    if (index) {
        indexes.refresh();
        const detail::OrderedIndex &order = index->order;
        auto step = [&](detail::OrderedIndex::Pos pos) {
            return forward ? order.next(pos) : order.prior(pos);
        };
        detail::OrderedIndex::Pos pos;
        if (from < 0)
            pos = forward ? order.first() : order.last();
        else
            pos = step(order.find(std::uint32_t(from)));
        for (; pos.valid(); pos = step(pos)) {
            if (passes(order.at(pos)))
                return order.at(pos);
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

void TablePrivate::checkActive() const
{
    if (!active)
        throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TablePrivate::checkWritable() const
{
    if (readOnly)
        throw Error(QStringLiteral("The table %1 is read only.").arg(file.nativePath()));
}

void TablePrivate::checkBrowseMode()
{
    if (state != TableState::Edit && state != TableState::Insert)
        return;
    emit q->updateRecord();
    if (modified)
        q->post();
    else
        q->cancel();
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

void TablePrivate::emitRecordChanged()
{
    if (disableCount > 0)
        heldRecord = true;
    else
        emit q->recordChanged();
}

void TablePrivate::emitStateChanged()
{
    if (disableCount > 0)
        heldState = true;
    else
        emit q->stateChanged();
}

void TablePrivate::emitFieldChanged(Field *field)
{
    if (disableCount == 0)
        emit q->fieldChanged(field);
}

// ---------------------------------------------------------------- Table

Table::Table(QObject *parent) : QObject(parent), d(std::make_unique<TablePrivate>(this))
{
}

Table::~Table()
{
    try {
        close();
    } catch (...) {
    }
}

void Table::setDatabaseName(const QString &folder)
{
    const QString key = normaliseFolder(folder);
    if (key == d->folderKey)
        return;
    if (d->active)
        throw Error(QStringLiteral("Cannot perform this operation on an open dataset"));
    d->folder = folder;
    d->folderKey = key;
}

QString Table::databaseName() const
{
    return d->folder;
}

void Table::setTableName(const QString &fileName)
{
    if (fileName == d->tableName)
        return;
    if (d->active)
        throw Error(QStringLiteral("Cannot perform this operation on an open dataset"));
    d->tableName = fileName;
}

QString Table::tableName() const
{
    return d->tableName;
}

QString Table::filePath() const
{
    if (d->active)
        return d->file.path();
    return d->folderKey.isEmpty() ? d->tableName : QDir(d->folderKey).filePath(d->tableName);
}

void Table::setFieldDefs(const QVector<FieldDef> &defs)
{
    if (d->active)
        throw Error(QStringLiteral("Cannot perform this operation on an open dataset"));
    d->declared = defs;
    d->fields.clear();
    for (const FieldDef &def : defs)
        d->fields.emplace_back(new Field(*this, def));
}

QVector<FieldDef> Table::fileFieldDefs() const
{
    QVector<FieldDef> defs;
    for (const Column &c : d->file.columns()) {
        if (c.supported)
            defs.push_back(detail::fieldDefOf(c));
    }
    return defs;
}

void Table::open()
{
    if (d->active)
        return;
    try {
        d->openFiles();
        d->activate();
    } catch (...) {
        d->active = false;
        d->closeFiles();
        throw;
    }
    const qint64 first = d->scan(-1, true);
    d->current = first;
    d->bof = true;
    d->eof = first < 0;
    d->emitStateChanged();
    d->emitRecordChanged();
}

void Table::close()
{
    if (!d->active)
        return;
    std::exception_ptr failure;
    try {
        d->bulk = false;
        d->flush();
    } catch (...) {
        failure = std::current_exception();
    }
    d->active = false;
    d->closeFiles();
    d->emitStateChanged();
    d->emitRecordChanged();
    if (failure)
        std::rethrow_exception(failure);
}

bool Table::isActive() const
{
    return d->active;
}

void Table::setActive(bool active)
{
    if (active)
        open();
    else
        close();
}

TableState Table::state() const
{
    return d->state;
}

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
    if (d->visibleCount < 0) {
        qint64 n = 0;
        for (qint64 r = 0; r < qint64(d->file.count()); ++r)
            n += d->passes(r) ? 1 : 0;
        d->visibleCount = n;
    }
    return int(d->visibleCount);
}

void Table::edit()
{
    d->checkActive();
    if (d->state == TableState::Edit || d->state == TableState::Insert)
        return;
    if (d->current < 0) {
        insert();
        return;
    }
    d->checkWritable();
    d->editBuffer.assign(d->file.row(d->current), d->file.row(d->current) + d->file.recordLength());
    d->editMemos.clear();
    d->modified = false;
    d->state = TableState::Edit;
    d->emitStateChanged();
}

void Table::insert()
{
    d->checkActive();
    d->checkWritable();
    d->checkBrowseMode();
    d->savedCurrent = d->current;
    d->savedBof = d->bof;
    d->savedEof = d->eof;
    d->editBuffer.assign(std::size_t(d->file.recordLength()), ' ');
    d->editMemos.clear();
    d->modified = false;
    d->state = TableState::Insert;
    d->bof = d->eof = false;
    d->emitStateChanged();
    d->emitRecordChanged();
}

void Table::append()
{
    insert();
}

void Table::post()
{
    d->checkActive();
    if (d->state != TableState::Edit && d->state != TableState::Insert)
        throw Error(QString::fromLatin1(NotEditing));
    emit updateRecord();
    d->checkWritable();
    std::vector<char> &record = d->editBuffer; // memo pointers are filled in here
    d->writeMemos(record.data());
    if (d->state == TableState::Insert) {
        d->appendRecord(record.data());
        const std::uint32_t r = d->file.count() - 1;
        d->changedRows(true);
        d->indexInsert(r);
        d->invalidateCount();
        d->editBuffer.clear();
        d->editMemos.clear();
        d->modified = false;
        d->state = TableState::Browse;
        d->current = r;
        d->bof = d->eof = false;
        d->emitStateChanged();
        d->emitRecordChanged();
        return;
    }
    const qint64 r = d->current;
    const char *old = d->file.row(r);
    if (std::memcmp(old, record.data(), std::size_t(d->file.recordLength())) != 0) {
        bool onlyFlags = true;
        for (const Column &c : d->file.columns()) {
            if (std::memcmp(old + 1 + c.offset, record.data() + 1 + c.offset,
                            std::size_t(c.width)) != 0 &&
                !(c.supported && c.type == 'L'))
                onlyFlags = false;
        }
        // new keys first: a damaged value fails before anything is written
        const bool followed = !d->indexes.isStale() && !d->bulk;
        detail::KeyChange change;
        if (followed)
            change = d->indexes.keysAfterChange(std::uint32_t(r), record.data());
        d->changedRows(!onlyFlags);
        if (followed)
            d->indexes.takeOut(change, std::uint32_t(r));
        try {
            d->storeRecord(r, record.data());
        } catch (...) {
            d->indexes.markStale(); // rebuilt from the rows as they are
            throw;
        }
        if (!followed)
            d->indexes.markStale();
        else if (d->indexes.putBack(change, std::uint32_t(r), d->index))
            d->bof = d->eof = false;
        d->invalidateCount();
    }
    d->editBuffer.clear();
    d->editMemos.clear();
    d->modified = false;
    d->state = TableState::Browse;
    d->emitStateChanged();
    d->emitRecordChanged();
}

void Table::cancel()
{
    if (!d->active)
        return;
    if (d->state == TableState::Edit) {
        d->editBuffer.clear();
        d->editMemos.clear();
        d->modified = false;
        d->state = TableState::Browse;
        d->emitStateChanged();
        d->emitRecordChanged();
    } else if (d->state == TableState::Insert) {
        d->editBuffer.clear();
        d->editMemos.clear();
        d->modified = false;
        d->state = TableState::Browse;
        d->current = d->savedCurrent;
        d->bof = d->savedBof;
        d->eof = d->savedEof;
        if (d->current < 0)
            d->bof = d->eof = true;
        d->emitStateChanged();
        d->emitRecordChanged();
    }
}

void Table::deleteRecord()
{
    d->checkActive();
    if (d->state == TableState::Insert) {
        cancel();
        return;
    }
    if (d->current < 0)
        throw Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    d->checkWritable();
    const qint64 r = d->current;
    qint64 following = d->scan(r, true);
    if (following < 0)
        following = d->scan(r, false);
    d->changedRows(true);
    d->indexRemove(std::uint32_t(r));
    d->file.setMark(r, '*');
    try {
        d->storeRecord(r, d->file.row(r));
    } catch (...) {
        d->file.setMark(r, ' ');
        d->indexes.markStale();
        throw;
    }
    d->invalidateCount();
    const bool wasEditing = d->state == TableState::Edit;
    d->editBuffer.clear();
    d->editMemos.clear();
    d->modified = false;
    d->state = TableState::Browse;
    if (wasEditing)
        d->emitStateChanged();
    d->setCurrent(following, false, false);
}

bool Table::isModified() const
{
    return d->modified;
}

int Table::fieldCount() const
{
    return int(d->fields.size());
}

Field &Table::field(int index) const
{
    if (index < 0 || index >= int(d->fields.size()))
        throw Error(QStringLiteral("List index out of bounds (%1)").arg(index));
    return *d->fields[std::size_t(index)];
}

Field *Table::findField(const QString &name) const
{
    for (const auto &field : d->fields) {
        if (field->m_def.name.compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

Field &Table::fieldByName(const QString &name) const
{
    Field *field = findField(name);
    if (!field)
        throw Error(QStringLiteral("%1: Field '%2' not found")
                        .arg(objectName().isEmpty() ? d->tableName : objectName(), name));
    return *field;
}

void Table::setIndexFieldNames(const QString &names)
{
    if (!d->active) {
        d->indexNames = names;
        return;
    }
    if (names.trimmed().toUpper() == d->indexNames.trimmed().toUpper()) {
        d->indexNames = names;
        return;
    }
    d->checkBrowseMode();
    detail::SortIndex *ix = d->indexes.indexFor(names);
    d->indexNames = names;
    d->index = ix;
    if (d->current >= 0)
        d->bof = d->eof = false;
    d->emitRecordChanged();
}

QString Table::indexFieldNames() const
{
    return d->indexNames;
}

std::string TablePrivate::searchKey(const QString &value)
{
    checkActive();
    checkBrowseMode();
    if (!index)
        throw Error(QStringLiteral("The table %1 has no index to search: choose one first.")
                        .arg(file.nativePath()));
    indexes.refresh();
    std::string key;
    keys.ofValue(index->columns.front(), value, key);
    return key;
}

bool Table::findKey(const QString &value)
{
    std::string key = d->searchKey(value);
    key.push_back('\0'); // the whole first key field, no longer one
    const detail::OrderedIndex &order = d->index->order;
    for (auto pos = order.lowerBound(key); pos.valid(); pos = order.next(pos)) {
        const std::uint32_t r = order.at(pos);
        if (d->index->keys.get(r).substr(0, key.size()) != key)
            break;
        if (d->passes(r)) {
            d->setCurrent(r, false, false);
            return true;
        }
    }
    return false;
}

void Table::findNearest(const QString &value)
{
    const std::string key = d->searchKey(value);
    const detail::OrderedIndex &order = d->index->order;
    for (auto pos = order.lowerBound(key); pos.valid(); pos = order.next(pos)) {
        const std::uint32_t r = order.at(pos);
        if (d->passes(r)) {
            d->setCurrent(r, false, false);
            return;
        }
    }
    d->setCurrent(d->scan(-1, false), false, true);
}

void Table::setFilter(const QString &text)
{
    if (text == d->filter.text)
        return;
    const QString previous = d->filter.text;
    d->filter.text = text;
    if (d->active && d->filter.enabled) {
        d->checkBrowseMode();
        try {
            d->filter.compile(d->file);
        } catch (...) {
            d->filter.text = previous;
            d->filter.compile(d->file);
            throw;
        }
        d->invalidateCount();
        first();
    }
}

QString Table::filter() const
{
    return d->filter.text;
}

void Table::setFilterPredicate(std::function<bool(const RowView &)> predicate)
{
    d->filter.predicate = std::move(predicate);
    if (d->active && d->filter.enabled) {
        d->checkBrowseMode();
        d->invalidateCount();
        first();
    }
}

void Table::setFiltered(bool on)
{
    if (on == d->filter.enabled)
        return;
    if (!d->active) {
        d->filter.enabled = on;
        return;
    }
    d->checkBrowseMode();
    if (on)
        d->filter.compile(d->file);
    d->filter.enabled = on;
    d->invalidateCount();
    first();
}

bool Table::isFiltered() const
{
    return d->filter.enabled;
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
        throw Error(QStringLiteral("Record not found in the table %1.").arg(d->file.nativePath()));
    d->setCurrent(bookmark, false, false);
}

void Table::disableControls()
{
    ++d->disableCount;
}

void Table::enableControls()
{
    if (d->disableCount == 0)
        return;
    if (--d->disableCount > 0)
        return;
    const bool state = d->heldState;
    d->heldState = d->heldRecord = false;
    if (state)
        emit stateChanged();
    emit recordChanged();
}

bool Table::controlsDisabled() const
{
    return d->disableCount > 0;
}

void Table::beginBulkAppend()
{
    d->checkActive();
    d->bulk = true;
}

void Table::endBulkAppend()
{
    if (!d->active || !d->bulk)
        return;
    d->bulk = false;
    d->flush();
}

int Table::codePage() const
{
    return d->active ? d->file.codePage().number() : 0;
}

} // namespace dbase
