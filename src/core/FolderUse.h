#pragma once

#include <QString>

#include <functional>

// The copies of the program that use one program folder, from any desktop
// and under any user: every copy holds a shared lock on the file
// ".Kazetovna2000.lock" in the folder for its whole run. Whatever clears or
// removes state the copies share (open marks, interrupted file swaps,
// temporary files) is done only by a copy that could take that lock
// exclusively first, so no other copy is using the folder meanwhile. The
// kernel drops the lock of a copy that ends in any way.
class TFolderUse
{
public:
    TFolderUse() = default;
    ~TFolderUse();
    TFolderUse(const TFolderUse &) = delete;
    TFolderUse &operator=(const TFolderUse &) = delete;

    // Joins the copies that use the folder. When no other copy uses it,
    // alone runs while the lock is held exclusively and the answer is true;
    // the lock is then shared like every other copy's. A copy that starts
    // while another one runs its alone waits for it to end. When the lock
    // file can be neither made nor opened for writing, this copy cannot
    // tell whether it is alone: it counts as not alone, and holds a shared
    // lock when it can.
    bool Join(const QString &folder, const std::function<void()> &alone = {});
    void Leave();
    bool IsJoined() const { return m_fd >= 0; }

    static QString LockPath(const QString &folder);

private:
    int m_fd = -1;
};
