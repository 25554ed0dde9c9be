#include "TestTables.h"

namespace dbase::test {
namespace {

class BatchMoveTest : public TableTest
{
protected:
    // A batch move from a table that is not open yet.
    void moveInto(Table &destination, const QString &sourceName)
    {
        source.setDatabaseName(folder());
        source.setTableName(sourceName);
        BatchMove move;
        move.setSource(&source);
        move.setDestination(&destination);
        move.execute();
    }
    Table source;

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
    QByteArray row = " " + QByteArray("12").rightJustified(10, ' ');
    row += QByteArray("Pel\xED\x9Aky").leftJustified(100, ' ') +
           QByteArray("Kolja").leftJustified(100, ' ');
    row += QByteArray(300, ' ');
    row +=
        QByteArray("Komedie").leftJustified(50, ' ') + QByteArray("Drama").leftJustified(50, ' ');
    row += QByteArray(150, ' ');
    writeFile(QStringLiteral("VIDEO.DBF"), rawDbf(0x03, 0x00, layout, {row}));

    auto destination = catalogue();
    moveInto(*destination, QStringLiteral("VIDEO.DBF"));
    EXPECT_FALSE(source.isActive()); // left as it was found

    EXPECT_EQ(destination->recordCount(), 2);
    ASSERT_TRUE(destination->findKey(QStringLiteral("12")));
    auto value = [&](const char *name) {
        return destination->fieldByName(QString::fromLatin1(name)).asString();
    };
    EXPECT_EQ(value("FILM1"), QStringLiteral("Pelíšky"));
    EXPECT_EQ(value("FILM2"), QStringLiteral("Kolja"));
    EXPECT_EQ(value("DRUH1"), QStringLiteral("Komedie"));
    EXPECT_EQ(value("DRUH2"), QStringLiteral("Drama"));
    for (const char *empty : {"REZIE1", "ROLE1", "DELKA1", "DATUM", "FILM6", "DRUH7", "ZBYTEK",
                              "PUJCENO", "ROLEA1", "ROK1"})
        EXPECT_EQ(value(empty), QString()) << empty;
    EXPECT_TRUE(destination->findKey(QStringLiteral("1")));
}

TEST_F(BatchMoveTest, Version40RowFillsTheFirst37Fields)
{
    const QVector<FieldDef> old = cassetteLayout().mid(0, 37);
    auto written = make(QStringLiteral("Standard.dbf"), old);
    written->append();
    for (int i = 0; i < 37; ++i) {
        Field &f = written->field(i);
        switch (f.dataType()) {
        case FieldType::Numeric:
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
    for (int i = 37; i < 96; ++i)
        EXPECT_EQ(destination->field(i).asString(), QString())
            << destination->field(i).fieldName().toStdString();
    // the appended rows are in the file, memos included
    destination->close();
    destination->open();
    ASSERT_TRUE(destination->findKey(QStringLiteral("100")));
    EXPECT_EQ(destination->fieldByName(QStringLiteral("POZNAMKA1")).asString(),
              QStringLiteral("hodnota 31 ž"));
    EXPECT_EQ(destination->recordCount(), 2);
}

TEST_F(BatchMoveTest, ColumnsOfOtherTypesAreConvertedThroughText)
{
    writeFile(QStringLiteral("src.dbf"),
              rawDbf(0x03, 0xC8, {{"A", 'C', 6}, {"B", 'N', 6, 2}, {"C", 'C', 3}},
                     {" 12.5    3.25abc", " x     -1.00   "}));
    auto destination = make(QStringLiteral("dst.dbf"), {FieldDef::number(QStringLiteral("A")),
                                                        FieldDef::text(QStringLiteral("B"), 4),
                                                        FieldDef::text(QStringLiteral("C"), 2)});
    // the second row's "x" is not a number: the move stops there with the
    // conversion message, keeping what it appended before
    try {
        moveInto(*destination, QStringLiteral("src.dbf"));
        ADD_FAILURE() << "accepted";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'x' is not a valid floating point value"));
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
        const QString name = QStringLiteral("Standard%1.dbf").arg(quint8(c.codePage));
        {
            auto written = make(name, old);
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
            written->deleteRecord();
        }
        {
            QByteArray dbf = readFile(name);
            dbf[29] = c.codePage;
            writeFile(name, dbf);
            const QString memoName =
                QString(name).replace(QStringLiteral(".dbf"), QStringLiteral(".dbt"));
            writeFile(memoName, readFile(memoName).replace('|', '\n'));
        }

        Table::create(path(QStringLiteral("moved.dbf")), cassetteLayout());
        Table moved;
        moved.setDatabaseName(folder());
        moved.setTableName(QStringLiteral("moved.dbf"));
        moveInto(moved, name);

        auto byRows = make(QStringLiteral("rows.dbf"), cassetteLayout());
        source.open();
        for (source.first(); !source.eof(); source.next()) {
            byRows->append();
            for (int i = 0; i < old.size(); ++i) {
                const Field &from = source.field(i);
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
        EXPECT_GT(readFile(QStringLiteral("moved.dbt")).size(), 512 * 8);
    }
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
        dbf[29] = '\x64';
        writeFile(QStringLiteral("Standard.dbf"), dbf.replace('~', '\xB0'));
        writeFile(QStringLiteral("Standard.dbt"),
                  readFile(QStringLiteral("Standard.dbt")).replace('~', '\xB0'));

        auto destination = catalogue();
        try {
            moveInto(*destination, QStringLiteral("Standard.dbf"));
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(field))) << e.message().toStdString();
        }
    }
}

} // namespace
} // namespace dbase::test
