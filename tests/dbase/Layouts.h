/*
 * Builds the field lists for three table layouts, for tests and benchmarks to create tables with.
 * The cassette layout is appended field by field through helper lambdas, so the order of the calls
 * below is the order of the record's fields. The auxiliary and loan layouts are fixed lists.
 */
#pragma once

// The catalogue, auxiliary film and loan card layouts as the program declares them,
// for the engine's tests and benchmarks.

#include "dbase/Field.h"

#include <QVector>

namespace dbase::test {

// The cassette record of the catalogues: 96 fields in the program's order.
inline QVector<FieldDef> cassetteLayout()
{
    QVector<FieldDef> defs;
    // Appends stem1 through stem5, each built by make from its name: FILM with text(100) gives
    // FILM1..FILM5, each 100 wide.
    auto slots15 = [&](const QString &stem, auto make) {
        for (int n = 1; n <= 5; ++n)
            defs << make(stem + QString::number(n));
    };
    // Slots 6 and 7 come as a later block after the plain DELKA, not beside their stems' slots 1
    // to 5, so FILM6 follows DELKA rather than FILM5.
    auto slots67 = [&](const QString &stem, auto make) {
        for (int n = 6; n <= 7; ++n)
            defs << make(stem + QString::number(n));
    };
    // Binds a width and returns a name-to-FieldDef maker, so text(100) fits where the slot helpers
    // expect make.
    auto text = [](int width) {
        return [width](const QString &name) { return FieldDef::text(name, width); };
    };
    auto number = [](const QString &name) { return FieldDef::number(name); };
    auto small = [](const QString &name) { return FieldDef::smallNumber(name); };
    auto logical = [](const QString &name) { return FieldDef::logical(name); };
    auto memo = [](const QString &name) { return FieldDef::memo(name); };
    defs << FieldDef::number(QStringLiteral("CISLO"));
    slots15(QStringLiteral("FILM"), text(100));
    slots15(QStringLiteral("DRUH"), text(50));
    slots15(QStringLiteral("REZIE"), text(100));
    slots15(QStringLiteral("ROLE"), text(100));
    slots15(QStringLiteral("DELKA"), number);
    slots15(QStringLiteral("RYCHLOST"), logical);
    slots15(QStringLiteral("POZNAMKA"), memo);
    defs << FieldDef::text(QStringLiteral("DATUM"), 10);
    slots15(QStringLiteral("Z"), number);
    slots15(QStringLiteral("K"), number);
    slots15(QStringLiteral("ZVUK"), text(50));
    slots15(QStringLiteral("TITULKY"), text(50));
    slots15(QStringLiteral("ROK"), small);
    // Distinct from DELKA1..DELKA7 above and below, so the names stay unique.
    defs << FieldDef::number(QStringLiteral("DELKA"));
    slots67(QStringLiteral("FILM"), text(100));
    slots67(QStringLiteral("DRUH"), text(50));
    slots67(QStringLiteral("REZIE"), text(100));
    slots67(QStringLiteral("ROLE"), text(100));
    slots67(QStringLiteral("DELKA"), number);
    slots67(QStringLiteral("RYCHLOST"), logical);
    slots67(QStringLiteral("POZNAMKA"), memo);
    slots67(QStringLiteral("Z"), number);
    slots67(QStringLiteral("K"), number);
    slots67(QStringLiteral("ZVUK"), text(50));
    slots67(QStringLiteral("TITULKY"), text(50));
    slots67(QStringLiteral("ROK"), small);
    defs << FieldDef::number(QStringLiteral("ZBYTEK"));
    defs << FieldDef::text(QStringLiteral("PUJCENO"), 10);
    // Count check against the 96 promised: 1 + 7×5 + 1 + 5×5 + 1 + 12×2 + 2 + 7 = 96.
    for (int n = 1; n <= 7; ++n)
        defs << FieldDef::text(QStringLiteral("ROLEA") + QString::number(n), 50);
    return defs;
}

inline QVector<FieldDef> auxiliaryLayout()
{
    return {
        FieldDef::number(QStringLiteral("CISLO")),    FieldDef::text(QStringLiteral("JMENO"), 100),
        FieldDef::text(QStringLiteral("HEREC"), 100), FieldDef::text(QStringLiteral("REZIE"), 100),
        FieldDef::text(QStringLiteral("DRUH"), 50),   FieldDef::memo(QStringLiteral("POZNAMKA")),
        FieldDef::number(QStringLiteral("ZBYTEK")),   FieldDef::number(QStringLiteral("DELKA")),
        FieldDef::text(QStringLiteral("PUJCENO"), 10)};
}

// A loan card: who has which cassette of which catalogue since when.
inline QVector<FieldDef> loanLayout()
{
    // CISLO here is text 20 wide, while the cassette and auxiliary layouts make CISLO a number.
    return {FieldDef::text(QStringLiteral("JMENO"), 50),
            FieldDef::text(QStringLiteral("PRIJMENI"), 50),
            FieldDef::text(QStringLiteral("ULICE"), 50),
            FieldDef::text(QStringLiteral("CISLO"), 20),
            FieldDef::text(QStringLiteral("OBEC"), 50),
            FieldDef::number(QStringLiteral("PSC")),
            FieldDef::text(QStringLiteral("TELEFON"), 20),
            FieldDef::date(QStringLiteral("DATUM")),
            FieldDef::text(QStringLiteral("ID"), 20),
            FieldDef::text(QStringLiteral("PROGRAM"), 10)};
}

} // namespace dbase::test
