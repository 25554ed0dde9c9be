#pragma once

#include <QObject>
#include <QString>

namespace dbase {
class Table;
}

namespace report {

// Rows a report walks and its data-bound texts read: a cursor over rows with
// fields read as the user sees them. A dBase table takes part through
// tableDataSet(); other row sources (tests, benchmarks) implement it directly.
class DataSet : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // A closed data set has no rows and every field reads empty.
    virtual bool isActive() const = 0;
    virtual void first() = 0;
    // Past the last row the cursor stays on it and eof() turns true.
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The current row's field as text; may throw the data's own error for a
    // field that does not exist.
    virtual QString fieldText(const QString &fieldName) const = 0;
    // How many rows a walk will visit, for progress; -1 when unknown.
    virtual int rowCount() const { return -1; }

    // While a report walks the rows, whatever shows the current row stays
    // still and is refreshed once when the walk ends. Calls nest.
    virtual void holdNotifications() {}
    virtual void releaseNotifications() {}
};

// The data set of a dBase table: one per table, made on first use and owned
// by the table, so it lives exactly as long as the table does.
DataSet *tableDataSet(dbase::Table *table);
// The table behind a data set made by tableDataSet(); nullptr for any other.
dbase::Table *tableOf(const DataSet *dataSet);

} // namespace report
