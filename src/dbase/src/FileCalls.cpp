#include "dbase/FileCalls.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <atomic>
#include <csignal>
#include <mutex>
#include <unistd.h>

namespace dbase::filecalls {
namespace {

struct Plan
{
    std::atomic<long> calls{0};
    std::atomic<long> target{0};
    std::atomic<int> error{ENOSPC};
    std::atomic<Fault> fault{Fault::Fail};
};

Plan &plan()
{
    static Plan p;
    static std::once_flag fromEnvironment;
    std::call_once(fromEnvironment, [] {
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
            p.error = error > 0 ? error : ENOSPC;
        } else {
            return;
        }
        p.target = nth;
    });
    return p;
}

// The fault planned for this call, if it is the armed one.
bool armedNow(Plan &p)
{
    const long call = ++p.calls;
    if (call != p.target.load())
        return false;
    if (p.fault == Fault::Kill)
        ::kill(::getpid(), SIGKILL);
    return true;
}

} // namespace

int before()
{
    Plan &p = plan();
    return armedNow(p) ? p.error.load() : 0;
}

int beforeWrite(std::size_t &size)
{
    Plan &p = plan();
    if (!armedNow(p))
        return 0;
    size = p.fault == Fault::Short ? size / 2 : 0;
    return p.error;
}

void arm(long nth, Fault fault, int error)
{
    Plan &p = plan();
    p.target = 0;
    p.calls = 0;
    p.fault = fault;
    p.error = error > 0 ? error : ENOSPC;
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

} // namespace dbase::filecalls
