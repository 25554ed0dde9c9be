#pragma once

#include "../ForkedChild.h"

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// Another process, forked from the test: it runs a piece of the test, gives
// its answer (one character) and then waits to be killed, holding whatever
// it took meanwhile. However the test ends, a failed assertion too, the
// child is killed and reaped with the object. What the child is to hold
// outlives the piece it runs: it is made with new and left to the kill.
class PausedChild
{
public:
    explicit PausedChild(const std::function<char()> &body)
    {
        int answer[2];
        if (::pipe(answer) != 0)
            return;
        m_pid = forkedchild::Start([&] {
            ::close(answer[0]);
            const char given = body();
            (void)!::write(answer[1], &given, 1);
            for (;;)
                ::pause();
            return 0;
        });
        ::close(answer[1]);
        m_answer = answer[0];
    }
    ~PausedChild()
    {
        Kill();
        if (m_answer >= 0)
            ::close(m_answer);
    }
    PausedChild(const PausedChild &) = delete;
    PausedChild &operator=(const PausedChild &) = delete;

    bool Started() const { return m_pid > 0; }

    // The child's answer, waited for; 0 when it ended without one.
    char Answer()
    {
        char given = 0;
        if (m_answer < 0 || ::read(m_answer, &given, 1) != 1)
            return 0;
        return given;
    }

    // Ends the child now, as a crash or a kill would.
    void Kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_answer = -1;
};

// Another process, forked from the test, that runs a piece of the test in
// which the file seam was armed to stop it (filecalls::Fault::Stop): it
// stops just before that call, holding its files and locks as a copy
// paused there would, while the test acts as another copy. However the
// test ends, the child is killed and reaped with the object.
class StoppedChild
{
public:
    // 'body' answers the child's exit code.
    explicit StoppedChild(const std::function<int()> &body) { m_pid = forkedchild::Start(body); }
    ~StoppedChild() { Kill(); }
    StoppedChild(const StoppedChild &) = delete;
    StoppedChild &operator=(const StoppedChild &) = delete;

    // Waits until the child stops; false when it ended first (it never
    // reached the call).
    bool Stopped()
    {
        int status = 0;
        if (m_pid <= 0 || ::waitpid(m_pid, &status, WUNTRACED) != m_pid)
            return false;
        if (WIFSTOPPED(status))
            return true;
        m_pid = -1;
        return false;
    }

    // Lets the stopped child go on until it stops again; false when it ended
    // first.
    bool Resume()
    {
        if (m_pid <= 0)
            return false;
        ::kill(m_pid, SIGCONT);
        return Stopped();
    }

    // Lets the stopped child go on to its end: its exit code, or -1 when it
    // did not end by itself.
    int Finish()
    {
        if (m_pid <= 0)
            return -1;
        ::kill(m_pid, SIGCONT);
        int status = 0;
        const bool reaped = ::waitpid(m_pid, &status, 0) == m_pid;
        m_pid = -1;
        return reaped && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Ends the child now, as a crash or a kill would.
    void Kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};
