#include "RecordFile.h"
#include "TestTables.h"
#include "dbase/Transaction.h"

#include "../ForkedChild.h"

#include <QDateTime>
#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dbase::test {
namespace {

// A loan-like table written by two cursors of this program and by others.
class SharingTest : public TableTest
{
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        Table::create(path(QStringLiteral("Pujcovna.dbf")),
                      {FieldDef::text(QStringLiteral("ID"), 20),
                       FieldDef::text(QStringLiteral("PRIJMENI"), 30)});
        first = cursor(QStringLiteral("ID"));
        second = cursor(QStringLiteral("ID"));
    }
    std::unique_ptr<Table> cursor(const QString &index)
    {
        return openTable(QStringLiteral("Pujcovna.dbf"), index);
    }
    // Another program's write: bytes changed in place, the file's time set
    // apart from ours so that even a coarse clock tells them apart.
    void foreignWrite(int offset, const QByteArray &bytes)
    {
        QFile file(path(QStringLiteral("Pujcovna.dbf")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(offset);
        file.write(bytes);
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                         QFileDevice::FileModificationTime);
    }
    static void add(Table &table, const QString &id, const QString &name)
    {
        table.insert();
        table.fieldByName(QStringLiteral("ID")).setAsString(id);
        table.fieldByName(QStringLiteral("PRIJMENI")).setAsString(name);
        table.post();
    }
    std::unique_ptr<Table> first, second;
};

TEST_F(SharingTest, NewRowsOfTwoCursorsGoAfterTheFilesLastRow)
{
    add(*first, QStringLiteral("1"), QStringLiteral("Novák"));
    // The second cursor read the file before that row: its own new row
    // still goes after it, and the header counts both.
    EXPECT_TRUE(second->changedOnDisk());
    add(*second, QStringLiteral("2"), QStringLiteral("Dvořák"));
    add(*first, QStringLiteral("3"), QStringLiteral("Svoboda"));
    auto reader = openTable(QStringLiteral("Pujcovna.dbf"));
    EXPECT_EQ(column(*reader, QStringLiteral("ID")),
              QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(second->recordCount(), 2); // until it looks again
    EXPECT_TRUE(second->refresh());
    EXPECT_EQ(second->recordCount(), 3);
}

TEST_F(SharingTest, RefreshShowsAnotherCursorsChangesAndKeepsTheCurrentRow)
{
    add(*first, QStringLiteral("1"), QStringLiteral("Novák"));
    add(*first, QStringLiteral("2"), QStringLiteral("Dvořák"));
    ASSERT_TRUE(second->refresh());
    EXPECT_FALSE(second->refresh()); // nothing new since
    ASSERT_TRUE(second->findKey(QStringLiteral("2")));

    // an edit in place: same size and count, seen all the same
    ASSERT_TRUE(first->findKey(QStringLiteral("2")));
    first->edit();
    first->fieldByName(QStringLiteral("PRIJMENI")).setAsString(QStringLiteral("Dvořáková"));
    first->post();
    ASSERT_TRUE(second->refresh());
    EXPECT_EQ(second->fieldByName(QStringLiteral("ID")).asString(), QStringLiteral("2"));
    EXPECT_EQ(second->fieldByName(QStringLiteral("PRIJMENI")).asString(),
              QStringLiteral("Dvořáková"));

    // a delete: the row is gone from the other cursor's search
    first->deleteRecord();
    ASSERT_TRUE(second->refresh());
    EXPECT_FALSE(second->findKey(QStringLiteral("2")));
    EXPECT_EQ(column(*second, QStringLiteral("ID")), QStringList({QStringLiteral("1")}));
}

TEST_F(SharingTest, APendingEditSurvivesARefreshAndDeletingARowGoneElsewhereFails)
{
    add(*first, QStringLiteral("1"), QStringLiteral("Novák"));
    second->refresh();
    second->insert();
    second->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("9"));
    add(*first, QStringLiteral("2"), QStringLiteral("Dvořák"));
    EXPECT_TRUE(second->refresh());
    EXPECT_EQ(second->state(), TableState::Insert);
    EXPECT_EQ(second->fieldByName(QStringLiteral("ID")).asString(), QStringLiteral("9"));
    second->post();
    EXPECT_EQ(column(*second, QStringLiteral("ID")),
              QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9")}));

    ASSERT_TRUE(first->findKey(QStringLiteral("1")));
    ASSERT_TRUE(second->findKey(QStringLiteral("1")));
    first->deleteRecord();
    EXPECT_THROW(second->deleteRecord(), Error);
    EXPECT_EQ(column(*second, QStringLiteral("ID")),
              QStringList({QStringLiteral("2"), QStringLiteral("9")}));
}

TEST_F(SharingTest, AnEditOfARowDeletedElsewhereIsRefusedAndKeepsWhatWasTyped)
{
    add(*first, QStringLiteral("1"), QStringLiteral("Novák"));
    add(*first, QStringLiteral("2"), QStringLiteral("Dvořák"));
    ASSERT_TRUE(second->refresh());
    ASSERT_TRUE(second->findKey(QStringLiteral("1")));
    second->edit();
    second->fieldByName(QStringLiteral("PRIJMENI")).setAsString(QStringLiteral("Nováková"));
    ASSERT_TRUE(first->findKey(QStringLiteral("1")));
    first->deleteRecord();
    try {
        second->post();
        ADD_FAILURE() << "a row deleted elsewhere was saved over";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("mezitím smazala")))
            << error.message().toStdString();
    }
    EXPECT_EQ(second->state(), TableState::Edit);
    EXPECT_EQ(second->fieldByName(QStringLiteral("PRIJMENI")).asString(),
              QStringLiteral("Nováková"));
    second->cancel();
    auto reader = openTable(QStringLiteral("Pujcovna.dbf"));
    EXPECT_EQ(column(*reader, QStringLiteral("ID")), QStringList({QStringLiteral("2")}));
}

TEST_F(SharingTest, AnotherProgramsChangeIsSeenByTheFilesTime)
{
    add(*first, QStringLiteral("1"), QStringLiteral("Novák"));
    first->refresh();
    const int header = 32 + 2 * 32 + 1;
    foreignWrite(header + 1 + 20, QByteArray("Cerny"));
    EXPECT_TRUE(first->changedOnDisk());
    ASSERT_TRUE(first->refresh());
    first->first();
    EXPECT_EQ(first->fieldByName(QStringLiteral("PRIJMENI")).asString(), QStringLiteral("Cerny"));
    EXPECT_FALSE(first->changedOnDisk());
}

// A file cut behind the cursors' back no longer reads as a table: the cursor
// that reads it again says so and closes, and is then refused as a closed
// one, never left with fields bound to the columns it had.
TEST_F(SharingTest, AFileThatNoLongerReadsAsATableClosesTheCursorThatRereadsIt)
{
    const struct
    {
        const char *what;
        void (*reread)(Table &);
        // within a change of this copy that holds the file's writing lock
        bool withinChange;
    } cases[] = {
        {"a refresh", [](Table &table) { table.refresh(); }, false},
        {"a post, which reads a changed file again first",
         [](Table &table) {
             table.insert();
             table.fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("2"));
             table.post();
         },
         false},
        {"a refresh within a change that holds the file", [](Table &table) { table.refresh(); },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        first.reset();
        second.reset();
        SetUp();
        add(*first, QStringLiteral("1"), QStringLiteral("Novák"));
        ASSERT_TRUE(second->refresh());
        std::optional<Transaction> change;
        if (c.withinChange) {
            change.emplace();
            add(*first, QStringLiteral("2"), QStringLiteral("Svoboda"));
        }
        ASSERT_EQ(
            ::truncate(QFile::encodeName(path(QStringLiteral("Pujcovna.dbf"))).constData(), 40), 0);
        // said to be damaged, at once: no other copy is changing it
        int waits = 0;
        Transaction::setLockWaitNotifier([&](bool waiting) { waits += waiting ? 1 : 0; });
        try {
            c.reread(*second);
            ADD_FAILURE() << "a cut file was read as a table";
        } catch (const Error &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("je poškozená")))
                << error.message().toStdString();
        }
        Transaction::setLockWaitNotifier({});
        EXPECT_EQ(waits, 0);
        EXPECT_FALSE(second->isActive());
        EXPECT_EQ(second->state(), TableState::Inactive);
        EXPECT_THROW(second->edit(), Error);
        EXPECT_THROW(second->fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("3")),
                     Error);
        EXPECT_EQ(second->fieldByName(QStringLiteral("ID")).asString(), QString());
    }
}

// A run opens ever new files (the temporary ones of its commands): the
// count of this program's writes is kept only for files a table has open,
// and for as long as any table has one open.
TEST_F(SharingTest, WritesAreCountedOnlyForFilesATableHasOpen)
{
    const std::size_t open = detail::RecordFile::filesWithWrites();
    for (int i = 0; i < 200; ++i) {
        auto table = make(QStringLiteral("Docasna%1.dbf").arg(i),
                          {FieldDef::text(QStringLiteral("ID"), 20)});
        addRows(*table, {{QString::number(i)}});
    }
    EXPECT_EQ(detail::RecordFile::filesWithWrites(), open);

    // Of three tables on a file, one closes: a write of the second is still
    // seen by the third, though the file's time stays as it was.
    add(*first, QStringLiteral("1"), QStringLiteral("Novák"));
    first.reset();
    second.reset();
    auto closing = cursor(QStringLiteral("ID"));
    auto writer = cursor(QStringLiteral("ID"));
    auto reader = cursor(QStringLiteral("ID"));
    closing.reset();
    const QByteArray file = QFile::encodeName(path(QStringLiteral("Pujcovna.dbf")));
    struct stat before;
    ASSERT_EQ(::stat(file.constData(), &before), 0);
    ASSERT_TRUE(writer->findKey(QStringLiteral("1")));
    writer->edit();
    writer->fieldByName(QStringLiteral("PRIJMENI")).setAsString(QStringLiteral("Nováková"));
    writer->post();
    const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.constData(), times, 0), 0);
    EXPECT_TRUE(reader->changedOnDisk());
}

// Another copy of the program: a forked process with tables of its own that
// runs the steps it is told, one at a time, and says after each whether it
// went through ('y') or threw ('n'). Killed and reaped with the object.
class OtherCopy
{
public:
    explicit OtherCopy(const std::function<void(int step)> &run)
    {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            return;
        m_pid = forkedchild::Start([&] {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            int step = 0;
            while (::read(toChild[0], &step, sizeof step) == sizeof step) {
                char answer = 'y';
                try {
                    run(step);
                } catch (...) {
                    answer = 'n';
                }
                if (::write(fromChild[1], &answer, 1) != 1)
                    break;
            }
            return 0;
        });
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_to = toChild[1];
        m_from = fromChild[0];
    }
    ~OtherCopy()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        for (const int fd : {m_to, m_from}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    OtherCopy(const OtherCopy &) = delete;
    OtherCopy &operator=(const OtherCopy &) = delete;

    // The child's answer to the step, waited for; 0 when it is gone.
    char Run(int step)
    {
        char answer = 0;
        if (m_pid <= 0 || ::write(m_to, &step, sizeof step) != sizeof step ||
            ::read(m_from, &answer, 1) != 1)
            return 0;
        return answer;
    }

private:
    pid_t m_pid = -1;
    int m_to = -1;
    int m_from = -1;
};

// Two copies of the program, each with the catalogue open since before
// either wrote, saving in turn: every row of both is kept, and every edit
// works on the row as the other copy left it.
class TwoCopiesTest : public TableTest
{
protected:
    // A catalogue of one row, under a name of its own for each case.
    void prepare(const QString &name)
    {
        m_name = name;
        const QVector<FieldDef> layout = {FieldDef::text(QStringLiteral("ID"), 10),
                                          FieldDef::text(QStringLiteral("PRIJMENI"), 20),
                                          FieldDef::text(QStringLiteral("MESTO"), 20),
                                          FieldDef::memo(QStringLiteral("POZNAMKA")),
                                          FieldDef::logical(QStringLiteral("VRACENO"))};
        auto table = make(m_name + QStringLiteral(".dbf"), layout);
        addRows(*table, {{QStringLiteral("1"), QStringLiteral("Novák"), QStringLiteral("Praha"),
                          QStringLiteral("první")}});
        // the rows a batch move brings
        table = make(m_name + QStringLiteral("Zdroj.dbf"), layout);
        addRows(*table, {{QStringLiteral("z"), QStringLiteral("Zima"), QString(),
                          QStringLiteral("přesunutá")}});
    }
    std::unique_ptr<Table> openCopy()
    {
        auto table = openTable(m_name + QStringLiteral(".dbf"), QStringLiteral("ID"));
        table->first(); // the row is read: what the copy holds of it goes stale
        (void)table->fieldByName(QStringLiteral("POZNAMKA")).asString();
        return table;
    }

    using Act = std::function<void(Table &)>;
    static Act add(const QString &id, const QString &name, const QString &note)
    {
        return [=](Table &table) {
            table.insert();
            table.fieldByName(QStringLiteral("ID")).setAsString(id);
            table.fieldByName(QStringLiteral("PRIJMENI")).setAsString(name);
            table.fieldByName(QStringLiteral("POZNAMKA")).setAsString(note);
            table.post();
        };
    }
    // Opens the row for editing and types the value, without saving.
    static Act type(const QString &id, const QString &field, const QString &value)
    {
        return [=](Table &table) {
            if (!table.findKey(id))
                throw Error(QStringLiteral("no row ") + id);
            table.edit();
            table.fieldByName(field).setAsString(value);
        };
    }
    static Act save()
    {
        return [](Table &table) { table.post(); };
    }
    static Act edit(const QString &id, const QString &field, const QString &value)
    {
        return [=](Table &table) {
            type(id, field, value)(table);
            table.post();
        };
    }
    static Act flag(const QString &id)
    {
        return [=](Table &table) {
            if (!table.findKey(id))
                throw Error(QStringLiteral("no row ") + id);
            table.writeFlagInPlace(table.fieldByName(QStringLiteral("VRACENO")), true);
        };
    }
    // Rows added as one bulk append, each with its note.
    static Act bulk(const QStringList &ids)
    {
        return [=](Table &table) {
            table.beginBulkAppend(ids.size());
            for (const QString &id : ids)
                add(id, QStringLiteral("Hromadně"), QStringLiteral("hromadně ") + id)(table);
            table.endBulkAppend();
        };
    }
    // The source's rows brought by a batch move.
    Act move()
    {
        return [this](Table &table) {
            Table from;
            from.setDatabaseName(folder());
            from.setTableName(m_name + QStringLiteral("Zdroj.dbf"));
            BatchMove batch;
            batch.setSource(&from);
            batch.setDestination(&table);
            batch.execute();
        };
    }
    static Act remove(const QString &id)
    {
        return [=](Table &table) {
            if (!table.findKey(id))
                throw Error(QStringLiteral("no row ") + id);
            table.deleteRecord();
        };
    }

    // The times of the table's two files, put back after a step so that
    // its change falls within the same tick of the clock as the last one.
    struct Times
    {
        timespec dbf{}, dbt{};
    };
    Times times() const
    {
        Times now;
        struct stat st;
        if (::stat(QFile::encodeName(path(m_name + QStringLiteral(".dbf"))).constData(), &st) == 0)
            now.dbf = st.st_mtim;
        if (::stat(QFile::encodeName(path(m_name + QStringLiteral(".dbt"))).constData(), &st) == 0)
            now.dbt = st.st_mtim;
        return now;
    }
    void putBack(const Times &was) const
    {
        const timespec dbf[2] = {{0, UTIME_OMIT}, was.dbf};
        const timespec dbt[2] = {{0, UTIME_OMIT}, was.dbt};
        ::utimensat(AT_FDCWD, QFile::encodeName(path(m_name + QStringLiteral(".dbf"))).constData(),
                    dbf, 0);
        ::utimensat(AT_FDCWD, QFile::encodeName(path(m_name + QStringLiteral(".dbt"))).constData(),
                    dbt, 0);
    }

    // The times put back after the writer's step; the writer then knows
    // the files by those times, as it would have after its write had the
    // clock not moved on: only the other copy is left to tell the step by
    // something other than the time.
    void withinTheTick(const Times &was, Table &writer) const
    {
        putBack(was);
        writer.refresh();
    }

    // Every live row as "ID|PRIJMENI|MESTO|POZNAMKA|VRACENO", in the file's
    // order, as a table opened afresh reads it.
    QStringList rows()
    {
        auto reader = openTable(m_name + QStringLiteral(".dbf"));
        QStringList all;
        for (reader->first(); !reader->eof(); reader->next()) {
            QStringList values;
            for (const char *name : {"ID", "PRIJMENI", "MESTO", "POZNAMKA", "VRACENO"})
                values << reader->fieldByName(QString::fromLatin1(name)).asString();
            all << values.join(QLatin1Char('|'));
        }
        return all;
    }

    QString m_name;
};

TEST_F(TwoCopiesTest, EveryRowAndEveryEditOfTwoCopiesSavingInTurnIsKept)
{
    struct Step
    {
        bool other; // the other copy's step, else this one's
        Act act;
    };
    const struct
    {
        const char *what;
        std::vector<Step> steps;
        QStringList expected;
    } cases[] = {
        {"new rows in turn",
         {{false, add("2", "Dvořák", "od první kopie")},
          {true, add("3", "Svoboda", "")}, // the memo file stays as it was
          {false, add("4", "Černý", "")},
          {true, add("5", "Veselý", "znovu od druhé")},
          {true, add("6", "Horák", "dvakrát za sebou")},
          {false, add("7", "Marek", "a zase první")}},
         {"1|Novák|Praha|první|", "2|Dvořák||od první kopie|", "3|Svoboda|||", "4|Černý|||",
          "5|Veselý||znovu od druhé|", "6|Horák||dvakrát za sebou|", "7|Marek||a zase první|"}},
        {"bulk appends and batch moves in turn",
         {{false, add("2", "Dvořák", "")},
          {true, bulk({"3", "4"})},
          {false, bulk({"5"})},
          {true, move()},
          {false, move()},
          {true, add("6", "Horák", "")},
          {false, bulk({"7", "8"})}},
         {"1|Novák|Praha|první|", "2|Dvořák|||", "3|Hromadně||hromadně 3|",
          "4|Hromadně||hromadně 4|", "5|Hromadně||hromadně 5|", "z|Zima||přesunutá|",
          "z|Zima||přesunutá|", "6|Horák|||", "7|Hromadně||hromadně 7|",
          "8|Hromadně||hromadně 8|"}},
        {"edits of one row in turn, rows added between",
         {{false, edit("1", "PRIJMENI", "Nováková")},
          {true, edit("1", "MESTO", "Brno")},
          {true, add("2", "Dvořák", "druhá")},
          {false, edit("1", "POZNAMKA", "změněná první")},
          {true, flag("1")},
          {false, edit("1", "MESTO", "Ostrava")},
          {true, edit("2", "MESTO", "Plzeň")},
          {false, add("3", "Svoboda", "třetí")}},
         {"1|Nováková|Ostrava|změněná první|True", "2|Dvořák|Plzeň|druhá|", "3|Svoboda||třetí|"}},
        {"an edit typed before the other copy's save, saved after it",
         {{false, type("1", "MESTO", "Brno")},
          {true, edit("1", "PRIJMENI", "Nováková")},
          {true, add("2", "Dvořák", "druhá")},
          {true, edit("1", "POZNAMKA", "od druhé kopie")},
          {false, save()},
          {true, type("2", "POZNAMKA", "psáno v druhé")},
          {false, edit("2", "PRIJMENI", "Dvořáková")},
          {false, remove("1")},
          {true, save()}},
         {"2|Dvořáková||psáno v druhé|"}},
        // Only the memo file tells the other copy's note: the rows keep
        // their length and count, and within one tick their times too.
        {"notes of two rows in turn",
         {{false, add("2", "Dvořák", "druhá")},
          {true, edit("1", "POZNAMKA", "od druhé kopie")},
          {false, edit("2", "POZNAMKA", "změněná druhá")},
          {true, edit("2", "MESTO", "Plzeň")},
          {false, edit("1", "MESTO", "Brno")}},
         {"1|Novák|Brno|od druhé kopie|", "2|Dvořák|Plzeň|změněná druhá|"}},
    };
    int n = 0;
    for (const bool sameTick : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (sameTick ? ", within one tick of the clock" : ""));
            prepare(QStringLiteral("Kopie%1").arg(++n));
            // The other copy's table, opened in its own process at step -1.
            std::unique_ptr<Table> theirs;
            OtherCopy other([&](int step) {
                if (step < 0) {
                    theirs = openCopy();
                    return;
                }
                const Times was = times();
                c.steps[std::size_t(step)].act(*theirs);
                if (sameTick)
                    withinTheTick(was, *theirs);
            });
            auto mine = openCopy();
            ASSERT_EQ(other.Run(-1), 'y');
            for (std::size_t i = 0; i < c.steps.size(); ++i) {
                SCOPED_TRACE("step " + std::to_string(i + 1));
                if (c.steps[i].other) {
                    ASSERT_EQ(other.Run(int(i)), 'y');
                    continue;
                }
                const Times was = times();
                ASSERT_NO_THROW(c.steps[i].act(*mine));
                if (sameTick)
                    withinTheTick(was, *mine);
            }
            EXPECT_EQ(rows().join(QLatin1Char('\n')).toStdString(),
                      c.expected.join(QLatin1Char('\n')).toStdString());
        }
    }
}

// The other copy changes a row's note within one tick of the clock: the
// table file keeps its length, count and time, and only the memo file
// tells the change, which a refresh then shows.
TEST_F(TwoCopiesTest, AnotherCopysNoteWithinOneTickIsSeenByARefresh)
{
    prepare(QStringLiteral("Poznamka"));
    std::unique_ptr<Table> theirs;
    OtherCopy other([&](int step) {
        if (step < 0) {
            theirs = openCopy();
            return;
        }
        const Times was = times();
        edit(QStringLiteral("1"), QStringLiteral("POZNAMKA"),
             QStringLiteral("od druhé kopie"))(*theirs);
        putBack(was);
    });
    auto mine = openCopy();
    ASSERT_EQ(other.Run(-1), 'y');
    ASSERT_EQ(other.Run(0), 'y');
    EXPECT_TRUE(mine->changedOnDisk());
    ASSERT_TRUE(mine->refresh());
    ASSERT_TRUE(mine->findKey(QStringLiteral("1")));
    EXPECT_EQ(mine->fieldByName(QStringLiteral("POZNAMKA")).asString(),
              QStringLiteral("od druhé kopie"));
}

// The other copy's append let in between this copy's read of the file's
// length and its read of the header, while it opens or refreshes the
// table: the header then counts rows the length read has no room for, yet
// the file is sound and is read as it is.
TEST_F(TwoCopiesTest, AnAppendBetweenTheReadsOfLengthAndHeaderIsNoDamage)
{
    const struct
    {
        const char *what;
        bool refresh; // else an opening
    } cases[] = {{"an opening", false}, {"a refresh", true}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        prepare(QStringLiteral("Delka%1").arg(++n));
        std::unique_ptr<Table> theirs;
        int added = 1;
        OtherCopy other([&](int step) {
            if (step < 0) {
                theirs = openCopy();
                return;
            }
            ++added;
            add(QString::number(added), QStringLiteral("Přidaný"), QString())(*theirs);
        });
        ASSERT_EQ(other.Run(-1), 'y');
        std::unique_ptr<Table> mine;
        if (c.refresh) {
            mine = openCopy();
            ASSERT_EQ(other.Run(0), 'y'); // a change for the refresh to read
        }
        int between = 0;
        detail::RecordFile::setBetweenLengthAndHeaderForTesting([&] {
            if (++between == 1) {
                ASSERT_EQ(other.Run(0), 'y');
            }
        });
        struct Unhook
        {
            ~Unhook() { detail::RecordFile::setBetweenLengthAndHeaderForTesting({}); }
        } unhook;
        try {
            if (c.refresh)
                EXPECT_TRUE(mine->refresh());
            else
                mine = openCopy();
        } catch (const Error &error) {
            ADD_FAILURE() << error.message().toStdString();
            continue;
        }
        EXPECT_GE(between, 1);
        EXPECT_EQ(mine->recordCount(), c.refresh ? 3 : 2);
    }
}

// This copy appends while the other holds the table's writing lock: this
// copy has read the other's first row, and the other writes a second one
// and commits while this one waits for the lock. Whether the files are
// read again is decided once the lock is this copy's: its row goes after
// both of the other's, not over the second.
TEST_F(TwoCopiesTest, WhetherToReadTheFilesAgainIsDecidedUnderTheWriteLock)
{
    prepare(QStringLiteral("Zamek"));
    std::unique_ptr<Table> theirs;
    std::unique_ptr<Transaction> change;
    OtherCopy other([&](int step) {
        if (step < 0) {
            theirs = openCopy();
            return;
        }
        if (step == 0) {
            change = std::make_unique<Transaction>();
            add(QStringLiteral("2"), QStringLiteral("Dvořák"), QStringLiteral("druhá"))(*theirs);
            return;
        }
        add(QStringLiteral("3"), QStringLiteral("Svoboda"), QStringLiteral("třetí"))(*theirs);
        change->commit();
        change.reset();
    });
    auto mine = openCopy();
    ASSERT_EQ(other.Run(-1), 'y');
    ASSERT_EQ(other.Run(0), 'y');
    ASSERT_TRUE(mine->refresh());
    int waits = 0;
    Transaction::setLockWaitNotifier([&](bool waiting) {
        if (waiting && ++waits == 1) {
            EXPECT_EQ(other.Run(1), 'y');
        }
    });
    struct Unhook
    {
        ~Unhook() { Transaction::setLockWaitNotifier({}); }
    } unhook;
    ASSERT_NO_THROW(
        add(QStringLiteral("4"), QStringLiteral("Černý"), QStringLiteral("čtvrtá"))(*mine));
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(rows().join(QLatin1Char('\n')).toStdString(),
              QStringList({"1|Novák|Praha|první|", "2|Dvořák||druhá|", "3|Svoboda||třetí|",
                           "4|Černý||čtvrtá|"})
                  .join(QLatin1Char('\n'))
                  .toStdString());
}

// A file time after 2262 does not fit in 64 bits of nanoseconds: the
// change check keeps it as seconds and nanoseconds.
TEST_F(SharingTest, AnotherProgramsChangeIsSeenByAFileTimeAfter2262)
{
    add(*first, QStringLiteral("1"), QStringLiteral("Novák"));
    const QByteArray file = QFile::encodeName(path(QStringLiteral("Pujcovna.dbf")));
    // 2300-01-01, and a second later
    const timespec late[2] = {{0, UTIME_OMIT}, {10413792000, 500000000}};
    const timespec later[2] = {{0, UTIME_OMIT}, {10413792001, 500000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.constData(), late, 0), 0);
    struct stat st;
    ASSERT_EQ(::stat(file.constData(), &st), 0);
    if (st.st_mtim.tv_sec != late[1].tv_sec)
        GTEST_SKIP() << "the file system keeps no such time";
    ASSERT_TRUE(first->refresh());
    EXPECT_FALSE(first->changedOnDisk());
    const int header = 32 + 2 * 32 + 1;
    foreignWrite(header + 1 + 20, QByteArray("Cerny"));
    ASSERT_EQ(::utimensat(AT_FDCWD, file.constData(), later, 0), 0);
    EXPECT_TRUE(first->changedOnDisk());
    ASSERT_TRUE(first->refresh());
    first->first();
    EXPECT_EQ(first->fieldByName(QStringLiteral("PRIJMENI")).asString(), QStringLiteral("Cerny"));
}

// The address books of the family's other program: only the flag's byte.
class FlagInPlaceTest : public TableTest
{
protected:
    static QByteArray row(const char *flags)
    {
        return " " + QByteArray("Novak").leftJustified(10) + flags;
    }
};

TEST_F(FlagInPlaceTest, WritesOnlyTheFlagsByteWhereItDoesNotReadAsTheValue)
{
    // dBase IV, code page 852, claiming a production index; blank, true and
    // false flags.
    const QVector<RawField> fields = {{"PRIJMENI", 'C', 10}, {"X1", 'L', 1}, {"X2", 'L', 1}};
    writeFile(QStringLiteral("Adresar1.DBF"),
              rawDbf(0x03, 0x64, fields, {row("?T"), row("TF"), row(" F")}, 1));
    const QByteArray before = readFile(QStringLiteral("Adresar1.DBF"));
    auto book = openTable(QStringLiteral("Adresar1.DBF"));
    Field &x1 = book->fieldByName(QStringLiteral("X1"));
    Field &x2 = book->fieldByName(QStringLiteral("X2"));

    book->first();
    EXPECT_TRUE(book->writeFlagInPlace(x1, true));  // "?" reads false
    EXPECT_FALSE(book->writeFlagInPlace(x2, true)); // already true
    book->next();
    EXPECT_FALSE(book->writeFlagInPlace(x1, true));
    EXPECT_TRUE(book->writeFlagInPlace(x2, true));
    book->next();
    EXPECT_FALSE(book->writeFlagInPlace(x1, false)); // blank reads false
    EXPECT_TRUE(book->writeFlagInPlace(x1, true));
    EXPECT_TRUE(x1.asBoolean());
    book->close();

    QByteArray expected = before;
    const int header = 32 + 3 * 32 + 1, length = 13;
    expected[header + 0 * length + 11] = 'T';
    expected[header + 1 * length + 12] = 'T';
    expected[header + 2 * length + 11] = 'T';
    EXPECT_EQ(readFile(QStringLiteral("Adresar1.DBF")), expected);
}

TEST_F(FlagInPlaceTest, AnIndexOnTheFlagFollowsIt)
{
    const QVector<RawField> fields = {{"PRIJMENI", 'C', 10}, {"X1", 'L', 1}, {"X2", 'L', 1}};
    writeFile(QStringLiteral("Adresar1.DBF"),
              rawDbf(0x03, 0x64, fields, {row("F "), row("T "), row("F ")}));
    auto book = openTable(QStringLiteral("Adresar1.DBF"), QStringLiteral("X1"));
    Field &x1 = book->fieldByName(QStringLiteral("X1"));
    book->first(); // the first false row
    ASSERT_TRUE(book->writeFlagInPlace(x1, true));
    QStringList order;
    for (book->first(); !book->eof(); book->next())
        order << x1.asString();
    EXPECT_EQ(order, QStringList({QStringLiteral("False"), QStringLiteral("True"),
                                  QStringLiteral("True")}));
}

} // namespace
} // namespace dbase::test
