#include "Column.h"

namespace dbase::detail {

QString typeName(char type)
{
    switch (type) {
    case 'C':
        return QStringLiteral("Character");
    case 'N':
    case 'F':
        return QStringLiteral("Numeric");
    case 'L':
        return QStringLiteral("Logical");
    case 'D':
        return QStringLiteral("Date");
    case 'M':
        return QStringLiteral("Memo");
    default:
        return QStringLiteral("'%1'").arg(QChar(type));
    }
}

bool compatible(FieldType declared, const Column &column)
{
    if (!column.supported)
        return false;
    if (declared == FieldType::Numeric)
        return column.type == 'N' || column.type == 'F';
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
