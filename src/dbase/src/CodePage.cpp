/*
 * Converts between one-byte code pages and UTF-16. The constructor turns a table of the upper
 * half's 128 characters into three lookups: a full byte-to-character table, the characters split
 * into low and high bytes for 512-bit lookups, and a reverse table indexed by character that holds
 * byte + 1. Each decode call checks wideOn: the AVX-512 path when the processor has it and tests
 * have not turned it off, otherwise SSE2 blocks, with a byte-by-byte loop for short values or
 * where SSE2 is missing. Encoding narrows eight characters at a time and looks up only those above
 * ASCII. It stops at the first character the page lacks.
 */
#include "CodePage.h"

#include "CodePageTables.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KAZETOVNA_WIDE_LOOKUPS 1
#endif

namespace dbase::detail {

#if defined(KAZETOVNA_WIDE_LOOKUPS)
namespace {

// The byte permutes need VBMI, the byte masks need BW, and VL allows their 256-bit forms. The
// decode path needs all four extensions together.
bool canLookUpWide()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
}

// Worked out once, during static initialisation.
const bool wideSupported = canLookUpWide();
bool wideOn = wideSupported;

// Thirty-two bytes at a time: the upper half's characters are looked up
// for all of them at once in two 128-byte tables (their low and high
// bytes, each in four registers of 32 entries), and the last piece is read
// and written under a mask, so no byte past the value is touched.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"))) void
decodeWide(const char *bytes, qsizetype size, char16_t *out, const unsigned char *highLow,
           const unsigned char *highHigh)
{
    const auto *lows = reinterpret_cast<const __m256i *>(highLow);
    const auto *highs = reinterpret_cast<const __m256i *>(highHigh);
    const __m256i low0 = _mm256_load_si256(lows), low1 = _mm256_load_si256(lows + 1);
    const __m256i low2 = _mm256_load_si256(lows + 2), low3 = _mm256_load_si256(lows + 3);
    const __m256i high0 = _mm256_load_si256(highs), high1 = _mm256_load_si256(highs + 1);
    const __m256i high2 = _mm256_load_si256(highs + 2), high3 = _mm256_load_si256(highs + 3);
    const __m256i bit6 = _mm256_set1_epi8(0x40);
    for (qsizetype i = 0; i < size; i += 32) {
        const qsizetype left = size - i;
        // The tail mask covers only the bytes left. For example, left = 5 gives 0b11111: the load
        // reads zeros for the other lanes and the store skips them.
        const __mmask32 keep = left >= 32 ? ~__mmask32(0) : (__mmask32(1) << left) - 1;
        const __m256i v = _mm256_maskz_loadu_epi8(keep, bytes + i);
        // The sign bit of each lane marks a byte of 0x80 or above; only those lanes need a lookup.
        const __mmask32 upper = _mm256_movepi8_mask(v);
        __m256i lowBytes = v;
        __m256i highBytes = _mm256_setzero_si256();
        if (upper) {
            // six bits of the byte pick one of 64 entries, the seventh the half
            const __mmask32 second = _mm256_test_epi8_mask(v, bit6);
            // For byte 0xC5, bit 6 is set, so the entry comes from low2:low3 at 0x05. That is
            // table index 0x45, the character of byte 0xC5.
            const __m256i low =
                _mm256_mask_blend_epi8(second, _mm256_permutex2var_epi8(low0, v, low1),
                                       _mm256_permutex2var_epi8(low2, v, low3));
            const __m256i high =
                _mm256_mask_blend_epi8(second, _mm256_permutex2var_epi8(high0, v, high1),
                                       _mm256_permutex2var_epi8(high2, v, high3));
            // ASCII lanes keep their own byte as the low half and get zero as the high half.
            lowBytes = _mm256_mask_blend_epi8(upper, v, low);
            highBytes = _mm256_maskz_mov_epi8(upper, high);
        }
        const __m512i chars = _mm512_or_si512(
            _mm512_cvtepu8_epi16(lowBytes), _mm512_slli_epi16(_mm512_cvtepu8_epi16(highBytes), 8));
        _mm512_mask_storeu_epi16(out + i, keep, chars);
    }
}

} // namespace
#endif

void CodePage::useWideLookups(bool on)
{
#if defined(KAZETOVNA_WIDE_LOOKUPS)
    // Turning it on does nothing on a processor without the extensions.
    wideOn = on && wideSupported;
#else
    (void)on;
#endif
}

// The trailing () zero-fills the reverse table, so every character not set below reads as 0,
// meaning no byte.
CodePage::CodePage(int number, const char16_t *high)
    : m_number(number), m_reverse(new std::int16_t[ReverseSize]())
{
    for (int b = 0; b < 0x80; ++b) {
        m_reverse[b] = std::int16_t(b + 1);
        m_full[b] = char16_t(b);
    }
    for (int b = 0x80; b < 0x100; ++b) {
        m_full[b] = high[b - 0x80];
        m_highLow[b - 0x80] = static_cast<unsigned char>(high[b - 0x80] & 0xFF);
        m_highHigh[b - 0x80] = static_cast<unsigned char>(high[b - 0x80] >> 8);
    }
    // This runs after the ASCII loop, so an upper-half byte that decodes to an ASCII character
    // never takes that character's slot. When two bytes decode to the same character, the lower
    // byte is kept. A character at or above ReverseSize gets no entry and cannot be encoded.
    for (int b = 0x80; b < 0x100; ++b) {
        const char16_t c = high[b - 0x80];
        if (c < ReverseSize && m_reverse[c] == 0)
            m_reverse[c] = std::int16_t(b + 1);
    }
}

const CodePage &CodePage::windows1250()
{
    // A function-local static, built on the first call.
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
        // An unknown driver byte, 0 included, falls back to Windows 1250.
        return windows1250();
    }
}

// out must have room for size UTF-16 units.
void CodePage::decodeInto(const char *bytes, qsizetype size, char16_t *out) const
{
#if defined(KAZETOVNA_WIDE_LOOKUPS)
    if (wideOn) {
        decodeWide(bytes, size, out, m_highLow, m_highHigh);
        return;
    }
#endif
    qsizetype i = 0;
#if defined(__SSE2__)
    // widen sixteen bytes at once, then look up only the bytes above ASCII
    // (a few in Czech text)
    const __m128i zero = _mm_setzero_si128();
    const auto widen16 = [&](qsizetype at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + at));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at + 8), _mm_unpackhi_epi8(v, zero));
        // Each pass takes the lowest set bit, a byte of 0x80 or above, and clears it.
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
        // For size 20, blocks are written at 0 and at 4. Positions 4 to 15 are written twice with
        // the same characters.
        if (i < size)
            widen16(size - 16);
        return;
    }
    // Sizes 8 to 15 take two 8-byte blocks. For size 11 these are 0–7 and 3–10. Sizes below 8 go
    // to the loop below.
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
        // Saturating pack writes a provisional byte for every character; the loop below overwrites
        // those above ASCII.
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(v, v));
        // The compare gives two mask bits per 16-bit character, so the bit index is halved and the
        // second bit is dropped.
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, nonAscii), zero);
        for (unsigned high = ~unsigned(_mm_movemask_epi8(ascii)) & 0xFFFFu; high;
             high &= high - 1) {
            const int k = __builtin_ctz(high) / 2;
            high &= high - 1; // the character's second mask bit
            const int b = fromUnicode(s[i + k]);
            // Bytes before index i + k are already correct. Later positions in this block may hold
            // provisional packed bytes.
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
