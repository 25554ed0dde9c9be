#pragma once

#include "report/DataSet.h"

#include <QPointer>

namespace report {

// A dBase table seen as a report's rows. While a report walks it, the table's
// controls are disabled, so an open record window shows only the row the walk
// ends on.
class TableDataSet : public DataSet
{
    Q_OBJECT
public:
    explicit TableDataSet(dbase::Table *table);

    dbase::Table *table() const { return m_table; }

    bool isActive() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    QString fieldText(const QString &fieldName) const override;
    int rowCount() const override;
    void holdNotifications() override;
    void releaseNotifications() override;

private:
    dbase::Table *m_table;
};

} // namespace report
