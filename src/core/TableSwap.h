#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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
// then are the old ones removed. Before the first rename the whole plan is
// written to a journal in that folder and synced, together with the new
// files and the folders: a run that ends half-way leaves the journal, and
// the next start alone on the program folder (SettleInterruptedSwaps) takes
// every rename back. The swap counts as done once its journal is removed,
// or, for a swap with an ini change, once the ini holds the new value: such
// a swap is finished instead. A failure the program sees takes the renames
// back at once.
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
    // and the new files' folder must be kept for the next start.
    bool Run(QString *failure, bool *unchanged = nullptr);

private:
    struct Move
    {
        QString from;
        QString to;
        bool incoming;
    };

    QString m_data;
    QStringList m_aside;
    QList<std::pair<QString, QString>> m_incoming;
    std::optional<IniChange> m_last;
};

// What a start alone on the program folder does with Data before anything
// reads it: takes back every swap a kill interrupted (or finishes one whose
// ini change was made), then removes the swaps' folders (.puvodni-*,
// .sablona-*, .prevod-*). A swap that cannot be settled keeps its folders
// and is tried again at the next start; the answer says which and why, one
// message each.
QStringList SettleInterruptedSwaps(const QString &dataFolder);
