/*
 * Checks where a Table's cursor stands and how its beginning and end flags are set after moves,
 * key searches, bookmarks, deletes and inserts. It also checks how steps go once the index order
 * changed, and when a pending edit or new row is stored or dropped. Every case builds its table
 * afresh through the TableTest helpers and applies its calls. It then compares field values, flags
 * or state, often after closing and reopening the file to read what was stored.
 */
#include "TestTables.h"

#include <functional>

namespace dbase::test {
namespace {

class CursorTest : public TableTest
{
protected:
    // Builds letters.dbf with rows named A, B, C… and N numbered from 1, so for rows = 3 the N
    // order is A(1) B(2) C(3); the file is closed and opened again with the index on N, so each
    // case starts on a freshly opened cursor in that order.
    std::unique_ptr<Table> letters(int rows)
    {
        auto table =
            make(QStringLiteral("letters.dbf"), {FieldDef::text(QStringLiteral("NAME"), 10),
                                                 FieldDef::number(QStringLiteral("N"))});
        for (int i = 0; i < rows; ++i)
            addRows(*table, {{QString(QChar(u'A' + i)), QString::number(i + 1)}});
        table->close();
        return openTable(QStringLiteral("letters.dbf"), QStringLiteral("N"));
    }
};

// One row of the flag table: the calls to make on a table of the given size, and the NAME, bof and
// eof expected afterwards.
struct FlagCase
{
    const char *name;
    int rows;
    std::function<void(Table &)> moves;
    const char *row; // "" when the table stands on no row
    bool bof;
    bool eof;
};

TEST_F(CursorTest, BeginningAndEndFlagsFollowEveryMove)
{
    // For example, "failed exact key stays" expects last() to set eof on C and findKey("7"), which
    // matches no N, to leave row and flag as they were; "nearest key" with 1.5 expects B, the
    // first N above it, and "nearest past every key" with 9 expects C with eof set.
    const FlagCase cases[] = {
        {"open", 3, [](Table &) {}, "A", true, false},
        {"first", 3, [](Table &t) { t.last(), t.first(); }, "A", true, false},
        {"last", 3, [](Table &t) { t.last(); }, "C", false, true},
        {"next from first", 3, [](Table &t) { t.next(); }, "B", false, false},
        {"prior from last", 3, [](Table &t) { t.last(), t.prior(); }, "B", false, false},
        {"prior onto the first row", 3, [](Table &t) { t.next(), t.prior(); }, "A", false, false},
        {"next onto the last row", 3, [](Table &t) { t.next(), t.next(); }, "C", false, false},
        {"next past the last row", 3, [](Table &t) { t.last(), t.next(); }, "C", false, true},
        {"prior past the first row", 3, [](Table &t) { t.first(), t.prior(); }, "A", true, false},
        {"next past the end after walking", 3, [](Table &t) { t.next(), t.next(), t.next(); }, "C",
         false, true},
        {"prior after the end flag", 3, [](Table &t) { t.last(), t.next(), t.prior(); }, "B", false,
         false},
        {"one row, open", 1, [](Table &) {}, "A", true, false},
        {"one row, next", 1, [](Table &t) { t.next(); }, "A", false, true},
        {"one row, last", 1, [](Table &t) { t.last(); }, "A", false, true},
        {"one row, last and prior", 1, [](Table &t) { t.last(), t.prior(); }, "A", true, false},
        {"empty, open", 0, [](Table &) {}, "", true, true},
        {"empty, next and prior", 0, [](Table &t) { t.next(), t.prior(); }, "", true, true},
        {"empty, first and last", 0, [](Table &t) { t.first(), t.last(); }, "", true, true},
        {"exact key", 3, [](Table &t) { t.findKey(QStringLiteral("2")); }, "B", false, false},
        {"failed exact key stays", 3, [](Table &t) { t.last(), t.findKey(QStringLiteral("7")); },
         "C", false, true},
        {"nearest key", 3, [](Table &t) { t.findNearest(QStringLiteral("1.5")); }, "B", false,
         false},
        {"nearest past every key", 3, [](Table &t) { t.findNearest(QStringLiteral("9")); }, "C",
         false, true},
        {"bookmark", 3,
         [](Table &t) {
             t.last();
             const Bookmark b = t.bookmark();
             t.first();
             t.gotoBookmark(b);
         },
         "C", false, false},
        {"delete in the middle", 3, [](Table &t) { t.next(), t.deleteRecord(); }, "C", false,
         false},
        {"delete the last row", 3, [](Table &t) { t.last(), t.deleteRecord(); }, "B", false, false},
        {"delete the only row", 1, [](Table &t) { t.deleteRecord(); }, "", true, true},
        {"cancelled insert returns", 3,
         [](Table &t) {
             t.last();
             t.insert();
             t.field(0).setAsString(QStringLiteral("X"));
             t.cancel();
         },
         "C", false, true},
        {"cancelled insert on an empty table", 0, [](Table &t) { t.insert(), t.cancel(); }, "",
         true, true},
        {"posted insert", 3,
         [](Table &t) {
             t.insert();
             t.field(0).setAsString(QStringLiteral("X"));
             t.field(1).setAsString(QStringLiteral("0"));
             t.post();
         },
         "X", false, false},
    };
    // Each case gets its own letters.dbf, so no move carries over from the case before; on an
    // empty table NAME reads as an empty string, which is why isEmpty() is compared with an empty
    // expected row.
    for (const FlagCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto table = letters(c.rows);
        c.moves(*table);
        EXPECT_EQ(table->fieldByName(QStringLiteral("NAME")).asString(),
                  QString::fromLatin1(c.row));
        EXPECT_EQ(table->bof(), c.bof);
        EXPECT_EQ(table->eof(), c.eof);
        EXPECT_EQ(table->isEmpty(), QByteArray(c.row).isEmpty());
    }
}

// One change to make once the cursor stands on E, and the three names the walk then reads, joined
// by spaces.
struct StepCase
{
    const char *name;
    std::function<void(Table &)> change;
    const char *steps; // the row after the change, after next(), after two prior()
};

// A walk steps from where the last move left it in the index; whatever
// changed the index in between, each step goes from the row's place now.
TEST_F(CursorTest, StepsGoFromTheRowsPlaceAfterTheIndexChanged)
{
    // in N order: C A E B D
    const QVector<QStringList> rows = {{"C", "1"}, {"A", "2"}, {"E", "3"}, {"B", "4"}, {"D", "5"}};
    // Changes the N key of the current row through a full edit and post, which moves the row
    // within the N index.
    const auto setN = [](Table &t, const char *n) {
        t.edit();
        t.fieldByName(QStringLiteral("N")).setAsString(QString::fromLatin1(n));
        t.post();
    };
    // Traced for "another row's key moves it before": next() goes to B, whose N of 0 makes the
    // order B C A E D; findKey("3") returns to E, next() reads D, and two prior() read E then A.
    // With "another index chosen" the NAME order is A B C D E, so next() from E stays on E and two
    // prior() give D and C.
    const StepCase cases[] = {
        {"plain walk", [](Table &) {}, "E B A"},
        {"the row's key moves it to the end", [&](Table &t) { setN(t, "10"); }, "E E B"},
        {"another row's key moves it before",
         [&](Table &t) {
             t.next(); // B
             setN(t, "0");
             t.findKey(QStringLiteral("3"));
         },
         "E D A"},
        {"a row before it deleted",
         [](Table &t) {
             t.findKey(QStringLiteral("1"));
             t.deleteRecord(); // onto A
         },
         "A E A"},
        {"a row inserted before it",
         [](Table &t) {
             // X with N = 0 sorts before every row; findKey brings the cursor back to E before the
             // walk.
             addRows(t, {{"X", "0"}});
             t.findKey(QStringLiteral("3"));
         },
         "E B A"},
        {"another index chosen", [](Table &t) { t.setIndexFieldNames(QStringLiteral("NAME")); },
         "E E C"},
        {"a filter skipping rows",
         [](Table &t) {
             t.setFilterPredicate([](const RowView &row) {
                 return row.asString(QStringLiteral("NAME")) != QStringLiteral("B");
             });
             t.setFiltered(true); // onto the first row
             t.findKey(QStringLiteral("3"));
         },
         "E D A"},
        {"another cursor's new row read by refresh",
         [this](Table &t) {
             // This cursor has no index and writes X to the same file; reset() destroys it before
             // refresh() makes the indexed table read the new row.
             auto other = openTable(QStringLiteral("steps.dbf"));
             addRows(*other, {{"X", "0"}});
             other.reset();
             EXPECT_TRUE(t.refresh());
         },
         "E B A"},
    };
    for (const StepCase &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The table that writes the five rows is destroyed at the end of this block, before
            // steps.dbf is opened again with the N index.
            auto table =
                make(QStringLiteral("steps.dbf"), {FieldDef::text(QStringLiteral("NAME"), 10),
                                                   FieldDef::number(QStringLiteral("N"))});
            addRows(*table, rows);
        }
        auto table = openTable(QStringLiteral("steps.dbf"), QStringLiteral("N"));
        // Two steps from C reach E, the middle row, so every change starts with rows both before
        // and after the cursor.
        table->next();
        table->next();
        c.change(*table);
        Field &name = table->fieldByName(QStringLiteral("NAME"));
        QStringList seen = {name.asString()};
        table->next();
        seen << name.asString();
        table->prior();
        table->prior();
        seen << name.asString();
        EXPECT_EQ(seen.join(u' '), QString::fromLatin1(c.steps));
    }
}

struct PendingCase
{
    const char *name;
    std::function<void(Table &)> action;
};

// An edit that was changed is stored, one that was not is dropped, by any
// move, by Insert and by switching filtering on.
TEST_F(CursorTest, PendingEditIsStoredWhenChangedAndDroppedOtherwise)
{
    // Each action ends the edit in its own way; "insert" is cancelled at once, so no new row is
    // added and recordCount stays 3.
    const PendingCase cases[] = {
        {"next", [](Table &t) { t.next(); }},
        {"prior", [](Table &t) { t.prior(); }},
        {"first", [](Table &t) { t.first(); }},
        {"last", [](Table &t) { t.last(); }},
        {"insert", [](Table &t) { t.insert(), t.cancel(); }},
        {"filter on",
         [](Table &t) { t.setFilter(QStringLiteral("NAME = 'A'")), t.setFiltered(true); }},
        {"exact key", [](Table &t) { t.findKey(QStringLiteral("1")); }},
        {"nearest key", [](Table &t) { t.findNearest(QStringLiteral("3")); }},
        {"bookmark", [](Table &t) { t.gotoBookmark(t.bookmark()); }},
        {"index change", [](Table &t) { t.setIndexFieldNames(QStringLiteral("NAME")); }},
    };
    for (const PendingCase &c : cases) {
        // Every action runs twice: once after NAME was set to Bee, and once after edit() alone,
        // which must leave B as stored.
        for (const bool changed : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (changed ? ", changed" : ", unchanged"));
            auto table = letters(3);
            table->next(); // B
            table->edit();
            if (changed)
                table->fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("Bee"));
            c.action(*table);
            EXPECT_EQ(table->state(), TableState::Browse);
            table->close();
            // Reopening reads what was stored, not what the cursor still held; next() from A
            // reaches the row with N = 2, the edited one, even when the action had switched the
            // old cursor's index to NAME.
            auto reread = openTable(QStringLiteral("letters.dbf"), QStringLiteral("N"));
            reread->next();
            EXPECT_EQ(reread->fieldByName(QStringLiteral("NAME")).asString(),
                      changed ? QStringLiteral("Bee") : QStringLiteral("B"));
            EXPECT_EQ(reread->recordCount(), 3);
        }
    }
}

TEST_F(CursorTest, ChangedNewRowIsPostedByAMoveAndAnUntouchedOneDropped)
{
    for (const bool changed : {true, false}) {
        auto table = letters(2);
        table->insert();
        if (changed) {
            table->field(0).setAsString(QStringLiteral("New"));
            table->field(1).setAsString(QStringLiteral("9"));
        }
        // first() is the move that either posts the new row or drops it; with N = 9 a posted row
        // sorts after A and B.
        table->first();
        EXPECT_EQ(table->recordCount(), changed ? 3 : 2);
        EXPECT_EQ(column(*table, QStringLiteral("NAME")),
                  changed ? QStringList({"A", "B", "New"}) : QStringList({"A", "B"}));
    }
}

TEST_F(CursorTest, EditInsertPostCancelAndDelete)
{
    // Starts from an empty indexed table; the NAME reference below is read again after close() and
    // open().
    auto table = letters(0);
    Field &name = table->fieldByName(QStringLiteral("NAME"));

    // Edit on an empty table starts a new row
    table->edit();
    EXPECT_EQ(table->state(), TableState::Insert);
    name.setAsString(QStringLiteral("A"));
    table->edit(); // no effect while editing: the value stays
    EXPECT_EQ(name.asString(), QStringLiteral("A"));
    table->post();
    EXPECT_EQ(table->recordCount(), 1);
    EXPECT_THROW(table->post(), Error); // nothing to post in browse state

    // writing needs edit or insert state
    EXPECT_THROW(name.setAsString(QStringLiteral("Z")), Error);

    // Cancel of an edit restores the stored values
    table->edit();
    name.setAsString(QStringLiteral("Changed"));
    EXPECT_TRUE(table->isModified());
    table->cancel();
    EXPECT_EQ(name.asString(), QStringLiteral("A"));

    // Closing drops a pending edit, and with it its modified mark
    table->edit();
    name.setAsString(QStringLiteral("Dropped"));
    table->close();
    EXPECT_FALSE(table->isModified());
    table->open();
    EXPECT_FALSE(table->isModified());
    EXPECT_EQ(name.asString(), QStringLiteral("A"));

    // Delete in insert state only drops the new row
    table->insert();
    table->deleteRecord();
    EXPECT_EQ(table->recordCount(), 1);
    EXPECT_EQ(name.asString(), QStringLiteral("A"));

    // a deleted row is never shown again, even after reopening
    addRows(*table, {{"B", "2"}, {"C", "3"}});
    table->first();
    table->next();
    table->deleteRecord();
    // Deleting B leaves the cursor on C, the row after it.
    EXPECT_EQ(name.asString(), QStringLiteral("C"));
    table->close();
    // Opened without an index, so the column lists the rows in file order.
    auto reread = openTable(QStringLiteral("letters.dbf"));
    EXPECT_EQ(column(*reread, QStringLiteral("NAME")), QStringList({"A", "C"}));
    EXPECT_EQ(reread->recordCount(), 2);
    EXPECT_THROW(reread->gotoBookmark(1), Error); // the deleted row's bookmark
}

TEST_F(CursorTest, ReadsOfAnEmptyOrClosedTableAreEmpty)
{
    // Fields of an empty table read as an empty string, zero and null instead of throwing.
    auto table = letters(0);
    EXPECT_EQ(table->fieldByName(QStringLiteral("NAME")).asString(), QString());
    EXPECT_EQ(table->fieldByName(QStringLiteral("N")).asFloat(), 0.0);
    EXPECT_TRUE(table->fieldByName(QStringLiteral("N")).isNull());
    Field &name = table->fieldByName(QStringLiteral("NAME"));
    // The Field reference taken while open still reads, as an empty string, after close; both
    // flags are set and a move throws.
    table->close();
    EXPECT_EQ(name.asString(), QString());
    EXPECT_TRUE(table->bof());
    EXPECT_TRUE(table->eof());
    EXPECT_THROW(table->first(), Error);
}

} // namespace
} // namespace dbase::test
