#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace dbase {

// One change the user commits, over every table file it writes: a kill or a
// power cut at any point leaves every file as it was before or as the change
// makes it. Before a byte of a table file changes, its old bytes (and the
// old length of a file that grows) go into a rollback journal beside the
// tables, synced; the files are then written and synced, and removing the
// journal commits. Tables write within the transaction of their thread
// when one is open, and in one of their own otherwise.
//
// What it costs: a sync of the journal (and of its folder, when the journal
// is new) each time a write first needs old bytes, or bounds of a file's
// length, that the journal does not hold yet once a table file has been
// written; a sync of each table file written; and a sync of the folder
// after the journal goes. A table's .dbf and .dbt, the first and last
// bytes of every file joined, and the row a new row or an edit stores
// after its notes go into the journal in one batch. A change that goes on
// to write many regions scattered over its files, each first touched after
// a table write (many rows edited one after the other in one transaction),
// pays a sync of the journal for each of them.
//
// A transaction not committed when it goes is rolled back: every file it
// wrote gets its old bytes and length back, and the tables that had those
// files open read them again.
class Transaction
{
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Makes the change durable; throws Error (the change rolled back) when
    // it cannot. A transaction opened within another joins it, and its
    // commit leaves the outer one to commit.
    void commit();

    // Whether this thread is inside a transaction.
    static bool active();

    // Told when a change starts and stops waiting for another copy's
    // change of the same table (a busy cursor meanwhile).
    static void setLockWaitNotifier(std::function<void(bool waiting)> notifier);
    // Waits as a change waits for another copy's: tries at once, then again
    // and again, the notifier told, until the copies' wait is over. The
    // attempt answers whether it is done (a lock taken, or none to take);
    // false when it never was.
    static bool waitAsAChange(const std::function<bool()> &attempt);

    class Private;

private:
    Private *m_own = nullptr; // null when joined to an outer transaction
};

// The journals of the folder whose writers are gone: each is rolled back
// (the files it names get their old bytes and lengths) and removed; one
// that is not whole was written before any table byte changed, and is
// removed. A journal whose writer still runs is waited for a moment. The
// answer says what could not be put in order (one message each); the
// journals concerned stay for the next try.
QStringList RollBackAbandonedJournals(const QString &folder);

// The same, before a table file is opened or made: only the journals that
// name it count, and one whose writer still runs is waited for.
QStringList SettleJournalsBeforeUse(const QString &filePath);

// Whether the name is one of a rollback journal (".zurnal-XXXXXX").
bool IsRollbackJournalName(const QString &fileName);

namespace detail {

// How long a copy waits for another copy's change (Transaction::waitAsAChange,
// 3 s); tests shorten it.
void setLockWaitForTesting(int milliseconds);

} // namespace detail

} // namespace dbase
