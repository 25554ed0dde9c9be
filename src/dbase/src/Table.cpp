// Table: its settings, opening and closing, its fields, held notifications
// and bulk appends. Moving, editing and searching are in TableCursor.cpp,
// TableEditing.cpp and TableSearch.cpp.

#include "dbase/Table.h"

#include "FileNames.h"
#include "TablePrivate.h"

#include <QDir>

namespace dbase {

namespace {

// This is the refusal shared by setters that would change what an open table refers to.
[[noreturn]] void throwOpen()
{
    throw Error(QStringLiteral("Tuto operaci nelze provést s otevřenou tabulkou."));
}

// One guard is shared by every table in the process. It starts empty, and setFileGuard replaces
// it.
Table::FileGuard &Guard()
{
    static Table::FileGuard guard;
    return guard;
}

} // namespace

void Table::setFileGuard(FileGuard guard)
{
    Guard() = std::move(guard);
}

void Table::checkFileGuard(const QString &filePath)
{
    // A change another copy left half done is put back before anything
    // reads the file.
    if (const QStringList problems = SettleJournalsBeforeUse(filePath); !problems.isEmpty())
        throw Error(problems.join(QLatin1Char('\n')));
    // Journals are settled before the guard runs, so the guard sees the file in its settled state.
    // Problems from several journals arrive as one error with one line each.
    if (Guard())
        Guard()(filePath);
}

Table::Table(QObject *parent) : QObject(parent), d(std::make_unique<TablePrivate>(this))
{
}

Table::~Table()
{
    // An exception leaving a destructor would end the program, so any failure while closing is
    // dropped here.
    try {
        close();
    } catch (...) {
    }
}

void Table::setDatabaseName(const QString &folder)
{
    const QString key = detail::normaliseFolder(folder);
    // Comparing the normalised key lets a different spelling of the same folder pass while the
    // table is open. The spelling given is kept, and databaseName returns it.
    if (key == d->folderKey)
        return;
    if (d->active)
        throwOpen();
    d->folder = folder;
    d->folderKey = key;
}

QString Table::databaseName() const
{
    return d->folder;
}

void Table::setBuiltAside(bool aside)
{
    // Unlike the other setters, this refuses while open even when the value is unchanged.
    if (d->active)
        throwOpen();
    d->builtAside = aside;
}

bool Table::isBuiltAside() const
{
    return d->builtAside;
}

void Table::setReadOnly(bool readOnly)
{
    // Setting the current value returns before the open check, so it is allowed on an open table.
    if (readOnly == d->openReadOnly)
        return;
    if (d->active)
        throwOpen();
    d->openReadOnly = readOnly;
}

bool Table::isReadOnly() const
{
    return d->openReadOnly;
}

void Table::setTableName(const QString &fileName)
{
    if (fileName == d->tableName)
        return;
    if (d->active)
        throwOpen();
    d->tableName = fileName;
}

QString Table::tableName() const
{
    return d->tableName;
}

QString Table::filePath() const
{
    // While open, this is the path actually in use. Otherwise it is built from the folder key and
    // table name, or is the bare table name when no folder is set.
    if (d->active)
        return d->file.path();
    return d->folderKey.isEmpty() ? d->tableName : QDir(d->folderKey).filePath(d->tableName);
}

void Table::setFieldDefs(const QVector<FieldDef> &defs)
{
    if (d->active)
        throwOpen();
    d->declared = defs;
    d->fields.clear();
    // One Field is built per definition, in the order given, replacing the previous Field objects.
    for (const FieldDef &def : defs)
        d->fields.emplace_back(new Field(*this, def));
}

namespace {

QVector<FieldDef> fieldDefsOf(const std::vector<detail::Column> &columns)
{
    QVector<FieldDef> defs;
    for (const detail::Column &c : columns) {
        // Unsupported columns are left out, so a definition's position here need not match its
        // column number in the file.
        if (c.supported)
            defs.push_back(detail::fieldDefOf(c));
    }
    return defs;
}

} // namespace

QVector<FieldDef> Table::fileFieldDefs() const
{
    return fieldDefsOf(d->file.columns());
}

QVector<FieldDef> Table::fileFieldDefs(const QString &filePath)
{
    // Reads only the header of the given file, without opening a table on it.
    return fieldDefsOf(detail::RecordFile::readHeader(filePath).columns);
}

void Table::open()
{
    if (d->active)
        return;
    try {
        d->openFiles();
        d->activate();
    } catch (...) {
        // A failed open leaves the table closed, with any files that were opened closed again,
        // before the error goes on.
        d->active = false;
        d->closeFiles();
        throw;
    }
    // The cursor starts on the first visible row with bof set. eof is set too only when no row is
    // visible, so a loop that runs until eof does nothing on an empty table.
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
    // the table closes even when its last rows cannot be written; the
    // failure is reported after
    std::exception_ptr failure;
    try {
        // Pending bulk rows are written first. Whether that succeeds or not, the files are closed
        // and the signals are sent before the error is rethrown.
        d->endBulk();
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

int Table::fieldCount() const
{
    return int(d->fields.size());
}

Field &Table::field(int index) const
{
    // Negative and too-large indexes both throw; no null reference is returned.
    if (index < 0 || index >= int(d->fields.size()))
        throw Error(QStringLiteral("Index pole je mimo meze (%1).").arg(index));
    return *d->fields[std::size_t(index)];
}

Field *Table::findField(const QString &name) const
{
    // The search ignores case and returns the first field whose name matches.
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
        throw Error(QStringLiteral("%1: pole '%2' neexistuje.")
                        .arg(objectName().isEmpty() ? d->tableName : objectName(), name));
    return *field;
}

void Table::disableControls()
{
    // Calls nest: each disable needs one enable before notifications resume.
    ++d->disableCount;
}

void Table::enableControls()
{
    // An enable with nothing disabled is ignored, so the counter never goes below zero.
    if (d->disableCount == 0)
        return;
    if (--d->disableCount > 0)
        return;
    // When the last enable arrives, stateChanged is sent only if a state change was held.
    // recordChanged is always sent, because controls may show a record that changed while they
    // were held.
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

void Table::beginBulkAppend(qint64 expectedRows)
{
    d->checkActive();
    d->checkSound();
    d->beginBulkTransaction();
    d->bulk = true;
    // A positive row count only reserves room; zero or a negative count appends without reserving.
    if (expectedRows > 0)
        d->file.reserve(std::size_t(expectedRows));
}

void Table::beginBulkAppend(const QList<qint64> &sectionRows)
{
    d->checkActive();
    d->checkBrowseMode();
    d->checkSound();
    d->beginBulkTransaction();
    detail::WriteScope scope(d->bulkState());
    d->beginWrite();
    std::vector<std::uint32_t> sizes;
    sizes.reserve(std::size_t(sectionRows.size()));
    for (const qint64 size : sectionRows)
        sizes.push_back(std::uint32_t(std::clamp<qint64>(size, 0, 0xFFFFFFFF)));
    d->file.beginSections(sizes);
    d->bulk = true;
    // Rows go to the first section until setBulkSection chooses another.
    d->bulkSection = 0;
}

void Table::setBulkSection(int section)
{
    // a section that is not there refuses the next post
    d->bulkSection = section < 0 ? std::size_t(-1) : std::size_t(section);
}

void Table::endBulkAppend()
{
    // This does nothing on a closed table or outside a bulk append, so it may be called more than
    // once.
    if (!d->active || !d->bulk)
        return;
    d->endBulk();
    // The indexes the append left behind are built now, as promised, not
    // at the first move after it (or never, when the table is closed).
    d->indexes.refresh();
}

int Table::codePage() const
{
    // A closed table reports 0, since it has no file whose code page could be read.
    return d->active ? d->file.codePage().number() : 0;
}

} // namespace dbase
