/*
 * Adapts a dBase table to DataSet by handing each cursor and field call to the table; holding
 * notifications maps to disabling the table's controls. tableDataSet() keeps one data set per
 * table, and tableOf() leads back from it.
 */
#include "TableDataSet.h"
#include "PlanData.h"

#include "dbase/Field.h"
#include "dbase/Table.h"

#include <QDate>

namespace report {

TableDataSet::TableDataSet(dbase::Table *table) : DataSet(table), m_table(table)
{
}

bool TableDataSet::isActive() const
{
    return m_table->isActive();
}

void TableDataSet::first()
{
    m_table->first();
}

void TableDataSet::next()
{
    m_table->next();
}

bool TableDataSet::eof() const
{
    return m_table->eof();
}

QString TableDataSet::fieldText(const QString &fieldName) const
{
    return m_table->fieldByName(fieldName).asString();
}

int TableDataSet::rowCount() const
{
    return m_table->recordCount();
}

void TableDataSet::holdNotifications()
{
    m_table->disableControls();
}

void TableDataSet::releaseNotifications()
{
    m_table->enableControls();
}

DataSet *tableDataSet(dbase::Table *table)
{
    if (!table)
        return nullptr;
    // The data set made below is parented to the table by the constructor, so later calls find and
    // return it instead of making another.
    if (auto *existing = table->findChild<TableDataSet *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new TableDataSet(table);
}

dbase::Table *tableOf(const DataSet *dataSet)
{
    // Null for a null pointer or any DataSet that is not a TableDataSet.
    auto *tableData = qobject_cast<const TableDataSet *>(dataSet);
    return tableData ? tableData->table() : nullptr;
}

QString todayText()
{
    return QDate::currentDate().toString(dbase::shortDateFormat());
}

} // namespace report
