#include "ValueCodec.h"

#include "NumberText.h"
#include "dbase/Error.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dbase::detail {

namespace {

bool isEmptyDate(const char *p)
{
    return trimmedLength(p, 8) == 0 || std::memcmp(p, "00000000", 8) == 0;
}

QDate storedDate(const char *p)
{
    return QDate::fromString(QString::fromLatin1(p, 8), QStringLiteral("yyyyMMdd"));
}

// The user's date: the short form, the same without leading zeros, the
// Czech form or ISO.
QDate parseUserDate(const QString &text)
{
    const QString format = shortDateFormat();
    QDate date = QDate::fromString(text, format);
    if (!date.isValid()) {
        QString loose = format;
        loose.replace(QStringLiteral("dd"), QStringLiteral("d"))
            .replace(QStringLiteral("MM"), QStringLiteral("M"));
        date = QDate::fromString(text, loose);
    }
    if (!date.isValid())
        date = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
    if (!date.isValid())
        date = QDate::fromString(text, Qt::ISODate);
    return date;
}

bool fitsDateColumn(const QDate &date)
{
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

// dBase memos keep CR LF line ends; the program's controls use LF.
QString withCrLf(const QString &text)
{
    if (!text.contains(u'\n'))
        return text;
    QString out;
    out.reserve(text.size() + text.count(u'\n'));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            out += u'\r';
        out += text[i];
    }
    return out;
}

// Whether stored number bytes are already what formatNumber writes of
// their value in a column of that width and places: blanks, an optional
// '-' before a value that is not zero, the whole part without leading
// zeros, the point with exactly that many places, nothing after. At most
// 15 digits, which a double takes and gives back exactly.
bool inWrittenForm(const char *p, int width, int decimals)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    int i = 0;
    while (i < width && p[i] == ' ')
        ++i;
    const bool negative = i < width && p[i] == '-';
    if (negative)
        ++i;
    const int whole = i;
    bool nonZero = false;
    for (; i < width && digit(p[i]); ++i)
        nonZero = nonZero || p[i] != '0';
    const int wholeDigits = i - whole;
    if (wholeDigits == 0 || (wholeDigits > 1 && p[whole] == '0'))
        return false;
    int places = 0;
    if (decimals > 0) {
        if (i == width || p[i] != '.')
            return false;
        for (++i; i < width && digit(p[i]); ++i, ++places)
            nonZero = nonZero || p[i] != '0';
    }
    return i == width && places == decimals && wholeDigits + places <= 15 && (nonZero || !negative);
}

} // namespace

QString ValueCodec::otherText(const Column &c, int column, const char *record) const
{
    const char *p = c.in(record);
    switch (c.type) {
    case 'N':
    case 'F': {
        QString &out = m_texts.of(column);
        bool hasPoint = false;
        if (!storedNumberText(p, c.width, m_decimalPoint, out, hasPoint))
            return QString(); // damaged bytes read as empty (see number())
        if (out.isEmpty())
            return QString();
        if (c.smallInt && hasPoint) {
            // a foreign file's fraction in a field read as an integer
            bool empty = false;
            return QString::number(qint64(std::nearbyint(number(column, record, &empty))));
        }
        return out;
    }
    case 'L':
        switch (*p) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            return QStringLiteral("True");
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            return QStringLiteral("False");
        default:
            return QString();
        }
    case 'D': {
        if (isEmptyDate(p))
            return QString();
        const QDate date = storedDate(p);
        if (!date.isValid())
            damagedRow(record);
        return date.toString(shortDateFormat());
    }
    default:
        return QString();
    }
}

double ValueCodec::number(int column, const char *record, bool *empty) const
{
    const Column &c = m_file.column(column);
    double value = 0;
    switch (parseStoredNumber(c.in(record), c.width, value)) {
    case Parsed::Number:
        *empty = false;
        return value;
    case Parsed::Empty:
    case Parsed::Invalid:
        break;
    }
    // Bytes that are not a number (a damaged row, another program's
    // garbage) read as empty: one such row must not make every other row
    // of the table unreachable. The bytes stay until the row is saved.
    *empty = true;
    return 0;
}

void ValueCodec::setText(int column, char *record, const QString &value) const
{
    const Column &c = m_file.column(column);
    char *p = c.in(record);
    switch (c.type) {
    case 'C': {
        const QStringView kept = QStringView(value).left(c.width);
        char bytes[256];
        const qsizetype bad = m_file.codePage().encode(kept, bytes);
        if (bad >= 0)
            unrepresentable(column, kept.toString(), bad);
        std::memcpy(p, bytes, std::size_t(kept.size()));
        std::memset(p + kept.size(), ' ', std::size_t(c.width - kept.size()));
        return;
    }
    case 'N':
    case 'F': {
        if (QStringView(value).trimmed().isEmpty()) {
            std::memset(p, ' ', std::size_t(c.width));
            return;
        }
        if (c.smallInt) {
            qint64 v = 0;
            if (!parseUserInteger(value, v))
                throw Error(QStringLiteral("'%1' is not a valid integer value").arg(value));
            setNumber(column, record, double(v));
            return;
        }
        double v = 0;
        if (!parseUserNumber(value, m_decimalPoint, v))
            throw Error(QStringLiteral("'%1' is not a valid floating point value").arg(value));
        setNumber(column, record, v);
        return;
    }
    case 'L':
        setLogical(column, record, value);
        return;
    case 'D': {
        const QString t = value.trimmed();
        if (t.isEmpty()) {
            std::memset(p, ' ', 8);
            return;
        }
        const QDate date = parseUserDate(t);
        if (!fitsDateColumn(date))
            throw Error(QStringLiteral("'%1' is not a valid date").arg(value));
        setDate(p, date);
        return;
    }
    default:
        throw Error(
            QStringLiteral("Do pole %1 tabulky %2 program neumí zapisovat: pole má neznámý typ.")
                .arg(c.name, m_file.nativePath()));
    }
}

void ValueCodec::setLogical(int column, char *record, const QString &value) const
{
    char *p = m_file.column(column).in(record);
    const QString t = value.trimmed();
    if (t.isEmpty()) {
        *p = ' ';
        return;
    }
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 ||
        t.compare(u"T", Qt::CaseInsensitive) == 0 || t.compare(u"Y", Qt::CaseInsensitive) == 0) {
        *p = 'T';
        return;
    }
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0 ||
        t.compare(u"F", Qt::CaseInsensitive) == 0 || t.compare(u"N", Qt::CaseInsensitive) == 0) {
        *p = 'F';
        return;
    }
    throw Error(QStringLiteral("'%1' is not a valid boolean value").arg(value));
}

void ValueCodec::setNumber(int column, char *record, double value) const
{
    const Column &c = m_file.column(column);
    if (c.smallInt) {
        // a 16-bit integer, or what a narrower foreign column can hold
        const double rounded = std::nearbyint(value);
        if (!(rounded >= -32768 && rounded <= 32767) || c.width < 6) {
            const double low = c.width >= 6 ? -32768 : -std::pow(10.0, c.width - 1) + 1;
            const double high = c.width >= 5 ? 32767 : std::pow(10.0, c.width) - 1;
            if (!(rounded >= low && rounded <= high))
                outOfRange(column, value, low, high);
        }
        value = rounded;
    }
    if (!formatNumber(value, c.width, c.decimals, c.in(record)))
        outOfRange(column, value, -std::pow(10.0, c.width - 1) + 1, std::pow(10.0, c.width) - 1);
}

void ValueCodec::setDate(char *bytes, const QDate &date)
{
    if (!fitsDateColumn(date)) {
        std::memset(bytes, ' ', 8);
        return;
    }
    const QByteArray digits = date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    std::memcpy(bytes, digits.constData(), 8);
}

bool ValueCodec::copyValue(int column, char *record, const ValueCodec &source, int sourceColumn,
                           const char *from) const
{
    const Column &c = m_file.column(column);
    const Column &a = source.m_file.column(sourceColumn);
    const char *p = a.in(from);
    char *to = c.in(record);
    switch (a.type) {
    case 'C': {
        if (c.type != 'C' || &m_file.codePage() != &source.m_file.codePage())
            return false;
        // Every byte is one character of the page: the trimmed text cut to
        // the field is the same bytes. Without a NUL among them, the bytes
        // the field takes are that text and blanks already, and are copied
        // as they stand, without looking for where the text ends.
        const int n = std::min(a.width, c.width);
        if (!std::memchr(p, '\0', std::size_t(n))) {
            std::memmove(to, p, std::size_t(n));
        } else {
            // a NUL inside the text is kept; only trailing ones are blanks
            const int kept = std::min(trimmedLength(p, a.width), n);
            std::memmove(to, p, std::size_t(kept));
            std::memset(to + kept, ' ', std::size_t(n - kept));
        }
        std::memset(to + n, ' ', std::size_t(c.width - n));
        return true;
    }
    case 'N':
    case 'F': {
        // A small number's text is an integer a plain number may not be.
        if ((c.type != 'N' && c.type != 'F') || c.smallInt || a.width > 40)
            return false;
        // The build of a film table copies numbers between columns of one
        // layout: bytes that parsing and writing would give back unchanged
        // are copied as they stand (that form has no exponent).
        if (a.width == c.width && a.decimals == c.decimals && (!a.smallInt || a.decimals == 0) &&
            inWrittenForm(p, a.width, a.decimals)) {
            std::memcpy(to, p, std::size_t(c.width));
            return true;
        }
        // A wide column or an exponent can make text a user could not type.
        if (std::memchr(p, 'e', std::size_t(a.width)) || std::memchr(p, 'E', std::size_t(a.width)))
            return false;
        bool empty = false;
        double value = source.number(sourceColumn, from, &empty);
        if (empty) {
            std::memset(to, ' ', std::size_t(c.width));
            return true;
        }
        if (a.smallInt) {
            value = std::nearbyint(value);
            if (std::fabs(value) >= 1e15)
                return false;
        }
        setNumber(column, record, value);
        return true;
    }
    case 'L':
        if (c.type != 'L')
            return false;
        switch (*p) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            *to = 'T';
            return true;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            *to = 'F';
            return true;
        default:
            *to = ' ';
            return true;
        }
    case 'D': {
        if (c.type != 'D')
            return false;
        if (isEmptyDate(p)) {
            std::memset(to, ' ', 8);
            return true;
        }
        const QDate date = storedDate(p);
        if (!fitsDateColumn(date))
            return false; // the text path says what is wrong with it
        setDate(to, date);
        return true;
    }
    default:
        return false;
    }
}

bool ValueCodec::memoBytesAsStored(std::string_view stored)
{
    for (std::size_t at = 0; (at = stored.find('\n', at)) != std::string_view::npos; ++at) {
        if (at == 0 || stored[at - 1] != '\r' || (at >= 2 && stored[at - 2] == '\r'))
            return false;
    }
    return true;
}

std::optional<std::uint64_t> ValueCodec::readMemoBlock(int column, const char *record) const
{
    const Column &c = m_file.column(column);
    const char *p = c.in(record);
    // the block number, right-aligned by dBase, left-aligned by some others
    const int e = trimmedLength(p, c.width);
    std::uint64_t block = 0;
    for (int i = leadingBlanks(p, e); i < e; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return std::nullopt;
        block = block * 10 + std::uint64_t(p[i] - '0');
        if (block > 0xFFFFFFFFu)
            break; // past any memo file; the caller says so
    }
    return block;
}

std::uint64_t ValueCodec::memoBlock(int column, const char *record) const
{
    if (const std::optional<std::uint64_t> block = readMemoBlock(column, record))
        return *block;
    damagedRow(record);
}

void ValueCodec::setMemoBlock(char *bytes, std::uint32_t block)
{
    // right-aligned in ten characters, blank for none
    std::memset(bytes, ' ', 10);
    if (block == 0)
        return;
    for (int i = 9; i >= 0; --i) {
        bytes[i] = char('0' + block % 10);
        block /= 10;
        if (block == 0)
            break;
    }
}

QString ValueCodec::memoText(std::string_view stored) const
{
    QString text;
    decodeMemo(stored, text, qsizetype(stored.size()));
    return text;
}

QString ValueCodec::memoText(int column, std::string_view stored) const
{
    const qsizetype size = qsizetype(stored.size());
    if (size == 0 || size > TextBuffers::kLongestKept)
        return memoText(stored);
    // room for the next notes, most of them about as long
    QString &text = m_texts.of(column);
    decodeMemo(stored, text, size + size / 2);
    return text;
}

void ValueCodec::decodeMemo(std::string_view stored, QString &text, qsizetype capacity) const
{
    const qsizetype size = qsizetype(stored.size());
    if (size == 0) {
        text = m_file.codePage().decode(stored.data(), 0);
        return;
    }
    char16_t *chars = reuseFor(text, size, capacity);
    m_file.codePage().decodeInto(stored.data(), size, chars);
    if (!std::memchr(stored.data(), '\r', stored.size()))
        return;
    // CR LF to LF where the text stands, without a second string (a CR
    // alone stays, and so does the first of CR CR LF)
    qsizetype to = 0;
    for (qsizetype from = 0; from < size; ++from) {
        if (chars[from] == u'\r' && from + 1 < size && chars[from + 1] == u'\n')
            continue;
        chars[to++] = chars[from];
    }
    text.truncate(to);
}

QByteArray ValueCodec::memoBytes(int column, const QString &text) const
{
    // Encoded as it stands first: most notes are one line, and a line end
    // is byte 10 in every page, so the bytes say whether CRs must be added.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    qsizetype bad = m_file.codePage().encode(text, bytes.data());
    if (bad >= 0 || std::memchr(bytes.constData(), '\n', std::size_t(bytes.size()))) {
        const QString stored = withCrLf(text);
        bytes.resize(stored.size());
        bad = m_file.codePage().encode(stored, bytes.data());
        if (bad >= 0)
            unrepresentable(column, stored, bad);
    }
    // the end mark inside a text would cut it short for every dBase reader
    if (std::memchr(bytes.constData(), 0x1A, std::size_t(bytes.size())))
        throw Error(
            QStringLiteral("Řídicí znak 0x1A nelze uložit do poznámky v poli %1 tabulky %2.")
                .arg(m_file.column(column).name, m_file.nativePath()));
    return bytes;
}

bool ValueCodec::holdsValue(int column, const char *record) const
{
    const Column &c = m_file.column(column);
    const char *p = c.in(record);
    double value = 0;
    switch (c.type) {
    case 'N':
    case 'F':
        return parseStoredNumber(p, c.width, value) != Parsed::Invalid;
    case 'L':
        return *p == '\0' || std::strchr("TtYyFfNn? ", *p);
    case 'D':
        return isEmptyDate(p) || storedDate(p).isValid();
    default:
        return true;
    }
}

QString ValueCodec::notAValue(int column, const char *record) const
{
    const Column &c = m_file.column(column);
    QString bytes = m_file.codePage().decode(c.in(record), c.width).trimmed();
    // damaged bytes are mostly not text: what a message cannot show is marked
    for (QChar &ch : bytes)
        if (!ch.isPrint())
            ch = u'?';
    const QString what = c.type == 'D'   ? QStringLiteral("platné datum")
                         : c.type == 'L' ? QStringLiteral("logická hodnota")
                                         : QStringLiteral("číslo");
    return QStringLiteral("%1 obsahuje '%2', což není %3")
        .arg(fieldOfRow(column, record), bytes, what);
}

void ValueCodec::refuseValue(int column, const char *record) const
{
    m_file.damaged(notAValue(column, record));
}

void ValueCodec::damagedRow(const char *record) const
{
    m_file.noteDamage(record);
    // Every value of the row that its column cannot hold, in one message:
    // the controls that show them then report the row once.
    QStringList damaged;
    for (int column = 0; column < int(m_file.columns().size()); ++column) {
        const Column &c = m_file.column(column);
        const char *p = c.in(record);
        if (!c.supported)
            continue;
        if (c.type == 'D' && !isEmptyDate(p) && !storedDate(p).isValid()) {
            damaged << notAValue(column, record);
        } else if (c.type == 'M') {
            const int e = trimmedLength(p, c.width);
            const int b = leadingBlanks(p, e);
            if (std::any_of(p + b, p + e, [](char d) { return d < '0' || d > '9'; }))
                damaged << QStringLiteral("%1 odkazuje na poznámku '%2'")
                               .arg(fieldOfRow(column, record), QString::fromLatin1(p + b, e - b));
        }
    }
    m_file.damaged(damaged.join(QStringLiteral("; ")));
}

QString ValueCodec::fieldOfRow(int column, const char *record) const
{
    return describeField(m_file.column(column).name, m_file.numberOf(record));
}

QString describeField(const QString &name, qint64 row)
{
    return row > 0 ? QStringLiteral("pole %1 záznamu %2").arg(name).arg(row)
                   : QStringLiteral("pole %1 nového záznamu").arg(name);
}

void ValueCodec::unrepresentable(int column, const QString &value, qsizetype at) const
{
    const QChar ch = value.at(at);
    const QString shown = ch.isPrint() ? QStringLiteral("'%1' ").arg(ch) : QString();
    throw Error(
        QStringLiteral("Znak %1(U+%2) nelze uložit do pole %3 tabulky %4: její kódová stránka %5 "
                       "takový znak nemá.")
            .arg(shown, QStringLiteral("%1").arg(ch.unicode(), 4, 16, QLatin1Char('0')).toUpper(),
                 m_file.column(column).name, m_file.nativePath())
            .arg(m_file.codePage().number()));
}

void ValueCodec::outOfRange(int column, double value, double low, double high) const
{
    throw Error(
        QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
            .arg(QString::number(value, 'g', 15), m_file.column(column).name,
                 QString::number(low, 'g', 15), QString::number(high, 'g', 15)));
}

} // namespace dbase::detail
