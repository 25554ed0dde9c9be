#pragma once

#include <QString>

// The mark that a copy of the program has its main window open. Linux offers
// no search for a window by class and title, so the first copy holds an
// exclusive lock on a per-user file while its main window exists. The kernel
// drops the lock when the holder ends, so a copy that crashed leaves nothing
// behind that would keep the next start out.
class TSingleInstance
{
public:
    // The lock file for this user on this display: in the user's runtime
    // folder, named by the display, so that each desktop may run a copy.
    static QString DefaultLockPath();
    static QString DefaultLockPath(const QString &display);
    // The display the program shows on (X11's DISPLAY, else Wayland's).
    static QString CurrentDisplay();
    // Tests use a lock file of their own.
    static void SetLockPath(const QString &path);
    static QString LockPath();

    // True when another holder has the lock now. Does not take it.
    static bool OtherCopyRunning();

    TSingleInstance() = default;
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance &) = delete;
    TSingleInstance &operator=(const TSingleInstance &) = delete;

    // Takes the lock; false when another holder has it (then nothing is held).
    bool Acquire();
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
