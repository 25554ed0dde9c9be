#include "CodePage.h"

#include "CodePageTables.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dbase::detail {

CodePage::CodePage(int number, const char16_t *high)
    : m_number(number), m_reverse(new std::int16_t[ReverseSize]())
{
    for (int b = 0; b < 0x80; ++b) {
        m_reverse[b] = std::int16_t(b + 1);
        m_full[b] = char16_t(b);
    }
    for (int b = 0x80; b < 0x100; ++b)
        m_full[b] = high[b - 0x80];
    for (int b = 0x80; b < 0x100; ++b) {
        const char16_t c = high[b - 0x80];
        if (c < ReverseSize && m_reverse[c] == 0)
            m_reverse[c] = std::int16_t(b + 1);
    }
}

const CodePage &CodePage::windows1250()
{
    static const CodePage page(1250, kHighHalf1250);
    return page;
}

const CodePage &CodePage::forLanguageDriver(std::uint8_t driver)
{
    static const CodePage p852(852, kHighHalf852);
    static const CodePage p1252(1252, kHighHalf1252);
    static const CodePage p437(437, kHighHalf437);
    static const CodePage p850(850, kHighHalf850);
    switch (driver) {
    case 0x64: // Eastern European MS-DOS
    case 0x1F: // Czech OEM
    case 0x22: // Hungarian OEM
    case 0x23: // Polish OEM
    case 0x40: // Romanian OEM
        return p852;
    case 0x03: // Windows ANSI
    case 0x57:
    case 0x58:
    case 0x59:
        return p1252;
    case 0x01:
    case 0x09:
    case 0x0B:
    case 0x0D:
    case 0x0F:
    case 0x11:
    case 0x15:
    case 0x18:
    case 0x19:
    case 0x1B:
        return p437;
    case 0x02:
    case 0x0A:
    case 0x0E:
    case 0x10:
    case 0x12:
    case 0x14:
    case 0x16:
    case 0x1A:
    case 0x1D:
    case 0x25:
    case 0x37:
        return p850;
    default:
        return windows1250();
    }
}

void CodePage::decodeInto(const char *bytes, qsizetype size, char16_t *out) const
{
    qsizetype i = 0;
#if defined(__SSE2__)
    // widen sixteen bytes at once, then look up only the bytes above ASCII
    // (a few in Czech text)
    const __m128i zero = _mm_setzero_si128();
    const auto widen16 = [&](qsizetype at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + at));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at + 8), _mm_unpackhi_epi8(v, zero));
        for (unsigned high = unsigned(_mm_movemask_epi8(v)); high; high &= high - 1) {
            const int k = __builtin_ctz(high);
            out[at + k] = m_full[static_cast<unsigned char>(bytes[at + k])];
        }
    };
    const auto widen8 = [&](qsizetype at) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(bytes + at));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at), _mm_unpacklo_epi8(v, zero));
        for (unsigned high = unsigned(_mm_movemask_epi8(v)) & 0xFFu; high; high &= high - 1) {
            const int k = __builtin_ctz(high);
            out[at + k] = m_full[static_cast<unsigned char>(bytes[at + k])];
        }
    };
    // Most values are short: the end is done by one more block that
    // overlaps the last, which writes the same characters again.
    if (size >= 16) {
        for (; i + 16 <= size; i += 16)
            widen16(i);
        if (i < size)
            widen16(size - 16);
        return;
    }
    if (size >= 8) {
        widen8(0);
        widen8(size - 8);
        return;
    }
#endif
    for (; i < size; ++i)
        out[i] = m_full[static_cast<unsigned char>(bytes[i])];
}

qsizetype CodePage::encode(QStringView text, char *out) const
{
    const char16_t *s = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    // narrow eight characters at once, then look up only those above ASCII
    const __m128i zero = _mm_setzero_si128();
    const __m128i nonAscii = _mm_set1_epi16(short(0xFF80));
    for (; i + 8 <= size; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(v, v));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, nonAscii), zero);
        for (unsigned high = ~unsigned(_mm_movemask_epi8(ascii)) & 0xFFFFu; high;
             high &= high - 1) {
            const int k = __builtin_ctz(high) / 2;
            high &= high - 1; // the character's second mask bit
            const int b = fromUnicode(s[i + k]);
            if (b < 0)
                return i + k;
            out[i + k] = char(b);
        }
    }
#endif
    for (; i < size; ++i) {
        const int b = fromUnicode(s[i]);
        if (b < 0)
            return i;
        out[i] = char(b);
    }
    return -1;
}

} // namespace dbase::detail
