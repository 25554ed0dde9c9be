/*
 * Tests how the dBase table engine lays out, writes and guards its files on disk. Each test builds
 * a .dbf/.dbt pair in the fixture's folder, either through Table::create and posts or as raw bytes
 * from rawDbf, and works on it through Table. It then checks the bytes with readFile, le32 and
 * le16, or reads them back through a second, separate Table. The tests cover the header layout,
 * that posted rows reach the file at once, calls armed to fail or kill, plain and sectioned bulk
 * appends, messages for damaged files, foreign dBase IV files, name matching, declared fields and
 * the refusal to write once damage was read.
 */
#include "TestTables.h"

#include "CzechWords.h"
#include "SystemReason.h"
#include "dbase/FileCalls.h"

#include <QFileInfo>
#include <csignal>
#include <functional>

namespace dbase::test {
namespace {

// Reads four bytes at at as a little-endian unsigned number, as dBase headers store counts: bytes
// 01 02 00 00 give 0x0201, 513. Casting each byte to uint8_t keeps a byte above 0x7F from
// sign-extending into the higher bits; nothing checks that at + 3 lies inside bytes.
std::uint32_t le32(const QByteArray &bytes, int at)
{
    return std::uint32_t(std::uint8_t(bytes[at])) |
           std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
}

// Two-byte form of le32, used for the header length at offset 8 and the record length at offset
// 10: bytes 0x21 0x0C give 0x0C21, 3105, the cassette table's header length.
int le16(const QByteArray &bytes, int at)
{
    return std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8;
}

// Adds nothing to TableTest: the tests below use its folder, file helpers and table openers as
// they are.
class FileTest : public TableTest
{
};

TEST_F(FileTest, CreatesDBase3PlusTablesInCodePage1250ClaimingNoIndex)
{
    // Every size checked below depends on the cassette layout having exactly 96 columns.
    const QVector<FieldDef> cassette = cassetteLayout();
    ASSERT_EQ(cassette.size(), 96);
    Table::create(path(QStringLiteral("VideoS.dbf")), cassette);
    const QByteArray dbf = readFile(QStringLiteral("VideoS.dbf"));
    // A table with a memo column gets version byte 0x83; TIPYX, which has none, gets 0x03 further
    // down.
    EXPECT_EQ(std::uint8_t(dbf[0]), 0x83);
    // A new table holds no rows, so the 32-bit count at offset 4 is zero.
    EXPECT_EQ(le32(dbf, 4), 0u);
    // Header length: 32 fixed bytes, 32 per column descriptor and one terminator byte, 32 + 3072 +
    // 1 = 3105.
    EXPECT_EQ(le16(dbf, 8), 32 + 32 * 96 + 1);
    EXPECT_EQ(le16(dbf, 10), 3976); // the whole cassette record, under 4,000 bytes
    // Byte 28 is the production index claim the ChangedRows test checks, zero for a new table;
    // byte 29, 0xC8, marks code page 1250.
    EXPECT_EQ(std::uint8_t(dbf[28]), 0);
    EXPECT_EQ(std::uint8_t(dbf[29]), 0xC8);
    // An empty table ends with the 0x1A end-of-file byte right after the header.
    EXPECT_EQ(dbf.back(), '\x1A');
    const QByteArray dbt = readFile(QStringLiteral("VideoS.dbt"));
    // The new memo file is only its 512-byte header block, whose next free block is 1, the block
    // right after it.
    EXPECT_EQ(dbt.size(), 512);
    EXPECT_EQ(le32(dbt, 0), 1u);

    auto table = openTable(QStringLiteral("VideoS.dbf"));
    ASSERT_EQ(table->fieldCount(), 96);
    // Reopening must give back the columns in declared order, with their declared names and
    // widths.
    for (int i = 0; i < 96; ++i) {
        EXPECT_EQ(table->field(i).fieldName(), cassette[i].name);
        EXPECT_EQ(table->field(i).size(), cassette[i].width);
    }

    // A single 254-wide text column and no memo: version 0x03, and no .DBT is made.
    Table::create(path(QStringLiteral("TIPYX.DBF")),
                  {FieldDef::text(QStringLiteral("TIPDNE"), 254)});
    EXPECT_EQ(std::uint8_t(readFile(QStringLiteral("TIPYX.DBF"))[0]), 0x03);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("TIPYX.DBT"))));

    // Each of these layouts must be refused: sixteen 254-wide columns, 4,064 bytes of row; a
    // 12-character name; two names that differ only in case; a width of 300; and no columns at
    // all.
    const QVector<QVector<FieldDef>> refused = {
        {FieldDef::text(QStringLiteral("A"), 254), FieldDef::text(QStringLiteral("B"), 254),
         FieldDef::text(QStringLiteral("C"), 254), FieldDef::text(QStringLiteral("D"), 254),
         FieldDef::text(QStringLiteral("E"), 254), FieldDef::text(QStringLiteral("F"), 254),
         FieldDef::text(QStringLiteral("G"), 254), FieldDef::text(QStringLiteral("H"), 254),
         FieldDef::text(QStringLiteral("I"), 254), FieldDef::text(QStringLiteral("J"), 254),
         FieldDef::text(QStringLiteral("K"), 254), FieldDef::text(QStringLiteral("L"), 254),
         FieldDef::text(QStringLiteral("M"), 254), FieldDef::text(QStringLiteral("N"), 254),
         FieldDef::text(QStringLiteral("O"), 254), FieldDef::text(QStringLiteral("P"), 254)},
        {FieldDef::text(QStringLiteral("TOOLONGNAME1"))},
        {FieldDef::text(QStringLiteral("SAME")), FieldDef::text(QStringLiteral("same"))},
        {FieldDef::text(QStringLiteral("WIDE"), 300)},
        {},
    };
    for (const auto &defs : refused)
        EXPECT_THROW(Table::create(path(QStringLiteral("bad.dbf")), defs), Error);
}

// Another program reading the file sees each row and the count as soon as
// Post returns.
TEST_F(FileTest, PostLeavesTheRowAndTheCountInTheFile)
{
    // A text column and a memo column, so each post writes to both the .dbf and the .dbt.
    auto table = make(QStringLiteral("loans.dbf"), {FieldDef::text(QStringLiteral("ID"), 8),
                                                    FieldDef::memo(QStringLiteral("NOTE"))});
    for (int i = 1; i <= 3; ++i) {
        table->append();
        table->field(0).setAsString(QStringLiteral("card %1").arg(i));
        table->field(1).setAsString(QStringLiteral("note %1").arg(i));
        table->post();
        // The file is read right after post, with the table still open, so nothing may still wait
        // in memory.
        const QByteArray dbf = readFile(QStringLiteral("loans.dbf"));
        // The row count at offset 4 follows each post: 1, then 2, then 3.
        EXPECT_EQ(le32(dbf, 4), std::uint32_t(i));
        // Row i starts at the header length plus (i - 1) record lengths; its first 9 bytes are the
        // space delete mark and the 8-wide ID, ' card 1  ' for i = 1.
        EXPECT_EQ(dbf.mid(le16(dbf, 8) + (i - 1) * le16(dbf, 10), 9),
                  QByteArray(" card ") + QByteArray::number(i) + "  ");
        // A second Table reads the last row's note, so the memo text is on disk by then as well.
        auto other = openTable(QStringLiteral("loans.dbf"));
        other->last();
        EXPECT_EQ(other->field(1).asString(), QStringLiteral("note %1").arg(i));
    }
    // An edit of an existing row must reach the file the same way, read back by a freshly opened
    // table.
    table->first();
    table->edit();
    table->field(0).setAsString(QStringLiteral("edited"));
    table->post();
    EXPECT_EQ(openTable(QStringLiteral("loans.dbf"))->field(0).asString(),
              QStringLiteral("edited"));
}

// The reason names what refused: a file, or a folder where the place is one.
TEST(FileCallReason, NamesAFileOrAFolderAsThePlaceIs)
{
    using filecalls::Place;
    // One errno and place per case; opens holds the UTF-8 start the reason text must have.
    struct Case
    {
        int error;
        Place place;
        const char *opens; // the reason's first words
    } cases[] = {
        {EACCES, Place::File, "nemáte právo do souboru zapisovat;"},
        {EACCES, Place::Folder, "nemáte právo do složky zapisovat;"},
        {EPERM, Place::Folder, "nemáte právo do složky zapisovat;"},
        {EROFS, Place::File, "soubor leží na disku, na který nelze zapisovat;"},
        {EROFS, Place::Folder, "složka leží na disku, na který nelze zapisovat;"},
        {EIO, Place::File, "disk ohlásil chybu čtení nebo zápisu; zkontrolujte disk a soubor "},
        {EIO, Place::Folder,
         "disk ohlásil chybu čtení nebo zápisu; zkontrolujte disk a obsah "
         "složky "},
        {ENOENT, Place::File, "soubor neexistuje"},
        {ENOENT, Place::Folder, "složka neexistuje"},
        {ENOTDIR, Place::File, "na místě jedné ze složek na cestě k souboru je soubor"},
        {ENOTDIR, Place::Folder, "na místě složky je soubor"},
        {EISDIR, Place::File, "na místě souboru je složka"},
        {ENOSPC, Place::Folder, "na disku není volné místo;"},
        {ENOSPC, Place::File, "na disku není volné místo;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.error << (c.place == Place::File ? " file" : " folder"));
        // The reason depends on the place as well as on the errno: ENOTDIR for a file says a
        // folder on its path is a file, while for a folder it says the folder itself is a file.
        const QString why = filecalls::reason(c.error, c.place);
        EXPECT_TRUE(why.startsWith(QString::fromUtf8(c.opens))) << why.toStdString();
    }
    // Without a place, the place is a file.
    for (int error : {EACCES, EROFS, EIO, ENOENT, ENOTDIR})
        EXPECT_EQ(filecalls::reason(error), filecalls::reason(error, Place::File)) << error;
}

// Every write of the engine asks the fault seam first: an armed call fails
// without touching the file, or ends the process before it is made.
TEST_F(FileTest, AnArmedFileCallFailsOrEndsTheProcessBeforeTheFileChanges)
{
    // A posted row first, so before is a file with data that every failed post must leave byte for
    // byte.
    auto table = make(QStringLiteral("loans.dbf"), {FieldDef::text(QStringLiteral("ID"), 8)});
    table->append();
    table->field(0).setAsString(QStringLiteral("first"));
    table->post();
    const QByteArray before = readFile(QStringLiteral("loans.dbf"));

    // each call in turn, the journal's and the table's: none goes ahead
    // or leaves the file changed
    bool saved = false;
    // Round n arms the nth file call of the next post to fail with ENOSPC. The loop ends once n is
    // past the number of calls one post makes and the post succeeds, or after n = 49.
    for (long n = 1; !saved && n < 50; ++n) {
        SCOPED_TRACE(n);
        filecalls::arm(n, filecalls::Fault::Fail, ENOSPC);
        table->edit();
        table->field(0).setAsString(QStringLiteral("second"));
        try {
            table->post();
            saved = true;
        } catch (const Error &e) {
            // The message must carry the system's text for ENOSPC, so the user learns that the
            // disk is full.
            EXPECT_TRUE(e.message().contains(detail::systemReason(ENOSPC)))
                << e.message().toStdString();
            // count() is at least n, so the armed call was reached and the post failed there and
            // not earlier.
            EXPECT_GE(filecalls::count(), n);
            EXPECT_EQ(readFile(QStringLiteral("loans.dbf")), before);
        }
        // Disarming and cancelling drop the unposted 'second' before the next round starts a new
        // edit.
        filecalls::disarm();
        table->cancel();
    }
    // Some n must let the post through; if none did, 49 calls were not enough for one post.
    ASSERT_TRUE(saved);
    // Writing 'first' back restores the bytes of before, which the check after the killed child
    // compares against.
    table->edit();
    table->field(0).setAsString(QStringLiteral("first"));
    table->post();

    // EXPECT_EXIT runs the block in a child process. Its first file call kills it with SIGKILL
    // before anything is written, so the file seen by the parent must still equal before.
    EXPECT_EXIT(
        {
            filecalls::arm(1, filecalls::Fault::Kill);
            table->edit();
            table->field(0).setAsString(QStringLiteral("third"));
            table->post();
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(readFile(QStringLiteral("loans.dbf")), before);
}

TEST_F(FileTest, BulkAppendWritesRowsCountAndMemosAtTheEnd)
{
    // The bulk rows are posted with an index on JMENO already set.
    auto table = make(QStringLiteral("VideoI.dbf"), auxiliaryLayout());
    table->setIndexFieldNames(QStringLiteral("JMENO"));
    table->beginBulkAppend();
    // Row i gets CISLO i and JMENO 'Film' plus 49 - i in two digits: CISLO 0 is 'Film 49' and
    // CISLO 49 is 'Film 00'.
    for (int i = 0; i < 50; ++i) {
        table->insert();
        table->fieldByName(QStringLiteral("CISLO")).setAsInteger(i);
        table->fieldByName(QStringLiteral("JMENO"))
            .setAsString(QStringLiteral("Film %1").arg(49 - i, 2, 10, QLatin1Char('0')));
        table->fieldByName(QStringLiteral("POZNAMKA"))
            .setAsString(QStringLiteral("poznámka %1").arg(i));
        table->post();
    }
    table->endBulkAppend();
    // The header count is checked only after endBulkAppend, and it must cover all 50 rows.
    EXPECT_EQ(le32(readFile(QStringLiteral("VideoI.dbf")), 4), 50u);
    // In JMENO order the first row is 'Film 00', whose CISLO is 49, so the index holds the bulk
    // rows.
    table->first();
    EXPECT_EQ(table->fieldByName(QStringLiteral("CISLO")).asString(), QStringLiteral("49"));
    // A separate table reads the last note, so the memos are on disk too.
    auto other = openTable(QStringLiteral("VideoI.dbf"));
    other->last();
    EXPECT_EQ(other->fieldByName(QStringLiteral("POZNAMKA")).asString(),
              QStringLiteral("poznámka 49"));
    EXPECT_EQ(other->recordCount(), 50);
}

// Notes wait with their row until it is posted, then go to the memo file
// in column order whichever was given first; a row gets none of the notes
// of a row before it, posted or cancelled.
TEST_F(FileTest, PendingNotesAreStoredInColumnOrderWithTheirOwnRowOnly)
{
    // Two memo columns with a text column between them, so that column order, A then B, can differ
    // from the order in which the notes are set.
    const QVector<FieldDef> defs = {FieldDef::memo(QStringLiteral("A")),
                                    FieldDef::text(QStringLiteral("T"), 4),
                                    FieldDef::memo(QStringLiteral("B"))};
    // At 70,000 characters this note spans many 512-byte blocks, so any note written after it has
    // to start past all of them.
    const QString longNote(70000, u'd');
    // Writes six rows: A and B, with B set first when reversed and A set twice; only B; only the
    // text; a cancelled row with A; the long note; and one short note. endBulkAppend is called
    // whether bulk began or not.
    auto write = [&](const QString &name, bool reversed, bool bulk) {
        auto table = make(name, defs);
        Field &a = table->field(0);
        Field &b = table->field(2);
        if (bulk)
            table->beginBulkAppend();
        table->insert();
        // When reversed, B is set first and A is set twice; the memo file must still match the
        // in-order one, so A's overwritten first value is never stored.
        if (reversed) {
            b.setAsString(QStringLiteral("druhá"));
            a.setAsString(QStringLiteral("zahozená"));
            a.setAsString(QStringLiteral("první"));
        } else {
            a.setAsString(QStringLiteral("první"));
            b.setAsString(QStringLiteral("druhá"));
        }
        table->post();
        table->insert();
        b.setAsString(QStringLiteral("jen B"));
        table->post();
        table->insert();
        table->field(1).setAsString(QStringLiteral("x"));
        table->post();
        // This row sets A and is then cancelled; its note must appear nowhere, not even in the
        // next row.
        table->insert();
        a.setAsString(QStringLiteral("zrušená"));
        table->cancel();
        table->insert();
        a.setAsString(longNote);
        table->post();
        table->insert();
        a.setAsString(QStringLiteral("po dlouhé"));
        table->post();
        table->endBulkAppend();
    };
    // inorder.dbt, written once and row by row, is the reference for both modes.
    write(QStringLiteral("inorder.dbf"), false, false);
    for (const bool bulk : {false, true}) {
        SCOPED_TRACE(bulk ? "bulk" : "row by row");
        write(QStringLiteral("reversed.dbf"), true, bulk);
        // Byte-equal memo files show that the notes went out in column order, A before B, both row
        // by row and in bulk.
        EXPECT_EQ(readFile(QStringLiteral("reversed.dbt")),
                  readFile(QStringLiteral("inorder.dbt")));
        auto table = openTable(QStringLiteral("reversed.dbf"));
        QStringList notes;
        for (table->first(); !table->eof(); table->next())
            notes << table->field(0).asString() + u'|' + table->field(2).asString();
        // Each row shows only its own notes: the text-only row reads '|', and the row after the
        // cancelled one holds the long note and not 'zrušená'.
        EXPECT_EQ(notes, QStringList({QStringLiteral("první|druhá"), QStringLiteral("|jen B"),
                                      QStringLiteral("|"), longNote + u'|',
                                      QStringLiteral("po dlouhé|")}));
    }
}

// A long bulk append writes its rows (and the count of those written) in
// pieces as it goes; the rest, and the last count, at its end.
TEST_F(FileTest, LongBulkAppendWritesAsItGoes)
{
    auto table = make(QStringLiteral("VideoI.dbf"), auxiliaryLayout());
    const int rows = 20000;
    // Here the row count is given to beginBulkAppend up front.
    table->beginBulkAppend(rows);
    for (int i = 0; i < rows; ++i) {
        table->insert();
        table->fieldByName(QStringLiteral("CISLO")).setAsInteger(i);
        table->fieldByName(QStringLiteral("JMENO")).setAsString(QStringLiteral("Film %1").arg(i));
        table->post();
    }
    // Read before endBulkAppend, to see what has already reached the disk.
    const QByteArray during = readFile(QStringLiteral("VideoI.dbf"));
    const quint32 written = le32(during, 4);
    // The header counts only the rows written so far: more than none and fewer than all 20,000.
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, quint32(rows));
    // At least 1 MiB, 1,048,576 bytes, is already in the file before the end.
    EXPECT_GE(during.size(), qsizetype(1) << 20);
    table->endBulkAppend();
    // endBulkAppend writes the remaining rows and sets the count to all 20,000.
    EXPECT_EQ(le32(readFile(QStringLiteral("VideoI.dbf")), 4), quint32(rows));
    auto other = openTable(QStringLiteral("VideoI.dbf"));
    other->last();
    EXPECT_EQ(other->fieldByName(QStringLiteral("JMENO")).asString(), QStringLiteral("Film 19999"));
    EXPECT_EQ(other->recordCount(), rows);
}

// Sections filled in turns land as though appended one after another,
// behind the rows already there; other readers see them only at the end.
// The rows cross the piece written as the append goes, so some are written
// out before their section is full.
TEST_F(FileTest, BulkAppendInSectionsPlacesEachSectionAfterTheOnesBefore)
{
    auto table = make(QStringLiteral("VideoI.dbf"), auxiliaryLayout());
    // Two rows exist before the append, and every section must land behind them.
    addRows(*table, {{"1", "before"}, {"2", "before"}});
    // Four sections of 1500, 0, 2000 and 1 rows: 3,501 new rows, 3,503 counting the two already
    // there. Section 1 needs no rows at all.
    const QList<qint64> sizes = {1500, 0, 2000, 1};
    table->beginBulkAppend(sizes);
    QList<qint64> posted(sizes.size(), 0);
    // Each pass posts one row into every unfinished section, so rows of sections 0, 2 and 3
    // interleave in posting order. more stays true while any section took a row.
    for (bool more = true; more;) {
        more = false;
        for (int s = 0; s < sizes.size(); ++s) {
            // A full section is skipped; section 1 is full from the start.
            if (posted[s] == sizes[s])
                continue;
            table->setBulkSection(s);
            table->insert();
            table->fieldByName(QStringLiteral("CISLO")).setAsInteger(s);
            table->fieldByName(QStringLiteral("JMENO"))
                .setAsString(QStringLiteral("Film %1").arg(posted[s]));
            table->fieldByName(QStringLiteral("POZNAMKA"))
                .setAsString(QStringLiteral("poznámka %1/%2").arg(s).arg(posted[s]));
            table->post();
            // the row just posted is the current one
            EXPECT_EQ(table->fieldByName(QStringLiteral("JMENO")).asString(),
                      QStringLiteral("Film %1").arg(posted[s]));
            ++posted[s];
            more = true;
        }
    }
    // a row beyond its section's size, or for no section, is refused alone
    for (const int section : {3, 4}) {
        // Section 3 already has its one row and there is no section 4, so each post throws on its
        // own. cancel clears the row, and the append goes on unharmed.
        table->setBulkSection(section);
        table->insert();
        EXPECT_THROW(table->post(), Error);
        table->cancel();
    }
    // Until endBulkAppend the header still counts only the two old rows, and a new reader sees
    // only those two.
    EXPECT_EQ(le32(readFile(QStringLiteral("VideoI.dbf")), 4), 2u);
    EXPECT_EQ(openTable(QStringLiteral("VideoI.dbf"))->recordCount(), 2);
    table->endBulkAppend();

    const QByteArray dbf = readFile(QStringLiteral("VideoI.dbf"));
    // 3,503 = 2 old rows + 1500 + 0 + 2000 + 1.
    EXPECT_EQ(le32(dbf, 4), 3503u);
    // The file is exactly the header, the rows and the single 0x1A byte, with nothing beyond the
    // last row.
    EXPECT_EQ(dbf.size(), le16(dbf, 8) + 3503 * le16(dbf, 10) + 1);
    EXPECT_EQ(dbf.back(), '\x1A');
    auto other = openTable(QStringLiteral("VideoI.dbf"));
    // The order follows the sections, not the posting: the two old rows, then section 0's 1500,
    // section 2's 2000 and section 3's one. The old rows have no note, hence their trailing space.
    QStringList expected = {"1 before ", "2 before "};
    for (int s = 0; s < sizes.size(); ++s)
        for (qint64 i = 0; i < sizes[s]; ++i)
            expected << QStringLiteral("%1 Film %2 poznámka %1/%2").arg(s).arg(i);
    QStringList read;
    for (other->first(); !other->eof(); other->next())
        read << other->fieldByName(QStringLiteral("CISLO")).asString() + u' ' +
                    other->fieldByName(QStringLiteral("JMENO")).asString() + u' ' +
                    other->fieldByName(QStringLiteral("POZNAMKA")).asString();
    EXPECT_EQ(read, expected);
    // the indexes follow the new rows
    table->setIndexFieldNames(QStringLiteral("JMENO"));
    // JMENO compares as text, so 'Film 999' sorts after 'Film 1999' and comes last.
    table->last();
    EXPECT_EQ(table->fieldByName(QStringLiteral("JMENO")).asString(), QStringLiteral("Film 999"));
    EXPECT_EQ(table->recordCount(), 3503);
}

// A section given fewer rows than announced leaves every row of the
// sections out, the file as it was; the table goes on as before.
TEST_F(FileTest, BulkAppendInSectionsRefusesAWrongCount)
{
    // Posts one row with a title and a note into the given section.
    const auto post = [](Table &table, int section, const char *title) {
        table.setBulkSection(section);
        table.insert();
        table.fieldByName(QStringLiteral("JMENO")).setAsString(QLatin1String(title));
        table.fieldByName(QStringLiteral("POZNAMKA")).setAsString(QStringLiteral("text"));
        table.post();
    };
    // Each case announces sizes and then breaks them. Section 1 never gets its row; or section 0
    // never gets its row and close is called instead of endBulkAppend; or 3000 rows go to section
    // 0, enough for some to be written out mid-append, and section 1 stays empty.
    const std::pair<QList<qint64>, std::function<void(Table &)>> wrong[] = {
        {{1, 1},
         [&](Table &t) {
             post(t, 0, "a");
             EXPECT_THROW(t.endBulkAppend(), Error);
         }},
        {{1, 1},
         [&](Table &t) {
             post(t, 1, "b");
             // close with an unfinished sectioned append throws as well; the open afterwards
             // checks that the table can still be used.
             EXPECT_THROW(t.close(), Error);
             t.open();
         }},
        // rows written out as the append went go again
        {{3000, 1},
         [&](Table &t) {
             for (int i = 0; i < 3000; ++i)
                 post(t, 0, "a");
             EXPECT_THROW(t.endBulkAppend(), Error);
         }},
    };
    for (const auto &[sizes, run] : wrong) {
        auto table = make(QStringLiteral("VideoI.dbf"), auxiliaryLayout());
        // One kept row; dbf snapshots the file before the append, so every row of the failed
        // append must be gone, whether it was written early or not.
        addRows(*table, {{"1", "kept"}});
        const QByteArray dbf = readFile(QStringLiteral("VideoI.dbf"));
        table->beginBulkAppend(sizes);
        run(*table);
        // The file must match the snapshot byte for byte, even where rows were written out
        // mid-append.
        EXPECT_EQ(readFile(QStringLiteral("VideoI.dbf")), dbf);
        EXPECT_EQ(table->recordCount(), 1);
        table->first();
        EXPECT_EQ(table->fieldByName(QStringLiteral("JMENO")).asString(), QStringLiteral("kept"));
        // A later plain append still works and lands right after the kept row.
        addRows(*table, {{"2", "next"}});
        EXPECT_EQ(column(*openTable(QStringLiteral("VideoI.dbf")), QStringLiteral("JMENO")),
                  QStringList({"kept", "next"}));
    }
}

TEST_F(FileTest, AFileLongerThanItsHeaderSaysOpensAndTheNextAppendReplacesTheTail)
{
    // A one-column table with one row. The trailing 0x1A is chopped and seven bytes, a delete mark
    // and six of NAME, are appended as a row that the header count does not include.
    QByteArray dbf = rawDbf(0x03, 0xC8, {{"NAME", 'C', 6}}, {" first"});
    dbf.chop(1);
    dbf += " half-w"; // a row whose count never reached the header
    writeFile(QStringLiteral("t.dbf"), dbf);
    auto table = openTable(QStringLiteral("t.dbf"));
    // Only the row that the header counts is seen.
    EXPECT_EQ(table->recordCount(), 1);
    // The new row is written over the uncounted tail, so a fresh read gives first and second and
    // not the half-written row.
    addRows(*table, {{"second"}});
    table->close();
    EXPECT_EQ(column(*openTable(QStringLiteral("t.dbf")), QStringLiteral("NAME")),
              QStringList({"first", "second"}));
}

// One kind of damage. damage edits the .dbf and .dbt bytes before they are written back; an
// emptied .dbt means that file is removed.
struct DamageCase
{
    const char *name;
    std::function<void(QByteArray &dbf, QByteArray &dbt)> damage;
    const char *message;        // part of the message
    const char *file;           // the file it names
    bool failsWhenRead = false; // open succeeds, reading the row fails
};

TEST_F(FileTest, DamagedOrForeignFilesFailClearlyNamingTheFile)
{
    // The header is 129 bytes: 32 fixed, three 32-byte descriptors and the terminator. A cut at 20
    // falls inside the fixed part and one at 70 inside the descriptors. Setting only f[8] = 60 is
    // enough because the high byte of 129 is already zero. Byte 32 + 16 is the first descriptor's
    // width. Truncating the .dbt to 512 keeps only its header block, so row 1's note lies past the
    // end.
    const DamageCase cases[] = {
        {"cut in the header", [](QByteArray &f, QByteArray &) { f.truncate(20); }, "příliš krátký",
         "t.dbf"},
        {"cut in the descriptors", [](QByteArray &f, QByteArray &) { f.truncate(70); }, "hlavič",
         "t.dbf"},
        {"descriptors past the header", [](QByteArray &f, QByteArray &) { f[8] = char(60); },
         "přesahují hlavičku", "t.dbf"},
        {"header length too small", [](QByteArray &f, QByteArray &) { f[8] = char(10), f[9] = 0; },
         "příliš malá", "t.dbf"},
        {"record length disagrees", [](QByteArray &f, QByteArray &) { f[10] = char(f[10] + 1); },
         "délka jejího záznamu", "t.dbf"},
        {"more rows than the file holds", [](QByteArray &f, QByteArray &) { f[4] = char(9); },
         "slibuje 9 záznamů", "t.dbf"},
        {"cut in the rows", [](QByteArray &f, QByteArray &) { f.chop(10); }, "slibuje 2 záznamy",
         "t.dbf"},
        {"a foreign file", [](QByteArray &f, QByteArray &) { f[0] = char(0x30); },
         "není tabulka dBase", "t.dbf"},
        {"a zero-width field", [](QByteArray &f, QByteArray &) { f[32 + 16] = 0; }, "nemá šířku",
         "t.dbf"},
        {"the memo file missing", [](QByteArray &, QByteArray &m) { m.clear(); },
         "Chybí soubor poznámek", "t.dbt"},
        {"the memo file cut short", [](QByteArray &, QByteArray &m) { m.truncate(10); },
         "příliš krátký", "t.dbt"},
        {"a memo past the end", [](QByteArray &, QByteArray &m) { m.truncate(512); },
         "poznámka pole NOTE záznamu 1 leží za jeho koncem", "t.dbt", true},
        {"garbage in a memo pointer",
         [](QByteArray &f, QByteArray &) { f.replace(f.indexOf("         1"), 10, "      0x1 "); },
         "pole NOTE záznamu 1 odkazuje na poznámku '0x1'", "t.dbf", true},
    };
    for (const DamageCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh file for each case, holding two rows with notes.
        Table::create(path(QStringLiteral("t.dbf")), {FieldDef::text(QStringLiteral("NAME"), 8),
                                                      FieldDef::number(QStringLiteral("N")),
                                                      FieldDef::memo(QStringLiteral("NOTE"))});
        {
            auto table = openTable(QStringLiteral("t.dbf"));
            addRows(*table, {{"one", "42", "memo one"}, {"two", "7", "memo two"}});
        }
        QByteArray dbf = readFile(QStringLiteral("t.dbf"));
        QByteArray dbt = readFile(QStringLiteral("t.dbt"));
        // Guards that the rows reached the file before it is damaged.
        ASSERT_NE(dbf.indexOf("   42"), -1);
        c.damage(dbf, dbt);
        writeFile(QStringLiteral("t.dbf"), dbf);
        // An emptied .dbt stands for a missing memo file, so the file is deleted rather than
        // written empty.
        if (dbt.isEmpty())
            QFile::remove(path(QStringLiteral("t.dbt")));
        else
            writeFile(QStringLiteral("t.dbt"), dbt);
        Table table;
        table.setDatabaseName(folder());
        table.setTableName(QStringLiteral("t.dbf"));
        try {
            table.open();
            // Cases marked failsWhenRead must open, and then every field of every row is read to
            // reach the damage; in any other case, opening at all counts as a failure.
            if (!c.failsWhenRead) {
                ADD_FAILURE() << "opened";
                continue;
            }
            for (table.first(); !table.eof(); table.next()) {
                for (int i = 0; i < table.fieldCount(); ++i)
                    table.field(i).asString();
            }
            ADD_FAILURE() << "read";
        } catch (const Error &e) {
            // The message must say what is wrong and name the file: the .dbt for memo damage, the
            // .dbf otherwise.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message)))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.file)))
                << e.message().toStdString();
        }
    }
}

// A note past the end of a memo file cut short: reading it fails naming the
// file, the row and the field, the row's other fields and the other rows
// still read, and nothing is written into the table until it reads
// cleanly again.
TEST_F(FileTest, ANoteThatCannotBeReadSpoilsOnlyItsOwnField)
{
    Table::create(path(QStringLiteral("t.dbf")), {FieldDef::text(QStringLiteral("NAME"), 8),
                                                  FieldDef::memo(QStringLiteral("NOTE"))});
    {
        auto table = openTable(QStringLiteral("t.dbf"));
        // 600 characters cannot fit one 512-byte block, so the second note takes at least two
        // blocks.
        addRows(*table, {{"one", "short"}, {"two", QString(600, u'x')}, {"three", "last"}});
    }
    // the third row's note starts in block 3: cut the file inside block 2
    const QByteArray dbt = readFile(QStringLiteral("t.dbt"));
    ASSERT_GE(dbt.size(), 4 * 512);
    // 3 * 512 - 100 = 1,436 bytes: the header block and block 1 stay whole and the cut falls
    // inside block 2, so the first note still reads and the third's lies past the end.
    writeFile(QStringLiteral("t.dbt"), dbt.left(3 * 512 - 100));

    auto table = openTable(QStringLiteral("t.dbf"));
    table->last();
    // The third row's other field still reads normally.
    EXPECT_EQ(table->fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("three"));
    try {
        table->fieldByName(QStringLiteral("NOTE")).asString();
        ADD_FAILURE() << "read";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("t.dbt"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("pole NOTE záznamu 3")))
            << e.message().toStdString();
    }
    // Once a read has met the damage, edit is refused and the table stays in Browse.
    EXPECT_THROW(table->edit(), Error);
    EXPECT_EQ(table->state(), TableState::Browse);

    // The first row's note reads fine, yet editing that row is refused too, naming record 3: the
    // refusal covers the whole table and not just the damaged row.
    table->first();
    EXPECT_EQ(table->fieldByName(QStringLiteral("NOTE")).asString(), QStringLiteral("short"));
    try {
        table->edit();
        ADD_FAILURE() << "edited";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("t.dbf je poškozená (záznam 3")))
            << e.message().toStdString();
    }
    // the memo file back from the backup
    writeFile(QStringLiteral("t.dbt"), dbt);
    // With the full memo file written back, edit and post go through again on the same open table.
    table->edit();
    table->fieldByName(QStringLiteral("NOTE")).setAsString(QStringLiteral("changed"));
    EXPECT_NO_THROW(table->post());
}

// Bytes in a number column that are not a number (a damaged row) read as
// empty: the table still opens on its index, every other row is reached,
// and the bytes stay until that row is saved.
TEST_F(FileTest, ADamagedNumberReadsAsEmptyAndHidesNoRow)
{
    struct Case
    {
        const char *name;
        const char *field; // the damaged column
        QByteArray bytes;
    };
    const Case cases[] = {
        {"stars in the indexed number", "CISLO", "  ***"},
        {"letters in the indexed number", "CISLO", " 4x2 "},
        {"two signs in the indexed number", "CISLO", " --1 "},
        {"a zero byte in the indexed number", "CISLO", QByteArray("1\0 2 ", 5)},
        {"letters in a length", "DELKA1", "  abc"},
        {"two points in a length", "DELKA1", " 1.2."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray damaged = c.bytes;
        // inNumber: the damage sits in the indexed CISLO column; otherwise it sits in DELKA1 of
        // the row whose CISLO is 2.
        const bool inNumber = QByteArray(c.field) == "CISLO";
        // each row after its delete mark
        const QByteArray middle = inNumber ? " " + damaged + "   90" : "     2" + damaged;
        // Three rows, each a delete mark followed by 5-byte CISLO and DELKA1 values: 3/60, the
        // damaged row, then 1/120.
        writeFile(QStringLiteral("g.dbf"),
                  rawDbf(0x03, 0xC8, {{"CISLO", 'N', 5}, {"DELKA1", 'N', 5}},
                         {"     3   60", middle, "     1  120"}));
        Table table;
        table.setDatabaseName(folder());
        table.setTableName(QStringLiteral("g.dbf"));
        // Opened on the CISLO index, which must still build when one key is not a number.
        table.setIndexFieldNames(QStringLiteral("CISLO"));
        ASSERT_NO_THROW(table.open());
        EXPECT_EQ(table.recordCount(), 3);

        // in index order the empty number comes first
        QStringList order;
        for (table.first(); !table.eof(); table.next())
            order << table.fieldByName(QStringLiteral("CISLO")).asString() + u'/' +
                         table.fieldByName(QStringLiteral("DELKA1")).asString();
        // A damaged CISLO reads as empty and sorts first, '/90'; a damaged DELKA1 leaves its row
        // in place as '2/'.
        EXPECT_EQ(order, inNumber ? QStringList({"/90", "1/120", "3/60"})
                                  : QStringList({"1/120", "2/", "3/60"}));

        // findKey with an empty string finds the row whose CISLO is damaged; otherwise the key is
        // 2.
        ASSERT_TRUE(table.findKey(inNumber ? QString() : QStringLiteral("2")));
        Field &bad = table.fieldByName(QString::fromLatin1(c.field));
        // The damaged field is null and reads as empty text and as 0 in both numeric forms.
        EXPECT_TRUE(bad.isNull());
        EXPECT_EQ(bad.asString(), QString());
        EXPECT_EQ(bad.asFloat(), 0);
        EXPECT_EQ(bad.asInteger(), 0);

        // another row saved: the damaged bytes are left alone
        table.first();
        // Moves to a sound row; with the damage in CISLO the damaged row sorts first, so the
        // second row is taken.
        if (inNumber)
            table.next();
        table.edit();
        table.fieldByName(QStringLiteral("DELKA1")).setAsString(QStringLiteral("100"));
        table.post();
        // Saving another row leaves the damaged bytes where they are in the file.
        EXPECT_NE(readFile(QStringLiteral("g.dbf")).indexOf(damaged), -1);

        // the damaged row saved with another field changed: the damaged
        // bytes stay, what can be made of them is not lost
        ASSERT_TRUE(table.findKey(inNumber ? QString() : QStringLiteral("2")));
        // The damaged row itself is saved with only its other field changed.
        table.edit();
        table.fieldByName(inNumber ? QStringLiteral("DELKA1") : QStringLiteral("CISLO"))
            .setAsString(inNumber ? QStringLiteral("91") : QStringLiteral("4"));
        table.post();
        table.close();
        const QByteArray after = readFile(QStringLiteral("g.dbf"));
        // Finds the neighbour's new value and steps 5 bytes back (DELKA1 follows CISLO) or forward
        // (CISLO precedes DELKA1) to the damaged bytes, which must be unchanged.
        EXPECT_EQ(after.mid(after.indexOf(inNumber ? QByteArray("   91") : QByteArray("    4")) +
                                (inNumber ? -5 : 5),
                            5),
                  damaged);
        // the user's own value replaces them
        table.open();
        // The same row is found again, by the empty key or by the new CISLO 4.
        ASSERT_TRUE(table.findKey(inNumber ? QString() : QStringLiteral("4")));
        table.edit();
        table.fieldByName(QString::fromLatin1(c.field)).setAsString(QStringLiteral("5"));
        table.post();
        table.close();
        // Once the user writes 5 into the damaged field, the damaged bytes are gone from the file.
        EXPECT_EQ(readFile(QStringLiteral("g.dbf")).indexOf(damaged), -1);
    }
}

// A dBase IV table of another program keeps its level, memo format, block
// size and code page when this program changes its rows.
TEST_F(FileTest, ExistingDBase4TableKeepsItsLevelMemoFormatAndCodePage)
{
    QByteArray header(1024, '\0');
    header[0] = 2;  // next free block
    header[21] = 4; // block size 1024
    // A note block: bytes FF FF 08 00, then 13 as a four-byte length (8 header bytes plus the 5
    // text bytes), then the text.
    const QByteArray block = QByteArray("\xFF\xFF\x08\x00\x0D\x00\x00\x00", 8) + QByteArray("\xAC"
                                                                                            "apek");
    // The note sits in block 1, right after the 1024-byte header.
    const QByteArray dbt = header + block.leftJustified(1024, '\0');
    // Version 0x8B, code page byte 0x64, and a trailing 0x01, the value the index-claim test later
    // reads at byte 28. The one row is 24 bytes: a delete mark, 12 of PRIJMENI, 1 of X1 and a
    // 10-byte pointer to block 1.
    writeFile(QStringLiteral("Adresar1.DBF"),
              rawDbf(0x8B, 0x64, {{"PRIJMENI", 'C', 12}, {"X1", 'L', 1}, {"POZN", 'M', 10}},
                     {QByteArray("  \xAC"
                                 "apek      F         1",
                                 1 + 12 + 1 + 10)},
                     0x01));
    writeFile(QStringLiteral("Adresar1.DBT"), dbt);
    auto table = openTable(QStringLiteral("Adresar1.DBF"));
    // The byte 0x64 is read as code page 852, which decodes both the name and the note.
    EXPECT_EQ(table->codePage(), 852);
    EXPECT_EQ(table->fieldByName(QStringLiteral("PRIJMENI")).asString(), QStringLiteral(" Čapek"));
    EXPECT_EQ(table->fieldByName(QStringLiteral("POZN")).asString(), QStringLiteral("Čapek"));
    table->edit();
    table->fieldByName(QStringLiteral("POZN")).setAsString(QStringLiteral("Karel Čapek"));
    table->post();
    addRows(*table, {{"Němcová", "T", "Božena"}});
    table->close();

    const QByteArray dbf = readFile(QStringLiteral("Adresar1.DBF"));
    // The version and code page bytes stay as they were found.
    EXPECT_EQ(std::uint8_t(dbf[0]), 0x8B);
    EXPECT_EQ(std::uint8_t(dbf[29]), 0x64);
    const QByteArray written = readFile(QStringLiteral("Adresar1.DBT"));
    // The block size stays 1024: bytes 20 and 21 are 0 and 4, read as 4 << 8.
    EXPECT_EQ(le16(written, 20), 1024);
    // Four blocks: the header, the old note, 'Karel Čapek' in block 2 and 'Božena' in block 3,
    // with the next free block now 4.
    EXPECT_EQ(written.size(), 4 * 1024);
    // The rewritten note keeps the dBase IV block form, with length 0x13 = 19: 8 header bytes plus
    // the 11 bytes of 'Karel Čapek' in code page 852.
    EXPECT_EQ(written.mid(2048, 8), QByteArray("\xFF\xFF\x08\x00\x13\x00\x00\x00", 8));
    EXPECT_EQ(le32(written, 0), 4u);
    auto reread = openTable(QStringLiteral("Adresar1.DBF"));
    EXPECT_EQ(reread->fieldByName(QStringLiteral("POZN")).asString(),
              QStringLiteral("Karel Čapek"));
    reread->next();
    EXPECT_EQ(reread->fieldByName(QStringLiteral("PRIJMENI")).asString(),
              QStringLiteral("Němcová"));
    EXPECT_EQ(reread->fieldByName(QStringLiteral("POZN")).asString(), QStringLiteral("Božena"));
}

TEST_F(FileTest, NewMemoTextGoesAfterTheFileEvenWhenTheHeaderPointsFarPastIt)
{
    auto table = make(QStringLiteral("m.dbf"), {FieldDef::memo(QStringLiteral("NOTE"))});
    addRows(*table, {{"first"}});
    table->close();
    QByteArray dbt = readFile(QStringLiteral("m.dbt"));
    dbt.replace(0, 4, QByteArray("\xF0\xFF\xFF\xFF", 4)); // a damaged next block
    writeFile(QStringLiteral("m.dbt"), dbt);
    // Reopening reads the damaged next-block value from the header.
    table->open();
    addRows(*table, {{"second"}});
    // The new note goes right after the two existing blocks, so the file grows to three blocks and
    // the header's next block becomes 3 rather than the value written there.
    EXPECT_EQ(readFile(QStringLiteral("m.dbt")).size(), 3 * 512);
    EXPECT_EQ(le32(readFile(QStringLiteral("m.dbt")), 0), 3u);
    EXPECT_EQ(column(*table, QStringLiteral("NOTE")), QStringList({"first", "second"}));
}

TEST_F(FileTest, ChangedRowsClearAProductionIndexClaimExceptForFlagChanges)
{
    struct Case
    {
        const char *name;
        std::function<void(Table &)> change;
        bool claimStays;
    };
    // claimStays tells whether byte 28, the production index claim, keeps its 1. Only a change to
    // the flag X1, or a post that changes nothing, keeps it. A new row, even one that sets only
    // the flag X2, clears it, and so does a delete.
    const Case cases[] = {
        {"flag only",
         [](Table &t) {
             t.edit(), t.fieldByName(QStringLiteral("X1")).setAsBoolean(true), t.post();
         },
         true},
        {"unchanged post", [](Table &t) { t.edit(), t.post(); }, true},
        {"surname",
         [](Table &t) {
             t.edit(),
                 t.fieldByName(QStringLiteral("PRIJMENI")).setAsString(QStringLiteral("Nový")),
                 t.post();
         },
         false},
        {"append",
         [](Table &t) {
             t.append(), t.fieldByName(QStringLiteral("X2")).setAsBoolean(true), t.post();
         },
         false},
        {"delete", [](Table &t) { t.deleteRecord(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The file is rewritten for each case with the claim byte set.
        writeFile(QStringLiteral("Adresar2.dbf"),
                  rawDbf(0x03, 0xC8, {{"PRIJMENI", 'C', 10}, {"X1", 'L', 1}, {"X2", 'L', 1}},
                         {" Nov\xE1k     FF"}, 0x01));
        auto table = openTable(QStringLiteral("Adresar2.dbf"));
        c.change(*table);
        EXPECT_EQ(std::uint8_t(readFile(QStringLiteral("Adresar2.dbf"))[28]),
                  c.claimStays ? 0x01 : 0x00);
    }
}

TEST_F(FileTest, FileNamesAndFoldersAreMatchedAsTheProgramNamesThem)
{
    // The files are named in other letter cases than the program asks for: VIDEOS.DBF is opened as
    // VideoS.dbf, and its memo is renamed to videos.Dbt.
    QDir(folder()).mkdir(QStringLiteral("Data"));
    Table::create(
        path(QStringLiteral("Data/VIDEOS.DBF")),
        {FieldDef::text(QStringLiteral("FILM1")), FieldDef::memo(QStringLiteral("POZNAMKA1"))});
    QFile::rename(path(QStringLiteral("Data/VIDEOS.DBT")), path(QStringLiteral("Data/videos.Dbt")));
    Table table;
    table.setDatabaseName(path(QStringLiteral("Data")));
    table.setTableName(QStringLiteral("VideoS.dbf"));
    table.open();
    addRows(table, {{"Pelíšky", "Česká komedie"}});
    EXPECT_EQ(table.fieldByName(QStringLiteral("POZNAMKA1")).asString(),
              QStringLiteral("Česká komedie"));
    // the same folder written three ways changes nothing; another one fails while open
    EXPECT_NO_THROW(table.setDatabaseName(path(QStringLiteral("Data/"))));
    // A trailing separator, or backslashes in place of slashes, names the same folder and is
    // accepted while open; a different folder throws and the table stays open.
    EXPECT_NO_THROW(
        table.setDatabaseName(path(QStringLiteral("Data")).replace(u'/', u'\\') + u'\\'));
    EXPECT_THROW(table.setDatabaseName(folder()), Error);
    EXPECT_TRUE(table.isActive());
    table.close();
    table.setDatabaseName(folder());
    // The match ignores letter case but not the folder: the top folder has no such table.
    EXPECT_THROW(table.open(), Error); // no VideoS.dbf there
    table.setDatabaseName(path(QStringLiteral("Data")));
    // Opens by the bare name videos, without any extension.
    table.setTableName(QStringLiteral("videos")); // the extension may be left out
    table.open();
    EXPECT_EQ(table.recordCount(), 1);
}

TEST_F(FileTest, DeclaredFieldsBindByNameAndLeaveOtherColumnsUntouched)
{
    // Four columns, of which only PRIJMENI and X1 are declared; BIN has type B and the raw bytes
    // 01 02 03 04.
    writeFile(QStringLiteral("a.dbf"),
              rawDbf(0x03, 0xC8,
                     {{"TEL", 'C', 5}, {"PRIJMENI", 'C', 8}, {"X1", 'L', 1}, {"BIN", 'B', 4}},
                     {" 12345Nov\xE1k   F\x01\x02\x03\x04"}));
    Table table;
    table.setDatabaseName(folder());
    table.setTableName(QStringLiteral("a.dbf"));
    table.setFieldDefs(
        {FieldDef::text(QStringLiteral("PRIJMENI"), 50), FieldDef::logical(QStringLiteral("X1"))});
    table.open();
    EXPECT_EQ(table.fieldCount(), 2);
    // The declared width of 50 gives way to the file's width of 8.
    EXPECT_EQ(table.field(0).size(), 8); // the file's width
    table.edit();
    table.fieldByName(QStringLiteral("X1")).setAsBoolean(true);
    table.post();
    table.close();
    // Rows start after the 32-byte header, four 32-byte descriptors and the terminator, at offset
    // 161. Only X1 changed from F to T; TEL and BIN are kept byte for byte.
    EXPECT_EQ(readFile(QStringLiteral("a.dbf")).mid(32 * 5 + 1, 19),
              QByteArray(" 12345Nov\xE1k   T\x01\x02\x03\x04", 19));

    // A declared column that the file lacks, or one declared with another type, makes open fail.
    table.setFieldDefs(
        {FieldDef::text(QStringLiteral("PRIJMENI")), FieldDef::logical(QStringLiteral("CHYBI"))});
    EXPECT_THROW(table.open(), Error);
    table.setFieldDefs({FieldDef::number(QStringLiteral("PRIJMENI"))});
    EXPECT_THROW(table.open(), Error);
}

// The header ends with 0x0D after the field descriptors; the rows follow
// at once or after zero padding. A header length that misses the rows, by
// one byte or more, is damage: every row would be read shifted.
TEST_F(FileTest, TheHeaderMustEndWithItsMarkRightBeforeTheRowsOrTheirPadding)
{
    // Two columns, so each row is 1 + 6 + 4 = 11 bytes.
    const QVector<RawField> fields = {{"NAME", 'C', 6}, {"N", 'N', 4}};
    const QVector<QByteArray> rows = {" first   1", " secon  22"};
    // The 0x0D mark's offset: 32 fixed bytes plus two descriptors, 96.
    const int markAt = 32 + 2 * 32;
    // the header length, and bytes put between the mark and the rows
    const auto made = [&](std::uint8_t version, int lengthChange, const QByteArray &padding) {
        // Builds the file, puts padding after the mark and sets the header length to 97 + padding
        // + lengthChange; lengthChange 1 with no padding gives 98, one byte past where the rows
        // begin.
        QByteArray dbf = rawDbf(version, 0xC8, fields, rows);
        dbf.insert(markAt + 1, padding);
        const int length = markAt + 1 + int(padding.size()) + lengthChange;
        // Low and high byte of the little-endian header length at offset 8.
        dbf[8] = char(length & 0xFF);
        dbf[9] = char(length >> 8);
        return dbf;
    };
    struct Case
    {
        const char *name;
        QByteArray dbf;
        const char *refusal; // nullptr: the table opens and reads right
    };
    QByteArray noMark = made(0x03, 0, {});
    // The mark byte is zeroed and the length left as made.
    noMark[markAt] = '\0';
    // 'two bytes too long after a zero' gives 97 + 1 + 2 = 100. 'one byte too short' gives 96, so
    // the header ends on the last descriptor byte instead of the mark.
    const Case cases[] = {
        {"dBase III+, the rows right after the mark", made(0x03, 0, {}), nullptr},
        {"dBase IV with notes", made(0x8B, 0, {}), nullptr},
        {"dBase III, a zero after the mark", made(0x83, 0, QByteArray(1, '\0')), nullptr},
        {"a header padded with zeros", made(0x03, 0, QByteArray(263, '\0')), nullptr},
        {"one byte too long", made(0x03, 1, {}),
         "udává délku 98 bajtů, ale končí značkou 0x0D už 97. bajtem"},
        {"two bytes too long after a zero", made(0x03, 2, QByteArray(1, '\0')),
         "udává délku 100 bajtů"},
        {"one byte too short", made(0x03, -1, {}), "chybí značka 0x0D"},
        {"no mark", noMark, "chybí značka 0x0D"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // no memo file: the notes of the dBase IV case are never read
        writeFile(QStringLiteral("h.dbf"), c.dbf);
        Table table;
        table.setDatabaseName(folder());
        table.setTableName(QStringLiteral("h.dbf"));
        if (c.refusal) {
            try {
                table.open();
                ADD_FAILURE() << "opened";
            } catch (const Error &e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("h.dbf je poškozená")))
                    << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.refusal)))
                    << e.message().toStdString();
            }
            continue;
        }
        // Versions 0x8B and 0x83 carry memos, so an empty 512-byte memo file lets them open.
        if (c.dbf[0] == char(0x8B) || c.dbf[0] == char(0x83))
            writeFile(QStringLiteral("h.dbt"), QByteArray(512, '\0'));
        table.open();
        EXPECT_EQ(column(table, QStringLiteral("NAME")), QStringList({"first", "secon"}));
        EXPECT_EQ(column(table, QStringLiteral("N")), QStringList({"1", "22"}));
        addRows(table, {{"third", "333"}});
        table.close();
        // the header as it was, the row where the header says
        const QByteArray after = readFile(QStringLiteral("h.dbf"));
        // The header length is taken from the file as made, padding included.
        const int length = std::uint8_t(c.dbf[8]) | std::uint8_t(c.dbf[9]) << 8;
        EXPECT_EQ(after.mid(8, length - 8), c.dbf.mid(8, length - 8));
        // The new row is the third, at the header length plus two 11-byte rows, so the append
        // follows the header's length, padding included.
        EXPECT_EQ(after.mid(length + 2 * 11, 11), QByteArray(" third  333"));
        table.open();
        EXPECT_EQ(column(table, QStringLiteral("NAME")), QStringList({"first", "secon", "third"}));
    }
}

TEST_F(FileTest, CountsInMessagesTakeTheCzechPlural)
{
    // 1 takes záznam, 2 to 4 take záznamy and everything else takes záznamů. 21 and 22 still take
    // záznamů, so the whole number decides, and -1 takes the singular.
    const std::pair<qint64, const char *> counts[] = {
        {0, "0 záznamů"},   {1, "1 záznam"},   {2, "2 záznamy"},       {3, "3 záznamy"},
        {4, "4 záznamy"},   {5, "5 záznamů"},  {11, "11 záznamů"},     {21, "21 záznamů"},
        {22, "22 záznamů"}, {-1, "-1 záznam"}, {1000, "1000 záznamů"},
    };
    for (const auto &[count, text] : counts)
        EXPECT_EQ(detail::counted(count, "záznam", "záznamy", "záznamů"), QString::fromUtf8(text))
            << count;

    // the header's promise, in the message of a table cut short
    Table::create(path(QStringLiteral("t.dbf")), {FieldDef::text(QStringLiteral("NAME"), 3)});
    // One 3-wide column: the header is 32 + 32 + 1 = 65 bytes and each row 4 bytes.
    addRows(*openTable(QStringLiteral("t.dbf")), {{"a"}});
    QByteArray dbf = readFile(QStringLiteral("t.dbf"));
    for (const auto &[count, text] :
         {std::pair{1, "slibuje 1 záznam (69 bajtů), ale soubor má 66 bajtů"},
          std::pair{3, "slibuje 3 záznamy (77 bajtů)"},
          std::pair{5, "slibuje 5 záznamů (85 bajtů)"}}) {
        // The count is set to 1, 3 or 5 and the file cut to 66 bytes; the header then promises 65
        // + 4 × count bytes, that is 69, 77 or 85.
        dbf[4] = char(count);
        writeFile(QStringLiteral("t.dbf"), dbf.left(66));
        try {
            openTable(QStringLiteral("t.dbf"));
            ADD_FAILURE() << "opened";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(text))) << e.message().toStdString();
        }
    }
}

// Damage a read met in a row: no table of the program writes the file, in
// any way, until every damaged row reads cleanly again (here, once a copy
// from the backup is put back).
TEST_F(FileTest, NothingIsWrittenIntoATableWhoseReadMetDamageUntilItReadsCleanly)
{
    const QVector<RawField> fields = {{"ID", 'C', 4}, {"X1", 'L', 1}, {"DATUM", 'D', 8}};
    const QByteArray sound =
        rawDbf(0x03, 0xC8, fields, {" a   F20240101", " b   F20240202", " c   F20240303"});
    QByteArray damaged = sound;
    // The second row's date is replaced by bytes that are no date; the other rows stay sound.
    damaged.replace(QByteArray("20240202"), QByteArray("2\x9Ax4o2o2"));
    writeFile(QStringLiteral("p.dbf"), damaged);

    auto reader = openTable(QStringLiteral("p.dbf"));
    auto editing = openTable(QStringLiteral("p.dbf"));
    editing->edit(); // begun before the damage is known
    editing->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("aa"));
    // reader moves to row 2, and reading its date throws; from here on the damage is known.
    reader->next();
    EXPECT_THROW(reader->fieldByName(QStringLiteral("DATUM")).asString(), Error);

    // other opens after the damage was met and has read nothing itself, yet it is refused as well:
    // the refusal holds for every table on the file.
    auto other = openTable(QStringLiteral("p.dbf"));
    // Every kind of write: edit, append, delete, an in-place flag write and starting a bulk
    // append.
    const std::pair<const char *, std::function<void(Table &)>> writes[] = {
        {"edit", [](Table &t) { t.edit(); }},
        {"new row", [](Table &t) { t.append(); }},
        {"delete", [](Table &t) { t.deleteRecord(); }},
        {"flag in place",
         [](Table &t) { t.writeFlagInPlace(t.fieldByName(QStringLiteral("X1")), true); }},
        {"bulk append", [](Table &t) { t.beginBulkAppend(); }},
    };
    for (Table *table : {reader.get(), other.get()}) {
        for (const auto &[name, write] : writes) {
            SCOPED_TRACE(name);
            try {
                write(*table);
                ADD_FAILURE() << "written";
            } catch (const Error &e) {
                EXPECT_TRUE(e.message().contains(
                    QStringLiteral("p.dbf je poškozená (záznam 2 nelze přečíst bez chyby)")))
                    << e.message().toStdString();
            }
            // A refused write leaves the table browsing, not in a half-begun edit.
            EXPECT_EQ(table->state(), TableState::Browse);
        }
    }
    // The edit begun before the damage cannot post either, and the file keeps the damaged bytes.
    EXPECT_THROW(editing->post(), Error);
    EXPECT_EQ(readFile(QStringLiteral("p.dbf")), damaged);

    // a copy from the backup: every table writes again
    writeFile(QStringLiteral("p.dbf"), sound);
    // With the sound copy back, the earlier edit posts 'aa', and then other overwrites row 1 with
    // 'bb', which is why ID reads bb, b, c.
    editing->post();
    other->edit();
    other->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("bb"));
    other->post();
    EXPECT_TRUE(reader->writeFlagInPlace(reader->fieldByName(QStringLiteral("X1")), true));
    EXPECT_EQ(column(*openTable(QStringLiteral("p.dbf")), QStringLiteral("ID")),
              QStringList({"bb", "b", "c"}));
}

// Every damaged value of a row, and every note of it past the end of the
// memo file, in one message: the controls showing them report the row once.
TEST_F(FileTest, ARowsDamageIsToldInOneMessage)
{
    // Three memo columns among a text and a date column; each row fills A and C, while B and D
    // stay empty.
    Table::create(path(QStringLiteral("m.dbf")),
                  {FieldDef::text(QStringLiteral("NAME"), 4), FieldDef::memo(QStringLiteral("A")),
                   FieldDef::memo(QStringLiteral("B")), FieldDef::date(QStringLiteral("D")),
                   FieldDef::memo(QStringLiteral("C"))});
    {
        auto table = openTable(QStringLiteral("m.dbf"));
        addRows(*table, {{"one", "a", "", "", "c"}, {"two", "a2", "", "", "c2"}});
    }
    const QByteArray dbt = readFile(QStringLiteral("m.dbt"));
    // Cutting to three blocks keeps the header block and row 1's notes, and drops both notes of
    // row 2.
    writeFile(QStringLiteral("m.dbt"), dbt.left(3 * 512)); // the second row's notes gone
    // Opens a fresh table, goes to row 2 and returns the message that reading the field throws, or
    // an empty string if it reads.
    const auto messageOf = [&](const QString &field) {
        auto table = openTable(QStringLiteral("m.dbf"));
        table->last();
        try {
            table->fieldByName(field).asString();
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    };
    // Reading A or reading C gives one message naming both fields; the empty B reads without
    // error.
    EXPECT_TRUE(messageOf(QStringLiteral("A"))
                    .contains(QStringLiteral("poznámky polí A a C záznamu 2 leží za jeho koncem")))
        << messageOf(QStringLiteral("A")).toStdString();
    EXPECT_EQ(messageOf(QStringLiteral("C")), messageOf(QStringLiteral("A")));
    EXPECT_EQ(messageOf(QStringLiteral("B")), QString());

    // a date and a note pointer of the first row damaged too
    writeFile(QStringLiteral("m.dbt"), dbt);
    QByteArray dbf = readFile(QStringLiteral("m.dbf"));
    // Row 1 starts one byte after the header: A's pointer at +4, after the 4-wide NAME, and D at
    // +24, after the 10-byte pointers of A and B.
    const int header = std::uint8_t(dbf[8]) | std::uint8_t(dbf[9]) << 8;
    dbf.replace(header + 1 + 4, 10, "   x1     ");
    dbf.replace(header + 1 + 24, 8, "2024x101");
    writeFile(QStringLiteral("m.dbf"), dbf);
    QString message;
    // Reading either damaged field of row 1 must give the same message, listing the pointer and
    // the date in column order.
    for (const QString &field : {QStringLiteral("A"), QStringLiteral("D")}) {
        auto table = openTable(QStringLiteral("m.dbf"));
        try {
            table->fieldByName(field).asString();
            ADD_FAILURE() << "read";
        } catch (const Error &e) {
            if (message.isEmpty())
                message = e.message();
            EXPECT_EQ(e.message(), message);
        }
    }
    EXPECT_TRUE(message.contains(QStringLiteral(
        "pole A záznamu 1 odkazuje na poznámku 'x1'; pole D záznamu 1 obsahuje '2024x101', což "
        "není platné datum")))
        << message.toStdString();
}

} // namespace
} // namespace dbase::test
