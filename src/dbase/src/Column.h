#pragma once

#include "dbase/Field.h"

#include <QString>
#include <cstring>

namespace dbase::detail {

// One column of an open file, as its field descriptor gives it.
struct Column
{
    QString name;
    char type = 'C';
    int offset = 0; // in the record, after the delete mark
    int width = 0;
    int decimals = 0;
    bool supported = true; // types we neither read nor write are kept as they are
    bool smallInt = false; // bound to a field read and written as a 16-bit integer

    // The column's bytes within a record (which starts with the delete mark).
    const char *in(const char *record) const { return record + 1 + offset; }
    char *in(char *record) const { return record + 1 + offset; }
};

// The type as messages name it ("Character", "Numeric"...).
QString typeName(char type);
// Whether a declared field can bind to the column.
bool compatible(FieldType declared, const Column &column);
// The column as a field definition (the file's own layout).
FieldDef fieldDefOf(const Column &column);

// The length of a value without its trailing blanks (and NULs, which some
// writers pad with). Text columns are long and mostly blank, so the blanks
// are skipped eight at a time.
inline int trimmedLength(const char *p, int n)
{
    static const char blanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    while (n >= 8 && std::memcmp(p + n - 8, blanks, 8) == 0)
        n -= 8;
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0'))
        --n;
    return n;
}

} // namespace dbase::detail
