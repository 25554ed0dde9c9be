/*
 * Builds sort keys as byte strings whose plain byte comparison gives the wanted order, and no key
 * byte is ever zero. A Czech text key is built from a table with one entry per UTF-16 code unit,
 * filled once by classify. It writes primary letter weights to the output and collects accent and
 * case weights in two side buffers. Those buffers are appended after separator bytes, followed by
 * the exact code units. Empty, number, logical and date keys start with a leading byte that puts
 * the empty value below every real value.
 */
#include "SortKey.h"

#include <QChar>
#include <QString>
#include <cstring>
#include <vector>

namespace dbase::detail {

namespace {

// Every weight is at least Base, so no key byte is zero. LevelSeparator, being 1, sorts below any
// weight, so a level that ends earlier sorts first.
enum : std::uint8_t {
    LevelSeparator = 0x01,
    Base = 0x02,     // the least weight on every level
    SymbolLead = 35, // a symbol outside ASCII: lead byte and three bytes
    DigitBase = 40,  // '0'..'9'
    LetterBase = 60, // 'a'
    OtherLetterLead = 0xFD,
};

// Single writes one primary byte. Long writes a lead byte and then the code unit as three bytes,
// so such characters order among themselves by code unit. Expansion writes two primary bytes.
enum Kind : std::uint8_t { Single, Long, Expansion };

struct CharInfo
{
    std::uint8_t primary = Base;
    std::uint8_t primary2 = 0; // second letter of an expansion (ß = ss)
    std::uint8_t secondary = Base;
    std::uint8_t tertiary = Base;
    Kind kind = Single;
    // plainC and plainH mark ASCII c and h of either case, so that appendCzechKey can join the
    // pair into the letter "ch".
    bool plainC = false;
    bool plainH = false;
};

// Code units below this value are classified in advance. Every unit at or above it, including
// surrogates, gets the fixed Long entry led by OtherLetterLead.
constexpr char16_t TableSize = 0x2600;

// Weight of a plain Latin letter; the caron letters and "ch" sit between.
std::uint8_t letterWeight(char16_t lower)
{
    // Gaps in the run leave room for the Czech letters. 63 sits between c and d for Č, 69 between
    // h and i for ch, 80 for Ř, 82 for Š, and 90 after z for Ž. The argument must be 'a'..'z'.
    static const std::uint8_t weights[26] = {
        60, 61, 62, 64, 65, 66, 67, 68, 70, 71, 72, 73, 74, // a b c d e f g h i j k l m
        75, 76, 77, 78, 79, 81, 83, 84, 85, 86, 87, 88, 89, // n o p q r s t u v w x y z
    };
    return weights[lower - 'a'];
}
constexpr std::uint8_t WeightCCaron = 63, WeightCh = 69, WeightRCaron = 80, WeightSCaron = 82,
                       WeightZCaron = 90;

// Gives the order of accents on the secondary level. An unaccented letter keeps Base (2), so it
// sorts before any accented form; acute 3 comes before caron 4, and unknown marks share 17.
std::uint8_t accentWeight(char16_t mark)
{
    switch (mark) {
    case 0x0301:
        return 3; // acute
    case 0x030C:
        return 4; // caron
    case 0x030A:
        return 5; // ring
    case 0x0300:
        return 6; // grave
    case 0x0302:
        return 7; // circumflex
    case 0x0308:
        return 8; // diaeresis
    case 0x0303:
        return 9; // tilde
    case 0x0327:
        return 10; // cedilla
    case 0x0328:
        return 11; // ogonek
    case 0x030B:
        return 12; // double acute
    case 0x0306:
        return 13; // breve
    case 0x0307:
        return 14; // dot above
    case 0x0304:
        return 16; // macron
    default:
        return 17;
    }
}
constexpr std::uint8_t StrokeAccent = 15, OtherAccent = 17;

CharInfo classify(char16_t c)
{
    CharInfo info;
    const QChar ch(c);
    // Blanks and control characters keep Base on every level, the lowest primary weight.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || ch.isSpace())
        return info; // blanks and controls
    if (c >= '0' && c <= '9') {
        info.primary = std::uint8_t(DigitBase + (c - '0'));
        return info;
    }
    if (c < 0x80 && !ch.isLetter()) {
        // ASCII punctuation and symbols in code order, weights 3..34
        static const char punct[] = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
        // The weight is the character's position in the list plus 3, so '!' gets 3 and '~' gets
        // 34. This puts punctuation below symbols (35) and digits (40).
        info.primary = std::uint8_t(3 + (std::strchr(punct, char(c)) - punct));
        return info;
    }
    if (c < 0x80) {
        const char16_t lower = c | 0x20;
        info.primary = letterWeight(lower);
        // Upper case raises the tertiary weight by one, so "a" sorts before "A" when the text is
        // otherwise equal.
        info.tertiary = c == lower ? Base : Base + 1;
        info.plainC = lower == 'c';
        info.plainH = lower == 'h';
        return info;
    }
    // Digits from other scripts weigh as the ASCII digit with the same value. Their tertiary of
    // Base+2 puts them after that ASCII digit.
    if (ch.isDigit() || (ch.category() == QChar::Number_Other && ch.digitValue() >= 0)) {
        info.primary = std::uint8_t(DigitBase + ch.digitValue());
        info.tertiary = Base + 2;
        return info;
    }
    // Letters' earlier steps return, so this branch gets non-ASCII non-letters. These become Long
    // keys led by SymbolLead and ordered among themselves by code unit.
    if (!ch.isLetter()) {
        info.kind = Long;
        info.primary = SymbolLead;
        return info;
    }
    const bool upper = ch.isUpper();
    info.tertiary = upper ? Base + 1 : Base;
    const char16_t lowerC = ch.toLower().unicode();
    // The secondary weight of OtherAccent makes ß sort just after "ss", which has the same two
    // primaries.
    auto expansion = [&](char first, char second) {
        info.kind = Expansion;
        info.primary = letterWeight(char16_t(first));
        info.primary2 = letterWeight(char16_t(second));
        info.secondary = OtherAccent;
        return info;
    };
    // A stroked letter takes its base letter's primary, so ł sorts with l and after every other
    // accent except OtherAccent (15 < 17).
    auto stroked = [&](char base) {
        info.primary = letterWeight(char16_t(base));
        info.secondary = StrokeAccent;
        return info;
    };
    switch (lowerC) {
    case 0x00DF:
        return expansion('s', 's'); // ß
    case 0x00E6:
        return expansion('a', 'e'); // æ
    case 0x0153:
        return expansion('o', 'e'); // œ
    case 0x0142:
        return stroked('l'); // ł
    case 0x0111:
        return stroked('d'); // đ
    case 0x00F8:
        return stroked('o'); // ø
    case 0x0131:
        return stroked('i'); // dotless i
    default:
        break;
    }
    QString decomposed = QString(ch).normalized(QString::NormalizationForm_D);
    bool compatibility = false;
    // When there is no canonical decomposition, or it starts outside ASCII, the compatibility form
    // is tried instead. Such letters get a raised tertiary weight, so they follow the plain
    // letter.
    if (decomposed.size() == 1 || decomposed.at(0).unicode() >= 0x80) {
        decomposed = QString(ch).normalized(QString::NormalizationForm_KD);
        compatibility = true;
    }
    const char16_t base = decomposed.at(0).unicode();
    // Letters whose decomposition does not start with an ASCII letter, Greek for example, become
    // Long keys and order by code unit after all Latin letters.
    if (base >= 0x80 || !QChar(base).isLetter()) {
        info.kind = Long;
        info.primary = OtherLetterLead;
        return info;
    }
    const char16_t lower = base | 0x20;
    const char16_t mark = decomposed.size() > 1 ? decomposed.at(1).unicode() : 0;
    if (compatibility)
        info.tertiary = Base + 2;
    // Example: Č (U+010C) decomposes to C plus U+030C, so it gets primary 63, secondary Base and,
    // being upper case, tertiary 3.
    if (mark == 0x030C && (lower == 'c' || lower == 'r' || lower == 's' || lower == 'z')) {
        info.primary = lower == 'c'   ? WeightCCaron
                       : lower == 'r' ? WeightRCaron
                       : lower == 's' ? WeightSCaron
                                      : WeightZCaron;
        return info;
    }
    info.primary = letterWeight(lower);
    if (mark)
        info.secondary = accentWeight(mark);
    return info;
}

const std::vector<CharInfo> &charTable()
{
    // The table is built once, on first use; the initialisation of a function-local static is
    // thread-safe.
    static const std::vector<CharInfo> table = [] {
        std::vector<CharInfo> t(TableSize);
        for (char16_t c = 0; c < TableSize; ++c)
            t[c] = classify(c);
        return t;
    }();
    return table;
}

void appendUnit(std::string &out, char16_t u)
{
    // The 16-bit unit is split into 2, 7 and 7 bits, each raised by Base. For example, U+20AC
    // gives 2, 0x43 and 0x2E: no byte is zero, and unit order is kept.
    out.push_back(char(Base + (u >> 14)));
    out.push_back(char(Base + ((u >> 7) & 0x7F)));
    out.push_back(char(Base + (u & 0x7F)));
}

void appendTrimmed(std::string &out, const std::string &level)
{
    std::size_t n = level.size();
    // Trailing Base bytes carry no information beyond the separator that follows. Trimming them
    // lets unaccented lower-case text add nothing to its secondary and tertiary levels.
    while (n > 0 && std::uint8_t(level[n - 1]) == Base)
        --n;
    out.append(level, 0, n);
}

} // namespace

void appendCzechKey(const char16_t *text, qsizetype size, std::string &out)
{
    const std::vector<CharInfo> &table = charTable();
    // The buffers are reused across calls on the same thread to avoid allocating, so they are
    // cleared on entry.
    thread_local std::string secondary, tertiary;
    secondary.clear();
    tertiary.clear();
    const std::size_t start = out.size();
    out.reserve(start + std::size_t(size) * 3 + 4);
    static const CharInfo otherInfo = [] {
        CharInfo info;
        info.kind = Long;
        info.primary = OtherLetterLead;
        return info;
    }();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i];
        const CharInfo &info = c < TableSize ? table[c] : otherInfo;
        // A c followed by an h becomes the one letter "ch" with primary 69, placed between h and
        // i. Both characters are consumed.
        if (info.plainC && i + 1 < size && text[i + 1] < TableSize && table[text[i + 1]].plainH) {
            const bool cUpper = info.tertiary != Base;
            const bool hUpper = table[text[i + 1]].tertiary != Base;
            out.push_back(char(WeightCh));
            secondary.push_back(char(Base));
            // ch < cH < Ch < CH
            tertiary.push_back(char(Base + (cUpper ? 2 : 0) + (hUpper ? 1 : 0)));
            ++i;
            continue;
        }
        switch (info.kind) {
        case Single:
            out.push_back(char(info.primary));
            break;
        case Long:
            out.push_back(char(info.primary));
            appendUnit(out, c);
            break;
        // An expansion pushes one accent and case weight here, and the shared step below pushes
        // the second one. Each of its two primaries thus has its own.
        case Expansion:
            out.push_back(char(info.primary));
            out.push_back(char(info.primary2));
            secondary.push_back(char(info.secondary));
            tertiary.push_back(char(info.tertiary));
            break;
        }
        secondary.push_back(char(info.secondary));
        tertiary.push_back(char(info.tertiary));
    }
    // The levels follow in order: primary, accents, case, then exact units. A difference on an
    // earlier level decides before any later level is read.
    out.push_back(char(LevelSeparator));
    appendTrimmed(out, secondary);
    out.push_back(char(LevelSeparator));
    appendTrimmed(out, tertiary);
    out.push_back(char(LevelSeparator));
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = text[i];
        // Units below 0x7E become one byte from 2 to 0x7F. Larger units start with a byte from
        // 0x80 to 0x83, above any single byte, so the exact level orders by code unit.
        if (u < 0x7E) {
            out.push_back(char(u + Base));
        } else {
            out.push_back(char(0x80 + (u >> 14)));
            out.push_back(char(Base + ((u >> 7) & 0x7F)));
            out.push_back(char(Base + (u & 0x7F)));
        }
    }
}

void appendEmptyKey(std::string &out)
{
    // A single Base byte sorts below the Base+1 lead byte of every number and date key.
    out.push_back(char(Base));
}

void appendNumberKey(double value, std::string &out)
{
    if (value == 0)
        value = 0; // -0 and 0 are one key
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Negative doubles have all bits flipped; others get the sign bit set. Unsigned comparison of
    // the bits then follows numeric order: -1.0 gives a leading bit of 0, and 1.0 gives a leading
    // bit of 1.
    bits = (bits >> 63) ? ~bits : bits | (std::uint64_t(1) << 63);
    // made whole first: a built index makes one for every row
    char key[11];
    key[0] = char(Base + 1);
    // The 64 bits are written as the top bit, then nine 7-bit groups from bit 62 down. Each group
    // is raised by Base, so no byte is zero and byte order follows bit order.
    key[1] = char(Base + (bits >> 63));
    for (int i = 2, shift = 56; shift >= 0; ++i, shift -= 7)
        key[i] = char(Base + ((bits >> shift) & 0x7F));
    out.append(key, sizeof key);
}

void appendLogicalKey(int value, std::string &out)
{
    // The leading byte is 2 for empty, which equals the empty key, 3 for false and 4 for true.
    out.push_back(char(Base + 1 + value));
}

void appendDateKey(const char *yyyymmdd, std::string &out)
{
    if (!yyyymmdd) {
        appendEmptyKey(out);
        return;
    }
    out.push_back(char(Base + 1));
    // The eight characters are appended unchanged, so YYYYMMDD text sorts chronologically.
    out.append(yyyymmdd, 8);
}

} // namespace dbase::detail
