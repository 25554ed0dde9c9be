#include "CommandsFixture.h"

#include "shell/ErrorBoundary.h"

#include <QFile>

namespace {

// The standard database damaged as a crash or another program can leave it:
// a number whose bytes are not a number, and a memo file cut short before
// the last cassette's note.
class DamagedRowsTest : public CommandsFixture
{
protected:
    // Where a field of a row (from 0) lies in VideoS.dbf, and how wide it is.
    static std::pair<qint64, int> Place(const QByteArray &header, int row, const QString &field)
    {
        const int headerLength = quint8(header[8]) | quint8(header[9]) << 8;
        const int recordLength = quint8(header[10]) | quint8(header[11]) << 8;
        int offset = 1;
        for (const dbase::FieldDef &def : layout::cassette()) {
            if (def.name == field)
                return {headerLength + qint64(row) * recordLength + offset, def.width};
            offset += def.width;
        }
        return {-1, 0};
    }
    // Overwrites the bytes of one number of one row (from 0) in VideoS.dbf.
    void Damage(int row, const QString &field, const QByteArray &bytes)
    {
        QFile file(DataPath(QStringLiteral("VideoS.dbf")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(Place(file.read(12), row, field).first);
        file.write(bytes.rightJustified(dbase::NumberWidth, ' '));
    }
    // The stored bytes of a field of a row.
    QByteArray Stored(int row, const QString &field) const
    {
        QFile file(DataPath(QStringLiteral("VideoS.dbf")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        const auto [at, width] = Place(bytes, row, field);
        return bytes.mid(at, width);
    }

    // Notes for the cassettes 21 (block 1) and 31 (block 2), then the memo
    // file cut after block 1.
    void CutNotes()
    {
        dbase::Table table;
        OpenDataTable(table, QStringLiteral("VideoS.dbf"));
        for (const int wanted : {21, 31}) {
            for (table.first(); !table.eof(); table.next()) {
                if (table.fieldByName(QStringLiteral("CISLO")).asInteger() != wanted)
                    continue;
                table.edit();
                table.fieldByName(QStringLiteral("POZNAMKA1"))
                    .setAsString(QStringLiteral("Poznámka kazety %1").arg(wanted));
                table.post();
            }
        }
        table.close();
        QFile memo(DataPath(QStringLiteral("VideoS.dbt")));
        ASSERT_GE(memo.size(), 3 * 512);
        ASSERT_TRUE(memo.resize(2 * 512));
    }

    void SetFirstFilmLengths(const QString &minutes)
    {
        dbase::Table table;
        OpenDataTable(table, QStringLiteral("VideoS.dbf"));
        for (table.first(); !table.eof(); table.next()) {
            table.edit();
            table.fieldByName(QStringLiteral("DELKA1")).setAsString(minutes);
            table.post();
        }
    }

    QString Shown(TDatabaze1Dialog *window, const char *name)
    {
        return Text(window->Component(QString::fromLatin1(name)));
    }
};

// The rows were written as 31, 11, 21; the window follows the CISLO index.
TEST_F(DamagedRowsTest, ADamagedNumberShowsEmptyAndEveryRowStaysReachable)
{
    struct Case
    {
        const char *name;
        int row;
        const char *field;
        QStringList numbers; // C1 of each row in the window's order
        QStringList lengths; // DE1, film 1's length
    };
    const QList<Case> cases = {
        {"a cassette number", 1, "CISLO", {"", "21", "31"}, {"90", "90", "90"}},
        {"a film length", 2, "DELKA1", {"11", "21", "31"}, {"90", "", "90"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteCatalogue(QStringLiteral("VideoS"), {31, 11, 21});
        SetFirstFilmLengths(QStringLiteral("90"));
        Damage(c.row, QString::fromLatin1(c.field), "1x-");
        TDatabaze1Dialog *window = Open(1);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(failures, QStringList());
        QStringList numbers, lengths;
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                window->MP10Click();
            numbers << Shown(window, "C1");
            lengths << Shown(window, "DE1");
        }
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(lengths, c.lengths);
        EXPECT_EQ(window->Table()->recordCount(), 3);
        CloseWindow(window);
    }
}

// A cassette number whose bytes are no number shows empty; saving another
// field of its row keeps those bytes, and every other value not changed,
// as they are: the recoverable "7" is not lost.
TEST_F(DamagedRowsTest, ASaveOfAnotherFieldKeepsADamagedNumber)
{
    WriteCatalogue(QStringLiteral("VideoS"), {1, 2, 3, 4, 5, 6, 7, 8});
    Damage(6, QStringLiteral("CISLO"), "7X000");
    QStringList kept;
    for (const dbase::FieldDef &def : layout::cassette())
        if (def.name != u"FILM1" && def.name != u"DATUM" && def.name != u"ZBYTEK")
            kept << def.name;
    QList<QByteArray> before;
    for (const QString &field : kept)
        before << Stored(6, field);
    ASSERT_EQ(Stored(6, QStringLiteral("CISLO")), QByteArray("         7X000"));

    TDatabaze1Dialog *window = Open(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Shown(window, "C1"), QString()); // first in number order
    EXPECT_EQ(Shown(window, "J1"), QStringLiteral("Film kazety 7"));
    window->MP5Click();
    Type(window, "J1", QStringLiteral("Nový název"));
    Run([&] { window->MP6Click(); });
    EXPECT_EQ(failures, QStringList());
    EXPECT_FALSE(window->EditMode());
    EXPECT_EQ(Stored(6, QStringLiteral("FILM1")).trimmed(), QByteArray("Nov\xFD n\xE1zev"));
    for (int i = 0; i < kept.size(); ++i)
        EXPECT_EQ(Stored(6, kept[i]), before[i]) << kept[i].toStdString();
    CloseWindow(window);
}

// A cassette whose four notes all lie past the end of the cut memo file:
// one message for the row, naming each note.
TEST_F(DamagedRowsTest, NotesPastTheEndAreReportedOncePerRow)
{
    {
        dbase::Table table;
        OpenDataTable(table, QStringLiteral("VideoS.dbf"));
        table.first(); // 31, the first row of the file
        table.edit();
        for (int film = 1; film <= 4; ++film)
            table.fieldByName(QStringLiteral("POZNAMKA%1").arg(film))
                .setAsString(QStringLiteral("Poznámka %1").arg(film));
        table.post();
    }
    QFile memo(DataPath(QStringLiteral("VideoS.dbt")));
    ASSERT_TRUE(memo.resize(512));
    TDatabaze1Dialog *window = Open(1);
    ASSERT_NE(window, nullptr);
    window->MP11Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(window, "C1"), QStringLiteral("31"));
    ASSERT_EQ(failures.size(), 1) << failures.join(u'\n').toStdString();
    EXPECT_TRUE(failures[0].contains(
        QStringLiteral("poznámky polí POZNAMKA1, POZNAMKA2, POZNAMKA3 a POZNAMKA4 záznamu 1")))
        << failures[0].toStdString();
    CloseWindow(window);
}

// Moving to a row whose note lies past the end of the cut memo file: every
// other control shows the new row, the note is empty, the message names
// the file, the row and the field once, and editing the row is refused.
TEST_F(DamagedRowsTest, ANoteThatCannotBeReadLeavesTheRestOfTheRowShown)
{
    CutNotes();
    TDatabaze1Dialog *window = Open(1);
    ASSERT_NE(window, nullptr);
    window->MP10Click(); // 21, with its note
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(window, "P1"), QStringLiteral("Poznámka kazety 21"));
    EXPECT_EQ(failures, QStringList());

    ASSERT_TRUE(errorboundary::RunHandler(window, "MP10Click")); // 31, note lost
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(window, "C1"), QStringLiteral("31"));
    EXPECT_EQ(Shown(window, "J1"), QStringLiteral("Film kazety 31"));
    EXPECT_EQ(Shown(window, "N1"), QStringLiteral("Film kazety 31"));
    EXPECT_EQ(Shown(window, "P1"), QString());
    ASSERT_EQ(failures.size(), 1) << failures.join(u'\n').toStdString();
    EXPECT_TRUE(failures[0].contains(QStringLiteral("VideoS.dbt"))) << failures[0].toStdString();
    EXPECT_TRUE(failures[0].contains(QStringLiteral("pole POZNAMKA1 záznamu 1")))
        << failures[0].toStdString();

    EXPECT_FALSE(errorboundary::RunHandler(window, "MP5Click"));
    EXPECT_FALSE(window->EditMode());
    EXPECT_EQ(window->Table()->state(), dbase::TableState::Browse);

    window->MP9Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(window, "C1"), QStringLiteral("21"));
    EXPECT_EQ(Shown(window, "P1"), QStringLiteral("Poznámka kazety 21"));
}

} // namespace
