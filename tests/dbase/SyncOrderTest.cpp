// What a power cut can leave of an append: only the writes a sync made
// reach the disk, and of those after the last sync any part, in any order.
// The engine's file calls, syncs among them, are traced through the file
// seam, and the trace is held to the order that keeps the files whole:
// rows and their end mark synced before the header counts them, the count
// synced before the rows' own marks show them, a note's text synced before
// anything points at it.
#include "TestTables.h"

#include "SystemReason.h"
#include "dbase/FileCalls.h"

#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace dbase::test {
namespace {

using filecalls::Call;
using filecalls::Traced;

class SyncOrderTest : public TableTest
{
protected:
    void TearDown() override
    {
        filecalls::endTrace();
        filecalls::disarm();
    }

    struct Append
    {
        const char *name;
        std::function<void(SyncOrderTest &, Table &)> run;
        int rows; // the rows it adds
        bool notes = true;
    };

    static void addCard(Table &table, const QString &id, const QString &note)
    {
        table.append();
        table.fieldByName(QStringLiteral("ID")).setAsString(id);
        table.fieldByName(QStringLiteral("NOTE")).setAsString(note);
        table.post();
    }
    static QString id(int n) { return QStringLiteral("r%1").arg(n); }
    static QString note(int n) { return QStringLiteral("poznámka %1").arg(n); }

    static QList<Append> appends()
    {
        return {
            {"a single post", [](SyncOrderTest &, Table &t) { addCard(t, id(1), {}); }, 1, false},
            {"a post with a note", [](SyncOrderTest &, Table &t) { addCard(t, id(1), note(1)); },
             1},
            {"a note given by an edit",
             [](SyncOrderTest &, Table &t) {
                 t.first();
                 t.edit();
                 t.fieldByName(QStringLiteral("NOTE")).setAsString(note(0));
                 t.post();
             },
             0},
            {"a bulk append of many rows with notes",
             [](SyncOrderTest &, Table &t) {
                 t.beginBulkAppend(200);
                 for (int n = 0; n < 200; ++n)
                     addCard(t, id(n), note(n));
                 t.endBulkAppend();
             },
             200},
            {"a bulk append in sections",
             [](SyncOrderTest &, Table &t) {
                 t.beginBulkAppend(QList<qint64>{100, 100});
                 for (int n = 0; n < 200; ++n) {
                     t.setBulkSection(n % 2);
                     addCard(t, id(n), note(n));
                 }
                 t.endBulkAppend();
             },
             200},
            {"a batch move",
             [](SyncOrderTest &test, Table &t) {
                 auto from = test.make(QStringLiteral("from.dbf"), layout());
                 from->beginBulkAppend(200);
                 for (int n = 0; n < 200; ++n)
                     addCard(*from, id(n), note(n));
                 from->close();
                 BatchMove move;
                 move.setSource(from.get());
                 move.setDestination(&t);
                 filecalls::startTrace(); // the destination's calls alone
                 move.execute();
             },
             200},
        };
    }

    static QVector<FieldDef> layout()
    {
        return {FieldDef::text(QStringLiteral("ID"), 8), FieldDef::memo(QStringLiteral("NOTE"))};
    }

    // The loans table with two cards, one of them with a note.
    std::unique_ptr<Table> makeLoans()
    {
        auto table = make(QStringLiteral("loans.dbf"), layout());
        addCard(*table, QStringLiteral("jedna"), QStringLiteral("první"));
        addCard(*table, QStringLiteral("dve"), {});
        return table;
    }

    std::vector<Traced> traced(const Append &append, Table &table)
    {
        filecalls::startTrace();
        append.run(*this, table);
        return filecalls::endTrace();
    }

    static QString name(const Traced &call) { return QFileInfo(call.file).fileName(); }
    static bool isWrite(const Traced &call, const char *file)
    {
        return call.call == Call::Write && name(call) == QLatin1String(file);
    }
    // The header's row count: bytes 4 to 7 of the .dbf.
    static bool writesCount(const Traced &call)
    {
        return isWrite(call, "loans.dbf") && call.offset < 8 && call.offset + call.size > 4;
    }
    bool writesRows(const Traced &call) const
    {
        return isWrite(call, "loans.dbf") && call.offset >= m_headerLength;
    }
    // A write into the rows the header counted when the trace began.
    bool writesCountedRow(const Traced &call) const
    {
        return writesRows(call) && call.offset < m_countedEnd;
    }
    // The .dbt's next free block, at its start; texts lie from block 1 on.
    static bool writesNextBlock(const Traced &call)
    {
        return isWrite(call, "loans.dbt") && call.offset < 4;
    }
    static bool writesText(const Traced &call)
    {
        return isWrite(call, "loans.dbt") && call.offset >= 512;
    }

    static std::string describe(const std::vector<Traced> &trace)
    {
        std::string out;
        for (const Traced &call : trace) {
            const char *kind = call.call == Call::Write  ? "write"
                               : call.call == Call::Sync ? "sync"
                                                         : "truncate";
            out += std::string("\n  ") + kind + ' ' + name(call).toStdString();
            if (call.call != Call::Sync)
                out += " at " + std::to_string(call.offset) + ", " + std::to_string(call.size);
        }
        return out;
    }

    // Each call 'first' picks is followed by a sync of 'file' before any
    // later call 'then' picks.
    static void expectSyncBetween(const std::vector<Traced> &trace, const char *file,
                                  const std::function<bool(const Traced &)> &first,
                                  const std::function<bool(const Traced &)> &then, const char *rule)
    {
        for (std::size_t i = 0; i < trace.size(); ++i) {
            if (!first(trace[i]))
                continue;
            for (std::size_t j = i + 1; j < trace.size(); ++j) {
                if (trace[j].call == Call::Sync && name(trace[j]) == QLatin1String(file))
                    break;
                if (then(trace[j])) {
                    ADD_FAILURE() << rule << ": call " << i << " then call " << j
                                  << " without a sync between" << describe(trace);
                    return;
                }
            }
        }
    }

    void expectWholeAfterAPowerCut(const std::vector<Traced> &trace) const
    {
        const auto rows = [this](const Traced &c) { return writesRows(c); };
        // rows not yet counted may point at texts not yet on the disk
        const auto counted = [this](const Traced &c) {
            return writesCount(c) || writesCountedRow(c);
        };
        expectSyncBetween(trace, "loans.dbf", rows, writesCount,
                          "the rows reach the disk before the count that counts them");
        expectSyncBetween(trace, "loans.dbf", writesCount, rows,
                          "the count reaches the disk before the marks that show the rows");
        expectSyncBetween(trace, "loans.dbt", writesText, writesNextBlock,
                          "a text reaches the disk before the next free block past it");
        expectSyncBetween(trace, "loans.dbt", writesText, counted,
                          "a text reaches the disk before a counted row points at it");
        expectSyncBetween(trace, "loans.dbt", writesNextBlock, writesCount,
                          "the next free block reaches the disk before the rows are counted");
    }

    // Where the rows of the loans table begin and where those it counts
    // now end.
    void measureLoans()
    {
        const QByteArray dbf = readFile(QStringLiteral("loans.dbf"));
        const auto word = [&](int at) {
            return std::size_t(std::uint8_t(dbf[at])) | std::size_t(std::uint8_t(dbf[at + 1])) << 8;
        };
        m_headerLength = word(8);
        m_countedEnd = m_headerLength + (word(4) | word(6) << 16) * word(10);
    }

    std::size_t m_headerLength = 0;
    std::size_t m_countedEnd = 0;
};

TEST_F(SyncOrderTest, EveryWriteAPowerCutCouldReorderIsSyncedBeforeWhatDependsOnIt)
{
    for (const Append &append : appends()) {
        SCOPED_TRACE(append.name);
        auto table = makeLoans();
        measureLoans();
        const std::vector<Traced> trace = traced(append, *table);
        const auto count = [&](const std::function<bool(const Traced &)> &pick) {
            return std::count_if(trace.begin(), trace.end(), pick);
        };
        const long syncs = count([](const Traced &c) { return c.call == Call::Sync; });
        // what the rules hold to is there to hold to
        if (append.notes) {
            EXPECT_GT(count(writesText), 0);
        }
        if (append.rows > 0) {
            EXPECT_GT(count([this](const Traced &c) { return writesRows(c); }), 0);
            EXPECT_GT(count(writesCount), 0);
        }
        expectWholeAfterAPowerCut(trace);
        // many rows share their syncs
        if (append.rows > 1) {
            EXPECT_LT(syncs, append.rows / 10) << describe(trace);
        }
        table->close();
        EXPECT_EQ(openTable(QStringLiteral("loans.dbf"))->recordCount(), 2 + append.rows);
        QFile::remove(path(QStringLiteral("loans.dbf")));
        QFile::remove(path(QStringLiteral("loans.dbt")));
        QFile::remove(path(QStringLiteral("from.dbf")));
        QFile::remove(path(QStringLiteral("from.dbt")));
    }
}

// A bulk append longer than one piece in memory writes as it goes. Rows
// appended the usual way are counted piece by piece, each piece synced
// before its count; rows of sections count only at the end, and are synced
// then, their texts too, once for all the pieces.
TEST_F(SyncOrderTest, ALongBulkAppendSyncsOncePerCount)
{
    const int rows = 3000; // some 3 MB of rows, and 1.5 MB of texts
    for (const bool sections : {false, true}) {
        SCOPED_TRACE(sections ? "in sections" : "appended");
        QVector<FieldDef> wide = layout();
        for (int i = 0; i < 4; ++i)
            wide.append(FieldDef::text(QStringLiteral("TEXT%1").arg(i), 254));
        auto table = make(QStringLiteral("loans.dbf"), wide);
        measureLoans();
        filecalls::startTrace();
        if (sections)
            table->beginBulkAppend(QList<qint64>{rows / 2, rows / 2});
        else
            table->beginBulkAppend(rows);
        for (int n = 0; n < rows; ++n) {
            if (sections)
                table->setBulkSection(n % 2);
            table->append();
            table->field(0).setAsString(id(n));
            table->field(1).setAsString(note(n));
            table->field(2).setAsString(QString(200, u'x'));
            table->post();
        }
        table->endBulkAppend();
        const std::vector<Traced> trace = filecalls::endTrace();
        expectWholeAfterAPowerCut(trace);
        const auto counts = std::count_if(trace.begin(), trace.end(), writesCount);
        const auto texts = std::count_if(trace.begin(), trace.end(), writesText);
        const auto syncs = std::count_if(trace.begin(), trace.end(), [](const Traced &c) {
            return c.call == Call::Sync && (c.file.endsWith(QLatin1String(".dbf")) ||
                                            c.file.endsWith(QLatin1String(".dbt")));
        });
        EXPECT_GE(texts, 3) << "written as it goes" << describe(trace);
        EXPECT_EQ(counts, sections ? 1 : texts) << describe(trace);
        // two syncs for the texts, two for the rows, at each count, and
        // each file once more as the append commits
        EXPECT_EQ(syncs, 4 * counts + 2) << describe(trace);
        table->close();
        EXPECT_EQ(openTable(QStringLiteral("loans.dbf"))->recordCount(), rows);
        QFile::remove(path(QStringLiteral("loans.dbf")));
        QFile::remove(path(QStringLiteral("loans.dbt")));
    }
}

// A sync the disk refuses is a write that did not happen: the save fails
// with the message of a failed write, naming the file, and keeps none of
// what it was to add.
TEST_F(SyncOrderTest, ARefusedSyncFailsTheSaveAsARefusedWriteDoes)
{
    const Append post = appends().at(1); // a post with a note: syncs of both files
    std::vector<Traced> trace;
    {
        auto table = makeLoans();
        trace = traced(post, *table);
    }
    int syncs = 0;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        // the sync of the folder after the journal went comes after the
        // commit: the save stands whatever it answers
        if (trace[i].call != Call::Sync || i + 1 == trace.size())
            continue;
        ++syncs;
        SCOPED_TRACE(describe({trace[i]}));
        QFile::remove(path(QStringLiteral("loans.dbf")));
        QFile::remove(path(QStringLiteral("loans.dbt")));
        auto table = makeLoans();
        filecalls::arm(long(i) + 1, filecalls::Fault::Fail, EIO);
        try {
            post.run(*this, *table);
            ADD_FAILURE() << "the save went through";
        } catch (const Error &e) {
            // a table, or the folder that holds the journal (whose hidden
            // name tells the user nothing) or names it
            const QFileInfo file(trace[i].file);
            const bool journal = file.fileName().startsWith(QLatin1String(".zurnal-"));
            const QString named = journal ? folder() : trace[i].file;
            const auto place =
                journal || file.isDir() ? filecalls::Place::Folder : filecalls::Place::File;
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(named)) &&
                        e.message().contains(detail::systemReason(EIO, place)))
                << e.message().toStdString();
        }
        filecalls::disarm();
        table->cancel();
        EXPECT_EQ(column(*openTable(QStringLiteral("loans.dbf")), QStringLiteral("ID")),
                  (QStringList{QStringLiteral("jedna"), QStringLiteral("dve")}));
        addCard(*table, QStringLiteral("potom"), QStringLiteral("a"));
        EXPECT_EQ(column(*openTable(QStringLiteral("loans.dbf")), QStringLiteral("NOTE")),
                  (QStringList{QStringLiteral("první"), QString(), QStringLiteral("a")}));
    }
    EXPECT_GE(syncs, 3); // the text, the next free block, and the rows
}

} // namespace
} // namespace dbase::test
