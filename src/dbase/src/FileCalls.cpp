/*
 * Gives each file operation a hook that can trace it and can inject a planned fault. A caller
 * invokes a before function ahead of the real call; it records the call when tracing is on and
 * counts it. A nonzero return is the errno the caller should treat as that call's failure. The
 * plan comes from arm() or, once per process, from an environment variable of the form
 * kind:nth[:errno], and it covers a range of counted calls. Tracing collects Traced entries
 * between startTrace and endTrace.
 */
#include "dbase/FileCalls.h"

#include "SystemReason.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <atomic>
#include <csignal>
#include <limits>
#include <mutex>
#include <unistd.h>
#include <utility>

namespace dbase::filecalls {
namespace {

// Calls are numbered from 1 by every check. Calls numbered target through last fault, and a target
// of 0 means disarmed.
struct Plan
{
    std::atomic<long> calls{0};
    std::atomic<long> target{0};
    std::atomic<long> last{0}; // the last call that fails
    std::atomic<int> error{ENOSPC};
    std::atomic<Fault> fault{Fault::Fail};
};

// The flags are read without the lock for a cheap early exit, while the list is touched only under
// the lock.
struct Trace
{
    std::atomic<bool> on{false};
    std::atomic<bool> withBytes{false};
    std::mutex lock;
    std::vector<Traced> calls;
};

Trace &trace()
{
    static Trace t;
    return t;
}

// The bytes of a write, in one or two parts, copied only for a trace that
// keeps them.
struct Written
{
    std::string_view first;
    std::string_view second;
};

void record(Call call, const QString &file, std::size_t offset, std::size_t size,
            Place place = Place::File, const QString &target = QString(), Written bytes = {})
{
    Trace &t = trace();
    // Checked before the entry is built, so an untraced call costs only an atomic load.
    if (!t.on.load(std::memory_order_relaxed))
        return;
    Traced traced{call, file, offset, size, std::chrono::steady_clock::now(), place, target, {}};
    if (t.withBytes.load(std::memory_order_relaxed)) {
        traced.bytes = QByteArray(bytes.first.data(), qsizetype(bytes.first.size()));
        traced.bytes.append(bytes.second.data(), qsizetype(bytes.second.size()));
    }
    const std::lock_guard<std::mutex> hold(t.lock);
    // Checked again under the lock, so an entry built while endTrace ran is not added after
    // endTrace has taken the list.
    if (t.on)
        t.calls.push_back(std::move(traced));
}

Plan &plan()
{
    static Plan p;
    static std::once_flag fromEnvironment;
    std::call_once(fromEnvironment, [] {
        // For example, fail:3:5 fails the third counted call with error 5, and kill:5 kills the
        // process at the fifth. A malformed value leaves the plan disarmed.
        const QList<QByteArray> parts = qgetenv("KAZETOVNA_FILE_FAULT").split(':');
        if (parts.size() < 2)
            return;
        bool ok = false;
        const long nth = parts.at(1).toLong(&ok);
        if (!ok || nth < 1)
            return;
        if (parts.at(0) == "kill") {
            p.fault = Fault::Kill;
        } else if (parts.at(0) == "fail" || parts.at(0) == "short") {
            p.fault = parts.at(0) == "fail" ? Fault::Fail : Fault::Short;
            const int error = parts.size() > 2 ? parts.at(2).toInt() : 0;
            // A missing or nonpositive error falls back to ENOSPC.
            p.error = error > 0 ? error : ENOSPC;
        } else {
            return;
        }
        p.target = nth;
        // A fault planned from the environment hits one call only.
        p.last = nth;
    });
    return p;
}

// The fault planned for this call, if it is one of the armed ones.
bool armedNow(Plan &p)
{
    // Every check counts, armed or not, so count() tells how many calls ran.
    const long call = ++p.calls;
    const long target = p.target.load();
    if (target < 1 || call < target || call > p.last.load())
        return false;
    // Kill does not return. Stop suspends the process and, once it is continued, lets the call
    // proceed unharmed.
    if (p.fault == Fault::Kill)
        ::kill(::getpid(), SIGKILL);
    if (p.fault == Fault::Stop) {
        ::kill(::getpid(), SIGSTOP);
        return false;
    }
    return true;
}

} // namespace

int before()
{
    Plan &p = plan();
    return armedNow(p) ? p.error.load() : 0;
}

int before(Call call, const QString &file, std::size_t offset, std::size_t size)
{
    record(call, file, offset, size);
    return before();
}

int before(Call call, const QString &path, Place place, std::string_view bytes)
{
    record(call, path, 0, bytes.size(), place, QString(), {bytes, {}});
    return before();
}

int beforeRename(const QString &from, const QString &to)
{
    record(Call::Rename, from, 0, 0, Place::File, to);
    return before();
}

void alsoTraced(Call call, const QString &path, Place place)
{
    record(call, path, 0, 0, place);
}

int beforeWrite(const QString &file, std::size_t offset, std::size_t &size, std::string_view first,
                std::string_view second)
{
    record(Call::Write, file, offset, size, Place::File, QString(), {first, second});
    Plan &p = plan();
    if (!armedNow(p))
        return 0;
    // A short write reports half the requested size as written, so 4096 becomes 2048, together
    // with the error. A plain failure writes nothing.
    size = p.fault == Fault::Short ? size / 2 : 0;
    return p.error;
}

void arm(long nth, Fault fault, int error, long calls)
{
    Plan &p = plan();
    // Zeroing target first and setting it last keeps checks made meanwhile disarmed.
    p.target = 0;
    p.calls = 0;
    p.fault = fault;
    p.error = error > 0 ? error : ENOSPC;
    const long more = calls > 1 ? calls - 1 : 0;
    // last is nth + calls - 1, clamped at the long maximum. For example, nth 3 with calls 2 faults
    // calls 3 and 4.
    p.last = nth > std::numeric_limits<long>::max() - more ? std::numeric_limits<long>::max()
                                                           : nth + more;
    p.target = nth;
}

void disarm()
{
    Plan &p = plan();
    p.target = 0;
    p.calls = 0;
}

long count()
{
    return plan().calls;
}

void startTrace(bool withBytes)
{
    Trace &t = trace();
    const std::lock_guard<std::mutex> hold(t.lock);
    t.calls.clear();
    t.withBytes = withBytes;
    t.on = true;
}

std::vector<Traced> endTrace()
{
    Trace &t = trace();
    const std::lock_guard<std::mutex> hold(t.lock);
    t.on = false;
    // Hands over the collected entries and leaves the list empty.
    return std::exchange(t.calls, {});
}

QString reason(int error, Place place)
{
    return detail::systemReason(error, place);
}

} // namespace dbase::filecalls
