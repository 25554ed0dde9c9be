/*
 * Turns the length edits' texts into numbers: WholeNumber parses them strictly,
 * RecalculateFreeTime subtracts the film lengths from the tape's, and FitsNumberColumn checks the
 * result against a column width.
 */
#include "core/FreeTime.h"

#include "dbase/Error.h"

#include <algorithm>
#include <limits>

qint32 WholeNumber(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const auto invalid = [&] {
        return dbase::Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
    };
    const bool negative = text.front() == u'-';
    const QStringView digits = QStringView(text).mid(negative || text.front() == u'+' ? 1 : 0);
    if (digits.isEmpty())
        throw invalid();
    // The magnitude of the most negative value is one more than the largest.
    const qint64 limit = qint64(std::numeric_limits<qint32>::max()) + (negative ? 1 : 0);
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            throw invalid();
        value = value * 10 + (c.unicode() - u'0');
        // Checked after each digit: "-2147483648" reaches the limit 2147483648 and passes, while
        // "2147483648" exceeds 2147483647 and throws.
        if (value > limit)
            throw invalid();
    }
    return qint32(negative ? -value : value);
}

std::optional<qint64> RecalculateFreeTime(const QString &tapeLength,
                                          const std::array<QString, 7> &filmLengths,
                                          const std::array<bool, 7> &sp)
{
    qint64 films = 0;
    // The films are converted before the tape length is checked, so a bad film length throws even
    // when the tape length is empty.
    for (const QString &length : filmLengths)
        films += WholeNumber(length);
    if (tapeLength.isEmpty())
        return std::nullopt;
    const qint64 tape = WholeNumber(tapeLength);
    const bool anySp = std::find(sp.begin(), sp.end(), true) != sp.end();
    // Example: tape "180", no SP, films "90" and "100": 360 - 190 = 170.
    return (anySp ? tape : 2 * tape) - films;
}

bool FitsNumberColumn(qint64 value, int width)
{
    const QString digits = QString::number(value);
    // The sign is one of the characters: -5 needs width 2.
    return width > 0 && digits.size() <= width;
}
