#pragma once

#include "dbase/Table.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <ostream>

// A row of the auxiliary film table as the tests read it back.
struct AuxRow
{
    QString title, number, actors, director, genre, note, freeTime, length, lent;
    bool operator==(const AuxRow &) const = default;
};

inline void PrintTo(const AuxRow &row, std::ostream *os)
{
    const QStringList fields = {row.title, row.number,   row.actors, row.director, row.genre,
                                row.note,  row.freeTime, row.length, row.lent};
    *os << fields.join(u'|').toStdString();
}

// The rows of the open film table in file order.
inline QList<AuxRow> ReadAuxRows(dbase::Table &table)
{
    QList<AuxRow> rows;
    const auto get = [&](const char *name) {
        return table.fieldByName(QLatin1String(name)).asString();
    };
    for (table.first(); !table.eof(); table.next())
        rows.append({get("JMENO"), get("CISLO"), get("HEREC"), get("REZIE"), get("DRUH"),
                     get("POZNAMKA"), get("ZBYTEK"), get("DELKA"), get("PUJCENO")});
    return rows;
}

// The film-table builds' progress windows that still exist.
inline int ProgressWindows()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("InfoNajitDialog"))
            ++count;
    return count;
}
