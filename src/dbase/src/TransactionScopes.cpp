// The faces of a transaction: the caller's Transaction, the engine's own
// scope around each change, and the one a bulk append keeps across calls.
// Each thread has at most one transaction; the faces within it join it.

#include "TransactionWriter.h"

#include "PosixFile.h"
#include "dbase/Error.h"
#include "dbase/TableLocks.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace dbase {

using namespace detail::journal;

namespace {

thread_local Transaction::Private *t_current = nullptr;

// Commits the transaction, or rolls it back when it cannot, and lets it go
// either way.
void commitOrRollBack(Transaction::Private *transaction)
{
    try {
        transaction->commit();
    } catch (...) {
        transaction->rollback();
        delete transaction;
        throw;
    }
    delete transaction;
}

} // namespace

Transaction::Transaction()
{
    if (t_current)
        return;
    m_own = new Private;
    t_current = m_own;
}

Transaction::~Transaction()
{
    if (!m_own)
        return;
    t_current = nullptr;
    m_own->rollback();
    delete m_own;
}

void Transaction::commit()
{
    if (!m_own)
        return;
    t_current = nullptr;
    commitOrRollBack(std::exchange(m_own, nullptr));
}

bool Transaction::active()
{
    return t_current != nullptr;
}

detail::WriteScope::WriteScope(Transaction::Private *resumed) : m_previous(t_current)
{
    if (t_current)
        return;
    if (resumed) {
        m_resumed = true;
        t_current = resumed;
        return;
    }
    m_own = new Transaction::Private;
    t_current = m_own;
}

detail::WriteScope::~WriteScope()
{
    t_current = m_previous;
    if (m_own) {
        m_own->rollback();
        delete m_own;
    }
}

void detail::WriteScope::commit()
{
    if (!m_own)
        return;
    t_current = m_previous;
    commitOrRollBack(std::exchange(m_own, nullptr));
}

detail::KeptTransaction::KeptTransaction() : state(new Transaction::Private)
{
}

detail::KeptTransaction::~KeptTransaction()
{
    if (!state)
        return;
    state->rollback();
    delete state;
}

void detail::KeptTransaction::commit()
{
    commitOrRollBack(std::exchange(state, nullptr));
}

void detail::journaling::beforeWrite(const PosixFile &file, std::size_t offset, std::size_t size)
{
    if (t_current)
        t_current->beforeWrite(file, offset, std::uint64_t(offset) + size);
}

void detail::journaling::expect(const PosixFile &file, std::size_t offset, std::size_t size)
{
    if (t_current && file.isOpen() && file.isWritable())
        t_current->expect(file, offset, std::uint64_t(offset) + size);
}

bool detail::journaling::guarded(const PosixFile &file)
{
    return t_current && !file.isBuiltAside();
}

bool detail::journaling::beforeCut(const PosixFile &file, std::size_t size)
{
    return !t_current || t_current->beforeCut(file, size);
}

void detail::journaling::enlist(const PosixFile &file)
{
    if (t_current && !file.isBuiltAside() && file.isWritable())
        t_current->enlist(file);
}

bool detail::journaling::shareInUse(const PosixFile &file)
{
    if (!file.isOpen())
        return true;
    if (!lockWaiting(file.descriptor(), F_RDLCK, tablelocks::kInUse, 1))
        throw Error(QStringLiteral("Tabulku %1 právě nahrazuje jiná spuštěná kopie programu. "
                                   "Zkuste to prosím za chvíli znovu.")
                        .arg(native(file.path())));
    struct stat st;
    return ::stat(QFile::encodeName(file.path()).constData(), &st) != 0 ||
           (st.st_dev == file.device() && st.st_ino == file.inode());
}

bool detail::journaling::holdOffWriters(const PosixFile &file)
{
    // A change of this thread that holds the file keeps every other copy
    // from changing it already; a shared lock of ours would only wait for
    // that change's own, which stays until it ends.
    if (!file.isOpen() || (t_current && t_current->holds(file)))
        return true;
    return lockWaiting(file.descriptor(), F_RDLCK, tablelocks::kWriting, 1);
}

void detail::journaling::letWritersOn(const PosixFile &file)
{
    if (file.isOpen())
        unlockRange(file.descriptor(), tablelocks::kWriting, 1);
}

} // namespace dbase
