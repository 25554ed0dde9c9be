#pragma once

// A piece of a test run in a process of its own, forked from the test
// program. However the piece ends (it returns, throws, or fails an
// assertion) the child ends right there with _exit: it never returns into
// the test program, which would go on to run the rest of the suite a second
// time, over the same temporary folders. Nor does a child outlive the test
// program: it is killed when its parent goes, however that goes.

#include "dbase/FileCalls.h"

#include <csignal>
#include <functional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace forkedchild {

// The exit code of a child whose piece threw.
constexpr int kThrew = 125;

// Forks a child that runs the piece and ends with the piece's answer as its
// exit code (kThrew when it threw). The child's pid, or -1 when none could
// be made.
inline pid_t Start(const std::function<int()> &piece)
{
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    int code = kThrew;
    try {
        // A parent gone before the death signal was asked for sends none.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && ::getppid() == parent)
            code = piece();
    } catch (...) {
    }
    ::_exit(code);
}

// How a child ended.
enum class End {
    Done,   // its piece answered true
    Failed, // its piece answered false
    Threw,  // its piece threw
    Killed, // by SIGKILL, the file seam's kill among others
    Other,  // any other signal or code, or no child at all
};

// Waits for the child to end; how it ended.
inline End Wait(pid_t pid)
{
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid)
        return End::Other;
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGKILL ? End::Killed : End::Other;
    switch (WEXITSTATUS(status)) {
    case 0:
        return End::Done;
    case 1:
        return End::Failed;
    case kThrew:
        return End::Threw;
    default:
        return End::Other;
    }
}

// Runs the piece in a child whose piece answers whether it did its work,
// and waits for it to end.
inline End Run(const std::function<bool()> &piece)
{
    return Wait(Start([&] { return piece() ? 0 : 1; }));
}

// Runs the piece in a child that is killed just before its nth file call,
// as a kill or a power cut would stop a copy of the program there: Killed
// when the piece got that far, otherwise how it ended.
inline End RunKilledAt(long nth, const std::function<bool()> &piece)
{
    return Run([&] {
        dbase::filecalls::arm(nth, dbase::filecalls::Fault::Kill);
        return piece();
    });
}

} // namespace forkedchild
