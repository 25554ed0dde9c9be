#include "TablePrivate.h"

#include "CzechWords.h"
#include "FileNames.h"
#include "SystemReason.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMetaMethod>
#include <QStringList>
#include <algorithm>

namespace dbase {

using detail::Column;
using detail::MemoFormat;

// ---------------------------------------------------------------- opening

void TablePrivate::openFiles()
{
    QString name = tableName;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".dbf");
    const QString where = folder.isEmpty() ? QString() : folderKey;
    Table::checkFileGuard(where.isEmpty() ? name : QDir(where).filePath(name));
    file.open(detail::findCaseInsensitive(where, name), !openReadOnly);
    file.setBuiltAside(builtAside);
    readOnly = !file.isWritable();
    const MemoFormat format = file.header().memoFormat;
    if (format != MemoFormat::None) {
        memo.open(file.path(), format, !readOnly);
        memo.setBuiltAside(builtAside);
        readOnly = readOnly || !memo.isWritable();
    }
}

namespace {

// The tables open in this run: a rollback of a change, this run's or one
// another copy left, gives their files old bytes, which they read again.
std::vector<TablePrivate *> &openTables()
{
    static std::vector<TablePrivate *> tables;
    return tables;
}

void readAgain(const QString &canonicalPath)
{
    const std::vector<TablePrivate *> tables = openTables();
    for (TablePrivate *table : tables) {
        const bool named = QFileInfo(table->file.path()).canonicalFilePath() == canonicalPath ||
                           (!table->memo.path().isEmpty() &&
                            QFileInfo(table->memo.path()).canonicalFilePath() == canonicalPath);
        if (!named || !table->active)
            continue;
        try {
            table->reread(true);
        } catch (const Error &) {
            // its next read reports what is wrong with the file
        }
    }
}

} // namespace

void TablePrivate::joinOpenTables(bool open)
{
    static const bool listening = [] {
        detail::setRolledBackListener(readAgain);
        return true;
    }();
    Q_UNUSED(listening);
    std::vector<TablePrivate *> &tables = openTables();
    tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
    if (open)
        tables.push_back(this);
}

void TablePrivate::activate()
{
    bindFields();
    values.setDecimalPoint(QLocale().decimalPoint().at(0));
    state = TableState::Browse;
    active = true;
    joinOpenTables(true);
    if (!indexNames.isEmpty())
        index = indexes.indexFor(indexNames);
    if (filter.enabled)
        filter.compile(file);
}

void TablePrivate::bindFields()
{
    if (!declared.isEmpty()) {
        // declared fields bind by name and must find their column
        for (auto &field : fields) {
            const int column = columnOf(field->m_def.name);
            if (column < 0)
                throw Error(QStringLiteral("Pole '%1' v tabulce %2 neexistuje.")
                                .arg(field->m_def.name, file.nativePath()));
            const Column &c = file.column(column);
            if (!detail::compatible(field->m_def.type, c))
                throw Error(
                    QStringLiteral(
                        "Pole '%1' v tabulce %2 má jiný typ, než program čeká: očekáván %3, "
                        "ve skutečnosti %4.")
                        .arg(field->m_def.name, file.nativePath(),
                             detail::typeName(char(field->m_def.type)), detail::typeName(c.type)));
            field->m_column = column;
            file.setSmallInt(column, field->m_def.smallInt);
        }
        return;
    }
    // otherwise the file's own columns; the Field objects of the last open
    // are kept when the layout is the same, so pointers to them stay valid
    std::vector<int> supported;
    for (int i = 0; i < int(file.columns().size()); ++i) {
        if (file.column(i).supported)
            supported.push_back(i);
    }
    bool same = fields.size() == supported.size();
    for (std::size_t i = 0; same && i < supported.size(); ++i) {
        const Column &c = file.column(supported[i]);
        same = fields[i]->m_def.name.compare(c.name, Qt::CaseInsensitive) == 0 &&
               fields[i]->m_def.type == detail::fieldDefOf(c).type;
    }
    if (!same) {
        fields.clear();
        for (int i : supported)
            fields.emplace_back(new Field(*q, detail::fieldDefOf(file.column(i))));
    }
    for (std::size_t i = 0; i < supported.size(); ++i)
        fields[i]->m_column = supported[i];
}

void TablePrivate::closeFiles()
{
    joinOpenTables(false);
    endBulkTransaction(false);
    file.close();
    memo.close();
    indexes.clear();
    index = nullptr;
    walkSteps = 0;
    ahead = {};
    noteBlocks = {};
    notesAhead = false;
    rowsWholeAhead = notesWholeAhead = false;
    edit.modified = false;
    edit.bytes.clear();
    edit.memos.release();
    posted = {};
    values.releaseTexts();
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

detail::CacheUse detail::cacheUse(const Table &table)
{
    const TablePrivate *d = table.d.get();
    return {d->file.cacheHeld() + d->memo.cacheHeld(), d->file.cacheBound() + d->memo.cacheBound()};
}

// ---------------------------------------------------------------- values

QString TablePrivate::memoText(int column, const char *record)
{
    if (record == edit.bytes.data()) {
        if (detail::EditBuffer::PendingMemo *pending = edit.memos.find(column)) {
            if (!pending->text)
                pending->text = values.memoText(pending->bytes);
            return *pending->text;
        }
    }
    const auto stored = storedMemo(column, record);
    return stored ? values.memoText(column, *stored) : QString();
}

std::optional<std::string_view> TablePrivate::storedMemo(int column, const char *record)
{
    const std::uint64_t block = values.memoBlock(column, record);
    if (block == 0)
        return std::nullopt;
    if (notesAhead && file.isAhead(record))
        readNotesAhead(); // the walk reads notes: those of the rows read ahead come at once
    // the owner's name is made only for the message
    const auto stored = block > 0xFFFFFFFFu ? std::nullopt : memo.read(std::uint32_t(block));
    if (!stored)
        notesPastEnd(record);
    return *stored;
}

void TablePrivate::notesPastEnd(const char *record)
{
    file.noteDamage(record);
    // Every note of the row that is not there, in one message: the
    // controls that show them then report the row once.
    QStringList fields;
    for (int c = 0; c < int(file.columns().size()); ++c) {
        const Column &column = file.column(c);
        if (column.type != 'M' || !column.supported)
            continue;
        std::uint64_t block = 0;
        try {
            block = values.memoBlock(c, record);
        } catch (const Error &) {
            continue; // not a pointer: a damage of the table, told on its own
        }
        if (block != 0 && (block > 0xFFFFFFFFu || !memo.read(std::uint32_t(block))))
            fields << column.name;
    }
    detail::throwPastEnd(memo.path(), fields, rowNumber(record));
}

qint64 TablePrivate::rowNumber(const char *record) const
{
    if (const qint64 number = file.numberOf(record))
        return number;
    return record == edit.bytes.data() && state == TableState::Edit ? current + 1 : 0;
}

QString TablePrivate::fieldOfRow(int column, const char *record) const
{
    return detail::describeField(file.column(column).name, rowNumber(record));
}

void TablePrivate::setMemoText(int column, char *record, const QString &value, bool memoNow)
{
    const QByteArray bytes = values.memoBytes(column, value);
    const std::string_view stored(bytes.constData(), std::size_t(bytes.size()));
    if (memoNow)
        storeMemo(file.column(column).in(record), stored);
    else
        edit.memos.set(column, value, stored);
}

// ---------------------------------------------------------------- checks

void TablePrivate::refuseDamaged()
{
    // The damaged rows are read afresh from both files, by a table of
    // their own: a copy from the backup put back meanwhile (the memo file
    // alone, perhaps) is what is checked, and the controls of this table
    // are not told about rows they show already.
    Table probe;
    probe.setDatabaseName(QFileInfo(file.path()).absolutePath());
    probe.setTableName(QFileInfo(file.path()).fileName());
    probe.setReadOnly(true);
    probe.open();
    QStringList rows;
    for (const std::uint32_t record : file.damagedRows()) {
        if (record < probe.d->file.count() && !probe.d->readsCleanly(record))
            rows << QString::number(record + 1);
        else
            file.damageGone(record);
    }
    if (rows.isEmpty()) {
        // sound again: this table reads the files as they are now (rows of
        // a bulk append not yet written stay)
        if (!bulk && file.unflushedBytes() == 0)
            reread();
        return;
    }
    const QString which =
        (rows.size() == 1 ? QStringLiteral("záznam ") : QStringLiteral("záznamy ")) +
        detail::listed(rows);
    throw Error(QStringLiteral("Tabulka %1 je poškozená (%2 nelze přečíst bez chyby), a proto do "
                               "ní program nic nezapíše, dokud ji neobnovíte ze zálohy.")
                    .arg(file.nativePath(), which));
}

bool TablePrivate::readsCleanly(std::uint32_t record)
{
    // the values a read can find damaged: dates and notes
    try {
        for (int c = 0; c < int(file.columns().size()); ++c) {
            const Column &column = file.column(c);
            if (!column.supported)
                continue;
            if (column.type == 'M')
                storedMemo(c, file.row(record));
            else if (column.type == 'D')
                values.text(c, file.row(record));
        }
    } catch (const Error &) {
        return false;
    }
    return true;
}

void TablePrivate::throwClosed()
{
    throw Error(QStringLiteral("Tuto operaci nelze provést se zavřenou tabulkou."));
}

void TablePrivate::throwReadOnly() const
{
    // the file that refused writing: the table's own, or its memo file
    const bool table = !file.isWritable();
    const QString path = table ? file.nativePath() : QDir::toNativeSeparators(memo.path());
    const int refused = table ? file.readOnlyReason() : memo.readOnlyReason();
    const QString why =
        refused ? detail::systemReason(refused) : QStringLiteral("soubor lze jen číst");
    throw Error(
        QStringLiteral("Tabulka %1 je jen pro čtení: změny do ní nelze uložit, protože %2.")
            .arg(table ? path
                       : QStringLiteral("%1 (soubor poznámek %2)").arg(file.nativePath(), path),
                 why));
}

void TablePrivate::throwNotEditing()
{
    throw Error(QStringLiteral("Tabulka není ve stavu úprav ani vkládání."));
}

// ---------------------------------------------------------------- notifications

void TablePrivate::countListener(const QMetaMethod &signal, int change)
{
    static const QMetaMethod methods[SignalCount] = {
        QMetaMethod::fromSignal(&Table::recordChanged),
        QMetaMethod::fromSignal(&Table::stateChanged),
        QMetaMethod::fromSignal(&Table::fieldChanged),
        QMetaMethod::fromSignal(&Table::updateRecord),
    };
    for (int s = 0; s < SignalCount; ++s) {
        // a connection to no one signal in particular counts for each
        if (signal == methods[s] || (!signal.isValid() && change > 0))
            listeners[std::size_t(s)].fetch_add(change, std::memory_order_relaxed);
    }
}

void TablePrivate::emitRecordChanged()
{
    if (disableCount > 0)
        heldRecord = true;
    else if (listened(RecordChanged))
        emit q->recordChanged();
}

void TablePrivate::emitStateChanged()
{
    if (disableCount > 0)
        heldState = true;
    else if (listened(StateChanged))
        emit q->stateChanged();
}

void Table::connectNotify(const QMetaMethod &signal)
{
    d->countListener(signal, 1);
}

void Table::disconnectNotify(const QMetaMethod &signal)
{
    // without a signal named, Qt took out connections of any: counts stay
    if (signal.isValid())
        d->countListener(signal, -1);
}

} // namespace dbase
