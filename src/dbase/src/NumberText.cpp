/*
 * Converts numeric field text, user input and doubles into one another. parseStoredNumber trims
 * the field's blanks, tries the exact shortDecimal route, and otherwise turns a comma into a
 * point, checks the shape with wellFormed and reads with from_chars. storedNumberText rewrites
 * short plain decimals digit by digit and sends anything else through parseStoredNumber and
 * numberText. formatNumber right-aligns a value in a fixed width, trying the column's decimals
 * first, then the shortest exact form, then fewer places.
 */
#include "NumberText.h"

#include "Column.h"
#include "TextBuffers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace dbase::detail {

namespace {

// Checks the shape [sign] digits [point digits] [e [sign] digits] of ASCII
// text (point already '.'), with at least one mantissa digit.
bool wellFormed(const char *s, std::size_t n, bool *hasExponent = nullptr)
{
    std::size_t i = 0;
    if (i < n && (s[i] == '-' || s[i] == '+'))
        ++i;
    std::size_t digits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    // A sign or point with no digit on either side, such as "-" or ".", is refused before any
    // exponent is looked at.
    if (!digits)
        return false;
    if (hasExponent)
        *hasExponent = false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '-' || s[i] == '+'))
            ++i;
        std::size_t expDigits = 0;
        while (i < n && s[i] >= '0' && s[i] <= '9')
            ++i, ++expDigits;
        if (!expDigits)
            return false;
        if (hasExponent)
            *hasExponent = true;
    }
    // Anything left over, such as a second point or a blank inside the text, stops the scan short
    // of n and fails.
    return i == n;
}

// Most stored numbers have at most 15 digits and no exponent: their digits
// as one integer are a double exactly, and so is a power of ten up to
// 10^22, so the one division is rounded once, to the same nearest double
// from_chars finds. False, with nothing set, for any other text.
bool shortDecimal(const char *s, int n, double &value)
{
    // Sixteen powers are enough: at most 15 digits pass, so places never exceeds 15.
    static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    int i = 0;
    const bool negative = n > 0 && s[0] == '-';
    if (n > 0 && (s[0] == '-' || s[0] == '+'))
        ++i;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int places = -1; // digits after the point, -1 before it
    // A second point or comma, an exponent or any other character ends in the else branch and
    // refuses the fast route.
    for (; i < n; ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + std::uint64_t(c - '0');
            ++digits;
            if (places >= 0)
                ++places;
        } else if ((c == '.' || c == ',') && places < 0) {
            places = 0;
        } else {
            return false;
        }
    }
    if (digits == 0 || digits > 15)
        return false;
    // For example, "12,50" gives mantissa 1250 and places 2, so the result is 1250 / 100 = 12.5.
    const double magnitude = places > 0 ? double(mantissa) / powers[places] : double(mantissa);
    value = negative ? -magnitude : magnitude;
    return true;
}

double toDouble(const char *s, std::size_t n)
{
    // from_chars does not accept a leading '+', so the plus sign is dropped here.
    if (n && *s == '+')
        ++s, --n;
    double value = 0;
    std::from_chars(s, s + n, value);
    return value;
}

} // namespace

Parsed parseStoredNumber(const char *bytes, int size, double &value)
{
    const int e = trimmedLength(bytes, size);
    const int b = leadingBlanks(bytes, e);
    if (b == e)
        return Parsed::Empty;
    const int n = e - b;
    if (shortDecimal(bytes + b, n, value))
        return Parsed::Number;
    char buf[64];
    // Text longer than the buffer is refused without being copied.
    if (n > int(sizeof buf))
        return Parsed::Invalid;
    // A comma is turned into a point so that wellFormed and from_chars see a single point
    // character.
    for (int i = 0; i < n; ++i)
        buf[i] = bytes[b + i] == ',' ? '.' : bytes[b + i];
    if (!wellFormed(buf, std::size_t(n)))
        return Parsed::Invalid;
    value = toDouble(buf, std::size_t(n));
    if (!std::isfinite(value))
        return Parsed::Invalid;
    return Parsed::Number;
}

QString numberText(double value, QChar point)
{
    // Negative zero compares equal to zero, so this assignment replaces it with +0.0 and "-0" is
    // never printed.
    if (value == 0)
        value = 0;
    char buf[400];
    // Fixed notation without a precision gives the shortest digits that read back exactly. 400
    // bytes hold even the largest double, which has 309 integer digits.
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buf, result.ptr - buf);
    if (point != u'.')
        text.replace(u'.', point);
    return text;
}

bool storedNumberText(const char *bytes, int size, QChar point, QString &out, bool &hasPoint)
{
    hasPoint = false;
    const int e = trimmedLength(bytes, size);
    const int b = leadingBlanks(bytes, e);
    // A blank field gives empty text and counts as valid.
    if (b == e) {
        reuseFor(out, 0);
        return true;
    }
    // Fast path: plain decimal text of at most 15 significant digits reads
    // back exactly, so its shortest form is the text itself tidied up.
    const char *s = bytes + b;
    const int n = e - b;
    int i = 0;
    bool negative = false;
    if (s[i] == '-' || s[i] == '+')
        negative = s[i++] == '-';
    const int intStart = i;
    while (i < n && s[i] >= '0' && s[i] <= '9')
        ++i;
    const int intEnd = i;
    int fracStart = i, fracEnd = i;
    if (i < n && (s[i] == '.' || s[i] == ',')) {
        fracStart = ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9')
            ++i;
        fracEnd = i;
    }
    // Example: " -007.500" skips its leading zeros down to '7' and drops its trailing zeros,
    // giving "-7,5" when the point is ','. The zero loop stops one digit short of the point, so
    // "000" keeps a single "0".
    if (i == n && (intEnd > intStart || fracEnd > fracStart)) {
        int is = intStart;
        while (is < intEnd - 1 && s[is] == '0')
            ++is;
        while (fracEnd > fracStart && s[fracEnd - 1] == '0')
            --fracEnd;
        int significant = (intEnd - is) + (fracEnd - fracStart);
        if (significant <= 15) {
            // Zero is either no integer digits or a lone "0", with no fraction left. "-0.00"
            // therefore prints as "0", without a sign.
            const bool zero =
                (intEnd == is || (intEnd - is == 1 && s[is] == '0')) && fracEnd == fracStart;
            // written straight into out, in place when nobody else holds it
            const bool sign = negative && !zero;
            const bool fraction = fracEnd > fracStart;
            // ".5" has no integer digits, so one place is kept for the '0' written in front of it.
            const int whole = intEnd == is ? 1 : intEnd - is;
            const qsizetype length =
                qsizetype(sign) + whole + (fraction ? 1 + fracEnd - fracStart : 0);
            char16_t *o = reuseFor(out, length, size);
            if (sign)
                *o++ = u'-';
            if (intEnd == is)
                *o++ = u'0';
            for (int j = is; j < intEnd; ++j)
                *o++ = char16_t(s[j]);
            if (fraction) {
                *o++ = point.unicode();
                for (int j = fracStart; j < fracEnd; ++j)
                    *o++ = char16_t(s[j]);
            }
            hasPoint = fraction; // a locale's point is never a digit or a sign
            return true;
        }
    }
    // Over 15 significant digits, an exponent or other text: read as a double and printed in its
    // shortest fixed form.
    double value;
    if (parseStoredNumber(bytes, size, value) != Parsed::Number)
        return false;
    out = numberText(value, point);
    hasPoint = out.contains(point);
    return true;
}

bool parseUserNumber(QStringView text, QChar point, double &value)
{
    text = text.trimmed();
    // 60 characters stay within the 64-byte buffer.
    if (text.isEmpty() || text.size() > 60)
        return false;
    char buf[64];
    bool sawPoint = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Either the locale's point or '.' is accepted, but only once in the text.
        if (c == point || c == u'.') {
            if (sawPoint)
                return false;
            sawPoint = true;
            buf[i] = '.';
        } else if (c.unicode() < 0x80) {
            buf[i] = char(c.unicode());
        } else {
            return false;
        }
    }
    const std::size_t n = std::size_t(text.size());
    if (!wellFormed(buf, n))
        return false;
    value = toDouble(buf, n);
    return std::isfinite(value);
}

bool parseUserInteger(QStringView text, qint64 &value)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 19)
        return false;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+')
        negative = text[i++] == u'-';
    // A lone sign is not a number.
    if (i == text.size())
        return false;
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    value = negative ? -v : v;
    return true;
}

bool formatNumber(double value, int width, int decimals, char *out)
{
    if (!std::isfinite(value) || width <= 0 || width > 64)
        return false;
    if (value == 0)
        value = 0;
    char buf[400];
    auto fits = [&](std::size_t n) {
        if (n > std::size_t(width))
            return false;
        // Left-padded with blanks to the full width.
        std::memset(out, ' ', std::size_t(width) - n);
        std::memcpy(out + width - n, buf, n);
        return true;
    };
    // the column's own form, when it holds the value exactly
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::size_t n = std::size_t(r.ptr - buf);
    // The column's own form is kept only if it reads back as the same double. A value with more
    // decimals than the column has reads back differently, so the next form is tried.
    if (toDouble(buf, n) == value && fits(n))
        return true;
    // the shortest exact form
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    n = std::size_t(r.ptr - buf);
    if (fits(n))
        return true;
    // rounded to the places that fit
    const char *dot = static_cast<const char *>(std::memchr(buf, '.', n));
    const int whole = dot ? int(dot - buf) : int(n);
    // Places left after the integer part (sign included) and the point. Example: width 8 and
    // 1234.56789 give whole 4 and places 3, so the text is "1234.568".
    const int places = width - whole - 1;
    if (places < 1) {
        // With no room for a point and one decimal, the value is rounded to an integer, which may
        // still be too wide.
        r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0);
        return fits(std::size_t(r.ptr - buf));
    }
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, places);
    n = std::size_t(r.ptr - buf);
    // Trailing zeros are dropped only while a point remains, so integer zeros stay; a point left
    // dangling is then removed.
    while (n > 0 && buf[n - 1] == '0' && std::memchr(buf, '.', n))
        --n;
    if (n > 0 && buf[n - 1] == '.')
        --n;
    return fits(n);
}

} // namespace dbase::detail
