// What a power cut can leave of a change: only the writes a sync made reach
// the disk, and of those after the last sync any part, in any order. Every
// change runs in a transaction whose rollback journal holds, synced, the old
// bytes of each region a table write changes and the old length of each
// file it writes before that write is made: the order in which the tables'
// own writes reach the disk then matters not, and no table is synced before
// the transaction commits. The engine's file calls are traced with their
// bytes through the file seam and held to that rule, and the syncs each
// change pays are counted, for they are what a save costs on a busy disk.
#include "TestTables.h"

#include "Journaling.h"
#include "SystemReason.h"
#include "dbase/FileCalls.h"
#include "dbase/Transaction.h"

#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <map>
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

    struct Change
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
    // Three saves in one transaction, with notes of 1,500, 10 and 10
    // characters: the first grows the note file by three blocks, the second
    // past that and so its bounds to six, and the third fits within them,
    // giving the journal nothing of its own to write before its row.
    static void threeNotes(Table &table, bool asNewRows)
    {
        Transaction change;
        const int lengths[] = {1500, 10, 10};
        for (int i = 0; i < 3; ++i) {
            if (asNewRows) {
                table.append();
                table.fieldByName(QStringLiteral("ID")).setAsString(id(i));
            } else {
                table.gotoBookmark(30 + 10 * i);
                table.edit();
            }
            table.fieldByName(QStringLiteral("NOTE")).setAsString(QString(lengths[i], u'p'));
            table.post();
        }
        change.commit();
    }
    static QString note(int n) { return QStringLiteral("poznámka %1").arg(n); }
    static void editCard(Table &table, int record, const char *field, const QString &value)
    {
        table.gotoBookmark(record);
        table.edit();
        table.fieldByName(QLatin1String(field)).setAsString(value);
        table.post();
    }

    static QList<Change> changes()
    {
        return {
            {"a single post", [](SyncOrderTest &, Table &t) { addCard(t, id(1), {}); }, 1, false},
            {"a post with a note", [](SyncOrderTest &, Table &t) { addCard(t, id(1), note(1)); },
             1},
            {"a note given by an edit",
             [](SyncOrderTest &, Table &t) { editCard(t, 0, "NOTE", note(0)); }, 0},
            {"an edit", [](SyncOrderTest &, Table &t) { editCard(t, 1, "ID", id(7)); }, 0, false},
            {"a delete",
             [](SyncOrderTest &, Table &t) {
                 t.gotoBookmark(1);
                 t.deleteRecord();
             },
             0, false},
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
                 test.startTrace(); // the destination's calls alone
                 move.execute();
             },
             200},
            {"three notes given by edits in one transaction",
             [](SyncOrderTest &test, Table &t) {
                 // rows far from both ends of the file, whose old bytes the
                 // journal takes only as each save comes
                 t.beginBulkAppend(100);
                 for (int n = 0; n < 100; ++n)
                     addCard(t, id(n), {});
                 t.endBulkAppend();
                 test.startTrace();
                 threeNotes(t, false);
             },
             100},
            {"three new rows with notes in one transaction",
             [](SyncOrderTest &, Table &t) { threeNotes(t, true); }, 3},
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

    // Traces the calls from here on, the table files' lengths taken first.
    void startTrace()
    {
        m_lengths.clear();
        // by their names, which no two files share in these tests
        for (QDirIterator it(folder(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QFileInfo file = it.nextFileInfo();
            m_lengths[file.fileName()] = std::uint64_t(file.size());
        }
        filecalls::startTrace(true);
    }

    std::vector<Traced> traced(const Change &change, Table &table)
    {
        startTrace();
        change.run(*this, table);
        return filecalls::endTrace();
    }

    static QString name(const Traced &call) { return QFileInfo(call.file).fileName(); }
    static bool isJournal(const Traced &call) { return name(call).startsWith(u".zurnal-"); }
    static bool isTable(const Traced &call)
    {
        return call.place == filecalls::Place::File && !isJournal(call) &&
               (name(call).endsWith(u".dbf") || name(call).endsWith(u".dbt"));
    }

    static std::string describe(const std::vector<Traced> &trace)
    {
        std::string out;
        for (const Traced &call : trace) {
            const char *kind = call.call == Call::Write      ? "write"
                               : call.call == Call::Sync     ? "sync"
                               : call.call == Call::Rename   ? "rename"
                               : call.call == Call::Remove   ? "remove"
                               : call.call == Call::Truncate ? "truncate"
                                                             : "other";
            out += std::string("\n  ") + kind + ' ' + name(call).toStdString();
            if (call.call == Call::Write || call.call == Call::Truncate)
                out += " at " + std::to_string(call.offset) + ", " + std::to_string(call.size);
        }
        return out;
    }

    // Each write or cut of a table file comes after a journal of its folder,
    // synced under its own name, names the file with its length before the
    // change, bounds its length so that the call's stays within, and holds
    // the old bytes the call changes; and no table file is synced before its
    // last write of the change.
    void expectJournaledBeforeEveryTableWrite(const std::vector<Traced> &trace)
    {
        struct Journal
        {
            QString folder;
            QByteArray bytes;
            QByteArray synced;
            bool named = false;
            bool nameSynced = false;
            std::map<QString, std::uint64_t> lengths; // of the files as it began
        };
        std::map<QString, Journal> journals; // by their path of now
        std::map<QString, std::uint64_t> lengths = m_lengths;
        std::map<QString, std::size_t> syncedAt; // each table's last sync in this change
        int tableWrites = 0;
        for (std::size_t i = 0; i < trace.size(); ++i) {
            const Traced &call = trace[i];
            const QString file = name(call);
            const QString folder = QFileInfo(call.file).absolutePath();
            if (isJournal(call)) {
                if (call.call == Call::Write) {
                    Journal &journal = journals[call.file];
                    if (journal.bytes.isEmpty()) {
                        journal.folder = folder;
                        journal.lengths = lengths;
                    }
                    if (std::size_t(journal.bytes.size()) < call.offset + call.size)
                        journal.bytes.resize(qsizetype(call.offset + call.size));
                    journal.bytes.replace(qsizetype(call.offset), call.bytes.size(), call.bytes);
                } else if (call.call == Call::Sync) {
                    journals[call.file].synced = journals[call.file].bytes;
                } else if (call.call == Call::Rename) {
                    Journal moved = journals[call.file];
                    journals.erase(call.file);
                    moved.named = true;
                    moved.nameSynced = false;
                    journals[call.target] = moved;
                } else if (call.call == Call::Remove) {
                    journals.erase(call.file); // the commit: a new change begins
                    syncedAt.clear();
                }
                continue;
            }
            if (call.call == Call::Sync && call.place == filecalls::Place::Folder) {
                for (auto &[path, journal] : journals)
                    journal.nameSynced = journal.nameSynced || journal.folder == call.file;
                continue;
            }
            if (!isTable(call))
                continue;
            if (call.call == Call::Sync) {
                syncedAt[file] = i;
                continue;
            }
            if (call.call != Call::Write && call.call != Call::Truncate)
                continue;
            ++tableWrites;
            if (syncedAt.count(file)) {
                ADD_FAILURE() << "call " << i << " writes " << file.toStdString()
                              << " after its sync " << syncedAt[file]
                              << " within one change: a sync that only orders" << describe(trace);
                return;
            }
            std::uint64_t begin = call.offset;
            std::uint64_t end = call.call == Call::Write ? call.offset + call.size : 0;
            if (call.call == Call::Truncate)
                std::swap(begin, end);
            std::string wrong = "no journal named and synced in its folder";
            for (const auto &[path, journal] : journals) {
                if (journal.folder != folder || !journal.named || !journal.nameSynced)
                    continue;
                const detail::JournalImage image = detail::readJournal(journal.synced);
                wrong = "the synced journal does not name the file";
                for (std::uint32_t f = 0; f < image.files.size(); ++f) {
                    if (image.files[f].name != file)
                        continue;
                    const std::uint64_t old = image.files[f].oldLength;
                    const auto length = journal.lengths.find(file);
                    if (old != (length == journal.lengths.end() ? 0 : length->second)) {
                        wrong = "the journal gives the file another old length";
                        break;
                    }
                    // a write reaches 'end', a cut leaves 'begin'
                    const std::uint64_t shortest = call.call == Call::Truncate ? begin : old;
                    const std::uint64_t longest = call.call == Call::Truncate ? begin : end;
                    if (!image.files[f].bounded || image.files[f].least > shortest ||
                        image.files[f].most < longest) {
                        wrong = "the synced journal does not bound the file's length so far";
                        break;
                    }
                    wrong = "the synced journal lacks old bytes the call changes";
                    // the old bytes from 'begin' to the old end, or to 'end'
                    std::uint64_t from = begin;
                    const std::uint64_t to = call.call == Call::Truncate ? old : std::min(end, old);
                    for (bool grew = true; grew && from < to;) {
                        grew = false;
                        for (const detail::JournalImage::Region &r : image.regions) {
                            if (r.file == f && r.offset <= from &&
                                r.offset + std::uint64_t(r.bytes.size()) > from) {
                                from = r.offset + std::uint64_t(r.bytes.size());
                                grew = true;
                            }
                        }
                    }
                    if (from >= to)
                        wrong.clear();
                    break;
                }
                if (wrong.empty())
                    break;
            }
            if (!wrong.empty()) {
                ADD_FAILURE() << "call " << i << " (" << file.toStdString() << " at " << begin
                              << "): " << wrong << describe(trace);
                return;
            }
            if (call.call == Call::Write)
                lengths[file] = std::max(lengths[file], end);
            else
                lengths[file] = begin;
        }
        EXPECT_GT(tableWrites, 0);
    }

    static long syncsIn(const std::vector<Traced> &trace)
    {
        return long(std::count_if(trace.begin(), trace.end(),
                                  [](const Traced &c) { return c.call == Call::Sync; }));
    }

    std::map<QString, std::uint64_t> m_lengths;
};

TEST_F(SyncOrderTest, EveryTableWriteFollowsTheSyncedJournalThatGuardsIt)
{
    for (const Change &change : changes()) {
        SCOPED_TRACE(change.name);
        auto table = makeLoans();
        const std::vector<Traced> trace = traced(change, *table);
        expectJournaledBeforeEveryTableWrite(trace);
        // what the rule holds to is there to hold to
        const auto writes = [&](const char *file) {
            return std::count_if(trace.begin(), trace.end(), [&](const Traced &c) {
                return c.call == Call::Write && name(c) == QLatin1String(file);
            });
        };
        EXPECT_GT(writes("loans.dbf"), 0);
        if (change.notes) {
            EXPECT_GT(writes("loans.dbt"), 0);
        }
        // the rows of a long run share their syncs
        if (change.rows >= 200) {
            EXPECT_LT(syncsIn(trace), change.rows / 10) << describe(trace);
        }
        table->close();
        EXPECT_EQ(openTable(QStringLiteral("loans.dbf"))->recordCount(),
                  2 + change.rows - (QLatin1String(change.name) == "a delete" ? 1 : 0));
        QFile::remove(path(QStringLiteral("loans.dbf")));
        QFile::remove(path(QStringLiteral("loans.dbt")));
        QFile::remove(path(QStringLiteral("from.dbf")));
        QFile::remove(path(QStringLiteral("from.dbt")));
    }
}

// A bulk append longer than one piece in memory writes as it goes, within
// the one transaction it keeps: each file is synced once, as it commits,
// however many pieces it wrote.
TEST_F(SyncOrderTest, ALongBulkAppendSyncsEachFileOnce)
{
    const int rows = 3000; // some 3 MB of rows, and 1.5 MB of texts
    for (const bool sections : {false, true}) {
        SCOPED_TRACE(sections ? "in sections" : "appended");
        QVector<FieldDef> wide = layout();
        for (int i = 0; i < 4; ++i)
            wide.append(FieldDef::text(QStringLiteral("TEXT%1").arg(i), 254));
        auto table = make(QStringLiteral("loans.dbf"), wide);
        startTrace();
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
        expectJournaledBeforeEveryTableWrite(trace);
        const auto texts = std::count_if(trace.begin(), trace.end(), [](const Traced &c) {
            return c.call == Call::Write && name(c) == QLatin1String("loans.dbt") &&
                   c.offset >= 512;
        });
        const auto tableSyncs = std::count_if(trace.begin(), trace.end(), [](const Traced &c) {
            return c.call == Call::Sync && isTable(c);
        });
        EXPECT_GE(texts, 3) << "written as it goes" << describe(trace);
        EXPECT_EQ(tableSyncs, 2) << describe(trace);
        table->close();
        EXPECT_EQ(openTable(QStringLiteral("loans.dbf"))->recordCount(), rows);
        QFile::remove(path(QStringLiteral("loans.dbf")));
        QFile::remove(path(QStringLiteral("loans.dbt")));
    }
}

// What a committed change pays: a sync of the journal (and of the folder
// that names it, the journal being new) for each batch of old bytes that
// must reach the disk before a write, one sync of each table file written,
// and one of the folder after the journal goes. A table's .dbf and .dbt go
// into the journal together, and so does a row an edit stores after its
// note; a table that joins once another was written needs a batch of its
// own, and so does a row first changed after a table write.
TEST_F(SyncOrderTest, AChangePaysOneSyncPerJournalBatchPerFileWrittenAndForTheFolder)
{
    // Loans and cassettes with notes and an address book; each of 120
    // rows, the row changed far from both ends of its file.
    struct Tables
    {
        std::unique_ptr<Table> loans, cassettes, book;
    };
    struct Case
    {
        const char *name;
        std::function<void(Tables &)> run;
        long syncs;
    };
    const auto lend = [](Tables &t, const char *mark) {
        editCard(*t.cassettes, 60, "ID", QLatin1String(mark));
    };
    const Case cases[] = {
        {"a new card", [](Tables &t) { addCard(*t.loans, id(1), {}); }, 4},
        {"a new card with a note", [](Tables &t) { addCard(*t.loans, id(1), note(1)); }, 5},
        {"an edit", [](Tables &t) { editCard(*t.loans, 60, "ID", id(2)); }, 4},
        {"an edit of a note", [](Tables &t) { editCard(*t.loans, 60, "NOTE", note(2)); }, 5},
        {"a delete",
         [](Tables &t) {
             t.loans->gotoBookmark(60);
             t.loans->deleteRecord();
         },
         4},
        {"a card deleted and another added with a note",
         [](Tables &t) {
             Transaction change;
             t.loans->gotoBookmark(60);
             t.loans->deleteRecord();
             addCard(*t.loans, id(1), note(1));
             change.commit();
         },
         // the note's file grows past the bounds the delete's batch gave
         // it: they reach the journal before it does
         6},
        {"two cards far apart edited in one transaction",
         [](Tables &t) {
             Transaction change;
             editCard(*t.loans, 30, "ID", id(2));
             editCard(*t.loans, 90, "ID", id(3));
             change.commit();
         },
         5},
        {"a card and its cassette's mark",
         [&](Tables &t) {
             Transaction change;
             addCard(*t.loans, id(1), {});
             lend(t, "pujceno");
             change.commit();
         },
         6},
        {"a card deleted and its cassette's mark cleared",
         [&](Tables &t) {
             Transaction change;
             t.loans->gotoBookmark(60);
             t.loans->deleteRecord();
             lend(t, "");
             change.commit();
         },
         6},
        {"a card, its cassette's mark and an address book's flag",
         [&](Tables &t) {
             Transaction change;
             addCard(*t.loans, id(1), {});
             lend(t, "pujceno");
             t.book->gotoBookmark(60);
             t.book->writeFlagInPlace(t.book->fieldByName(QStringLiteral("X1")), true);
             change.commit();
         },
         8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Tables t;
        t.loans = make(QStringLiteral("loans.dbf"), layout());
        t.cassettes = make(QStringLiteral("cassettes.dbf"), layout());
        t.book = make(QStringLiteral("book.dbf"), {FieldDef::text(QStringLiteral("NAME"), 20),
                                                   FieldDef::logical(QStringLiteral("X1"))});
        for (int n = 0; n < 120; ++n) {
            addCard(*t.loans, id(n), note(n));
            addCard(*t.cassettes, id(n), {});
            t.book->append();
            t.book->field(0).setAsString(id(n));
            t.book->post();
        }
        startTrace();
        c.run(t);
        const std::vector<Traced> trace = filecalls::endTrace();
        EXPECT_EQ(syncsIn(trace), c.syncs) << describe(trace);
        expectJournaledBeforeEveryTableWrite(trace);
        t.loans.reset();
        t.cassettes.reset();
        t.book.reset();
        for (const char *file :
             {"loans.dbf", "loans.dbt", "cassettes.dbf", "cassettes.dbt", "book.dbf"})
            QFile::remove(path(QLatin1String(file)));
    }
}

// A sync the disk refuses is a write that did not happen: the save fails
// with the message of a failed write, naming the file, and keeps none of
// what it was to add.
TEST_F(SyncOrderTest, ARefusedSyncFailsTheSaveAsARefusedWriteDoes)
{
    const Change post = changes().at(1); // a post with a note: syncs of both files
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
    EXPECT_GE(syncs, 4); // the journal, its folder, the rows and the texts
}

} // namespace
} // namespace dbase::test
