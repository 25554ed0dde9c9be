/*
 * Converts typed numbers to integers and uses them to work out a cassette's free minutes. It also
 * tests whether a number fits a column of a given digit width. A number that cannot be read throws
 * dbase::Error.
 */
#include "records/FreeTime.h"

#include "dbase/Error.h"

#include <limits>

// Empty text counts as 0. Otherwise the text must be an optional sign and at least one digit,
// within qint32: "-2147483648" passes, while "+" or "12a" throws.
qint32 WholeNumber(const QString &text)
{
    if (text.isEmpty())
        return 0;
    qsizetype i = 0;
    const bool negative = text.front() == u'-';
    if (negative || text.front() == u'+')
        ++i;
    // The magnitude of the most negative value is one more than the largest.
    const qint64 limit = qint64(std::numeric_limits<qint32>::max()) + (negative ? 1 : 0);
    qint64 value = 0;
    const bool anyDigit = i < text.size();
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9' || (value = value * 10 + (c.unicode() - u'0')) > limit) {
            value = -1;
            break;
        }
    }
    if (!anyDigit || value < 0)
        throw dbase::Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return qint32(negative ? -value : value);
}

// Films are summed before the empty-tape check, so a bad film length throws even then. An all-LP
// tape of 240 with films of 100 and 200 leaves 480 − 300 = 180.
std::optional<qint64> RecalculateFreeTime(const QString &tapeLength,
                                          const std::array<QString, 7> &filmLengths,
                                          const std::array<bool, 7> &sp)
{
    qint64 films = 0;
    for (const QString &length : filmLengths)
        films += WholeNumber(length);
    if (tapeLength.isEmpty())
        return std::nullopt;
    const qint64 tape = WholeNumber(tapeLength);
    bool anySp = false;
    for (bool film : sp)
        anySp = anySp || film;
    return (anySp ? tape : 2 * tape) - films;
}

// A minus sign counts as a character, so -12 needs width 3.
bool FitsNumberColumn(qint64 value, int width)
{
    const QString digits = QString::number(value);
    return width > 0 && digits.size() <= width;
}
