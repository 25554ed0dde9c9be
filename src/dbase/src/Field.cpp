/*
 * Reads and writes one field of a Table's current row through the table's private state. Reads
 * take the row bytes from currentRow() and hand them to the value codec or the text routines.
 * Writes call checkEditing, change the edit buffer's row, set the modified flag and emit a
 * field-changed signal. A field bound to no column, or one of an inactive table, reads as empty,
 * zero, false or an invalid date. Conversions between unlike types fall back to text, with dates
 * in a short numeric format chosen once from the system locale.
 */
#include "dbase/Field.h"

#include "NumberText.h"
#include "TablePrivate.h"

#include <QLocale>
#include <cmath>
#include <cstring>
#include <limits>

namespace dbase {

QString shortDateFormat(const QLocale &locale)
{
    const QString system = locale.dateFormat(QLocale::ShortFormat);
    // Names of months or days could not be read back in another language.
    const bool numeric =
        !system.contains(QStringLiteral("MMM")) && !system.contains(QStringLiteral("ddd"));
    // Two-digit days and months: the longest text the form gives.
    const QString sample = locale.toString(QDate(2000, 12, 28), system);
    // The locale's format is kept only if it has a four-digit year, has no month or day names, and
    // formats 28 December 2000 in at most ten characters. For example, 'd.M.yyyy' gives
    // '28.12.2000', ten characters, so it is kept, while 'M/d/yy' falls back.
    if (system.contains(QStringLiteral("yyyy")) && numeric && sample.size() <= 10)
        return system;
    return QStringLiteral("dd.MM.yyyy");
}

QString shortDateFormat()
{
    // Computed once per process, so later changes of the system locale do not affect it.
    static const QString format = shortDateFormat(QLocale::system());
    return format;
}

Field::Field(Table &table, const FieldDef &def) : m_table(table), m_def(def)
{
    // Logical, Date and Memo get fixed widths of 1, 8 and 10 whatever the definition said,
    // matching the only widths the header reader accepts for those types.
    switch (m_def.type) {
    case FieldType::Logical:
        m_def.width = 1;
        break;
    case FieldType::Date:
        m_def.width = 8;
        break;
    case FieldType::Memo:
        m_def.width = 10;
        break;
    default:
        break;
    }
}

const QString &Field::fieldName() const
{
    return m_def.name;
}

FieldType Field::dataType() const
{
    return m_def.type;
}

int Field::size() const
{
    const TablePrivate *d = m_table.d.get();
    // An open table reports the file's own width, which may differ from the declared one;
    // otherwise the definition's width is used.
    if (d->active && m_column >= 0)
        return d->file.column(m_column).width;
    return m_def.width;
}

int Field::decimals() const
{
    const TablePrivate *d = m_table.d.get();
    if (d->active && m_column >= 0)
        return d->file.column(m_column).decimals;
    return m_def.decimals;
}

bool Field::isSmallInt() const
{
    return m_def.smallInt;
}

Table &Field::table() const
{
    return m_table;
}

// Inline, and used only here: every value read starts with it.
inline const char *Field::record() const
{
    const TablePrivate *d = m_table.d.get();
    // Null when the table is closed or this field matched no column, and every reader treats that
    // as an empty value.
    return d->active && m_column >= 0 ? d->currentRow() : nullptr;
}

bool Field::isNull() const
{
    TablePrivate *d = m_table.d.get();
    const char *record = this->record();
    if (!record)
        return true;
    const detail::Column &c = d->file.column(m_column);
    const char *p = c.in(record);
    switch (c.type) {
    case 'L':
        // A logical byte counts as set only if it is one of T, t, Y, y, F, f, N or n, so a '?' or
        // a blank reads as null. The NUL test is needed because strchr also finds the string's
        // terminator.
        return !std::strchr("TtYyFfNn", *p) || *p == '\0';
    case 'M':
        // A memo is null when its text is empty, so this check may load the note.
        return d->memoText(m_column, record).isEmpty();
    case 'N':
    case 'F': {
        // damaged bytes read as empty, as they do everywhere else
        double value = 0;
        return detail::parseStoredNumber(p, c.width, value) != detail::Parsed::Number;
    }
    default:
        // Other types, such as C and D, are null when every byte is a blank or a NUL.
        for (int i = 0; i < c.width; ++i) {
            if (p[i] != ' ' && p[i] != '\0')
                return false;
        }
        return true;
    }
}

QString Field::asString() const
{
    TablePrivate *d = m_table.d.get();
    const char *record = this->record();
    if (!record)
        return QString();
    return d->text(m_column, record);
}

double Field::asFloat() const
{
    TablePrivate *d = m_table.d.get();
    const char *record = this->record();
    if (!record)
        return 0;
    const detail::Column &c = d->file.column(m_column);
    switch (c.type) {
    case 'N':
    case 'F': {
        bool empty = false;
        const double value = d->values.number(m_column, record, &empty);
        // An empty numeric column reads as 0.
        return empty ? 0 : value;
    }
    case 'L':
        return asBoolean() ? 1 : 0;
    default: {
        const QString text = asString();
        if (text.trimmed().isEmpty())
            return 0;
        double value = 0;
        // Other columns are parsed as a user would type a number, with the table's decimal point.
        // Blank text gives 0, and unparsable text throws.
        if (!detail::parseUserNumber(text, d->values.decimalPoint(), value))
            throw Error(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        return value;
    }
    }
}

int Field::asInteger() const
{
    TablePrivate *d = m_table.d.get();
    const char *record = this->record();
    if (!record)
        return 0;
    const detail::Column &c = d->file.column(m_column);
    if (c.type == 'N' || c.type == 'F' || c.type == 'L') {
        // to the nearest whole number, an exact half to the even neighbour
        const double value = std::nearbyint(asFloat());
        // The negated range test also rejects NaN, since every comparison with NaN is false.
        if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
            throw Error(QStringLiteral("'%1' is not a valid integer value").arg(asString()));
        return int(value);
    }
    const QString text = asString();
    if (text.trimmed().isEmpty())
        return 0;
    qint64 value = 0;
    // Text is parsed as a 64-bit integer first, so a value out of int range is caught before
    // narrowing. For example, '3000000000' parses but exceeds int, so it throws.
    if (!detail::parseUserInteger(text, value) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        throw Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return int(value);
}

bool Field::asBoolean() const
{
    TablePrivate *d = m_table.d.get();
    const char *record = this->record();
    if (!record)
        return false;
    const detail::Column &c = d->file.column(m_column);
    const char *p = c.in(record);
    switch (c.type) {
    case 'L':
        return *p == 'T' || *p == 't' || *p == 'Y' || *p == 'y';
    case 'N':
    case 'F':
        return asFloat() != 0;
    default: {
        const QString text = asString();
        // Only the first character counts: 'Yes' gives true, while 'No' or empty text gives false.
        return !text.isEmpty() && QStringLiteral("TtYy").contains(text.at(0));
    }
    }
}

QDate Field::asDate() const
{
    TablePrivate *d = m_table.d.get();
    const char *record = this->record();
    if (!record)
        return QDate();
    const detail::Column &c = d->file.column(m_column);
    if (c.type == 'D') {
        // A blank date is null and gives an invalid QDate without counting as damage. Otherwise
        // the eight stored bytes are read as yyyyMMdd.
        if (isNull())
            return QDate();
        const QDate date =
            QDate::fromString(QString::fromLatin1(c.in(record), 8), QStringLiteral("yyyyMMdd"));
        // Non-blank bytes that form no date are passed to damagedRow, and the invalid date is
        // still returned.
        if (!date.isValid())
            d->values.damagedRow(record);
        return date;
    }
    const QString text = asString().trimmed();
    if (text.isEmpty())
        return QDate();
    const QDate date = QDate::fromString(text, shortDateFormat());
    if (!date.isValid())
        throw Error(QStringLiteral("'%1' is not a valid date").arg(text));
    return date;
}

void Field::setAsString(const QString &value)
{
    TablePrivate *d = m_table.d.get();
    // Every setter calls checkEditing before touching editRow(); the row is then marked modified
    // and the change is signalled.
    d->checkEditing();
    d->setText(m_column, d->editRow(), value, false);
    d->edit.modified = true;
    d->emitFieldChanged(this);
}

void Field::setAsFloat(double value)
{
    TablePrivate *d = m_table.d.get();
    d->checkEditing();
    const detail::Column &c = d->file.column(m_column);
    if (c.type == 'N' || c.type == 'F') {
        // Infinity and NaN have no stored form and are refused.
        if (!std::isfinite(value))
            throw Error(QStringLiteral("'%1' is not a valid floating point value").arg(value));
        d->values.setNumber(m_column, d->editRow(), value);
        d->edit.modified = true;
        d->emitFieldChanged(this);
        return;
    }
    // A non-numeric column receives the number as text with the table's decimal point.
    setAsString(detail::numberText(value, d->values.decimalPoint()));
}

void Field::setAsInteger(int value)
{
    TablePrivate *d = m_table.d.get();
    d->checkEditing();
    const detail::Column &c = d->file.column(m_column);
    if (c.type == 'N' || c.type == 'F') {
        d->values.setNumber(m_column, d->editRow(), double(value));
        d->edit.modified = true;
        d->emitFieldChanged(this);
        return;
    }
    setAsString(QString::number(value));
}

void Field::setAsBoolean(bool value)
{
    setAsString(value ? QStringLiteral("True") : QStringLiteral("False"));
}

void Field::setAsDate(const QDate &value)
{
    TablePrivate *d = m_table.d.get();
    d->checkEditing();
    const detail::Column &c = d->file.column(m_column);
    if (c.type == 'D') {
        detail::ValueCodec::setDate(c.in(d->editRow()), value);
        d->edit.modified = true;
        d->emitFieldChanged(this);
        return;
    }
    // A non-date column gets the date in the short format, which asDate parses back with the same
    // format; an invalid date becomes empty text.
    setAsString(value.isValid() ? value.toString(shortDateFormat()) : QString());
}

void Field::clear()
{
    setAsString(QString());
}

void Field::setFrom(const Field &source)
{
    TablePrivate *d = m_table.d.get();
    d->checkEditing();
    const char *from = source.record();
    if (!from) {
        clear(); // a closed source reads empty
        return;
    }
    TablePrivate *s = source.m_table.d.get();
    // A memo source is copied as raw note bytes and any other source through copyValue. When
    // either declines, the value travels as text instead.
    const bool copied =
        s->file.column(source.m_column).type == 'M'
            ? copyMemo(*s, source.m_column, from)
            : d->values.copyValue(m_column, d->editRow(), s->values, source.m_column, from);
    if (!copied) {
        setAsString(source.asString());
        return;
    }
    d->edit.modified = true;
    d->emitFieldChanged(this);
}

bool Field::copyMemo(TablePrivate &source, int column, const char *from)
{
    TablePrivate *d = m_table.d.get();
    // Raw bytes are copied only into a memo column of a table with the same code page. They are
    // also not copied when the source is its own edit row holding a pending note for that column,
    // since that note is not yet stored.
    if (d->file.column(m_column).type != 'M' || &d->file.codePage() != &source.file.codePage() ||
        (from == source.edit.bytes.data() && source.edit.memos.find(column)))
        return false;
    // A missing stored note counts as empty bytes.
    const std::string_view stored = source.storedMemo(column, from).value_or(std::string_view());
    // Bytes the codec cannot take as stored fall back to the text path.
    if (!detail::ValueCodec::memoBytesAsStored(stored))
        return false;
    // The text is made only when this row's note is read before the post.
    d->edit.memos.set(m_column).bytes.assign(stored);
    return true;
}

} // namespace dbase
