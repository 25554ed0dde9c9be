#pragma once

#include <QString>
#include <QStringList>

namespace dbase::detail {

// A count with its noun in the Czech form for that count, given as the
// three forms: "1 záznam", "3 záznamy", "5 záznamů" (and "0 záznamů").
inline QString counted(qint64 count, const char *one, const char *few, const char *many)
{
    const qint64 n = count < 0 ? -count : count;
    const char *noun = n == 1 ? one : n >= 2 && n <= 4 ? few : many;
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(noun));
}

// "A", "A a B", "A, B a C".
inline QString listed(const QStringList &items)
{
    if (items.size() < 2)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" a ") +
           items.last();
}

} // namespace dbase::detail
