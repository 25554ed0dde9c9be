#include "app/Dates.h"

QString ShortDateFormat(const QLocale &locale)
{
    const QString system = locale.dateFormat(QLocale::ShortFormat);
    // Names of months or days would be written in English and could not
    // be read back in the user's language.
    const bool digitsOnly =
        !system.contains(QLatin1String("MMM")) && !system.contains(QLatin1String("ddd"));
    const bool fourDigitYear = system.contains(QLatin1String("yyyy"));
    // Two-digit days and months: the longest text the form gives.
    const bool fits = locale.toString(QDate(2000, 12, 28), system).size() <= 10;
    if (digitsOnly && fourDigitYear && fits)
        return system;
    return QStringLiteral("dd.MM.yyyy");
}

QString TodayText(const QLocale &locale)
{
    return QDate::currentDate().toString(ShortDateFormat(locale));
}
