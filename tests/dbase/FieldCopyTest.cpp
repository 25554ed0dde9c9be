// A field given another field's value (setFrom) writes exactly the bytes
// setAsString(source.asString()) writes, errors included, whether the
// value goes straight from the source row or through text.
#include "TestTables.h"

namespace dbase::test {
namespace {

// A source row: text, number, small number, logical, date and the block
// of its note (0 for none), each padded to its column.
QByteArray row(const QByteArray &text, const QByteArray &number, const QByteArray &small = {},
               char logical = ' ', const QByteArray &date = {}, int note = 0)
{
    return " " + text.leftJustified(8, ' ', true) + number.rightJustified(8, ' ', true) +
           small.rightJustified(6, ' ', true) + logical + date.leftJustified(8, ' ', true) +
           (note ? QByteArray::number(note).rightJustified(10, ' ') : QByteArray(10, ' '));
}

class FieldCopyTest : public TableTest
{
protected:
    // The source's columns, declared so that S is read as a small number.
    static QVector<FieldDef> sourceDefs()
    {
        return {FieldDef::text(QStringLiteral("T"), 8),
                {QStringLiteral("N"), FieldType::Numeric, 8, 2, false},
                FieldDef::smallNumber(QStringLiteral("S")),
                FieldDef::logical(QStringLiteral("L")),
                FieldDef::date(QStringLiteral("D")),
                FieldDef::memo(QStringLiteral("M"))};
    }
    static QVector<RawField> sourceColumns()
    {
        return {{"T", 'C', 8}, {"N", 'N', 8, 2}, {"S", 'N', 6},
                {"L", 'L', 1}, {"D", 'D', 8},    {"M", 'M', 10}};
    }
    // Writes a source table in code page 1250 (driver 0xC8) or another.
    void writeSource(const QString &base, std::uint8_t driver, const QVector<QByteArray> &rows,
                     const QVector<QByteArray> &memos)
    {
        writeFile(base + QStringLiteral(".dbf"), rawDbf(0x83, driver, sourceColumns(), rows));
        writeFile(base + QStringLiteral(".dbt"), rawDbt(memos));
    }
    std::unique_ptr<Table> openSource(const QString &base)
    {
        auto table = std::make_unique<Table>();
        table->setDatabaseName(folder());
        table->setTableName(base + QStringLiteral(".dbf"));
        table->setFieldDefs(sourceDefs());
        table->open();
        return table;
    }
    // The file with the header's date of change blanked: two builds a
    // midnight apart stay alike.
    QByteArray withoutDate(const QString &name) const
    {
        QByteArray bytes = readFile(name);
        if (bytes.size() > 4)
            bytes.replace(1, 3, QByteArray(3, '\0'));
        return bytes;
    }
};

struct Pair
{
    const char *to;
    const char *from;
    bool otherCodePage = false; // from the table in code page 852
};

TEST_F(FieldCopyTest, CopiedRowsAreTheBytesTheirTextsMake)
{
    // Text in the page's bytes ("Žluťák", "Kůň" with an undefined byte),
    // blank and NUL-padded values, NULs inside a text, numbers with a
    // comma, a fraction in a small number, an exponent, damaged bytes, every
    // logical letter, empty dates, and notes whose line ends are CR LF, lone
    // LF or CR CR LF.
    const QVector<QByteArray> rows = {
        row("\x8Elu\x9D\xE1k", "12.50", "-3", 'T', "20261214", 1),
        row({}, {}),
        row(QByteArray("ab\0\0", 4), "12a", "2.5", '?', "00000000", 3),
        row("  K\xF9\xF2\x81", "-0.00", "32767", 'n', "19991231", 4),
        row("12345678", "1e3", "7", 'y', {}, 5),
        row(QByteArray(8, '\0'), "2,750", "-0.4", 'F', "20000229", 6),
        // NULs inside a text stay where the field cuts it right after them
        row(QByteArray("ab\0\0cd", 6), "1"),
    };
    writeSource(QStringLiteral("src"), 0xC8, rows,
                {"P\xF8\xEDli\x9A\r\n\x9Elu\x9Dou\xE8k\xFD", "", "a\nb", "x\r\r\ny", "",
                 "\r\nZ\xE1v\xECr\r\n"});
    // The same bytes read in code page 852 are other letters.
    writeSource(QStringLiteral("oem"), 0x64, rows, {"\xAC\x65\xE7\r\n", "", "", "", "", "\xA7"});
    const QVector<FieldDef> target = {
        FieldDef::text(QStringLiteral("TW"), 10),    FieldDef::text(QStringLiteral("TN"), 4),
        FieldDef::number(QStringLiteral("NN")),      FieldDef::number(QStringLiteral("NS")),
        FieldDef::smallNumber(QStringLiteral("SS")), FieldDef::logical(QStringLiteral("LL")),
        FieldDef::date(QStringLiteral("DD")),        FieldDef::text(QStringLiteral("DT"), 10),
        FieldDef::text(QStringLiteral("NT"), 10),    FieldDef::memo(QStringLiteral("MM")),
        FieldDef::text(QStringLiteral("TO"), 10),    FieldDef::memo(QStringLiteral("MO")),
    };
    const Pair pairs[] = {
        {"TW", "T"}, {"TN", "T"}, {"NN", "N"}, {"NS", "S"}, {"SS", "S"},       {"LL", "L"},
        {"DD", "D"}, {"DT", "D"}, {"NT", "N"}, {"MM", "M"}, {"TO", "T", true}, {"MO", "M", true},
    };
    auto build = [&](const QString &base, bool copy) {
        Table::create(path(base + QStringLiteral(".dbf")), target);
        auto out = openTable(base + QStringLiteral(".dbf"));
        auto source = openSource(QStringLiteral("src"));
        auto other = openSource(QStringLiteral("oem"));
        for (source->first(), other->first(); !source->eof(); source->next(), other->next()) {
            out->append();
            for (const Pair &pair : pairs) {
                Field &to = out->fieldByName(QLatin1String(pair.to));
                const Field &from =
                    (pair.otherCodePage ? *other : *source).fieldByName(QLatin1String(pair.from));
                if (copy)
                    to.setFrom(from);
                else
                    to.setAsString(from.asString());
            }
            out->post();
        }
        return out;
    };
    auto copied = build(QStringLiteral("copied"), true);
    build(QStringLiteral("text"), false);

    EXPECT_EQ(withoutDate(QStringLiteral("copied.dbf")), withoutDate(QStringLiteral("text.dbf")));
    EXPECT_EQ(readFile(QStringLiteral("copied.dbt")), readFile(QStringLiteral("text.dbt")));
    // and those bytes are the values, not blanks
    copied->first();
    EXPECT_EQ(copied->fieldByName(QStringLiteral("TW")).asString(), QStringLiteral("Žluťák"));
    EXPECT_EQ(copied->fieldByName(QStringLiteral("NN")).asString(), QStringLiteral("12.5"));
    EXPECT_EQ(copied->fieldByName(QStringLiteral("DD")).asDate(), QDate(2026, 12, 14));
    EXPECT_EQ(copied->fieldByName(QStringLiteral("MM")).asString(),
              QStringLiteral("Příliš\nžluťoučký"));
    EXPECT_EQ(copied->fieldByName(QStringLiteral("MO")).asString(), QStringLiteral("Češ\n"));
}

TEST_F(FieldCopyTest, NumbersBetweenColumnsOfOneLayoutAreTheBytesTheirTextsMake)
{
    // Bytes a number column may hold, in the program's number layout (14
    // wide, 3 places) and a plain integer one: its own written form, and
    // near misses that parsing and writing again would change.
    const QVector<QByteArray> wide = {
        "       240.000", "      -12.500",  "        -0.000",
        "      0007.000", "          .500", "        +5.000",
        "         12.50", "240.000       ", QByteArray("\0\0\0\0\0\0\0" "240.000", 14),
        "99999999999.99", "9999999999.999", "         0.000",
        "       12,500",  "      -0.0001"};
    const QVector<QByteArray> narrow = {"   240", "    -0", "  0240", "    +5",
                                        "240   ", "     0", "  -7 ",  " 2 4 0"};
    QVector<QByteArray> rows;
    for (qsizetype i = 0; i < std::max(wide.size(), narrow.size()); ++i)
        rows << " " + wide.value(i, QByteArray(14, ' ')).leftJustified(14, ' ', true) +
                    narrow.value(i, QByteArray(6, ' ')).leftJustified(6, ' ', true);
    const QVector<RawField> columns = {{"W", 'N', 14, 3}, {"I", 'N', 6}};
    writeFile(QStringLiteral("src.dbf"), rawDbf(0x03, 0xC8, columns, rows));
    const QVector<FieldDef> defs = {FieldDef::number(QStringLiteral("W")),
                                    {QStringLiteral("I"), FieldType::Numeric, 6, 0, false}};
    auto source = openTable(QStringLiteral("src.dbf"));
    auto build = [&](const QString &name, bool copy) {
        auto out = make(name, defs);
        for (source->first(); !source->eof(); source->next()) {
            out->append();
            for (int i = 0; i < 2; ++i) {
                if (copy)
                    out->field(i).setFrom(source->field(i));
                else
                    out->field(i).setAsString(source->field(i).asString());
            }
            out->post();
        }
    };
    build(QStringLiteral("copied.dbf"), true);
    build(QStringLiteral("text.dbf"), false);
    EXPECT_EQ(withoutDate(QStringLiteral("copied.dbf")), withoutDate(QStringLiteral("text.dbf")));
}

TEST_F(FieldCopyTest, NoteReadBeforeThePostIsTheCopiedText)
{
    writeSource(QStringLiteral("src"), 0xC8, {row({}, {}, {}, ' ', {}, 1)},
                {"\x8Elu\x9D\r\nk\xF9\xF2"});
    auto source = openSource(QStringLiteral("src"));
    auto out = make(QStringLiteral("out.dbf"), {FieldDef::memo(QStringLiteral("NOTE"))});
    const QByteArray notesBefore = readFile(QStringLiteral("out.dbt"));
    out->append();
    Field &note = out->fieldByName(QStringLiteral("NOTE"));
    note.setFrom(source->fieldByName(QStringLiteral("M")));
    EXPECT_EQ(note.asString(), QStringLiteral("Žluť\nkůň"));
    out->cancel(); // a cancelled copy leaves nothing in the memo file
    EXPECT_EQ(out->recordCount(), 0);
    EXPECT_EQ(readFile(QStringLiteral("out.dbt")), notesBefore);
}

TEST_F(FieldCopyTest, ValuesTheFieldRefusesFailAsTheirTextsDo)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        std::uint8_t driver;
        const char *from;
        FieldDef to;
    };
    const Case cases[] = {
        {"not a date", row({}, {}, {}, ' ', "31.12.99"), 0xC8, "D",
         FieldDef::date(QStringLiteral("X"))},
        {"month 13", row({}, {}, {}, ' ', "20261301"), 0xC8, "D",
         FieldDef::date(QStringLiteral("X"))},
        {"too wide", row({}, "123456"), 0xC8, "N", {QStringLiteral("X"), FieldType::Numeric, 4, 0}},
        {"a fraction into a small number", row({}, "12.50"), 0xC8, "N",
         FieldDef::smallNumber(QStringLiteral("X"))},
        // ñ of code page 1252 has no byte in 1250
        {"letter of another page", row("Se\xF1or", {}), 0x03, "T",
         FieldDef::text(QStringLiteral("X"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeSource(QStringLiteral("src"), c.driver, {c.bytes}, {});
        auto source = openSource(QStringLiteral("src"));
        const Field &from = source->fieldByName(QLatin1String(c.from));
        Table::create(path(QStringLiteral("out.dbf")), {c.to});
        Table out;
        out.setDatabaseName(folder());
        out.setTableName(QStringLiteral("out.dbf"));
        out.setFieldDefs({c.to}); // a small number is read as one when declared so
        out.open();
        out.append();
        Field &to = out.field(0);
        QString viaText, copied;
        try {
            to.setAsString(from.asString());
        } catch (const Error &e) {
            viaText = e.message();
        }
        try {
            to.setFrom(from);
        } catch (const Error &e) {
            copied = e.message();
        }
        EXPECT_FALSE(viaText.isEmpty());
        EXPECT_EQ(copied, viaText);
        EXPECT_TRUE(to.isNull());
    }
}

} // namespace
} // namespace dbase::test
