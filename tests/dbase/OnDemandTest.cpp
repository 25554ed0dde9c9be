#include "TestTables.h"

#include <QFile>

namespace dbase::test {
namespace {

// A catalogue of cassettes read on demand: rows and notes come from the
// files as they are asked for, through caches of a bounded size, and
// another program may change the files meanwhile.
class OnDemandTest : public TableTest
{
protected:
    static QString note(int number) { return QStringLiteral("Poznamka ke kazete %1").arg(number); }

    // Writes Video.dbf and Video.dbt with 'rows' cassettes numbered from 1,
    // each with a note of its own, byte by byte from one row the engine
    // made (a big catalogue is quick to write this way).
    void makeCatalogue(int rows)
    {
        Table::create(path(QStringLiteral("Video.dbf")), cassetteLayout());
        {
            auto table = openTable(QStringLiteral("Video.dbf"));
            addRows(*table, {{QStringLiteral("1"), QStringLiteral("Pelíšky")}});
        }
        const QByteArray made = readFile(QStringLiteral("Video.dbf"));
        m_headerLength = std::uint8_t(made[8]) | std::uint8_t(made[9]) << 8;
        m_recordLength = std::uint8_t(made[10]) | std::uint8_t(made[11]) << 8;
        const int numberAt = 1; // CISLO leads the row, FILM1 follows
        m_numberWidth = made[32 + 16];
        const int numberWidth = m_numberWidth;
        int noteAt = 1;
        for (int at = 32; made[at] != 0x0D; at += 32) {
            if (made.mid(at, 10).startsWith("POZNAMKA1\0"))
                break;
            noteAt += std::uint8_t(made[at + 16]);
        }
        m_header = made.left(m_headerLength);
        m_template = made.mid(m_headerLength, m_recordLength);

        QByteArray dbt(512, '\0');
        QByteArray dbf = m_header;
        for (int r = 1; r <= rows; ++r) {
            QByteArray row = m_template;
            row.replace(numberAt, numberWidth, QByteArray::number(r).rightJustified(numberWidth));
            row.replace(noteAt, 10, QByteArray::number(r).rightJustified(10));
            dbf += row;
            dbt += (note(r).toLatin1() + "\x1A\x1A").leftJustified(512, '\0');
        }
        dbf += '\x1A';
        putLe32(dbf.data() + 4, rows);
        putLe32(dbt.data(), rows + 1); // the next free block
        writeFile(QStringLiteral("Video.dbf"), dbf);
        writeFile(QStringLiteral("Video.dbt"), dbt);
    }
    static void putLe32(char *at, int value)
    {
        for (int i = 0; i < 4; ++i)
            at[i] = char((value >> (8 * i)) & 0xFF);
    }
    // Another program's change to the catalogue: 'rows' rows left, or
    // added, with the header's count to match.
    void foreignResize(int rows)
    {
        QByteArray dbf = readFile(QStringLiteral("Video.dbf"));
        const int now = (int(dbf.size()) - 1 - m_headerLength) / m_recordLength;
        dbf.truncate(m_headerLength + std::min(now, rows) * m_recordLength);
        for (int r = now + 1; r <= rows; ++r) {
            QByteArray row = m_template;
            row.replace(1, m_numberWidth, QByteArray::number(r).rightJustified(m_numberWidth));
            row.replace(1 + m_numberWidth, 100, QByteArray("Pridano jinde").leftJustified(100));
            dbf += row;
        }
        dbf += '\x1A';
        putLe32(dbf.data() + 4, rows);
        writeFile(QStringLiteral("Video.dbf"), dbf);
    }

    int m_headerLength = 0;
    int m_recordLength = 0;
    int m_numberWidth = 0;
    QByteArray m_header;
    QByteArray m_template;
};

TEST_F(OnDemandTest, ABigCatalogueIsReadWithinTheCachesBoundInEveryOrder)
{
    constexpr int Rows = 10000;
    makeCatalogue(Rows);
    auto table = openTable(QStringLiteral("Video.dbf"), QStringLiteral("CISLO"));
    const qint64 files =
        readFile(QStringLiteral("Video.dbf")).size() + readFile(QStringLiteral("Video.dbt")).size();
    const detail::CacheUse before = detail::cacheUse(*table);
    // a few megabytes at most, and far less than the files
    EXPECT_LE(before.bound, std::size_t(4) << 20);
    EXPECT_LT(qint64(before.bound) * 4, files);

    Field &number = table->fieldByName(QStringLiteral("CISLO"));
    Field &title = table->fieldByName(QStringLiteral("FILM1"));
    Field &notes = table->fieldByName(QStringLiteral("POZNAMKA1"));
    std::size_t mostHeld = 0;
    auto check = [&](int expected) {
        ASSERT_EQ(number.asInteger(), expected);
        ASSERT_EQ(title.asString(), QStringLiteral("Pelíšky"));
        ASSERT_EQ(notes.asString(), note(expected));
        const detail::CacheUse use = detail::cacheUse(*table);
        ASSERT_LE(use.held, use.bound);
        mostHeld = std::max(mostHeld, use.held);
    };
    // forward, backward, and jumping about the file
    int expected = 1;
    for (table->first(); !table->eof(); table->next())
        check(expected++);
    ASSERT_EQ(expected, Rows + 1);
    for (table->last(); !table->bof(); table->prior())
        check(--expected);
    ASSERT_EQ(expected, 1);
    for (int i = 0; i < Rows; ++i) {
        const int r = int((qint64(i) * 7919) % Rows);
        table->gotoBookmark(r);
        check(r + 1);
    }
    EXPECT_GT(mostHeld, std::size_t(0));
    EXPECT_EQ(table->recordCount(), Rows);
}

TEST_F(OnDemandTest, ACatalogueAnotherProgramShortenedFailsClearlyUntilReadAgain)
{
    makeCatalogue(40);
    auto table = openTable(QStringLiteral("Video.dbf"));
    table->first();
    foreignResize(10);
    EXPECT_TRUE(table->changedOnDisk());
    try {
        QStringList numbers;
        for (; !table->eof(); table->next())
            numbers << table->fieldByName(QStringLiteral("CISLO")).asString();
        ADD_FAILURE() << "rows read past the end: " << numbers.join(u' ').toStdString();
    } catch (const Error &e) {
        const QString message = e.message();
        EXPECT_TRUE(message.contains(QStringLiteral("Video.dbf"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("zkrátila"))) << message.toStdString();
    }
    ASSERT_TRUE(table->refresh());
    QStringList expected;
    for (int r = 1; r <= 10; ++r)
        expected << QString::number(r);
    EXPECT_EQ(column(*table, QStringLiteral("CISLO")), expected);
    EXPECT_EQ(table->recordCount(), 10);
}

TEST_F(OnDemandTest, RowsAnotherProgramAddedAppearWhenTheCatalogueIsReadAgain)
{
    makeCatalogue(42);
    auto table = openTable(QStringLiteral("Video.dbf"), QStringLiteral("CISLO"));
    table->last();
    foreignResize(45);
    // until it looks again, the rows it knew, all readable
    EXPECT_EQ(column(*table, QStringLiteral("CISLO")).size(), 42);
    ASSERT_TRUE(table->refresh());
    table->last();
    EXPECT_EQ(table->fieldByName(QStringLiteral("CISLO")).asString(), QStringLiteral("45"));
    EXPECT_EQ(table->fieldByName(QStringLiteral("FILM1")).asString(),
              QStringLiteral("Pridano jinde"));
    EXPECT_EQ(table->recordCount(), 45);
}

TEST_F(OnDemandTest, RowsAndNotesWrittenAfterReadingReadBackAsWritten)
{
    auto table = make(QStringLiteral("Pujcovna.dbf"), {FieldDef::text(QStringLiteral("ID"), 8),
                                                       FieldDef::memo(QStringLiteral("POZNAMKA"))});
    addRows(*table, {{QStringLiteral("1"), QStringLiteral("první")}});
    // read first, so that the ends of both files are held
    EXPECT_EQ(column(*table, QStringLiteral("POZNAMKA")), QStringList({QStringLiteral("první")}));
    addRows(*table, {{QStringLiteral("2"), QStringLiteral("druhá")}});
    table->first();
    table->edit();
    table->fieldByName(QStringLiteral("POZNAMKA")).setAsString(QStringLiteral("první, znovu"));
    table->post();
    EXPECT_EQ(column(*table, QStringLiteral("POZNAMKA")),
              QStringList({QStringLiteral("první, znovu"), QStringLiteral("druhá")}));

    // rows and notes of a bulk append not yet written read as well
    table->beginBulkAppend(3);
    addRows(*table, {{QStringLiteral("3"), QStringLiteral("třetí")},
                     {QStringLiteral("4"), QStringLiteral("čtvrtá")}});
    const QStringList all = {QStringLiteral("první, znovu"), QStringLiteral("druhá"),
                             QStringLiteral("třetí"), QStringLiteral("čtvrtá")};
    EXPECT_EQ(column(*table, QStringLiteral("POZNAMKA")), all);
    table->endBulkAppend();
    EXPECT_EQ(column(*table, QStringLiteral("POZNAMKA")), all);
    auto reader = openTable(QStringLiteral("Pujcovna.dbf"));
    EXPECT_EQ(column(*reader, QStringLiteral("POZNAMKA")), all);
}

} // namespace
} // namespace dbase::test
