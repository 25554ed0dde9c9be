#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A key of the product ini that a swap writes as its last step: an
// optional database's name changes together with its files.
struct IniChange
{
    QString section;
    QString key;
    QString value;
};

// Replaces files of the program folder's Data in one step that neither a
// failure nor a kill leaves half done. The working files go aside into a
// new folder Data/.puvodni-XXXXXX, the new files are renamed in, and only
// then are the old ones removed. Every file that goes is locked first
// (dbase::tablelocks::kInUse, exclusively): while another copy has one open
// nothing changes. Only then are the rollback journals a save left in these
// tables played back into the old files, so that no copy's change of them
// begins in between. Before the first rename the whole plan is written to a
// journal in that folder and synced, together with the new files (given the
// mode of the files they replace) and the folders; the old files' renames
// are synced before the first new file comes in, and no new file replaces
// one that appeared meanwhile. The swap counts as done once its journal is
// removed, or, for a swap with an ini change, once the ini holds the new
// value. A failure the program sees takes the renames back at once, a
// table's old files only once all of its new ones left.
//
// The journal is locked by its writer from before it carries its name until
// the swap is over, and the lock ends with the writer however it ends: a
// journal whose lock is free was left by a run that ended half-way, and any
// copy settles it (SettleSwapsBeforeUse) before it touches the files it
// names, whether or not other copies run. The new files may come only from
// the swap folders in Data (.sablona-XXXXXX, .prevod-XXXXXX).
class TableSwap
{
public:
    explicit TableSwap(const QString &dataFolder);

    // A working file of Data (its name as spelled there) that goes.
    void PutAside(const QString &name);
    // A new file, renamed in as Data's file of that name; the new files come
    // in after every working file went aside, in the order given.
    void BringIn(const QString &newFile, const QString &name);
    void WriteLast(const IniChange &change);

    // False on failure, with the reason (naming the file) in failure. Every
    // file is then as it was, unless taking a rename back failed as well:
    // then unchanged is set false, the reason says where the old files are,
    // and the new files' folder must be kept for the settling.
    bool Run(QString *failure, bool *unchanged = nullptr);

private:
    QString m_data;
    QStringList m_aside;
    QList<std::pair<QString, QString>> m_incoming;
    std::optional<IniChange> m_last;
};

// Settling takes back every rename of an interrupted swap, or finishes the
// swap when its ini change was made, never moving a file out of Data then.
// It never moves or removes a file that is not where the journal says, nor
// anything but a plain file, nor any file at a new file's name but the very
// one the swap brought in (the journal records its length and time and a
// checksum of a sample of its bytes, which still tell it where its inode
// changed; one written by an earlier version without them trusts the
// name): a file found where an old one is to return, another file where a
// new one was, or a table whose files would be of two versions, is a
// conflict, and the journal and its folders stay with all the files, one
// message naming them, a table file with its memo file. A journal that
// names anything but plain files of Data and of the swap's own folders, or
// is no plain file of a journal's size, is damaged: nothing is moved, and
// it stays. Of a settled swap's folders, the files its journal names are
// removed, and a folder only when nothing else is left in it.

// What a start alone on the program folder does with Data before anything
// reads it: settles every interrupted swap, then clears the swaps' folders
// (.puvodni-*, .sablona-*, .prevod-*) that no journal kept needs of the
// table files and journals a swap leaves, and removes them when nothing
// else is in them. A swap that cannot be settled is tried again at the next
// start; the answer says which and why, one message each, and names the
// swap folders that stay for what else is in them. A journal of another
// user that this copy may not lock is left to that user's copy.
QStringList SettleInterruptedSwaps(const QString &dataFolder);

// For a copy about to open, make or replace table files of Data with these
// base names (letter case aside), while other copies may run: settles every
// swap of them whose writer is gone, and waits for one another copy is
// running as a change waits for another copy's (the same wait, under the
// busy cursor). Answers why the files may not be used yet (a swap of
// them that cannot be settled, or one still running, or a damaged journal
// that names them, with the folder of their originals), else an empty
// string.
QString SettleSwapsBeforeUse(const QString &dataFolder, const QStringList &baseNames);

// The points of a settling a test may act at, as another copy or the user
// could meanwhile: between opening a journal and trying its lock (each try),
// and between planning the renames and making them.
enum class SettleStep { BeforeLock, BeforeRenames };
void SetSettleStepForTesting(std::function<void(SettleStep)> hook);
// How long a copy waits for a swap another copy is running: the copies'
// wait for one another's changes (3 s), which tests shorten.
void SetWaitForWriterForTesting(int milliseconds);
