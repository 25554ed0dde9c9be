// Stands in for TableDataSet.cpp while the dBase engine is not part of the
// build.
#include "PlanData.h"
#include "report/DataSet.h"

#include <QDate>

namespace report {

DataSet *tableDataSet(dbase::Table *)
{
    return nullptr;
}

dbase::Table *tableOf(const DataSet *)
{
    return nullptr;
}

QString todayText()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace report
