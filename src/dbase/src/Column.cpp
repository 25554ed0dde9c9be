/*
 * Maps a column's one-letter dBase type to the name messages use, decides whether a declared field
 * type can bind to a column, and turns a column back into a field definition, treating 'N' and 'F'
 * alike throughout.
 */
#include "Column.h"

namespace dbase::detail {

QString typeName(char type)
{
    switch (type) {
    case 'C':
        return QStringLiteral("znakový");
    case 'N':
    case 'F':
        return QStringLiteral("číselný");
    case 'L':
        return QStringLiteral("logický");
    case 'D':
        return QStringLiteral("datum");
    case 'M':
        return QStringLiteral("poznámka");
    default:
        // An unknown type is shown as its raw letter in quotes, so type 'X' gives 'X'.
        return QStringLiteral("'%1'").arg(QChar(type));
    }
}

bool compatible(FieldType declared, const Column &column)
{
    if (!column.supported)
        return false;
    if (declared == FieldType::Numeric)
        return column.type == 'N' || column.type == 'F';
    // The other types bind only when the FieldType value equals the column's letter, which relies
    // on the enum's values being those letters.
    return column.type == char(declared);
}

FieldDef fieldDefOf(const Column &column)
{
    FieldDef def;
    def.name = column.name;
    // 'F' columns (dBase IV floats) hold the same text as 'N' ones
    def.type = column.type == 'F' ? FieldType::Numeric : FieldType(column.type);
    def.width = column.width;
    def.decimals = column.decimals;
    return def;
}

} // namespace dbase::detail
