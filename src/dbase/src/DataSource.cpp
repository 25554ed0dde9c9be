/*
 * Relays a Table's change signals to listeners, gated by an enabled flag, and decides whether an
 * edit may start. setDataSet drops every connection from the old table before linking the new one.
 * It then always announces a state and a data change, so views refresh even when the table becomes
 * null. While disabled, relayed signals are swallowed, and re-enabling emits both signals so
 * listeners catch up.
 */
#include "dbase/DataSource.h"

#include "dbase/Table.h"

namespace dbase {

DataSource::DataSource(QObject *parent) : QObject(parent)
{
}

void DataSource::setDataSet(Table *table)
{
    // Returning early for the same table keeps its connections from being made twice.
    if (m_table == table)
        return;
    // Removes every connection from the old table to this object, the relaying lambdas included.
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    m_table = table;
    if (table) {
        connect(table, &Table::recordChanged, this, [this] {
            if (m_enabled)
                emit dataChanged();
        });
        connect(table, &Table::stateChanged, this, [this] {
            if (m_enabled)
                emit stateChanged();
        });
        connect(table, &Table::fieldChanged, this, [this](Field *field) {
            if (m_enabled)
                emit fieldChanged(field);
        });
        connect(table, &Table::updateRecord, this, [this] {
            if (m_enabled)
                emit updateData();
        });
    }
    emit stateChanged();
    emit dataChanged();
}

Table *DataSource::dataSet() const
{
    return m_table;
}

void DataSource::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit stateChanged();
    emit dataChanged();
}

bool DataSource::isEnabled() const
{
    return m_enabled;
}

void DataSource::setAutoEdit(bool on)
{
    m_autoEdit = on;
}

bool DataSource::autoEdit() const
{
    return m_autoEdit;
}

bool DataSource::isLive() const
{
    // Live only when enabled, bound to a table, and that table is active.
    return m_enabled && m_table && m_table->isActive();
}

bool DataSource::edit()
{
    if (!isLive())
        return false;
    const TableState state = m_table->state();
    // An edit or insert already in progress counts as success. Otherwise the table is put into
    // edit only when autoEdit is on.
    if (state == TableState::Edit || state == TableState::Insert)
        return true;
    if (!m_autoEdit)
        return false;
    m_table->edit();
    return true;
}

} // namespace dbase
