#include "TestTables.h"

#include "SystemReason.h"
#include "dbase/FileCalls.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <csignal>
#include <functional>
#include <unistd.h>

namespace dbase::test {
namespace {

// Reads a table with Debian's python3-dbfread and prints its rows as JSON.
const char *const Reader = R"(
import datetime, json, sys
from dbfread import DBF
rows = []
for record in DBF(sys.argv[1], char_decode_errors='strict'):
    rows.append({k: (v.isoformat() if isinstance(v, datetime.date) else v) for k, v in record.items()})
print(json.dumps(rows))
)";

// The IDs of the rows of each table named, one JSON array per table.
const char *const IdReader = R"(
import json, sys
from dbfread import DBF
print(json.dumps([[r['ID'] for r in DBF(p, char_decode_errors='strict')] for p in sys.argv[1:]]))
)";

// Runs one of the readers above on the files.
QJsonArray runDbfread(const char *script, const QStringList &files)
{
    QProcess python;
    python.start(QStringLiteral(KAZETOVNA_PYTHON3),
                 QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + files);
    if (!python.waitForFinished(60000)) {
        ADD_FAILURE() << "python3 did not finish";
        return {};
    }
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// Reads the table with dbfread: its rows, as JSON objects.
QJsonArray readWithDbfread(const QString &file)
{
    return runDbfread(Reader, {file});
}

class DbfreadTest : public TableTest
{
};

TEST_F(DbfreadTest, AnIndependentReaderReadsEveryFieldTypeValueForValue)
{
    const QVector<FieldDef> layout = {
        FieldDef::text(QStringLiteral("JMENO"), 30),  FieldDef::number(QStringLiteral("CISLO")),
        FieldDef::smallNumber(QStringLiteral("ROK")), FieldDef::logical(QStringLiteral("SP")),
        FieldDef::date(QStringLiteral("DATUM")),      FieldDef::memo(QStringLiteral("POZNAMKA")),
        FieldDef::text(QStringLiteral("PRAZDNE"), 5),
    };
    Table::create(path(QStringLiteral("VideoT.dbf")), layout);
    Table table;
    table.setDatabaseName(folder());
    table.setTableName(QStringLiteral("VideoT.dbf"));
    table.setFieldDefs(layout);
    table.open();
    const QVector<QStringList> rows = {
        {"Pelíšky", "1", "1999", "True", "2003-02-01", "Česká komedie\no Vánocích", ""},
        {"Ďábel nosí Pradu", "90.5", "-32768", "False", "1999-12-31", "", "x"},
        {"Žluťoučký kůň úpěl ďábelské ódy", "-123456789", "", "", "", "řádek", ""},
        {"", "0.12345678", "32767", "True", "2024-02-29", "Tab\tuvnitř, apostrof ' a uvozovky \"",
         "y"},
        {"9999999999", "9999999999", "0", "False", "1900-01-01", "a\n\nb", ""},
        {"", "", "", "", "", "", ""},
    };
    for (const QStringList &row : rows) {
        table.append();
        for (int i = 0; i < row.size(); ++i) {
            if (layout[i].type == FieldType::Date)
                table.field(i).setAsDate(QDate::fromString(row[i], Qt::ISODate));
            else
                table.field(i).setAsString(row[i]);
        }
        table.post();
    }
    // one deleted row, which no reader shows
    table.first();
    table.next();
    table.next();
    table.deleteRecord();

    const QJsonArray read = readWithDbfread(path(QStringLiteral("VideoT.dbf")));

    ASSERT_EQ(read.size(), table.recordCount());
    int i = 0;
    for (table.first(); !table.eof(); table.next(), ++i) {
        const QJsonObject record = read.at(i).toObject();
        for (int f = 0; f < table.fieldCount(); ++f) {
            Field &field = table.field(f);
            const QJsonValue value = record.value(field.fieldName());
            SCOPED_TRACE(field.fieldName().toStdString() + " of row " + std::to_string(i));
            switch (field.dataType()) {
            case FieldType::Character:
                EXPECT_EQ(value.toString(), field.asString());
                break;
            case FieldType::Memo:
                EXPECT_EQ(value.isNull() ? QString()
                                         : value.toString().replace(QStringLiteral("\r\n"),
                                                                    QStringLiteral("\n")),
                          field.asString());
                break;
            case FieldType::Numeric:
                EXPECT_EQ(value.isNull(), field.isNull());
                EXPECT_DOUBLE_EQ(value.toDouble(), field.asFloat());
                break;
            case FieldType::Logical:
                EXPECT_EQ(value.isNull(), field.isNull());
                EXPECT_EQ(value.toBool(), field.asBoolean());
                break;
            case FieldType::Date:
                EXPECT_EQ(QDate::fromString(value.toString(), Qt::ISODate), field.asDate());
                break;
            }
        }
    }
    EXPECT_EQ(i, 5);
}

// Appends that are cut short. The loan table of the family's programs
// stands for them: an ID and a note, two cards stored.
class InterruptedAppendTest : public DbfreadTest
{
protected:
    struct Append
    {
        const char *name;
        std::function<void(Table &)> run;
        QStringList added; // the IDs it adds, in file order
    };
    static void addCard(Table &table, const QString &id, const QString &note)
    {
        table.append();
        table.fieldByName(QStringLiteral("ID")).setAsString(id);
        table.fieldByName(QStringLiteral("NOTE")).setAsString(note);
        table.post();
    }
    static QList<Append> appends()
    {
        return {
            {"a card with a note",
             [](Table &t) { addCard(t, QStringLiteral("nova"), QStringLiteral("poznámka")); },
             {"nova"}},
            {"a card without a note",
             [](Table &t) { addCard(t, QStringLiteral("nova"), {}); },
             {"nova"}},
            {"a bulk append in sections",
             [](Table &t) {
                 t.beginBulkAppend(QList<qint64>{2, 1});
                 t.setBulkSection(1);
                 addCard(t, QStringLiteral("treti"), QStringLiteral("3"));
                 t.setBulkSection(0);
                 addCard(t, QStringLiteral("prvni"), {});
                 addCard(t, QStringLiteral("druha"), QStringLiteral("2"));
                 t.endBulkAppend();
             },
             {"prvni", "druha", "treti"}},
        };
    }
    const QStringList stored = {QStringLiteral("jedna"), QStringLiteral("dve")};

    std::unique_ptr<Table> makeLoans()
    {
        auto table = make(QStringLiteral("loans.dbf"), {FieldDef::text(QStringLiteral("ID"), 8),
                                                        FieldDef::memo(QStringLiteral("NOTE"))});
        addCard(*table, stored[0], QStringLiteral("první"));
        addCard(*table, stored[1], {});
        return table;
    }
    // The file-changing calls the append makes when nothing stops it.
    long callsOf(const Append &append)
    {
        auto table = makeLoans();
        filecalls::disarm();
        append.run(*table);
        const long calls = filecalls::count();
        table->close();
        return calls;
    }

    // The live rows' IDs as each kind of reader finds them: one that
    // trusts the end mark (or the file's end) and not the count, as
    // dbfread does; one that trusts the header's count, as dBase does;
    // this engine; and dbfread itself, which reads a copy of the files
    // kept for checkWithDbfread(). Every one must find the same rows.
    QStringList readAll()
    {
        // other programs first, as a power cut or a kill left the file
        const auto rows = [this](QStringList &byEndMark, QStringList &byCount) {
            const QByteArray dbf = readFile(QStringLiteral("loans.dbf"));
            const int count = int(le32(dbf, 4));
            const int header = le16(dbf, 8);
            const int length = le16(dbf, 10);
            for (int at = header, row = 0; at < dbf.size() && dbf[at] != '\x1A';
                 at += length, ++row) {
                if (dbf[at] != ' ')
                    continue;
                const QString id = QString::fromLatin1(dbf.mid(at + 1, 8)).trimmed();
                byEndMark << id;
                if (row < count)
                    byCount << id;
            }
        };
        QStringList byEndMark, byCount;
        rows(byEndMark, byCount);
        EXPECT_EQ(byEndMark, byCount) << "a row the header does not count is shown";

        // this engine, which first takes back a change cut short; then
        // the others again
        QStringList engine = column(*openTable(QStringLiteral("loans.dbf")), QStringLiteral("ID"));
        byEndMark.clear();
        byCount.clear();
        rows(byEndMark, byCount);
        EXPECT_EQ(byEndMark, byCount) << "a row the header does not count is shown";
        EXPECT_EQ(engine, byCount);

        const QString copy = QStringLiteral("copy%1").arg(m_copies.size());
        for (const char *ending : {".dbf", ".dbt"})
            EXPECT_TRUE(QFile::copy(path(QStringLiteral("loans") + QLatin1String(ending)),
                                    path(copy + QLatin1String(ending))));
        m_copies.append({path(copy + QStringLiteral(".dbf")), byCount});
        return engine;
    }
    // dbfread finds in each copy what the other readers found.
    void checkWithDbfread()
    {
        QStringList files;
        for (const Copy &copy : std::as_const(m_copies))
            files << copy.file;
        const QJsonArray read = runDbfread(IdReader, files);
        ASSERT_EQ(read.size(), m_copies.size());
        for (int i = 0; i < m_copies.size(); ++i) {
            QStringList ids;
            for (const QJsonValue &id : read.at(i).toArray())
                ids << id.toString();
            EXPECT_EQ(ids, m_copies.at(i).found) << "copy " << i;
        }
    }
    // The file ends with the end mark right after the rows its header counts.
    void expectEndMarkAfterTheCount()
    {
        const QByteArray dbf = readFile(QStringLiteral("loans.dbf"));
        EXPECT_EQ(dbf.size(), le16(dbf, 8) + qsizetype(le32(dbf, 4)) * le16(dbf, 10) + 1);
        EXPECT_EQ(dbf.back(), '\x1A');
    }

    struct Copy
    {
        QString file;
        QStringList found;
    };
    QList<Copy> m_copies;

    static std::uint32_t le32(const QByteArray &b, int at)
    {
        return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
               std::uint32_t(std::uint8_t(b[at + 3])) << 24;
    }
    static int le16(const QByteArray &b, int at)
    {
        return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8;
    }
};

// A disk that is full at one of the append's writes, or fills up half-way
// through it: the append fails, every reader finds the rows there were,
// the file ends with its end mark after them, and the table goes on.
TEST_F(InterruptedAppendTest, AFailedOrShortWriteLeavesOnlyTheRowsThereWere)
{
    for (const Append &append : appends()) {
        const long calls = callsOf(append);
        ASSERT_GE(calls, 3) << append.name;
        for (const auto fault : {filecalls::Fault::Fail, filecalls::Fault::Short}) {
            // the last call, the sync of the folder once the journal went,
            // comes after the commit: the append stands whatever it answers
            for (long n = 1; n < calls; ++n) {
                SCOPED_TRACE(
                    std::string(append.name) +
                    (fault == filecalls::Fault::Short ? ", short write " : ", failed write ") +
                    std::to_string(n));
                auto table = makeLoans();
                filecalls::arm(n, fault, ENOSPC);
                try {
                    append.run(*table);
                    ADD_FAILURE() << "the append went through";
                } catch (const Error &e) {
                    EXPECT_TRUE(e.message().contains(detail::systemReason(ENOSPC)))
                        << e.message().toStdString();
                }
                filecalls::disarm();
                EXPECT_EQ(readAll(), stored);
                expectEndMarkAfterTheCount();
                EXPECT_EQ(table->recordCount(), 2);
                table->cancel();
                addCard(*table, QStringLiteral("potom"), QStringLiteral("a"));
                EXPECT_EQ(readAll(), stored + QStringList{QStringLiteral("potom")});
                table->close();
            }
        }
    }
    checkWithDbfread();
}

// The process killed before each file-changing call of an append: every
// reader finds the rows there were or those and the new ones, never a row
// the header does not count; the next append of the engine goes after
// them and every reader finds it.
TEST_F(InterruptedAppendTest, NoReaderSeesAnUncountedRowAfterAKillAtAnyCall)
{
    for (const Append &append : appends()) {
        const long calls = callsOf(append);
        for (long n = 1; n <= calls + 1; ++n) {
            SCOPED_TRACE(std::string(append.name) + ", killed at call " + std::to_string(n));
            auto table = makeLoans();
            EXPECT_EXIT(
                {
                    filecalls::arm(n, filecalls::Fault::Kill);
                    append.run(*table);
                    if (n > calls)
                        ::kill(::getpid(), SIGKILL); // the run after the last call
                    std::exit(0);
                },
                ::testing::KilledBySignal(SIGKILL), "");
            const QStringList found = readAll();
            if (n > calls)
                EXPECT_EQ(found, stored + append.added);
            else
                EXPECT_TRUE(found == stored || found == stored + append.added)
                    << found.join(u',').toStdString();
            auto after = openTable(QStringLiteral("loans.dbf"));
            addCard(*after, QStringLiteral("potom"), {});
            after->close();
            EXPECT_EQ(readAll(), found + QStringList{QStringLiteral("potom")});
            expectEndMarkAfterTheCount();
        }
    }
    checkWithDbfread();
}

} // namespace
} // namespace dbase::test
