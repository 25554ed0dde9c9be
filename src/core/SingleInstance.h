#pragma once

#include <QString>

// One copy of the program per user and desktop. Linux offers no search for a
// window by class and title, so a copy takes an exclusive lock on a per-user
// file of its display as the first thing it does, in one step, and holds it
// for its whole run: of two copies started at once exactly one gets it, and
// the other is the second copy. The kernel drops the lock when the holder
// ends, so a copy that crashed leaves nothing behind that would keep the next
// start out.
class TSingleInstance
{
public:
    // The lock file for this user on this display: in the user's runtime
    // folder (when that cannot be used, in a folder of the user's own),
    // named by the display without its screen number, so that each desktop
    // may run a copy.
    static QString DefaultLockPath();
    static QString DefaultLockPath(const QString &display);
    // The display the program shows on (X11's DISPLAY, else Wayland's).
    static QString CurrentDisplay();
    // Tests use a lock file of their own.
    static void SetLockPath(const QString &path);
    static QString LockPath();

    TSingleInstance() = default;
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance &) = delete;
    TSingleInstance &operator=(const TSingleInstance &) = delete;

    // Takes the lock; false when another holder has it (then nothing is held).
    // When the lock file cannot be made, no copy can be told apart, and this
    // one counts as the first.
    bool Acquire();
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    bool m_unlockable = false;
};
