// The file-changing calls of the journal's writer and of its recovery, each
// through the file seam (which tests use to trace, refuse or cut them),
// with their errno on failure.

#include "JournalInternals.h"

#include "PosixFile.h"
#include "dbase/FileCalls.h"
#include "dbase/LockedJournal.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <new>
#include <string_view>
#include <unistd.h>

namespace dbase::detail::journal {

int seamWrite(int fd, const QString &path, std::uint64_t offset, const char *bytes,
              std::size_t size)
{
    std::size_t allowed = size;
    const int refused =
        filecalls::beforeWrite(path, std::size_t(offset), allowed, std::string_view(bytes, size));
    if (const int error = writeWhole(fd, std::size_t(offset), bytes, refused ? allowed : size))
        return error;
    return refused;
}

int seamSync(int fd, const QString &path, bool onFile)
{
    const auto place = onFile ? filecalls::Place::File : filecalls::Place::Folder;
    if (const int refused = filecalls::before(filecalls::Call::Sync, path, place))
        return refused;
    // A full sync for files too: a file's time of change tells the file a
    // journal wrote from one put at its name since, and where times reach
    // the disk lazily (lazytime, f2fs's default) a sync of the data alone
    // would leave an older time there than the next change records.
    int result = 0;
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

int seamTruncate(int fd, const QString &path, std::uint64_t size)
{
    if (const int refused = filecalls::before(filecalls::Call::Truncate, path, std::size_t(size)))
        return refused;
    int result = 0;
    do
        result = ::ftruncate(fd, off_t(size));
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

int seamSyncFolder(const QString &folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = seamSync(fd, folder, false);
    ::close(fd);
    return error;
}

int seamRename(const QString &from, const QString &to)
{
    // Never over a file that stands at the new name: a journal of another
    // copy there would be lost, and its change with it.
    return lockedjournal::renameNoReplace(from, to);
}

int seamRemove(const QString &path)
{
    if (const int refused =
            filecalls::before(filecalls::Call::Remove, path, filecalls::Place::File))
        return refused;
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT ? 0 : errno;
}

QByteArray readAll(int fd, qint64 size)
{
    QByteArray bytes;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc &) {
        return {}; // read as a journal not whole
    }
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes.data() + done, std::size_t(size - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

} // namespace dbase::detail::journal
