/*
 * Tests a batch move of dBase rows into a destination Table. Each test writes a source file,
 * either as raw bytes through rawDbf or through a Table made with make, then calls moveInto, which
 * points the fixture's one source Table at the file and runs a BatchMove into the destination. The
 * tests check which destination fields receive each value and that rows appended before a bad
 * value stay in the file. They also check that the thrown Error names the file, row and field, and
 * that the source is not left open. Two tests compare the moved files byte for byte with files
 * built by appending rows through the fields.
 */
#include "TestTables.h"

namespace dbase::test {
namespace {

// Keeps one source Table as a member, so tests can check its state after a move that threw and can
// reopen it to read the same rows again.
class BatchMoveTest : public TableTest
{
protected:
    // A batch move from a table that is not open yet.
    void moveInto(Table &destination, const QString &sourceName)
    {
        // The source is only named here, never opened, so the tests also cover the move opening it
        // and closing it again.
        source.setDatabaseName(folder());
        source.setTableName(sourceName);
        BatchMove move;
        move.setSource(&source);
        move.setDestination(&destination);
        // May throw Error, which the tests catch; the destination then still holds the rows
        // appended before the failure.
        move.execute();
    }
    Table source;

    // Builds a fresh VideoS.dbf in the full cassette layout, opens it with CISLO as the index so
    // findKey looks up that field, and stores one row with key 1 so each test can check that a
    // move adds to existing rows.
    std::unique_ptr<Table> catalogue()
    {
        Table::create(path(QStringLiteral("VideoS.dbf")), cassetteLayout());
        auto table = std::make_unique<Table>();
        table->setDatabaseName(folder());
        table->setTableName(QStringLiteral("VideoS.dbf"));
        table->setFieldDefs(cassetteLayout());
        table->setIndexFieldNames(QStringLiteral("CISLO"));
        table->open();
        addRows(*table, {{"1", "Už stojí"}}); // rows already there stay
        return table;
    }
};

TEST_F(BatchMoveTest, Version30RowLandsByPositionWithGenresInDruh)
{
    QVector<RawField> layout = {{"CISLO", 'N', 10}};
    for (int i = 1; i <= 5; ++i)
        layout.append({"FILM" + QByteArray::number(i), 'C', 100});
    for (int i = 1; i <= 5; ++i)
        layout.append({"TYP" + QByteArray::number(i), 'C', 50});
    // The leading blank is the record's deletion flag, followed by the 10-byte CISLO field
    // right-justified.
    QByteArray row = " " + QByteArray("12").rightJustified(10, ' ');
    row += QByteArray("Pel\xED\x9Aky").leftJustified(100, ' ') +
           QByteArray("Kolja").leftJustified(100, ' ');
    // FILM3 to FILM5 are left blank (3 × 100 bytes), and after TYP1 and TYP2 the remaining three
    // TYP fields take 150 blanks, giving a row of 1 + 10 + 500 + 250 = 761 bytes.
    row += QByteArray(300, ' ');
    row +=
        QByteArray("Komedie").leftJustified(50, ' ') + QByteArray("Drama").leftJustified(50, ' ');
    row += QByteArray(150, ' ');
    writeFile(QStringLiteral("VIDEO.DBF"), rawDbf(0x03, 0x00, layout, {row}));

    auto destination = catalogue();
    moveInto(*destination, QStringLiteral("VIDEO.DBF"));
    // The move opened the unopened source itself and closed it again.
    EXPECT_FALSE(source.isActive()); // left as it was found

    // The catalogue's own row 1 plus the one moved row 12.
    EXPECT_EQ(destination->recordCount(), 2);
    ASSERT_TRUE(destination->findKey(QStringLiteral("12")));
    auto value = [&](const char *name) {
        return destination->fieldByName(QString::fromLatin1(name)).asString();
    };
    EXPECT_EQ(value("FILM1"), QStringLiteral("Pelíšky"));
    EXPECT_EQ(value("FILM2"), QStringLiteral("Kolja"));
    EXPECT_EQ(value("DRUH1"), QStringLiteral("Komedie"));
    EXPECT_EQ(value("DRUH2"), QStringLiteral("Drama"));
    // Destination fields with no counterpart in this older layout must come out empty, including
    // numbered fields past the source's five.
    for (const char *empty : {"REZIE1", "ROLE1", "DELKA1", "DATUM", "FILM6", "DRUH7", "ZBYTEK",
                              "PUJCENO", "ROLEA1", "ROK1"})
        EXPECT_EQ(value(empty), QString()) << empty;
    EXPECT_TRUE(destination->findKey(QStringLiteral("1")));
}

TEST_F(BatchMoveTest, Version40RowFillsTheFirst37Fields)
{
    // The first 37 fields of the cassette layout play the older table whose rows the full layout
    // must take in place.
    const QVector<FieldDef> old = cassetteLayout().mid(0, 37);
    auto written = make(QStringLiteral("Standard.dbf"), old);
    written->append();
    for (int i = 0; i < 37; ++i) {
        Field &f = written->field(i);
        switch (f.dataType()) {
        case FieldType::Numeric:
            // Numeric fields get 100 plus their index, so field 0 (CISLO) holds 100, the key
            // looked up below.
            f.setAsString(QString::number(i + 100));
            break;
        case FieldType::Logical:
            f.setAsBoolean(i % 2);
            break;
        default:
            f.setAsString(QStringLiteral("hodnota %1 ž").arg(i));
            break;
        }
    }
    written->post();
    auto destination = catalogue();
    moveInto(*destination, QStringLiteral("Standard.dbf"));
    ASSERT_TRUE(destination->findKey(QStringLiteral("100")));
    for (int i = 0; i < 37; ++i)
        EXPECT_EQ(destination->field(i).asString(), written->field(i).asString())
            << old[i].name.toStdString();
    // The destination has 96 fields, and the 59 beyond the old layout must stay empty.
    for (int i = 37; i < 96; ++i)
        EXPECT_EQ(destination->field(i).asString(), QString())
            << destination->field(i).fieldName().toStdString();
    // the appended rows are in the file, memos included
    destination->close();
    // Reopening reads the row back from the files rather than from the open record, so the memo
    // text must have reached the memo file.
    destination->open();
    ASSERT_TRUE(destination->findKey(QStringLiteral("100")));
    EXPECT_EQ(destination->fieldByName(QStringLiteral("POZNAMKA1")).asString(),
              QStringLiteral("hodnota 31 ž"));
    EXPECT_EQ(destination->recordCount(), 2);
}

TEST_F(BatchMoveTest, ColumnsOfOtherTypesAreConvertedThroughText)
{
    // Row 1 splits into A "12.5", B "3.25" and C "abc"; row 2 has A "x", B "-1.00" and a blank C.
    writeFile(QStringLiteral("src.dbf"),
              rawDbf(0x03, 0xC8, {{"A", 'C', 6}, {"B", 'N', 6, 2}, {"C", 'C', 3}},
                     {" 12.5    3.25abc", " x     -1.00   "}));
    // Each column changes type or width: text A into a number, number B into text, and 3-character
    // C into 2 characters, which cuts "abc" to "ab".
    auto destination = make(QStringLiteral("dst.dbf"), {FieldDef::number(QStringLiteral("A")),
                                                        FieldDef::text(QStringLiteral("B"), 4),
                                                        FieldDef::text(QStringLiteral("C"), 2)});
    // the second row's "x" is not a number: the move stops there with the
    // conversion message, naming the row, keeping what it appended before
    try {
        moveInto(*destination, QStringLiteral("src.dbf"));
        ADD_FAILURE() << "accepted";
    } catch (const Error &e) {
        // The record number is 1-based, so the second row is "záznamu 2".
        EXPECT_EQ(e.message(), QStringLiteral("Hodnotu pole A záznamu 2 tabulky %1 nelze převést: "
                                              "'x' is not a valid floating point value")
                                   .arg(QDir::toNativeSeparators(path("src.dbf"))));
    }
    destination->close();
    destination->open();
    EXPECT_EQ(destination->recordCount(), 1);
    EXPECT_EQ(destination->field(0).asString(), QStringLiteral("12.5"));
    EXPECT_EQ(destination->field(1).asString(), QStringLiteral("3.25"));
    EXPECT_EQ(destination->field(2).asString(), QStringLiteral("ab"));
}

// The move copies memo bytes straight where the code pages allow it and
// recodes them otherwise; either way the new catalogue must hold exactly
// what appending the rows one by one through the fields writes.
TEST_F(BatchMoveTest, MovedCatalogueHasTheBytesOfRowByRowAppends)
{
    struct Case
    {
        const char *name;
        char codePage; // the source's language driver byte
    };
    for (const Case &c : {Case{"same code page", '\xC8'}, Case{"code page 852", '\x64'}}) {
        SCOPED_TRACE(c.name);
        const QVector<FieldDef> old = cassetteLayout().mid(0, 37);
        // The byte's value goes into the name (Standard200.dbf and Standard100.dbf), so each case
        // writes its own pair of files.
        const QString name = QStringLiteral("Standard%1.dbf").arg(quint8(c.codePage));
        {
            auto written = make(name, old);
            // Four rows take memos 1 to 5 from notes[(row + memo) % 5], so every row holds each
            // note once in a rotated order. The long note spans several 512-byte memo blocks.
            const QStringList notes = {
                QStringLiteral("Žluťoučký kůň\r\núpěl ďábelské ódy"), QString(),
                QStringLiteral("první|druhý řádek"), // '|' becomes a lone line feed below
                QStringLiteral("konec řádku\r\r\nnavíc"),
                QStringLiteral("Příliš dlouhá poznámka: %1").arg(QString(700, u'ř'))};
            for (int row = 0; row < 4; ++row) {
                written->append();
                written->fieldByName(QStringLiteral("CISLO")).setAsInteger(row + 1);
                written->fieldByName(QStringLiteral("FILM1"))
                    .setAsString(QStringLiteral("Pelíšky"));
                written->fieldByName(QStringLiteral("DELKA2")).setAsInteger(95);
                written->fieldByName(QStringLiteral("RYCHLOST3")).setAsBoolean(true);
                written->fieldByName(QStringLiteral("DATUM"))
                    .setAsString(QStringLiteral("1.2.1999"));
                for (int memo = 1; memo <= 5; ++memo)
                    written->fieldByName(QStringLiteral("POZNAMKA%1").arg(memo))
                        .setAsString(notes[(row + memo) % notes.size()]);
                written->post();
            }
            written->first();
            written->next();
            // Marks the second row deleted, so the move also meets a deleted record.
            written->deleteRecord();
        }
        {
            QByteArray dbf = readFile(name);
            // Offset 29 of a dBase header is the language driver byte, set here to the case's code
            // page without recoding any data.
            dbf[29] = c.codePage;
            writeFile(name, dbf);
            const QString memoName =
                QString(name).replace(QStringLiteral(".dbf"), QStringLiteral(".dbt"));
            // A one-byte swap keeps every memo length and block offset valid.
            writeFile(memoName, readFile(memoName).replace('|', '\n'));
        }

        // The move target is created empty and left closed, unlike the catalogue.
        Table::create(path(QStringLiteral("moved.dbf")), cassetteLayout());
        Table moved;
        moved.setDatabaseName(folder());
        moved.setTableName(QStringLiteral("moved.dbf"));
        moveInto(moved, name);

        auto byRows = make(QStringLiteral("rows.dbf"), cassetteLayout());
        // Reads back the same source the move used, now opened directly, to build the row-by-row
        // reference.
        source.open();
        for (source.first(); !source.eof(); source.next()) {
            byRows->append();
            for (int i = 0; i < old.size(); ++i) {
                const Field &from = source.field(i);
                // Null fields are left unset, matching what the move leaves empty; logicals go
                // through asBoolean because their text form is not what setAsString takes.
                if (from.isNull())
                    continue;
                if (old[i].type == FieldType::Logical)
                    byRows->field(i).setAsBoolean(from.asBoolean());
                else
                    byRows->field(i).setAsString(from.asString());
            }
            byRows->post();
        }
        source.close();
        byRows->close();

        // the header's date of last change aside, both hold the same bytes
        const auto undated = [&](const QString &file) { return readFile(file).remove(1, 3); };
        EXPECT_EQ(undated(QStringLiteral("moved.dbf")), undated(QStringLiteral("rows.dbf")));
        EXPECT_EQ(readFile(QStringLiteral("moved.dbt")), readFile(QStringLiteral("rows.dbt")));
        // More than eight 512-byte blocks proves the long note's blocks were carried over.
        EXPECT_GT(readFile(QStringLiteral("moved.dbt")).size(), 512 * 8);
    }
}

// Bytes that are not a value of their type (a damaged table) are never
// carried over, whether they would be copied as they stand or converted:
// the move stops at them and names the file, the row and the field.
TEST_F(BatchMoveTest, BytesThatAreNotAValueStopTheMove)
{
    // Each case pairs a raw source field and a destination field with one good and one bad value,
    // plus the word the error message must contain for that type.
    struct Case
    {
        const char *name;
        RawField from;
        FieldDef to;
        QByteArray good, bad;
        const char *what;
    };
    const FieldDef number = FieldDef::number(QStringLiteral("X"));
    const FieldDef text = FieldDef::text(QStringLiteral("X"), 10);
    // Half the cases copy a field of the same type, the other half convert it to text. For a
    // logical, "?" counts as a value but "1" does not; month 13 makes a bad date.
    const QList<Case> cases = {
        {"number as it stands",
         {"X", 'N', 14, 3},
         number,
         "        12.000",
         "         12X",
         "číslo"},
        {"number of another width", {"X", 'N', 6}, number, "    12", "   1x9", "číslo"},
        {"number into text", {"X", 'N', 6}, text, "    12", "   abc", "číslo"},
        {"logical as it stands", {"X", 'L', 1}, FieldDef::logical("X"), "T", "X", "logická"},
        {"logical into text", {"X", 'L', 1}, text, "?", "1", "logická"},
        {"date as it stands", {"X", 'D', 8}, FieldDef::date("X"), "20030201", "20031301", "datum"},
        {"date into text", {"X", 'D', 8}, text, "00000000", "2003021X", "datum"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("src.dbf"),
                  rawDbf(0x03, 0xC8, {c.from}, {" " + c.good, " " + c.bad, " " + c.good}));
        auto destination = make(QStringLiteral("dst.dbf"), {c.to});
        try {
            moveInto(*destination, QStringLiteral("src.dbf"));
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            const QString message = e.message();
            EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path("src.dbf"))) &&
                        message.contains(QStringLiteral("pole X záznamu 2 obsahuje")) &&
                        message.contains(QString::fromUtf8(c.what)))
                << message.toStdString();
        }
        EXPECT_FALSE(source.isActive());
        destination->close();
        destination->open();
        EXPECT_EQ(destination->recordCount(), 1); // the rows before it
    }
}

// Some writers pad with NULs, which this engine reads as blanks but other
// dBase readers refuse in a number, a logical or a date: such values are
// written anew, in the form every reader takes.
TEST_F(BatchMoveTest, NulPaddedValuesAreWrittenAnew)
{
    const QVector<RawField> layout = {
        {"N", 'N', 14, 3}, {"L", 'L', 1}, {"D", 'D', 8}, {"C", 'C', 4}};
    // After the number "    12", the rest of N, all of L and D, and the tail of C are NUL bytes.
    writeFile(QStringLiteral("src.dbf"),
              rawDbf(0x03, 0xC8, layout,
                     {" " + QByteArray("    12", 6) + QByteArray(8, '\0') + QByteArray(1, '\0') +
                      QByteArray(8, '\0') + QByteArray("a\0\0\0", 4)}));
    auto destination =
        make(QStringLiteral("dst.dbf"), {FieldDef::number("N"), FieldDef::logical("L"),
                                         FieldDef::date("D"), FieldDef::text("C", 4)});
    moveInto(*destination, QStringLiteral("src.dbf"));
    destination->first();
    EXPECT_EQ(destination->field(0).asString(), QStringLiteral("12"));
    EXPECT_TRUE(destination->field(1).isNull());
    EXPECT_TRUE(destination->field(2).isNull());
    EXPECT_EQ(destination->field(3).asString(), QStringLiteral("a"));
    destination->close();
    const QByteArray dbf = readFile(QStringLiteral("dst.dbf"));
    // Header length, little-endian in header bytes 8 and 9, gives where the first record starts.
    const int header = quint8(dbf[8]) | quint8(dbf[9]) << 8;
    // The first record's deletion flag, N rewritten as 14 characters with 3 decimals, and L and D
    // as blanks instead of NULs.
    EXPECT_EQ(dbf.mid(header, 1 + 14 + 1 + 8),
              QByteArray(" ") + "        12.000" + " " + "        ");
}

TEST_F(BatchMoveTest, ValueTheDestinationPageCannotHoldStopsTheMove)
{
    // Byte 0xB0 is a shade block in code page 852, which 1250 has no byte for.
    for (const char *field : {"FILM1", "POZNAMKA1"}) {
        SCOPED_TRACE(field);
        const QVector<FieldDef> old = cassetteLayout().mid(0, 37);
        {
            auto written = make(QStringLiteral("Standard.dbf"), old);
            written->append();
            written->fieldByName(QStringLiteral("CISLO")).setAsInteger(1);
            written->fieldByName(QLatin1String(field)).setAsString(QStringLiteral("před~po"));
            written->post();
        }
        QByteArray dbf = readFile(QStringLiteral("Standard.dbf"));
        // 0x64 is the language driver byte the earlier test names as code page 852.
        dbf[29] = '\x64';
        // '~' and 0xB0 are both one byte, so field widths and memo lengths stay valid after the
        // swap.
        writeFile(QStringLiteral("Standard.dbf"), dbf.replace('~', '\xB0'));
        writeFile(QStringLiteral("Standard.dbt"),
                  readFile(QStringLiteral("Standard.dbt")).replace('~', '\xB0'));

        auto destination = catalogue();
        try {
            moveInto(*destination, QStringLiteral("Standard.dbf"));
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            // The message must name the field whose text could not be recoded.
            EXPECT_TRUE(e.message().contains(QLatin1String(field))) << e.message().toStdString();
        }
    }
}

} // namespace
} // namespace dbase::test
