#pragma once

#include "RecordFile.h"
#include "TextBuffers.h"

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace dbase::detail {

// "pole X záznamu N" ("pole X nového záznamu" for row 0): the words messages
// name a field of one row with.
QString describeField(const QString &name, qint64 row);

// Values in a record's bytes as dBase stores them, in both directions:
// text in the file's code page, numbers as right-aligned decimal text,
// logicals as one letter, dates as yyyyMMdd, memos as the number of their
// first block. A value that does not fit, or bytes that are not a value,
// throw Error naming the table, the field and (when it is stored) the row.
class ValueCodec
{
public:
    explicit ValueCodec(const RecordFile &file) : m_file(file) {}

    // The point numbers are written and read with, taken from the locale
    // when the table opens.
    void setDecimalPoint(QChar point) { m_decimalPoint = point; }
    QChar decimalPoint() const { return m_decimalPoint; }

    // The value as the user sees it (see Field::asString). A memo column
    // gives nothing here: its text is in the memo file (memoText()). Text
    // columns, most of a row, are read inline, into the column's buffer.
    QString text(int column, const char *record) const
    {
        const Column &c = m_file.column(column);
        if (c.type != 'C')
            return otherText(c, column, record);
        const char *p = c.in(record);
        const qsizetype size = trimmedLength(p, c.width);
        if (size == 0)
            return m_file.codePage().decode(p, 0);
        QString &text = m_texts.of(column);
        m_file.codePage().decodeInto(p, size, reuseFor(text, size, c.width));
        return text;
    }
    double number(int column, const char *record, bool *empty) const;
    // Parses the user's text into the column's bytes; memo columns are
    // written with memoBytes() and setMemoBlock().
    void setText(int column, char *record, const QString &value) const;
    void setNumber(int column, char *record, double value) const;
    // The date in the column's bytes; blank for an invalid date.
    static void setDate(char *bytes, const QDate &date);
    // Writes the value another table's column holds in 'from' as setText()
    // would write its text(), straight from the bytes: no text is made. Says
    // false, writing nothing, where the two columns differ too much for
    // that (another code page, a conversion between types, a number in
    // exponent form...): the caller then goes through text. Memo columns
    // are the caller's (see memoBytesAsStored()).
    bool copyValue(int column, char *record, const ValueCodec &source, int sourceColumn,
                   const char *from) const;
    // Whether a memo's stored bytes are exactly what memoBytes() makes of
    // their memoText(): line ends CR LF throughout. A stored text with a
    // lone LF, or CR CR LF, would change on that round trip.
    static bool memoBytesAsStored(std::string_view stored);

    // The block a memo column points to, 0 for none; throws for a column
    // that holds other than digits (the damage of its row), which
    // readMemoBlock() leaves empty.
    std::uint64_t memoBlock(int column, const char *record) const;
    std::optional<std::uint64_t> readMemoBlock(int column, const char *record) const;
    static void setMemoBlock(char *bytes, std::uint32_t block);
    // A memo's text as the user sees it, from the memo file's bytes: in a
    // string of its own, or in the column's buffer.
    QString memoText(std::string_view stored) const;
    QString memoText(int column, std::string_view stored) const;
    // The text as the memo file holds it.
    QByteArray memoBytes(int column, const QString &text) const;

    // Lets go of the columns' buffers (the table closes).
    void releaseTexts() { m_texts.clear(); }
    // Whether the column's bytes are a value of its type, the empty value
    // included, by the rules the readers above follow: a number as number()
    // parses one, a logical one of T, F, Y and N in either case, '?' or a
    // blank, a date as yyyyMMdd (NULs count as blanks, as everywhere). A
    // text always is one; a note's pointer is checked where the note is
    // read (memoBlock()).
    bool holdsValue(int column, const char *record) const;
    // A column whose bytes are not a value of its type (see holdsValue()),
    // refused on its own: a copy stops at it.
    [[noreturn]] void refuseValue(int column, const char *record) const;
    // A row with a value its column cannot hold (a date that is no date, a
    // note pointer that is no number): notes the damage and throws it, every
    // value of the row that is not what its column holds.
    [[noreturn]] void damagedRow(const char *record) const;
    // "pole X záznamu N obsahuje '…', což není číslo" (or a date, or a
    // logical value).
    QString notAValue(int column, const char *record) const;
    // "pole X záznamu N" for a message about one field of a stored row.
    QString fieldOfRow(int column, const char *record) const;

private:
    // text() of the columns other than text.
    QString otherText(const Column &c, int column, const char *record) const;
    [[noreturn]] void unrepresentable(int column, const QString &value, qsizetype at) const;
    [[noreturn]] void outOfRange(int column, double value, double low, double high) const;
    void setLogical(int column, char *record, const QString &value) const;
    void decodeMemo(std::string_view stored, QString &text, qsizetype capacity) const;

    const RecordFile &m_file;
    QChar m_decimalPoint = u'.';
    mutable TextBuffers m_texts;
};

} // namespace dbase::detail
