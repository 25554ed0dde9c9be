/*
 * Each table's columns are declared once as a macro list, and the layout namespace turns those
 * lists into engine column definitions. A list is expanded by passing it a macro X that takes
 * (table, field, kind, width), together with the T argument it hands on to each entry.
 * KAZETOVNA_CASSETTE_FIELDS is the version 4 list followed by the rest list, so both the named
 * field components and the table columns come from the same order. The namespace builds a QVector
 * of dbase::FieldDef for each list, maps template base names to layouts and names the index field
 * each table stands on.
 */
#pragma once

#include "dbase/Field.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The layouts of the program's tables, field by field in file order. They
// are written once, as lists of X(table, FIELD, kind, width) entries, so
// that the same list gives the data module its named field components
// (Table1CISLO ...) and the table files their columns. The kind is one of
// Text (width = characters), Number, SmallNumber, Logical, Memo or Date
// (width 0: the kind decides it).

// Fields 1 to 37 of a cassette record: also the whole record of a catalogue
// of version 4.0.
#define KAZETOVNA_VERSION4_FIELDS(X, T)                                                            \
    X(T, CISLO, Number, 0)                                                                         \
    X(T, FILM1, Text, 100)                                                                         \
    X(T, FILM2, Text, 100)                                                                         \
    X(T, FILM3, Text, 100)                                                                         \
    X(T, FILM4, Text, 100)                                                                         \
    X(T, FILM5, Text, 100)                                                                         \
    X(T, DRUH1, Text, 50)                                                                          \
    X(T, DRUH2, Text, 50)                                                                          \
    X(T, DRUH3, Text, 50)                                                                          \
    X(T, DRUH4, Text, 50)                                                                          \
    X(T, DRUH5, Text, 50)                                                                          \
    X(T, REZIE1, Text, 100)                                                                        \
    X(T, REZIE2, Text, 100)                                                                        \
    X(T, REZIE3, Text, 100)                                                                        \
    X(T, REZIE4, Text, 100)                                                                        \
    X(T, REZIE5, Text, 100)                                                                        \
    X(T, ROLE1, Text, 100)                                                                         \
    X(T, ROLE2, Text, 100)                                                                         \
    X(T, ROLE3, Text, 100)                                                                         \
    X(T, ROLE4, Text, 100)                                                                         \
    X(T, ROLE5, Text, 100)                                                                         \
    X(T, DELKA1, Number, 0)                                                                        \
    X(T, DELKA2, Number, 0)                                                                        \
    X(T, DELKA3, Number, 0)                                                                        \
    X(T, DELKA4, Number, 0)                                                                        \
    X(T, DELKA5, Number, 0)                                                                        \
    X(T, RYCHLOST1, Logical, 0)                                                                    \
    X(T, RYCHLOST2, Logical, 0)                                                                    \
    X(T, RYCHLOST3, Logical, 0)                                                                    \
    X(T, RYCHLOST4, Logical, 0)                                                                    \
    X(T, RYCHLOST5, Logical, 0)                                                                    \
    X(T, POZNAMKA1, Memo, 0)                                                                       \
    X(T, POZNAMKA2, Memo, 0)                                                                       \
    X(T, POZNAMKA3, Memo, 0)                                                                       \
    X(T, POZNAMKA4, Memo, 0)                                                                       \
    X(T, POZNAMKA5, Memo, 0)                                                                       \
    X(T, DATUM, Text, 10)

// Fields 38 to 96 of a cassette record: positions on the tape, sound,
// subtitles and year of films 1 to 5, then the cassette's length, films 6
// and 7, the free time, the loan mark and the second lists of actors.
#define KAZETOVNA_CASSETTE_REST_FIELDS(X, T)                                                       \
    X(T, Z1, Number, 0)                                                                            \
    X(T, Z2, Number, 0)                                                                            \
    X(T, Z3, Number, 0)                                                                            \
    X(T, Z4, Number, 0)                                                                            \
    X(T, Z5, Number, 0)                                                                            \
    X(T, K1, Number, 0)                                                                            \
    X(T, K2, Number, 0)                                                                            \
    X(T, K3, Number, 0)                                                                            \
    X(T, K4, Number, 0)                                                                            \
    X(T, K5, Number, 0)                                                                            \
    X(T, ZVUK1, Text, 50)                                                                          \
    X(T, ZVUK2, Text, 50)                                                                          \
    X(T, ZVUK3, Text, 50)                                                                          \
    X(T, ZVUK4, Text, 50)                                                                          \
    X(T, ZVUK5, Text, 50)                                                                          \
    X(T, TITULKY1, Text, 50)                                                                       \
    X(T, TITULKY2, Text, 50)                                                                       \
    X(T, TITULKY3, Text, 50)                                                                       \
    X(T, TITULKY4, Text, 50)                                                                       \
    X(T, TITULKY5, Text, 50)                                                                       \
    X(T, ROK1, SmallNumber, 0)                                                                     \
    X(T, ROK2, SmallNumber, 0)                                                                     \
    X(T, ROK3, SmallNumber, 0)                                                                     \
    X(T, ROK4, SmallNumber, 0)                                                                     \
    X(T, ROK5, SmallNumber, 0)                                                                     \
    X(T, DELKA, Number, 0)                                                                         \
    X(T, FILM6, Text, 100)                                                                         \
    X(T, FILM7, Text, 100)                                                                         \
    X(T, DRUH6, Text, 50)                                                                          \
    X(T, DRUH7, Text, 50)                                                                          \
    X(T, REZIE6, Text, 100)                                                                        \
    X(T, REZIE7, Text, 100)                                                                        \
    X(T, ROLE6, Text, 100)                                                                         \
    X(T, ROLE7, Text, 100)                                                                         \
    X(T, DELKA6, Number, 0)                                                                        \
    X(T, DELKA7, Number, 0)                                                                        \
    X(T, RYCHLOST6, Logical, 0)                                                                    \
    X(T, RYCHLOST7, Logical, 0)                                                                    \
    X(T, POZNAMKA6, Memo, 0)                                                                       \
    X(T, POZNAMKA7, Memo, 0)                                                                       \
    X(T, Z6, Number, 0)                                                                            \
    X(T, Z7, Number, 0)                                                                            \
    X(T, K6, Number, 0)                                                                            \
    X(T, K7, Number, 0)                                                                            \
    X(T, ZVUK6, Text, 50)                                                                          \
    X(T, ZVUK7, Text, 50)                                                                          \
    X(T, TITULKY6, Text, 50)                                                                       \
    X(T, TITULKY7, Text, 50)                                                                       \
    X(T, ROK6, SmallNumber, 0)                                                                     \
    X(T, ROK7, SmallNumber, 0)                                                                     \
    X(T, ZBYTEK, Number, 0)                                                                        \
    X(T, PUJCENO, Text, 10)                                                                        \
    X(T, ROLEA1, Text, 50)                                                                         \
    X(T, ROLEA2, Text, 50)                                                                         \
    X(T, ROLEA3, Text, 50)                                                                         \
    X(T, ROLEA4, Text, 50)                                                                         \
    X(T, ROLEA5, Text, 50)                                                                         \
    X(T, ROLEA6, Text, 50)                                                                         \
    X(T, ROLEA7, Text, 50)

// A cassette record: one catalogue row, 96 fields.
#define KAZETOVNA_CASSETTE_FIELDS(X, T)                                                            \
    KAZETOVNA_VERSION4_FIELDS(X, T)                                                                \
    KAZETOVNA_CASSETTE_REST_FIELDS(X, T)

// A catalogue of version 3.0 (VIDEO.DBF).
#define KAZETOVNA_VERSION3_FIELDS(X, T)                                                            \
    X(T, CISLO, Number, 0)                                                                         \
    X(T, FILM1, Text, 100)                                                                         \
    X(T, FILM2, Text, 100)                                                                         \
    X(T, FILM3, Text, 100)                                                                         \
    X(T, FILM4, Text, 100)                                                                         \
    X(T, FILM5, Text, 100)                                                                         \
    X(T, TYP1, Text, 50)                                                                           \
    X(T, TYP2, Text, 50)                                                                           \
    X(T, TYP3, Text, 50)                                                                           \
    X(T, TYP4, Text, 50)                                                                           \
    X(T, TYP5, Text, 50)

// A loan card (Pujcovna.dbf).
#define KAZETOVNA_LOAN_FIELDS(X, T)                                                                \
    X(T, JMENO, Text, 50)                                                                          \
    X(T, PRIJMENI, Text, 50)                                                                       \
    X(T, ULICE, Text, 50)                                                                          \
    X(T, CISLO, Text, 20)                                                                          \
    X(T, OBEC, Text, 50)                                                                           \
    X(T, PSC, Number, 0)                                                                           \
    X(T, TELEFON, Text, 20)                                                                        \
    X(T, DATUM, Date, 0)                                                                           \
    X(T, ID, Text, 20)                                                                             \
    X(T, PROGRAM, Text, 10)

// The fields this program uses of an address book of the family's other
// program; the file holds more, which stay as they are.
#define KAZETOVNA_ADDRESS_BOOK_FIELDS(X, T)                                                        \
    X(T, PRIJMENI, Text, 50)                                                                       \
    X(T, JMENO, Text, 50)                                                                          \
    X(T, ULICE1, Text, 50)                                                                         \
    X(T, X1, Logical, 0)                                                                           \
    X(T, X2, Logical, 0)                                                                           \
    X(T, X3, Logical, 0)                                                                           \
    X(T, X4, Logical, 0)

// An auxiliary film record (VideoI.dbf): one row per film for the search
// and the alphabetical list.
#define KAZETOVNA_AUXILIARY_FIELDS(X, T)                                                           \
    X(T, CISLO, Number, 0)                                                                         \
    X(T, JMENO, Text, 100)                                                                         \
    X(T, HEREC, Text, 100)                                                                         \
    X(T, REZIE, Text, 100)                                                                         \
    X(T, DRUH, Text, 50)                                                                           \
    X(T, POZNAMKA, Memo, 0)                                                                        \
    X(T, ZBYTEK, Number, 0)                                                                        \
    X(T, DELKA, Number, 0)                                                                         \
    X(T, PUJCENO, Text, 10)

// A tip of the day (TIPYX.DBF).
#define KAZETOVNA_TIPS_FIELDS(X, T) X(T, TIPDNE, Text, 254)

namespace layout {

// These are the column kinds a list entry may name. The lists pass the bare enumerator, and
// KAZETOVNA_FIELD_DEF qualifies it as Kind::KIND, so any other kind in an entry fails to compile
// wherever a list is expanded that way. Only Text uses the width: a width of 0 or less falls back
// to dbase::DefaultTextWidth, and the other kinds ignore it.
enum class Kind { Text, Number, SmallNumber, Logical, Memo, Date };

// One column of a layout as the engine declares it.
dbase::FieldDef fieldDef(const QString &name, Kind kind, int width);

// Builds a new vector on each call. It holds the 37 version 4 columns followed by the 59 rest
// columns, CISLO first and ROLEA7 last, which makes 96.
QVector<dbase::FieldDef> cassette();
// Holds only the first 37 cassette columns, CISLO to DATUM. cassette() starts with the same list,
// so a version 4 row matches the first 37 columns of a cassette row by position, name, kind and
// width.
QVector<dbase::FieldDef> version4();
// Holds eleven columns: CISLO, FILM1 to FILM5, then TYP1 to TYP5 in the places where version 4 has
// DRUH1 to DRUH5, which have the same Text width of 50.
QVector<dbase::FieldDef> version3();
// Holds ten columns. Here CISLO is Text of 20 characters, not the Number CISLO of the catalogue
// layouts, and DATUM is a Date where the cassette's DATUM is Text of 10. A field name shared
// across tables therefore does not fix the column's kind.
QVector<dbase::FieldDef> loan();
// Holds seven columns: PRIJMENI first and JMENO second, the reverse of their order in the loan
// layout, then ULICE1 and the Logical columns X1 to X4.
QVector<dbase::FieldDef> addressBook();
// Holds nine columns and is the layout templateLayout gives VideoI. CISLO, ZBYTEK, DELKA and
// PUJCENO have the same kinds and widths as in the cassette layout (Number, Number, Number, Text
// of 10).
QVector<dbase::FieldDef> auxiliary();
// Holds a single Text column of 254 characters, the widest text width in any of these lists; the
// others reach at most 100.
QVector<dbase::FieldDef> tips();

// The tables the program makes from templates in Data/Zaloha, and the
// layout of each.
QStringList templateNames(); // VideoS, Video1, Video2, Video3, VideoI
// Compares baseName whole and without regard to letter case. For example, "videoi" gives
// auxiliary(), "VIDEO2" gives cassette(), and "VideoS.dbf" gives an empty vector.
QVector<dbase::FieldDef> templateLayout(const QString &baseName);

// The index a table is designed to stand on (its index field names).
inline const QString cassetteIndex = QStringLiteral("CISLO");
// This is the same field name as cassetteIndex, because both layouts begin with the Number column
// CISLO.
inline const QString auxiliaryIndex = QStringLiteral("CISLO");
// ID is a Text column of 20 characters in the loan layout, not a number.
inline const QString loanIndex = QStringLiteral("ID");
// PRIJMENI is the first column of the address book layout, a Text column of 50 characters.
inline const QString addressBookIndex = QStringLiteral("PRIJMENI");

} // namespace layout
