#include "TablePrivate.h"

#include "FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace dbase {

using detail::Column;
using detail::MemoFormat;

// ---------------------------------------------------------------- opening

void TablePrivate::openFiles()
{
    QString name = tableName;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".dbf");
    file.open(detail::findCaseInsensitive(folder.isEmpty() ? QString() : folderKey, name),
              !openReadOnly);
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
        // declared fields bind by name and must find their column
        for (auto &field : fields) {
            const int column = columnOf(field->m_def.name);
            if (column < 0)
                throw Error(QStringLiteral("Field '%1' not found in the table %2.")
                                .arg(field->m_def.name, file.nativePath()));
            const Column &c = file.column(column);
            if (!detail::compatible(field->m_def.type, c))
                throw Error(
                    QStringLiteral(
                        "Type mismatch for field '%1' in the table %2, expecting: %3 actual: %4.")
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
    file.close();
    memo.close();
    indexes.clear();
    index = nullptr;
    edit.modified = false;
    edit.bytes.clear();
    edit.memos.clear();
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

QString TablePrivate::memoText(int column, const char *record)
{
    if (record == edit.bytes.data()) {
        const auto it = edit.memos.find(column);
        if (it != edit.memos.end())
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

void TablePrivate::setMemoText(int column, char *record, const QString &value, bool memoNow)
{
    const QByteArray bytes = values.memoBytes(column, value);
    if (memoNow)
        storeMemo(file.column(column).in(record), bytes);
    else
        edit.memos[column] = {value, bytes};
}

// ---------------------------------------------------------------- checks

void TablePrivate::throwClosed()
{
    throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TablePrivate::throwReadOnly() const
{
    throw Error(QStringLiteral("The table %1 is read only.").arg(file.nativePath()));
}

void TablePrivate::throwNotEditing()
{
    throw Error(QStringLiteral("Dataset not in edit or insert mode"));
}

// ---------------------------------------------------------------- notifications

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

} // namespace dbase
