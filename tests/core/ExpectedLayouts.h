/*
 * Holds the expected table layouts as compact rows. expand turns each row into one ExpectedField
 * per name, and toDefs turns those into the engine's field definitions. With these, tests can
 * count and name fields and also create files laid out like the old versions. Each layout function
 * builds a new vector on every call.
 */
#pragma once

#include "dbase/Field.h"

#include <QString>
#include <QVector>

// The table layouts as the program's documentation of its files gives them,
// written here independently of the program's own lists so that tests can
// hold the one against the other. A row "FILM1..5" stands for FILM1 to
// FILM5.
struct ExpectedField
{
    QString name;
    char type;     // 'C' text, 'N' number, 'S' small number, 'L', 'M', 'D'
    int width = 0; // characters, text only
};

struct ExpectedRow
{
    // Either a single name or a range such as "FILM1..5".
    const char *names;
    char type;
    int width = 0;
};

// A row without ".." gives one field; a range gives one field per number, each with the row's type
// and width.
inline QVector<ExpectedField> expand(std::initializer_list<ExpectedRow> rows)
{
    QVector<ExpectedField> fields;
    for (const ExpectedRow &row : rows) {
        const QString names = QString::fromLatin1(row.names);
        const qsizetype dots = names.indexOf(QLatin1String(".."));
        if (dots < 0) {
            fields.append({names, row.type, row.width});
            continue;
        }
        // The stem ends one character before "..", so the first number must be a single digit. For
        // "ROLEA1..7", dots is 6, the stem is "ROLEA", from is 1 and to is 7, giving ROLEA1 to
        // ROLEA7.
        const QString stem = names.left(dots - 1);
        const int from = names.mid(dots - 1, 1).toInt();
        const int to = names.mid(dots + 2).toInt();
        for (int n = from; n <= to; ++n)
            fields.append({stem + QString::number(n), row.type, row.width});
    }
    return fields;
}

inline QVector<ExpectedField> expectedCassette()
{
    // Expands to 96 fields, of which the first 37 run from CISLO through DATUM.
    return expand({{"CISLO", 'N'},           {"FILM1..5", 'C', 100},   {"DRUH1..5", 'C', 50},
                   {"REZIE1..5", 'C', 100},  {"ROLE1..5", 'C', 100},   {"DELKA1..5", 'N'},
                   {"RYCHLOST1..5", 'L'},    {"POZNAMKA1..5", 'M'},    {"DATUM", 'C', 10},
                   {"Z1..5", 'N'},           {"K1..5", 'N'},           {"ZVUK1..5", 'C', 50},
                   {"TITULKY1..5", 'C', 50}, {"ROK1..5", 'S'},         {"DELKA", 'N'},
                   {"FILM6..7", 'C', 100},   {"DRUH6..7", 'C', 50},    {"REZIE6..7", 'C', 100},
                   {"ROLE6..7", 'C', 100},   {"DELKA6..7", 'N'},       {"RYCHLOST6..7", 'L'},
                   {"POZNAMKA6..7", 'M'},    {"Z6..7", 'N'},           {"K6..7", 'N'},
                   {"ZVUK6..7", 'C', 50},    {"TITULKY6..7", 'C', 50}, {"ROK6..7", 'S'},
                   {"ZBYTEK", 'N'},          {"PUJCENO", 'C', 10},     {"ROLEA1..7", 'C', 50}});
}

inline QVector<ExpectedField> expectedVersion4()
{
    // mid(0, 37) takes CISLO, the 35 fields from FILM1..5 through POZNAMKA1..5, and DATUM.
    return expectedCassette().mid(0, 37);
}

inline QVector<ExpectedField> expectedVersion3()
{
    // Gives 11 fields: CISLO, FILM1 to FILM5 and TYP1 to TYP5.
    return expand({{"CISLO", 'N'}, {"FILM1..5", 'C', 100}, {"TYP1..5", 'C', 50}});
}

inline QVector<ExpectedField> expectedLoan()
{
    return expand({{"JMENO", 'C', 50},
                   {"PRIJMENI", 'C', 50},
                   {"ULICE", 'C', 50},
                   {"CISLO", 'C', 20},
                   {"OBEC", 'C', 50},
                   {"PSC", 'N'},
                   {"TELEFON", 'C', 20},
                   {"DATUM", 'D'},
                   {"ID", 'C', 20},
                   {"PROGRAM", 'C', 10}});
}

inline QVector<ExpectedField> expectedAddressBook()
{
    // "X1..4" expands to X1 to X4, so the layout has 7 fields.
    return expand({{"PRIJMENI", 'C', 50}, {"JMENO", 'C', 50}, {"ULICE1", 'C', 50}, {"X1..4", 'L'}});
}

inline QVector<ExpectedField> expectedAuxiliary()
{
    return expand({{"CISLO", 'N'},
                   {"JMENO", 'C', 100},
                   {"HEREC", 'C', 100},
                   {"REZIE", 'C', 100},
                   {"DRUH", 'C', 50},
                   {"POZNAMKA", 'M'},
                   {"ZBYTEK", 'N'},
                   {"DELKA", 'N'},
                   {"PUJCENO", 'C', 10}});
}

inline QVector<ExpectedField> expectedTips()
{
    return expand({{"TIPDNE", 'C', 254}});
}

// The engine's declaration of an expected layout, for writing files of the
// old versions as they were made.
inline QVector<dbase::FieldDef> toDefs(const QVector<ExpectedField> &fields)
{
    QVector<dbase::FieldDef> defs;
    for (const ExpectedField &f : fields) {
        // A type letter outside these six adds no definition, so a file created from the result
        // would lack that field.
        switch (f.type) {
        case 'C':
            defs.append(dbase::FieldDef::text(f.name, f.width));
            break;
        case 'N':
            defs.append(dbase::FieldDef::number(f.name));
            break;
        case 'S':
            defs.append(dbase::FieldDef::smallNumber(f.name));
            break;
        case 'L':
            defs.append(dbase::FieldDef::logical(f.name));
            break;
        case 'M':
            defs.append(dbase::FieldDef::memo(f.name));
            break;
        case 'D':
            defs.append(dbase::FieldDef::date(f.name));
            break;
        }
    }
    return defs;
}
