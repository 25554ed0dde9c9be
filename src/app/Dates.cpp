#include "app/Dates.h"

namespace {

bool fitsTenCharacters(const QLocale &locale, const QString &format)
{
    // Two-digit days and months, every month and every weekday: the longest
    // text the form can give.
    for (int month = 1; month <= 12; ++month) {
        for (int day = 22; day <= 28; ++day) {
            if (locale.toString(QDate(2000, month, day), format).size() > 10)
                return false;
        }
    }
    return true;
}

} // namespace

QString ShortDateFormat(const QLocale &locale)
{
    const QString system = locale.dateFormat(QLocale::ShortFormat);
    const bool fourDigitYear =
        system.count(QLatin1Char('y')) == 4 && system.contains(QLatin1String("yyyy"));
    // Dates are read back with the digits 0 to 9 only.
    const bool westernDigits = locale.zeroDigit() == QLatin1String("0");
    if (fourDigitYear && westernDigits && fitsTenCharacters(locale, system))
        return system;
    return QStringLiteral("dd.MM.yyyy");
}

QString TodayText(const QLocale &locale)
{
    const QString format = ShortDateFormat(locale);
    const QDate today = QDate::currentDate();
    if (format == locale.dateFormat(QLocale::ShortFormat))
        return locale.toString(today, format);
    return today.toString(format); // digits only, whatever the locale writes
}
