#include "RecordFile.h"
#include "TestTables.h"

#include <QDateTime>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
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
        first = shared(QStringLiteral("ID"));
        second = shared(QStringLiteral("ID"));
    }
    std::unique_ptr<Table> shared(const QString &index)
    {
        auto table = openTable(QStringLiteral("Pujcovna.dbf"), index);
        table->setShared(true);
        return table;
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
    } cases[] = {
        {"a refresh", [](Table &table) { table.refresh(); }},
        {"a post, which reads a shared file again first",
         [](Table &table) {
             table.insert();
             table.fieldByName(QStringLiteral("ID")).setAsString(QStringLiteral("2"));
             table.post();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        first.reset();
        second.reset();
        SetUp();
        add(*first, QStringLiteral("1"), QStringLiteral("Novák"));
        ASSERT_TRUE(second->refresh());
        ASSERT_EQ(
            ::truncate(QFile::encodeName(path(QStringLiteral("Pujcovna.dbf"))).constData(), 40), 0);
        EXPECT_THROW(c.reread(*second), Error);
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
    auto closing = shared(QStringLiteral("ID"));
    auto writer = shared(QStringLiteral("ID"));
    auto reader = shared(QStringLiteral("ID"));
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
