#pragma once

#include <QCursor>
#include <QGuiApplication>

// The wait cursor over every window of the program for as long as it
// lives, and the cursor before it again after, however the work ends: for
// work that keeps the GUI thread with no progress window shown, so that the
// user sees the program at work rather than a still picture of what was
// last painted.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
