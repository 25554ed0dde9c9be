#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace dbase {

class Table;
class TablePrivate;

enum class FieldType : char {
    Character = 'C',
    Numeric = 'N', // also read from 'F' columns
    Logical = 'L',
    Date = 'D',
    Memo = 'M',
};

// Widths of the program's numeric columns. A number field takes any text
// of the record window's 10-character edits ("9999999999", "-123456789",
// "0,12345678") exactly: 14 characters leave room for ten whole digits
// with the usual three places, and a value that needs more places is
// written in its shortest exact form, which a 10-character entry always
// fits. The cassette record (96 fields: 24 numbers, 7 small numbers, 3,500
// characters of text, 7 memos, 7 logicals, two 10-character texts) is then
// 3,976 bytes, under dBase's limit of 4,000.
inline constexpr int NumberWidth = 14;
inline constexpr int NumberDecimals = 3;
// A small number holds a 16-bit integer, -32768 to 32767.
inline constexpr int SmallNumberWidth = 6;
// The longest record (delete mark included) every dBase reader accepts.
inline constexpr int MaxRecordLength = 3999;
// A text field declared without a width.
inline constexpr int DefaultTextWidth = 20;

// The declared shape of one column, as a layout gives it.
struct FieldDef
{
    QString name;
    FieldType type = FieldType::Character;
    int width = 0;    // bytes in the record; memo, logical and date take their fixed widths
    int decimals = 0; // numeric only
    // A numeric field the program reads and writes as a 16-bit integer.
    bool smallInt = false;

    static FieldDef text(const QString &name, int width = DefaultTextWidth)
    {
        return {name, FieldType::Character, width, 0, false};
    }
    // A number read and written as a double.
    static FieldDef number(const QString &name)
    {
        return {name, FieldType::Numeric, NumberWidth, NumberDecimals, false};
    }
    static FieldDef smallNumber(const QString &name)
    {
        return {name, FieldType::Numeric, SmallNumberWidth, 0, true};
    }
    static FieldDef logical(const QString &name) { return {name, FieldType::Logical, 1, 0, false}; }
    static FieldDef date(const QString &name) { return {name, FieldType::Date, 8, 0, false}; }
    static FieldDef memo(const QString &name) { return {name, FieldType::Memo, 10, 0, false}; }
};

// One column of a table, reached by name and alive as long as its table
// (persistent: it exists while the table is closed and binds to the file's
// column of the same name when the table opens). Reads give the current
// row's value; on a closed table every read is empty.
class Field
{
public:
    const QString &fieldName() const;
    FieldType dataType() const;
    int size() const;
    int decimals() const;
    bool isSmallInt() const;
    Table &table() const;

    bool isNull() const;
    // Text as the user sees it: trailing blanks trimmed; a number in its
    // shortest decimal form with the system's decimal separator ("90", not
    // "90.00"); a logical as "True"/"False"; a date in the short date form
    // (see shortDateFormat()); empty when the value is empty. A number
    // column whose stored bytes are not a number (a damaged row) reads as
    // empty everywhere, indexes included; saving the row stores it empty.
    QString asString() const;
    double asFloat() const;
    int asInteger() const;
    bool asBoolean() const; // empty reads as false
    QDate asDate() const;

    // A write needs the table in Edit or Insert state and throws otherwise.
    // A memo keeps its line ends as "\n" (CR LF in the file) and refuses
    // the character 0x1A.
    // "" empties the field; text that is not a number
    // throws "'%1' is not a valid integer value" (small numbers) or
    // "'%1' is not a valid floating point value" and changes nothing; text
    // longer than the field keeps its first characters; a character the
    // file's code page cannot hold throws.
    void setAsString(const QString &value);
    void setAsFloat(double value);
    void setAsInteger(int value);
    void setAsBoolean(bool value);
    void setAsDate(const QDate &value);
    void clear();
    // Gives the field what 'source' (a field of this or another table)
    // reads as, with the result setAsString(source.asString()) has, errors
    // included. Where the two columns hold values alike (text in the same
    // code page, numbers, logicals, dates, notes) the value goes straight
    // from the source row's bytes into this row's: tables rebuilt from
    // another row by row make no text for each value.
    void setFrom(const Field &source);

private:
    friend class Table;
    friend class TablePrivate;
    Field(Table &table, const FieldDef &def);
    // The current row's bytes, or nullptr when there is none to read.
    const char *record() const;
    // setFrom() of a note: false where it must go through text.
    bool copyMemo(TablePrivate &source, int column, const char *from);
    Table &m_table;
    FieldDef m_def;
    int m_column = -1; // column in the open file, -1 while closed or unbound
};

// The short date form the program writes and reads dates in: the system's
// short form when it has a four-digit year and fits ten characters,
// otherwise "dd.MM.yyyy". A two-digit year would be read back as the wrong
// century, and a text date field holds ten characters.
QString shortDateFormat(const QLocale &locale);
// The same for the system's locale, as it was when first asked.
QString shortDateFormat();

} // namespace dbase
