/*
 * Tests how field values are stored and read back, using the TableTest fixture's helpers to build,
 * open and inspect tables and their raw files. The first test checks the stored-number parser
 * against std::from_chars on fixed and seeded random texts, and checks that malformed forms are
 * refused. ValueTest::sample creates a six-field table file and opens it. roundTrip writes a
 * value, posts it, closes and reopens the table, so the value read back comes from disk. The tests
 * cover locale-dependent number formats, refused input and characters outside the code page,
 * padding, byte decoding, memo CR LF handling, the lifetime of handed-out strings, and choosing
 * the code page from the language driver byte.
 */
#include "CodePage.h"
#include "NumberText.h"
#include "TestTables.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <random>
#include <string>

namespace dbase::test {
namespace {

// A stored number reads as the nearest double to its decimal text, as
// from_chars finds it, whether the text takes the short way (at most 15
// digits, no exponent) or the long one: halfway cases, the most digits
// either way takes, signs, zeros, commas, leading blanks and the forms
// refused.
TEST(StoredNumberTest, ReadsTheNearestDoubleToItsText)
{
    // Some texts have 15 digits or fewer and no exponent, so they take the short path. Others,
    // such as the 16-digit ones and "1e3" or "1.5E-2", need the long path. "-0" and "-0.000" check
    // that the sign of zero is kept. "12,500" checks that a comma reads as the decimal point.
    const char *const cases[] = {"0",
                                 "-0",
                                 "-0.000",
                                 "+5",
                                 "5.",
                                 ".5",
                                 "-.5",
                                 "0007.000",
                                 "12,500",
                                 "0.1",
                                 "0.3",
                                 "999999999999999",
                                 "99999999999999.9",
                                 "9007199254740993",
                                 "0.000000000000001",
                                 "1234567890.12345",
                                 "-1234567890.12345",
                                 "123456789012345.6",
                                 "2.675",
                                 "1.005",
                                 "4503599627370497.5",
                                 "1e3",
                                 "1.5E-2"};
    // The fixed cases are copied into a vector so that the generated texts can be appended after
    // them.
    std::vector<std::string> texts(std::begin(cases), std::end(cases));
    // numbers as the program writes them, 0 to 6 places, up to 17 digits
    std::mt19937_64 random(2000);
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + int(random() % 17);
        // Taking the result modulo digits keeps places below digits, so at least one digit stays
        // before the point. For example, digits 3 and a draw of 5 give 5 % 3 = 2, and "123"
        // becomes "1.23".
        const int places = int(random() % 7) % digits;
        // The drawn number can have fewer than 17 digits, so substr takes at most digits leading
        // characters, and the text may come out shorter.
        std::string text = std::to_string(random() % 100000000000000000ULL).substr(0, digits);
        if (places > 0)
            text.insert(text.end() - places, '.');
        // About half the texts get a leading minus sign.
        texts.push_back(random() % 2 ? "-" + text : text);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string &text = texts[i];
        // right-aligned in columns of many widths, or after NULs
        const std::string stored =
            (i % 5 == 4 ? std::string("\0 \0", 3) : std::string(i % 19, ' ')) + text;
        SCOPED_TRACE(stored);
        // from_chars takes neither a leading '+' nor a comma. The reference text drops the plus
        // and turns each comma into a point, since the parser under test reads a comma as the
        // decimal point.
        std::string plain = text.starts_with('+') ? text.substr(1) : text;
        for (char &c : plain)
            c = c == ',' ? '.' : c;
        double want = 0;
        // Every text here is valid, so the result of from_chars is not checked.
        std::from_chars(plain.data(), plain.data() + plain.size(), want);
        double got = 0;
        ASSERT_EQ(detail::parseStoredNumber(stored.data(), int(stored.size()), got),
                  detail::Parsed::Number);
        EXPECT_EQ(got, want);
        // EXPECT_EQ cannot tell -0 from 0 because they compare equal. signbit checks that the
        // negative zero cases keep their sign.
        EXPECT_EQ(std::signbit(got), std::signbit(want));
    }
    // The NUL case is built with an explicit length of 3, so it holds '1', NUL, '2'. Leading NULs
    // are skipped above, but a NUL between digits is refused. "0x10" and "1e" show that a hex
    // prefix and an exponent without digits are refused.
    const std::string refused[] = {".",
                                   "-",
                                   "+-1",
                                   "1.2.3",
                                   "1,2.3",
                                   "1 2",
                                   std::string("1\0"
                                               "2",
                                               3),
                                   "12a",
                                   "0x10",
                                   "1e"};
    for (const std::string &text : refused) {
        SCOPED_TRACE(text);
        double value = 0;
        EXPECT_EQ(detail::parseStoredNumber(text.data(), int(text.size()), value),
                  detail::Parsed::Invalid);
    }
}

class ValueTest : public TableTest
{
protected:
    // Several tests change the default locale. Resetting it to C keeps a later test from parsing
    // "90,5" or formatting numbers in another test's locale.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The same six field definitions are passed twice: to Table::create, which makes the file, and
    // to the Table object before open.
    std::unique_ptr<Table> sample()
    {
        Table::create(
            path(QStringLiteral("sample.dbf")),
            {FieldDef::text(QStringLiteral("TEXT"), 10), FieldDef::number(QStringLiteral("NUMBER")),
             FieldDef::smallNumber(QStringLiteral("YEAR")),
             FieldDef::logical(QStringLiteral("FLAG")), FieldDef::date(QStringLiteral("DAY")),
             FieldDef::memo(QStringLiteral("NOTE"))});
        auto table = std::make_unique<Table>();
        table->setDatabaseName(folder());
        table->setTableName(QStringLiteral("sample.dbf"));
        table->setFieldDefs(
            {FieldDef::text(QStringLiteral("TEXT"), 10), FieldDef::number(QStringLiteral("NUMBER")),
             FieldDef::smallNumber(QStringLiteral("YEAR")),
             FieldDef::logical(QStringLiteral("FLAG")), FieldDef::date(QStringLiteral("DAY")),
             FieldDef::memo(QStringLiteral("NOTE"))});
        table->open();
        return table;
    }
    // Writes the text, posts, reopens the file and reads the field back.
    QString roundTrip(const QString &field, const QString &text)
    {
        // Closing and reopening the table makes asString read the value from the file rather than
        // from the record still being edited.
        auto table = sample();
        table->append();
        table->fieldByName(field).setAsString(text);
        table->post();
        table->close();
        table->open();
        return table->fieldByName(field).asString();
    }
};

TEST_F(ValueTest, TextAndNumbersReadBackInTheirShortestForm)
{
    // locale is passed to QLocale and becomes the default. written is the text given to
    // setAsString, and read is the text expected back.
    struct Case
    {
        const char *locale;
        const char *field;
        const char *written;
        const char *read;
    };
    // The shortest form means trailing zeros and a negative zero are dropped ("90.00" gives "90",
    // "-0" gives "0"). Blank input stays empty rather than reading as 0, surrounding blanks are
    // ignored, and "1e3" reads as "1000". TEXT keeps only its first 10 characters and trailing
    // blanks, not leading ones, are dropped. FLAG reads back as "True" or "False".
    const Case cases[] = {
        {"C", "NUMBER", "90", "90"},
        {"C", "NUMBER", "90.00", "90"},
        {"C", "NUMBER", "90.5", "90.5"},
        {"cs_CZ", "NUMBER", "90,5", "90,5"},
        {"cs_CZ", "NUMBER", "90.5", "90,5"}, // a point is taken as well
        {"C", "NUMBER", "-0", "0"},
        {"C", "NUMBER", "", ""},
        {"C", "NUMBER", " 12 ", "12"},
        // whatever fits the record window's 10-character edit comes back exactly
        {"C", "NUMBER", "9999999999", "9999999999"},
        {"C", "NUMBER", "-123456789", "-123456789"},
        {"cs_CZ", "NUMBER", "0,12345678", "0,12345678"},
        {"cs_CZ", "NUMBER", "1234,56789", "1234,56789"},
        {"C", "NUMBER", ".5", "0.5"},
        {"C", "NUMBER", "1e3", "1000"},
        {"C", "YEAR", "1995", "1995"},
        {"C", "YEAR", "-32768", "-32768"},
        {"C", "YEAR", "", ""},
        {"C", "TEXT", "Žluťoučký kůň", "Žluťoučký"}, // the first ten characters
        {"C", "TEXT", "  lead", "  lead"},
        {"C", "TEXT", "trail   ", "trail"},
        {"C", "FLAG", "True", "True"},
        {"C", "FLAG", "f", "False"},
        {"C", "FLAG", "", ""},
        {"C", "NOTE", "řádek 1\nřádek 2", "řádek 1\nřádek 2"},
        {"C", "NOTE", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.written + " in " + c.locale);
        // The default locale is set before each round trip, because both parsing the written text
        // and formatting the text read back follow it. cs_CZ uses a comma.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(roundTrip(QString::fromLatin1(c.field), QString::fromUtf8(c.written)),
                  QString::fromUtf8(c.read));
    }
}

TEST_F(ValueTest, TextThatIsNotAValueFailsWithTheClassLibrarysMessageAndChangesNothing)
{
    struct Case
    {
        const char *field;
        const char *written;
        const char *message;
    };
    // The messages are compared by prefix only, so text that may follow them, such as a range, is
    // not checked. Under the C locale a comma is refused in NUMBER. "40000" is outside YEAR's
    // -32768 to 32767, and 1e30 is refused for NUMBER.
    const Case cases[] = {
        {"NUMBER", "abc", "'abc' is not a valid floating point value"},
        {"NUMBER", "90,5",
         "'90,5' is not a valid floating point value"}, // not the C locale's point
        {"NUMBER", "1.2.3", "'1.2.3' is not a valid floating point value"},
        {"NUMBER", "-", "'-' is not a valid floating point value"},
        {"YEAR", "19.5", "'19.5' is not a valid integer value"},
        {"YEAR", "MCM", "'MCM' is not a valid integer value"},
        {"YEAR", "40000",
         "40000 is not a valid value for field 'YEAR'. The allowed range is -32768 to 32767"},
        {"NUMBER", "1e30", "1e+30 is not a valid value for field 'NUMBER'"},
        {"FLAG", "maybe", "'maybe' is not a valid boolean value"},
        {"DAY", "31.02.2020", "'31.02.2020' is not a valid date"},
    };
    // TEXT, NUMBER and YEAR are set to "1" and FLAG to "T", so each field has a value before a
    // refused write. A refusal that cleared the field would then show up as a change. DAY is left
    // empty.
    auto table = sample();
    table->append();
    for (const char *name : {"TEXT", "NUMBER", "YEAR"})
        table->fieldByName(QString::fromLatin1(name)).setAsString(QStringLiteral("1"));
    table->fieldByName(QStringLiteral("FLAG")).setAsString(QStringLiteral("T"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written);
        Field &field = table->fieldByName(QString::fromLatin1(c.field));
        const QString before = field.asString();
        try {
            field.setAsString(QString::fromLatin1(c.written));
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(c.message)))
                << e.message().toStdString();
        }
        // A refused write must leave the earlier value in place, not half-apply it.
        EXPECT_EQ(field.asString(), before);
    }
}

TEST_F(ValueTest, CharactersTheCodePageCannotHoldAreRefused)
{
    auto table = sample();
    table->append();
    Field &text = table->fieldByName(QStringLiteral("TEXT"));
    // "před" fits code page 1250, so it is accepted and becomes the value that each refused write
    // must leave unchanged.
    text.setAsString(QStringLiteral("před"));
    for (const QString &bad :
         {QStringLiteral("日本"), QStringLiteral("Æble"), QStringLiteral("€uro ✓")}) {
        SCOPED_TRACE(bad.toStdString());
        try {
            text.setAsString(bad);
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("TEXT"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("sample.dbf")))
                << e.message().toStdString();
            // The message must name the field, the file and the code page number 1250.
            EXPECT_TRUE(e.message().contains(QStringLiteral("1250"))) << e.message().toStdString();
        }
        EXPECT_EQ(text.asString(), QStringLiteral("před"));
    }
    // what is cut off does not matter
    text.setAsString(QStringLiteral("0123456789日本"));
    EXPECT_EQ(text.asString(), QStringLiteral("0123456789"));
    // NOTE refuses a check mark like TEXT does, and it also refuses the 0x1A byte that ends a memo
    // text in the file. After both refusals NOTE still reads as a null QString.
    EXPECT_THROW(table->fieldByName(QStringLiteral("NOTE")).setAsString(QStringLiteral("ok ✓")),
                 Error);
    EXPECT_THROW(table->fieldByName(QStringLiteral("NOTE"))
                     .setAsString(QStringLiteral("a\x1A"
                                                 "b")),
                 Error);
    EXPECT_EQ(table->fieldByName(QStringLiteral("NOTE")).asString(), QString());
}

TEST_F(ValueTest, LongTextsAreCheckedCharacterByCharacterWhereverTheBadOneStands)
{
    auto table = sample();
    table->append();
    Field &note = table->fieldByName(QStringLiteral("NOTE"));
    // The text is 44 characters long and every character is in page 1250.
    const QString good = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy, ČŘŠŽ");
    // The positions include the start, both sides of 8 and 16 (7, 8, 9, 15, 16), and later places
    // up to 40. A bad character must be found wherever it falls in a long text.
    for (const qsizetype at : {0, 3, 7, 8, 9, 15, 16, 23, 30, 40}) {
        SCOPED_TRACE(at);
        QString bad = good;
        bad[at] = QChar(0x2713); // ✓
        try {
            note.setAsString(bad);
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            // The refused character is named by its code point.
            EXPECT_TRUE(e.message().contains(QStringLiteral("U+2713")))
                << e.message().toStdString();
        }
    }
    // The unchanged text is stored, then read back after a reopen, to show that it is accepted in
    // full.
    note.setAsString(good);
    table->post();
    table->close();
    table->open();
    EXPECT_EQ(table->fieldByName(QStringLiteral("NOTE")).asString(), good);
}

TEST_F(ValueTest, MemoFileNeverHoldsTheEndMarkInsideATextAndKeepsCrLf)
{
    auto table = sample();
    table->append();
    table->fieldByName(QStringLiteral("NOTE")).setAsString(QStringLiteral("první\nřádek"));
    table->post();
    table->close();
    const QByteArray memo = readFile(QStringLiteral("sample.dbt"));
    // The file is two 512-byte blocks: a header block and one block holding the single note.
    ASSERT_EQ(memo.size(), 1024);
    // The note starts at byte 512. í, ř and á are stored as page-1250 bytes. The LF is written as
    // CR LF. Two 0x1A bytes follow the text, so 14 bytes in all.
    EXPECT_EQ(memo.mid(512, 14), QByteArray("prvn\xED\r\n\xF8\xE1"
                                            "dek\x1A\x1A",
                                            14));
    // The first header byte is 2, the block after the one block in use.
    EXPECT_EQ(memo.at(0), 2); // the next free block
}

TEST_F(ValueTest, NumbersAsIntegersRoundHalfToEvenAndDatesUseTheShortForm)
{
    auto table = sample();
    Field &number = table->fieldByName(QStringLiteral("NUMBER"));
    Field &day = table->fieldByName(QStringLiteral("DAY"));
    // Halves round to the even neighbour: 2.5 to 2, 3.5 to 4, 16.5 to 16 and -2.5 to -2. Other
    // fractions round to the nearest integer, as with 89.6 to 90.
    const std::pair<double, int> rounding[] = {
        {2.5, 2}, {3.5, 4}, {16.5, 16}, {-2.5, -2}, {89.6, 90}};
    table->append();
    for (const auto &[value, rounded] : rounding) {
        number.setAsFloat(value);
        EXPECT_EQ(number.asInteger(), rounded) << value;
    }
    const QDate christmas(2023, 12, 24);
    day.setAsDate(christmas);
    EXPECT_EQ(day.asString(), christmas.toString(shortDateFormat()));
    EXPECT_EQ(day.asDate(), christmas);
    // "1.2.2003" is read day first and takes one-digit day and month, so it gives 1 February 2003.
    day.setAsString(QStringLiteral("1.2.2003"));
    EXPECT_EQ(day.asDate(), QDate(2003, 2, 1));
    // Writing back the text just read keeps the same date.
    day.setAsString(day.asString());
    EXPECT_EQ(day.asDate(), QDate(2003, 2, 1));
    // The short format keeps a four-digit year, and a formatted date is at most 10 characters
    // long.
    EXPECT_TRUE(shortDateFormat().contains(QStringLiteral("yyyy")));
    EXPECT_LE(christmas.toString(shortDateFormat()).size(), 10);
    EXPECT_FALSE(table->fieldByName(QStringLiteral("FLAG")).asBoolean()); // empty reads as false
}

// Text of every length up to the column's, in a wide and a narrow column,
// padded with blanks, NULs or both: it reads without the padding, bytes
// above ASCII in their page's letters; a NUL within the text stays. A
// number in a wide column reads the same behind any padding on either side.
TEST_F(ValueTest, ValuesOfAnyLengthReadWithoutTheirPadding)
{
    // These bytes are the same 18-byte sequence that the last test reads as "Čeština žluťoučký "
    // under driver 0xC8, repeated three times to give 54 bytes.
    const QByteArray bytes = QByteArray("\xC8\x65\x9A\x74\x69\x6E\x61\x20\x9E\x6C\x75\x9D\x6F\x75"
                                        "\xE8\x6B\xFD\x20")
                                 .repeated(3);
    const QString text = QStringLiteral("Čeština žluťoučký ").repeated(3);
    // The pads are a blank, a NUL, and a blank followed by a NUL.
    const QByteArray pads[] = {QByteArray(1, ' '), QByteArray(1, '\0'), QByteArray(" \0", 2)};
    // The pad is appended until the value reaches width, and then the value is cut to width,
    // because a two-byte pad can overshoot by one. For example, 39 bytes plus " \0" gives 41,
    // which is cut to 40.
    const auto padded = [](QByteArray value, const QByteArray &pad, int width) {
        while (value.size() < width)
            value += pad;
        return value.left(width);
    };
    QVector<QByteArray> records;
    QStringList expected;
    // Each length from 0 to 40 gives one record. The leading blank is the record's deletion flag.
    // The wide column takes length bytes and the narrow one length % 13 bytes. The number column
    // puts length % 18 pad bytes before "-7.25" and pads after it to 24.
    for (int length = 0; length <= 40; ++length) {
        const QByteArray &pad = pads[length % 3];
        records << " " + padded(bytes.left(length), pad, 40) +
                       padded(bytes.left(length % 13), pad, 12) +
                       padded(padded({}, pad, length % 18) + "-7.25", pad, 24);
        QString wide = text.left(length);
        // Only the text's own trailing blanks are removed from the expected value, since the
        // sample text contains blanks. For example, length 8 gives "Čeština ", which is expected
        // as "Čeština".
        while (wide.endsWith(u' '))
            wide.chop(1);
        QString narrow = text.left(length % 13);
        while (narrow.endsWith(u' '))
            narrow.chop(1);
        expected << wide + u'|' + narrow + QStringLiteral("|-7.25");
    }
    // In this last record, a NUL inside "a\0 b" and the leading NULs of "\0\0x" are kept. The
    // number column is all blanks, so it reads as empty.
    records << " " + padded(QByteArray("a\0 b", 4), QByteArray(1, '\0'), 40) +
                   padded(QByteArray("\0\0x", 3), QByteArray(1, ' '), 12) +
                   padded({}, QByteArray(1, ' '), 24);
    expected << QString::fromUtf16(u"a\0 b", 4) + u'|' + QString::fromUtf16(u"\0\0x", 3) + u'|';
    // The column list gives name, type, width and, for NUMBER, 2 decimal places. Driver 0xC8
    // selects page 1250.
    writeFile(QStringLiteral("pad.dbf"),
              rawDbf(0x03, 0xC8, {{"WIDE", 'C', 40}, {"NARROW", 'C', 12}, {"NUMBER", 'N', 24, 2}},
                     records));
    auto table = openTable(QStringLiteral("pad.dbf"));
    QStringList read;
    for (table->first(); !table->eof(); table->next())
        read << table->field(0).asString() + u'|' + table->field(1).asString() + u'|' +
                    table->field(2).asString();
    EXPECT_EQ(read, expected);
}

// Every byte decodes to its page's character at any place in a value of
// any length, with the wide lookups and without them, and nothing is
// written past the value.
TEST_F(ValueTest, EveryByteDecodesToItsPagesCharacterWhicheverWayItIsLookedUp)
{
    QByteArray bytes;
    for (int i = 0; i < 3 * 256; ++i)
        bytes += char((i * 167 + i / 256) & 0xFF); // every byte, in a mixed order
    for (const bool wide : {true, false}) {
        // This switch is shared by every page. It is set back to true at the end, so later tests
        // run with the wide lookups on.
        detail::CodePage::useWideLookups(wide);
        // As the last test shows, 0xC8, 0x64 and 0x03 name pages 1250, 852 and 1252.
        for (const std::uint8_t driver : {0xC8, 0x64, 0x03, 0x01, 0x02}) {
            SCOPED_TRACE(testing::Message() << "driver " << int(driver) << (wide ? " wide" : ""));
            const detail::CodePage &page = detail::CodePage::forLanguageDriver(driver);
            // The start offset moves in steps of 37, so the values begin at unaligned places and
            // each window holds 100 bytes.
            for (int at = 0; at + 100 <= bytes.size(); at += 37) {
                for (int length = 0; length <= 100; ++length) {
                    // One extra '#' slot past the value catches any write beyond length, since the
                    // expected vector keeps it.
                    std::vector<char16_t> out(std::size_t(length) + 1, u'#');
                    page.decodeInto(bytes.constData() + at, length, out.data());
                    std::vector<char16_t> expected(std::size_t(length) + 1, u'#');
                    for (int i = 0; i < length; ++i)
                        expected[std::size_t(i)] = page.toUnicode(std::uint8_t(bytes[at + i]));
                    ASSERT_EQ(out, expected) << "at " << at << ", length " << length;
                }
            }
        }
    }
    detail::CodePage::useWideLookups(true);
}

// A note's CR LF reads as LF; any other CR stays as it is stored.
TEST_F(ValueTest, NotesReadWithLfForEachCrLf)
{
    // Only a CR directly before an LF is folded into the LF: "x\r\r\ny" keeps its first CR, and a
    // CR at either end stays. The last note is 20 repeats of a page-1250 byte followed by CR LF.
    const QVector<QByteArray> notes = {"a\r\nb",
                                       "\r\n\r\nz\xF8\r\n",
                                       "x\r\r\ny",
                                       "x\r\n\ny",
                                       "lone\rcr",
                                       "end\r",
                                       "\rstart",
                                       "\n",
                                       "",
                                       QByteArray("n\0\r\n", 4),
                                       QByteArray("\xE8\r\n").repeated(20)};
    const QStringList expected = {QStringLiteral("a\nb"),
                                  QStringLiteral("\n\nzř\n"),
                                  QStringLiteral("x\r\ny"),
                                  QStringLiteral("x\n\ny"),
                                  QStringLiteral("lone\rcr"),
                                  QStringLiteral("end\r"),
                                  QStringLiteral("\rstart"),
                                  QStringLiteral("\n"),
                                  QString(),
                                  QString::fromUtf16(u"n\0\n", 3),
                                  QStringLiteral("č\n").repeated(20)};
    QVector<QByteArray> records;
    for (int i = 0; i < notes.size(); ++i)
        records << " " + QByteArray::number(i + 1).rightJustified(10, ' ');
    // The first argument is 0x83 rather than 0x03, for a table with a memo field, and notes.dbt is
    // written beside it.
    writeFile(QStringLiteral("notes.dbf"), rawDbf(0x83, 0xC8, {{"NOTE", 'M', 10}}, records));
    writeFile(QStringLiteral("notes.dbt"), rawDbt(notes));
    auto table = openTable(QStringLiteral("notes.dbf"));
    QStringList read;
    for (table->first(); !table->eof(); table->next())
        read << table->field(0).asString();
    EXPECT_EQ(read, expected);
}

// Values are handed out in strings a column writes again in place once
// nobody holds them: whatever is read after a value, from this row or the
// next, while editing or after the table closed, a value still held keeps
// its text, and a value let go of never shows through the next one (longer
// after shorter, blank after filled, a note too long to be kept).
TEST_F(ValueTest, ValuesHeldKeepTheirTextWhateverIsReadAfterThem)
{
    auto table = sample();
    // "Dlouhá poznámka. " is 17 characters, so 600 repeats give a 10200-character note.
    const QString longNote = QStringLiteral("Dlouhá poznámka. ").repeated(600);
    const QVector<QStringList> rows = {{"Kolja", "1996", "12", "", "", "Krátká"},
                                       {"Pelíšky", "-2.5", "7", "", "", longNote},
                                       {"", "", "", "", "", ""},
                                       {"Ó", "123456.75", "1999", "", "", "Ř\nž"},
                                       {"Kolja", "1996", "12", "", "", "Krátká"}};
    addRows(*table, rows);
    // These are TEXT, NUMBER, YEAR and NOTE. FLAG and DAY are empty in every row and are skipped.
    const QList<int> columns = {0, 1, 2, 5};
    const auto expectRow = [&](int row) {
        for (int column : columns)
            EXPECT_EQ(table->field(column).asString(), rows[row][column])
                << "row " << row << " column " << column;
    };

    // each value let go of before the next is read
    for (int pass = 0; pass < 2; ++pass) {
        int row = 0;
        // Each asString result is a temporary that is gone before the next field is read, so each
        // value is let go of at once.
        for (table->first(); !table->eof(); table->next())
            expectRow(row++);
    }

    // values of one row held while the next rows are read, twice over
    table->first();
    QStringList held;
    for (int column : columns)
        held << table->field(column).asString();
    // The same field is read again while its first result is still held in held.
    const QString again = table->field(0).asString();
    int row = 1;
    // Each later row is read twice while the first row's values are held. This covers a longer
    // value after a shorter one, an empty row after a filled one, and the long note.
    for (table->next(); !table->eof(); table->next(), ++row) {
        expectRow(row);
        expectRow(row);
    }
    EXPECT_EQ(held, QStringList({"Kolja", "1996", "12", "Krátká"}));
    EXPECT_EQ(again, QStringLiteral("Kolja"));

    // a held value changed by its holder changes nothing else
    table->first();
    QString changed = table->field(0).asString();
    // Under Qt's implicit sharing, appending to this copy must detach it, so the field and the
    // next row read as before.
    changed += QStringLiteral(" a Pelíšky");
    EXPECT_EQ(table->field(0).asString(), QStringLiteral("Kolja"));
    table->next();
    expectRow(1);
    EXPECT_EQ(changed, QStringLiteral("Kolja a Pelíšky"));

    // while editing, and after the close
    table->first();
    const QString before = table->field(0).asString();
    const QString number = table->field(1).asString();
    // Values read before edit keep their text. While the record is edited, the field shows the new
    // values, and cancel drops them.
    table->edit();
    table->field(0).setAsString(QStringLiteral("Vesničko"));
    table->field(1).setAsString(QStringLiteral("7"));
    EXPECT_EQ(table->field(0).asString(), QStringLiteral("Vesničko"));
    EXPECT_EQ(table->field(1).asString(), QStringLiteral("7"));
    table->cancel();
    const QString note = table->field(5).asString();
    // The strings taken before close must keep their text after the table is closed.
    table->close();
    EXPECT_EQ(before, QStringLiteral("Kolja"));
    EXPECT_EQ(number, QStringLiteral("1996"));
    EXPECT_EQ(note, QStringLiteral("Krátká"));
}

// Values kept (in a list, a tree) take no more room than their length,
// however wide their column: only a string nobody else holds grows to it.
TEST_F(ValueTest, ValuesKeptTakeTheRoomOfTheirLength)
{
    // The column is 250 characters wide, far more than any value stored in it.
    auto table = make(QStringLiteral("wide.dbf"), {FieldDef::text(QStringLiteral("ACTORS"), 250)});
    addRows(*table, {{"Jiří Menzel"}, {"Věra Chytilová, Miloš Forman"}, {"Jan Svěrák"}});
    QStringList kept;
    for (int pass = 0; pass < 2; ++pass) {
        for (table->first(); !table->eof(); table->next()) {
            // This result is dropped at once, so the next read may reuse the string the column
            // writes into.
            table->field(0).asString(); // let go of at once
            kept << table->field(0).asString();
        }
    }
    ASSERT_EQ(kept.size(), 6);
    for (const QString &value : kept)
        EXPECT_LT(value.capacity(), 2 * value.size()) << value.toStdString();
}

TEST_F(ValueTest, TextIsReadInTheCodePageItsLanguageDriverNames)
{
    struct Case
    {
        std::uint8_t driver;
        QByteArray bytes;
        const char *text;
        int codePage;
    };
    // The same text is stored as different bytes under 852 and under 1250. Driver 0x00 also reads
    // as 1250, and 0x03 and 0x57 both read as 1252.
    const Case cases[] = {
        {0x64, "\xAC\x65\xE7\x74\x69\x6E\x61\x20\xA7\x6C\x75\x9C\x6F\x75\x9F\x6B\xEC",
         "Čeština žluťoučký", 852},
        {0xC8, "\xC8\x65\x9A\x74\x69\x6E\x61\x20\x9E\x6C\x75\x9D\x6F\x75\xE8\x6B\xFD",
         "Čeština žluťoučký", 1250},
        {0x00, "\xC8\x65\x9A\x74\x69\x6E\x61\x20\x9E\x6C\x75\x9D\x6F\x75\xE8\x6B\xFD",
         "Čeština žluťoučký", 1250},
        {0x03, "\x43\x61\x66\xE9\x20\x53\x65\xF1\x6F\x72", "Café Señor", 1252},
        {0x57, "\x43\x61\x66\xE9\x20\x53\x65\xF1\x6F\x72", "Café Señor", 1252},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        writeFile(QStringLiteral("cp.dbf"),
                  rawDbf(0x03, c.driver, {{"NAME", 'C', 20}}, {" " + c.bytes}));
        auto table = openTable(QStringLiteral("cp.dbf"));
        EXPECT_EQ(table->codePage(), c.codePage);
        EXPECT_EQ(table->fieldByName(QStringLiteral("NAME")).asString(), QString::fromUtf8(c.text));
        // written back in the same code page
        table->edit();
        table->fieldByName(QStringLiteral("NAME")).setAsString(QString::fromUtf8(c.text));
        table->post();
        table->close();
        // The field's bytes start after the 32-byte file header, one 32-byte field descriptor, the
        // header's end byte and the record's deletion flag. Even driver 0x00 writes 1250 bytes
        // back.
        EXPECT_EQ(readFile(QStringLiteral("cp.dbf")).mid(32 + 32 + 1 + 1, c.bytes.size()), c.bytes);
    }
    // a 1252 table refuses what only 1250 holds
    writeFile(QStringLiteral("cp.dbf"), rawDbf(0x03, 0x03, {{"NAME", 'C', 20}}, {" x"}));
    auto table = openTable(QStringLiteral("cp.dbf"));
    table->edit();
    EXPECT_THROW(table->fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("Čapek")),
                 Error);
    // "Noël" fits page 1252, so this write must not throw, or the test fails.
    table->fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("Noël"));
}

} // namespace
} // namespace dbase::test
