#include "core/Dates.h"

#include "dbase/Field.h"

// The tables read and write date fields in the same form.
QString ShortDateFormat(const QLocale &locale)
{
    return dbase::shortDateFormat(locale);
}

QString TodayText(const QLocale &locale)
{
    return QDate::currentDate().toString(ShortDateFormat(locale));
}
