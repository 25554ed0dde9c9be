/*
 * Turns a table's filter text of the form FIELD = 'literal' into a column number, a trimmed
 * literal and that literal's bytes in the file's code page, and then tests rows against it.
 * compile runs against the open file before matches is used. It clears the previous condition
 * first, so a text that fails to parse leaves no condition behind. matches applies the compiled
 * condition first, then the program's predicate, which reads the same row by field name through
 * RecordView.
 */
#include "RecordFilter.h"

#include "TablePrivate.h"

#include <cstring>

namespace dbase::detail {

namespace {

// Only spaces count as trailing blanks here; a trailing tab or other whitespace stays part of the
// text.
QStringView withoutTrailingBlanks(QStringView text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return text.left(n);
}

// A row the predicate reads by field name, without moving the cursor.
class RecordView : public RowView
{
public:
    // Holds a reference to the table and a pointer into the row's bytes, so a view is only good
    // while that row buffer stays valid; matches builds one per call.
    RecordView(TablePrivate &table, const char *record) : m_table(table), m_record(record) {}
    // Looks the field up by name on every call and formats the value from this record's bytes. An
    // unknown name throws rather than giving an empty value.
    QString asString(const QString &fieldName) const override
    {
        const int column = m_table.columnOf(fieldName);
        if (column < 0)
            throw Error(QStringLiteral("Pole '%1' neexistuje.").arg(fieldName));
        return m_table.text(column, m_record);
    }

private:
    TablePrivate &m_table;
    const char *m_record;
};

} // namespace

void RecordFilter::compile(const RecordFile &file)
{
    // The old condition is cleared before parsing, so a later throw leaves the filter with no text
    // condition rather than a stale one.
    m_column = -1;
    m_literal.clear();
    m_bytes.clear();
    m_representable = true;
    // Leading and trailing whitespace is dropped; an empty or all-blank text compiles to no
    // condition, and passesAll can then hold.
    const QString text = this->text.trimmed();
    if (text.isEmpty())
        return;
    auto invalid = [&]() {
        throw Error(
            QStringLiteral("Filtr \"%1\" tabulky %2 je neplatný: program filtruje jen podle "
                           "POLE = 'hodnota'.")
                .arg(this->text, file.nativePath()));
    };
    qsizetype i = 0;
    // The field name is a run of letters, digits and underscores; in "NAME = 'x'" it stops at the
    // blank after NAME.
    while (i < text.size() && (text[i].isLetterOrNumber() || text[i] == u'_'))
        ++i;
    const QString name = text.left(i);
    if (name.isEmpty())
        invalid();
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i >= text.size() || text[i] != u'=')
        invalid();
    ++i;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i >= text.size() || text[i] != u'\'')
        invalid();
    ++i;
    // the literal, a doubled apostrophe standing for one
    QString literal;
    bool closed = false;
    // Example: in NAME = 'O''Brien' the doubled apostrophe adds one apostrophe and skips both, so
    // the literal becomes O'Brien.
    while (i < text.size()) {
        if (text[i] == u'\'') {
            if (i + 1 < text.size() && text[i + 1] == u'\'') {
                literal += u'\'';
                i += 2;
                continue;
            }
            closed = true;
            ++i;
            break;
        }
        literal += text[i++];
    }
    // An unclosed literal is refused, and so is anything after the closing apostrophe, such as "A
    // = 'x' AND B = 'y'".
    if (!closed || i != text.size())
        invalid();
    const int column = file.columnOf(name);
    if (column < 0)
        throw Error(
            QStringLiteral("Pole '%1' v tabulce %2 neexistuje.").arg(name, file.nativePath()));
    m_column = column;
    // Trailing blanks are dropped because dBase pads text fields with spaces, so 'ABC ' and 'ABC'
    // select the same rows.
    m_literal = withoutTrailingBlanks(literal).toString();
    m_bytes = QByteArray(m_literal.size(), Qt::Uninitialized);
    // a literal the code page cannot hold matches no row
    m_representable = file.codePage().encode(m_literal, m_bytes.data()) < 0;
}

bool RecordFilter::matches(const char *record, TablePrivate &table) const
{
    // A negative column means no text condition was compiled, and only the predicate decides.
    if (m_column >= 0) {
        const Column &c = table.file.column(m_column);
        // For a text field of width 6 holding "ABC   ", trimmedLength gives 3, which is compared
        // with the 3 literal bytes and then memcmp'd. No text conversion is done per row.
        if (c.type == 'C') {
            if (!m_representable)
                return false;
            const char *p = c.in(record);
            const int n = trimmedLength(p, c.width);
            if (n != m_bytes.size() || std::memcmp(p, m_bytes.constData(), std::size_t(n)) != 0)
                return false;
        } else {
            // Non-text columns go through the table's formatted text, so the literal must match
            // that formatting exactly, after trailing blanks are trimmed.
            const QString value = table.text(m_column, record);
            if (withoutTrailingBlanks(value) != m_literal)
                return false;
        }
    }
    // The predicate runs only for rows the text condition let through.
    if (predicate) {
        const RecordView view(table, record);
        if (!predicate(view))
            return false;
    }
    return true;
}

} // namespace dbase::detail
