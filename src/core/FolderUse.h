#pragma once

#include <QString>

#include <functional>
#include <memory>

class QFileSystemWatcher;

// The copies of the program that use one program folder, from any desktop
// and under any user: every copy holds a shared lock on the file
// ".Kazetovna2000.lock" in the folder for its whole run. Whatever clears or
// removes state the copies share (open marks, interrupted file swaps,
// temporary files) is done only by a copy that could take that lock
// exclusively first, so no other copy is using the folder meanwhile. The
// kernel drops the lock of a copy that ends in any way.
//
// The lock counts only while every copy locks the same file. A sync or
// backup tool may remove or replace the file while copies run: a copy that
// then starts would lock a file of its own, find itself alone and clean up
// under the running ones. So a copy checks that the file it locked is still
// the one at the path, and a running copy follows the file at the path when
// it changes (with an application object, a file watcher calls Recheck).
// Until it has, the folder itself tells: every copy also holds a shared
// flock on the program folder, which no tool can remove, and a copy counts
// as alone only when it can take that one exclusively too.
class TFolderUse
{
public:
    TFolderUse();
    ~TFolderUse();
    TFolderUse(const TFolderUse &) = delete;
    TFolderUse &operator=(const TFolderUse &) = delete;

    // Joins the copies that use the folder. When no other copy uses it,
    // alone runs while the lock is held exclusively and the answer is true;
    // the lock is then shared like every other copy's. A copy that starts
    // while another one runs its alone waits for it to end. When the lock
    // file can be neither made nor opened for writing, this copy cannot
    // tell whether it is alone: it counts as not alone, and holds a shared
    // lock when it can. On a file system that takes no such locks, no copy
    // can tell another: this one is lone, counts as alone and holds nothing.
    bool Join(const QString &folder, const std::function<void()> &alone = {});
    void Leave();
    bool IsJoined() const { return m_fd >= 0; }
    bool IsLone() const { return m_lone; }

    // Runs alone, as Join does, when no other copy uses the folder now, and
    // answers whether it could; a copy that starts meanwhile waits for it.
    // Without the lock (not joined) nothing runs; a lone copy always runs it.
    bool RunAlone(const std::function<void()> &alone);

    // When the lock file at the path is no longer the one this copy locked
    // (removed, or replaced by another file), locks the one at the path,
    // made anew when it is missing, and lets go of the old one.
    void Recheck();

    static QString LockPath(const QString &folder);

    // The use of the program folder by this run, for the code that must
    // know whether other copies share it; nullptr before main sets it.
    static TFolderUse *OfThisRun();
    static void SetOfThisRun(TFolderUse *use);

    // Tests stand between the opening of the lock file and its locking.
    static void SetBeforeLockForTesting(std::function<void()> hook);

private:
    void Watch();

    // Whether the folder's own lock can be had exclusively; the shared one
    // is held again after, whatever the answer.
    bool FolderFree();

    QString m_folder;
    int m_fd = -1;
    int m_folderFd = -1; // the program folder, flocked shared
    bool m_lone = false;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
};
