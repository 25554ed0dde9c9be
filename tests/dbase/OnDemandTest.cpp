#include "ReadCache.h"
#include "TestTables.h"

#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QtEndian>

#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <thread>
#include <unistd.h>

namespace dbase::test {
namespace {

// A catalogue of cassettes read on demand: rows and notes come from the
// files as they are asked for, through caches of a bounded size, and
// another program may change the files meanwhile.
class OnDemandTest : public TableTest
{
protected:
    // Every seventh note runs over several blocks.
    static QString note(int number)
    {
        const QString text = QStringLiteral("Poznamka ke kazete %1").arg(number);
        return number % 7 ? text : text.repeated(60);
    }

    // Writes Video.dbf and Video.dbt with 'rows' cassettes numbered from 1,
    // each with a note of its own, byte by byte from one row the engine
    // made (a big catalogue is quick to write this way).
    void makeCatalogue(int rows)
    {
        QVector<int> numbers(rows);
        std::iota(numbers.begin(), numbers.end(), 1);
        makeCatalogue(numbers);
    }
    // The same with the cassettes stored in the order given, and their
    // notes in the order of their rows, as in a catalogue grown in no order.
    void makeCatalogue(const QVector<int> &numbers)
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

        m_noteAt = noteAt;
        QByteArray dbt(512, '\0');
        QByteArray dbf = m_header;
        for (const int r : numbers) {
            QByteArray row = m_template;
            row.replace(numberAt, numberWidth, QByteArray::number(r).rightJustified(numberWidth));
            row.replace(noteAt, 10, QByteArray::number(dbt.size() / 512).rightJustified(10));
            dbf += row;
            appendNote(dbt, note(r).toLatin1());
        }
        dbf += '\x1A';
        putLe32(dbf.data() + 4, int(numbers.size()));
        putLe32(dbt.data(), int(dbt.size() / 512)); // the next free block
        writeFile(QStringLiteral("Video.dbf"), dbf);
        writeFile(QStringLiteral("Video.dbt"), dbt);
    }
    static void appendNote(QByteArray &dbt, const QByteArray &text)
    {
        const QByteArray stored = text + "\x1A\x1A";
        dbt += stored.leftJustified((stored.size() + 511) / 512 * 512, '\0');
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

    // Another program's changes to the rows stored at these places: each
    // gets the title given and, where given, a new note written in the
    // place of its old one (it must not be longer) or after everything in
    // the memo file; then 'added' rows after the last, each with a note.
    struct ForeignRow
    {
        int place;
        QByteArray title;
        QByteArray note;
        bool noteInPlace = false;
    };
    void foreignChange(const QVector<ForeignRow> &rows, const QVector<int> &added)
    {
        QByteArray dbf = readFile(QStringLiteral("Video.dbf"));
        QByteArray dbt = readFile(QStringLiteral("Video.dbt"));
        auto setTitle = [&](char *row, const QByteArray &title) {
            std::memcpy(row + 1 + m_numberWidth, title.leftJustified(100).constData(), 100);
        };
        auto setNote = [&](char *row, const QByteArray &text) {
            const QByteArray block = QByteArray::number(dbt.size() / 512).rightJustified(10);
            std::memcpy(row + m_noteAt, block.constData(), 10);
            appendNote(dbt, text);
        };
        for (const ForeignRow &change : rows) {
            char *row = dbf.data() + m_headerLength + change.place * m_recordLength;
            setTitle(row, change.title);
            if (change.noteInPlace) {
                const int block = QByteArray(row + m_noteAt, 10).trimmed().toInt();
                dbt.replace(block * 512, change.note.size() + 1, change.note + '\x1A');
            } else if (!change.note.isEmpty()) {
                setNote(row, change.note);
            }
        }
        const int count = (int(dbf.size()) - 1 - m_headerLength) / m_recordLength;
        dbf.chop(1);
        for (const int number : added) {
            QByteArray row = m_template;
            row.replace(1, m_numberWidth, QByteArray::number(number).rightJustified(m_numberWidth));
            setTitle(row.data(), "Pridano jinde");
            setNote(row.data(), "Poznamka odjinud " + QByteArray::number(number));
            dbf += row;
        }
        dbf += '\x1A';
        putLe32(dbf.data() + 4, count + int(added.size()));
        putLe32(dbt.data(), int(dbt.size() / 512));
        writeFile(QStringLiteral("Video.dbf"), dbf);
        writeFile(QStringLiteral("Video.dbt"), dbt);
        // a time of its own, which even a coarse clock tells from ours
        for (const char *name : {"Video.dbf", "Video.dbt"}) {
            QFile file(path(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime);
        }
    }
    // Visits every row in the table's order, from the first or the last.
    template <class F> static void walkAll(Table &table, bool backward, F visit)
    {
        if (backward) {
            for (table.last(); !table.bof(); table.prior())
                visit();
        } else {
            for (table.first(); !table.eof(); table.next())
                visit();
        }
    }
    // A catalogue of that many cassettes stored in no order; gives the
    // cassettes in the order of their places.
    QVector<int> makeShuffledCatalogue(int rows)
    {
        QVector<int> numbers(rows);
        std::iota(numbers.begin(), numbers.end(), 1);
        std::shuffle(numbers.begin(), numbers.end(), std::mt19937(2000));
        makeCatalogue(numbers);
        return numbers;
    }

    int m_headerLength = 0;
    int m_recordLength = 0;
    int m_numberWidth = 0;
    int m_noteAt = 0;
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
    // walked in the order of its rows, and along an index with the rows
    // stored in no order (more of them than the cache holds), read ahead in
    // batches
    for (const QString &index : {QString(), QStringLiteral("CISLO")}) {
        SCOPED_TRACE(index.toStdString());
        QVector<int> stored = makeShuffledCatalogue(1000);
        auto table = openTable(QStringLiteral("Video.dbf"), index);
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
        stored.resize(10);
        if (!index.isEmpty())
            std::sort(stored.begin(), stored.end());
        QStringList expected;
        for (const int number : stored)
            expected << QString::number(number);
        EXPECT_EQ(column(*table, QStringLiteral("CISLO")), expected);
        EXPECT_EQ(table->recordCount(), 10);
    }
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

TEST_F(OnDemandTest, AWalkAlongTheIndexOfAShuffledCatalogueGivesEveryRowOnceInOrder)
{
    // rows read ahead in many batches, a long note now and then
    constexpr int Rows = 1000;
    makeShuffledCatalogue(Rows);
    auto table = openTable(QStringLiteral("Video.dbf"), QStringLiteral("CISLO"));
    Field &number = table->fieldByName(QStringLiteral("CISLO"));
    Field &title = table->fieldByName(QStringLiteral("FILM1"));
    Field &notes = table->fieldByName(QStringLiteral("POZNAMKA1"));
    const auto everyThird = [](const RowView &row) {
        return row.asString(QStringLiteral("CISLO")).toInt() % 3 == 0;
    };
    struct Walk
    {
        const char *what;
        bool backward;
        int every; // 1: no filter
    };
    for (const Walk &walk :
         {Walk{"forward", false, 1}, Walk{"backward", true, 1}, Walk{"filtered, forward", false, 3},
          Walk{"filtered, backward", true, 3}}) {
        SCOPED_TRACE(walk.what);
        table->setFiltered(walk.every > 1);
        table->setFilterPredicate(everyThird);
        QVector<int> seen;
        const auto visit = [&] {
            seen << number.asInteger();
            ASSERT_EQ(title.asString(), QStringLiteral("Pelíšky"));
            ASSERT_EQ(notes.asString(), note(seen.back()));
        };
        walkAll(*table, walk.backward, visit);
        QVector<int> expected;
        for (int n = walk.every; n <= Rows; n += walk.every)
            expected << n;
        if (walk.backward)
            std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(OnDemandTest, ADamagedNoteOfARowReadAheadFailsWhenItsRowIsReachedNamingIt)
{
    constexpr int Rows = 300;
    const QVector<int> stored = makeShuffledCatalogue(Rows);
    const int damaged = int(stored.indexOf(150));
    QByteArray dbf = readFile(QStringLiteral("Video.dbf"));
    dbf.replace(m_headerLength + damaged * m_recordLength + m_noteAt, 10, "       xyz");
    writeFile(QStringLiteral("Video.dbf"), dbf);

    auto table = openTable(QStringLiteral("Video.dbf"), QStringLiteral("CISLO"));
    Field &number = table->fieldByName(QStringLiteral("CISLO"));
    Field &notes = table->fieldByName(QStringLiteral("POZNAMKA1"));
    int read = 0;
    for (table->first(); !table->eof(); table->next()) {
        const int cassette = number.asInteger();
        if (cassette != 150) {
            ASSERT_EQ(notes.asString(), note(cassette));
            ++read;
            continue;
        }
        try {
            notes.asString();
            ADD_FAILURE() << "the damaged note read";
        } catch (const Error &e) {
            EXPECT_TRUE(
                e.message().contains(QStringLiteral("POZNAMKA1 záznamu %1").arg(damaged + 1)))
                << e.message().toStdString();
        }
    }
    EXPECT_EQ(read, Rows - 1);
}

// Another program's dBase IV table: each note behind its length, some
// longer than a block, some ended early by the old end mark, one with no
// length before it, one shorter than its head; rows in no order.
TEST_F(OnDemandTest, NotesOfADBase4TableReadAheadAlongAnIndexAreTheirTexts)
{
    constexpr int Rows = 300;
    QVector<int> keys(Rows);
    std::iota(keys.begin(), keys.end(), 1);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(2000));
    QByteArray dbt(512, '\0');
    dbt[21] = 2; // blocks of 512 bytes
    QVector<QByteArray> records;
    QMap<int, QString> expected;
    for (const int key : keys) {
        const QByteArray block = QByteArray::number(dbt.size() / 512).rightJustified(10);
        records << " " + QByteArray::number(key).rightJustified(6, '0') + block;
        QByteArray text = "Poznamka " + QByteArray::number(key);
        if (key % 10 == 0)
            text = text.repeated(120); // several blocks
        QByteArray stored = QByteArray("\xFF\xFF\x08\x00", 4);
        QByteArray length(4, '\0');
        qToLittleEndian(std::uint32_t(text.size() + 8), length.data());
        stored += length + text;
        expected[key] = QString::fromLatin1(text);
        if (key == 7) {
            stored = text + "\x1A"; // no head: the text runs to the end mark
        } else if (key == 8) {
            stored.replace(8 + 3, 1, "\x1A"); // ended early
            expected[key] = QString::fromLatin1(text.left(3));
        } else if (key == 9) {
            stored = QByteArray("\xFF\xFF\x08\x00\x04\x00\x00\x00", 8);
            expected[key] = QString();
        }
        dbt += stored.leftJustified((stored.size() + 511) / 512 * 512, '\0');
    }
    qToLittleEndian(std::uint32_t(dbt.size() / 512), dbt.data());
    // rows long enough that the cache keeps few of them
    QVector<RawField> fields = {{"KLIC", 'C', 6}, {"POZN", 'M', 10}};
    for (int i = 1; i <= 8; ++i)
        fields.append({"VYPLN" + QByteArray::number(i), 'C', 250});
    writeFile(QStringLiteral("Adresar.dbf"), rawDbf(0x8B, 0x64, fields, records));
    writeFile(QStringLiteral("Adresar.dbt"), dbt);

    auto table = openTable(QStringLiteral("Adresar.dbf"), QStringLiteral("KLIC"));
    Field &key = table->fieldByName(QStringLiteral("KLIC"));
    Field &note = table->fieldByName(QStringLiteral("POZN"));
    for (const bool backward : {false, true}) {
        int walked = 0;
        const auto check = [&] {
            ++walked;
            ASSERT_EQ(note.asString(), expected.value(key.asString().toInt()))
                << key.asString().toStdString();
        };
        walkAll(*table, backward, check);
        EXPECT_EQ(walked, Rows);
    }
}

TEST_F(OnDemandTest, ChangesMadeThroughTheTableInTheMiddleOfAWalkAreWhatItReads)
{
    constexpr int Rows = 600;
    const QVector<int> stored = makeShuffledCatalogue(Rows);
    auto table = openTable(QStringLiteral("Video.dbf"), QStringLiteral("CISLO"));
    Field &number = table->fieldByName(QStringLiteral("CISLO"));
    Field &title = table->fieldByName(QStringLiteral("FILM1"));
    Field &notes = table->fieldByName(QStringLiteral("POZNAMKA1"));
    Field &flag = table->fieldByName(QStringLiteral("RYCHLOST1"));
    for (table->first(); number.asInteger() < 300; table->next())
        ASSERT_EQ(notes.asString(), note(number.asInteger()));
    const Bookmark here = table->bookmark();
    // the row the walk stands on and rows a few steps ahead, changed in
    // turn as a user would, one deleted and one flag written in place
    const auto go = [&](int cassette) { table->gotoBookmark(stored.indexOf(cassette)); };
    const QVector<int> edited = {300, 301, 302, 305, 320, 350};
    for (const int cassette : edited) {
        go(cassette);
        table->edit();
        title.setAsString(QStringLiteral("Změněno %1").arg(cassette));
        notes.setAsString(QStringLiteral("Nová poznámka %1").arg(cassette));
        table->post();
    }
    go(303);
    table->deleteRecord();
    go(304);
    ASSERT_TRUE(table->writeFlagInPlace(flag, true));

    table->gotoBookmark(here);
    QVector<int> numbers;
    const auto check = [&] {
        const int cassette = number.asInteger();
        numbers << cassette;
        const bool changed = edited.contains(cassette);
        ASSERT_EQ(title.asString(),
                  changed ? QStringLiteral("Změněno %1").arg(cassette) : QStringLiteral("Pelíšky"));
        ASSERT_EQ(notes.asString(),
                  changed ? QStringLiteral("Nová poznámka %1").arg(cassette) : note(cassette));
        ASSERT_EQ(flag.asBoolean(), cassette == 304);
    };
    for (; !table->eof(); table->next())
        check();
    for (table->last(); !table->bof(); table->prior())
        check();
    QVector<int> expected;
    for (int n = 300; n <= Rows; ++n)
        expected << n;
    for (int n = Rows; n >= 1; --n)
        expected << n;
    expected.removeAll(303);
    EXPECT_EQ(numbers, expected);
}

TEST_F(OnDemandTest, ReadsAfterAnotherProgramChangedTheCatalogueGiveItsNewBytes)
{
    constexpr int Rows = 600;
    // the engine sees the change when asked to look again, or before a
    // write
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "before a write" : "looked at again");
        const QVector<int> stored = makeShuffledCatalogue(Rows);
        auto table = openTable(QStringLiteral("Video.dbf"), QStringLiteral("CISLO"));
        Field &number = table->fieldByName(QStringLiteral("CISLO"));
        Field &title = table->fieldByName(QStringLiteral("FILM1"));
        Field &notes = table->fieldByName(QStringLiteral("POZNAMKA1"));
        for (table->first(); number.asInteger() < 300; table->next())
            ASSERT_EQ(notes.asString(), note(number.asInteger()));

        // rows just ahead of the walk and one behind it rewritten, a note
        // rewritten where it stood, rows added after the last
        const auto at = [&](int cassette) { return int(stored.indexOf(cassette)); };
        foreignChange({{at(301), "Prepsano 301", {}},
                       {at(302), "Prepsano 302", "Nova poznamka 302"},
                       {at(303), "Prepsano 303", "Jinak 303", true},
                       {at(250), "Prepsano 250", "Nova poznamka 250"}},
                      {Rows + 1, Rows + 2});
        EXPECT_TRUE(table->changedOnDisk());
        if (shared) {
            table->edit();
            title.setAsString(QStringLiteral("Změněno 300"));
            table->post();
        } else {
            ASSERT_TRUE(table->refresh());
        }
        ASSERT_EQ(number.asInteger(), 300);

        const auto expectedTitle = [&](int cassette) {
            if (cassette == 300 && shared)
                return QStringLiteral("Změněno 300");
            if (cassette > Rows)
                return QStringLiteral("Pridano jinde");
            if (cassette == 250 || (cassette >= 301 && cassette <= 303))
                return QStringLiteral("Prepsano %1").arg(cassette);
            return QStringLiteral("Pelíšky");
        };
        const auto expectedNote = [&](int cassette) {
            if (cassette > Rows)
                return QStringLiteral("Poznamka odjinud %1").arg(cassette);
            if (cassette == 250 || cassette == 302)
                return QStringLiteral("Nova poznamka %1").arg(cassette);
            if (cassette == 303)
                return QStringLiteral("Jinak 303");
            return note(cassette);
        };
        const auto checkRow = [&](int cassette) {
            ASSERT_EQ(title.asString(), expectedTitle(cassette));
            ASSERT_EQ(notes.asString(), expectedNote(cassette));
        };
        // each row changed, gone to at once
        for (const int cassette : {301, 302, 303, 250}) {
            table->gotoBookmark(at(cassette));
            checkRow(cassette);
        }
        table->gotoBookmark(at(300));
        QVector<int> numbers;
        const auto check = [&] {
            numbers << number.asInteger();
            checkRow(numbers.back());
        };
        for (; !table->eof(); table->next())
            check();
        for (table->last(); !table->bof(); table->prior())
            check();
        QVector<int> expected;
        for (int n = 300; n <= Rows + 2; ++n)
            expected << n;
        for (int n = Rows + 2; n >= 1; --n)
            expected << n;
        EXPECT_EQ(numbers, expected);
    }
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

// A batch of scattered parts of a file, read as a walk along an index reads
// its rows: every part asked for is held, whatever lies between them.
TEST(ReadBatchTest, HoldsEveryPartAskedForAndReadsNearOnesTogether)
{
    QByteArray file(1 << 20, '\0');
    for (int i = 0; i < file.size(); ++i)
        file[i] = char(i % 251);
    int reads = 0;
    const auto reader = [&](detail::ReadPart *parts, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const auto at = qsizetype(parts[i].offset);
            parts[i].got = std::size_t(std::clamp<qsizetype>(file.size() - at, 0, parts[i].size));
            std::memcpy(parts[i].bytes, file.constData() + at, parts[i].got);
            ++reads;
        }
    };
    // 300 rows of 100 bytes, each 4,900 bytes after the one before (near
    // enough to be read with it, but the batch has no room for every such
    // gap), ten rows one after another, a row running past the file's end
    // and one wholly past it; asked for in no order
    std::vector<detail::ReadBatch::Span> spans;
    for (std::size_t i = 0; i < 300; ++i)
        spans.push_back({i * 5000, 100});
    for (std::size_t i = 0; i < 10; ++i)
        spans.push_back({600000 + i * 100, 100});
    spans.push_back({std::size_t(file.size()) - 40, 100});
    spans.push_back({std::size_t(file.size()) + 1000, 100});
    std::shuffle(spans.begin(), spans.end(), std::mt19937(2000));
    const std::vector<detail::ReadBatch::Span> asked = spans;
    detail::ReadBatch batch(64 << 10);
    batch.read(spans, 8 << 10, reader);
    EXPECT_LT(reads, 300); // the rows one after another and some gaps in one read each
    for (const detail::ReadBatch::Span &span : asked) {
        std::size_t available = 0;
        const char *bytes = batch.find(span.offset, available);
        if (span.offset >= std::size_t(file.size())) {
            EXPECT_EQ(bytes, nullptr);
            continue;
        }
        ASSERT_NE(bytes, nullptr) << span.offset;
        const std::size_t held = std::min(span.length, std::size_t(file.size()) - span.offset);
        ASSERT_GE(available, held) << span.offset;
        EXPECT_EQ(QByteArray(bytes, qsizetype(held)),
                  file.mid(qsizetype(span.offset), qsizetype(held)));
        std::size_t offset = 0;
        ASSERT_TRUE(batch.locate(bytes + 7, offset));
        EXPECT_EQ(offset, span.offset + 7);
    }
    // a write over two rows one after another is copied into both
    const QByteArray written(150, 'x');
    batch.patch(600050, written.constData(), std::size_t(written.size()));
    std::size_t available = 0;
    EXPECT_EQ(QByteArray(batch.find(600000, available), 250),
              file.mid(600000, 50) + written + file.mid(600200, 50));
    batch.drop(600000, 600001);
    EXPECT_TRUE(batch.empty());
}

// A kernel whose asynchronous reads go on until they are given back or
// their context is destroyed (which, as the kernel's does, waits for them):
// waiting for them fails once 'givenBack' of them have come back.
struct StuckReads
{
    static inline long givenBack = 0;
    static inline std::vector<iocb> inFlight;
    static inline int submits = 0;
    static inline int destroyed = 0;

    static void complete(const iocb &block, io_event *event)
    {
        const ssize_t got = ::pread(int(block.aio_fildes), reinterpret_cast<char *>(block.aio_buf),
                                    block.aio_nbytes, off_t(block.aio_offset));
        if (event)
            *event = {block.aio_data, 0, got, 0};
    }
    static long setup(unsigned, aio_context_t *context)
    {
        *context = 1;
        return 0;
    }
    static long submit(aio_context_t, long count, iocb **blocks)
    {
        ++submits;
        for (long i = 0; i < count; ++i)
            inFlight.push_back(*blocks[i]);
        return count;
    }
    static long getEvents(aio_context_t, long, long most, io_event *events)
    {
        const long n = std::min({most, givenBack, long(inFlight.size())});
        if (n <= 0) {
            errno = EINVAL;
            return -1;
        }
        for (long i = 0; i < n; ++i)
            complete(inFlight[std::size_t(i)], events + i);
        inFlight.erase(inFlight.begin(), inFlight.begin() + n);
        givenBack -= n;
        return n;
    }
    static long destroy(aio_context_t)
    {
        ++destroyed;
        for (const iocb &block : inFlight)
            complete(block, nullptr);
        inFlight.clear();
        return 0;
    }
};

// When waiting for the kernel's asynchronous reads fails, no read of them
// is left going on once the parts are read (it would land in buffers the
// walk has given to other rows since): the parts are read one by one, and
// the thread reads so from then on.
TEST(AsyncReadsTest, AFailedWaitLeavesNoReadGoingOn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("parts.bin"));
    QByteArray bytes(64 << 10, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 253);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    for (const long givenBack : {0L, 5L}) {
        SCOPED_TRACE(givenBack);
        StuckReads::givenBack = givenBack;
        StuckReads::inFlight.clear();
        StuckReads::submits = StuckReads::destroyed = 0;
        detail::setAsyncReads(
            {StuckReads::setup, StuckReads::submit, StuckReads::getEvents, StuckReads::destroy});
        // a thread of its own: its context is made with the calls above
        std::thread([&] {
            detail::PosixFile file;
            ASSERT_TRUE(file.open(path, false));
            for (int round = 0; round < 2; ++round) {
                std::vector<QByteArray> buffers(12, QByteArray(1000, 'x'));
                std::vector<detail::ReadPart> parts;
                for (std::size_t i = 0; i < buffers.size(); ++i)
                    parts.push_back({i * 5000 + 13, buffers[i].data(), 1000, 0});
                file.readParts(parts.data(), parts.size());
                EXPECT_TRUE(StuckReads::inFlight.empty());
                EXPECT_EQ(StuckReads::destroyed, 1);
                EXPECT_EQ(StuckReads::submits, 1);
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    EXPECT_EQ(parts[i].got, 1000u);
                    EXPECT_EQ(buffers[i], bytes.mid(qsizetype(parts[i].offset), 1000)) << i;
                }
            }
        }).join();
        detail::setAsyncReads(detail::systemAsyncReads());
    }
}

} // namespace
} // namespace dbase::test
