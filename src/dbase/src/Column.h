#pragma once

#include "dbase/Field.h"

#include <QString>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// A bit for each of the sixteen bytes that is neither a blank nor a NUL.
inline unsigned filledBytes(__m128i v)
{
    const __m128i blank =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_setzero_si128()));
    return ~unsigned(_mm_movemask_epi8(blank));
}
#endif

// The length of a value without its trailing blanks (and NULs, which some
// writers pad with). Text columns are long and mostly blank, so the blanks
// are skipped sixteen at a time, and the last non-blank byte is found in
// its block without a loop.
inline int trimmedLength(const char *p, int n)
{
#if defined(__SSE2__)
    for (; n >= 16; n -= 16) {
        const unsigned bits =
            filledBytes(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + n - 16))) & 0xFFFFu;
        if (bits)
            return n - 16 + 32 - __builtin_clz(bits);
    }
    if (n >= 8) {
        const unsigned bits =
            filledBytes(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + n - 8))) & 0xFFu;
        if (bits)
            return n - 8 + 32 - __builtin_clz(bits);
        n -= 8;
    }
#else
    static const char blanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    while (n >= 8 && std::memcmp(p + n - 8, blanks, 8) == 0)
        n -= 8;
#endif
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0'))
        --n;
    return n;
}

// The count of blanks and NULs a value starts with: numbers are stored
// right-aligned behind them.
inline int leadingBlanks(const char *p, int n)
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const unsigned bits =
            filledBytes(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i))) & 0xFFFFu;
        if (bits)
            return i + __builtin_ctz(bits);
    }
    if (i + 8 <= n) {
        const unsigned bits =
            filledBytes(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + i))) & 0xFFu;
        if (bits)
            return i + __builtin_ctz(bits);
        i += 8;
    }
#endif
    while (i < n && (p[i] == ' ' || p[i] == '\0'))
        ++i;
    return i;
}

} // namespace dbase::detail
