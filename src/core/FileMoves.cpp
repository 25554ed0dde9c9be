/*
 * Carries out the program's whole-file changes through POSIX calls, with most of them first
 * putting the call to the dbase::filecalls seam and returning its nonzero answer unchanged. A new
 * file is made by OpenNew only where nothing stands, filled by WriteAll, optionally given a mode,
 * then synced and closed. A failure after creation closes and removes the partial file. Replace
 * builds on this: it writes a randomly named hidden sibling, renames it over the target and syncs
 * the folder. TemporaryFolder and RemoveFolder make and clear whole folders, asking the seam
 * before each removal.
 */
#include "core/FileMoves.h"

#include "dbase/FileCalls.h"
#include "dbase/LockedJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace filemoves {

namespace {

using dbase::filecalls::Call;
using dbase::filecalls::Place;

QByteArray Name(const QString &path)
{
    // The path as the byte string the POSIX calls below take, in Qt's local file-name encoding.
    return QFile::encodeName(path);
}

// Loops because write may take fewer bytes than asked; EINTR is retried, and a write of zero bytes
// is answered ENOSPC so the loop cannot spin.
int WriteAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    return 0;
}

// Makes a new file's bytes reach the disk.
int SyncOpen(int fd, const QString &path)
{
    // A refusal from the seam is returned without calling fsync.
    if (const int refused = dbase::filecalls::before(Call::Sync, path, Place::File))
        return refused;
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Ends the writing of a file: its bytes synced, then closed. A close that
// fails reports a write the disk did not take.
int Finish(int fd, const QString &path)
{
    int error = SyncOpen(fd, path);
    // A sync failure outranks a close failure, and an interrupted close is not reported.
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error;
}

// Opens a new file for writing, refused when it exists; the file seam has
// been asked.
int OpenNew(const QString &path, int *fd)
{
    // O_EXCL with O_CREAT fails with EEXIST when anything, a link included, stands at the path;
    // the 0666 mode is then narrowed by the umask.
    do
        *fd = ::open(Name(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (*fd < 0 && errno == EINTR);
    return *fd < 0 ? errno : 0;
}

// The bytes a trace of the file seam keeps of a write.
std::string_view Traced(const QByteArray &bytes)
{
    // A view into the array's own bytes, valid only while that array lives.
    return {bytes.constData(), std::size_t(bytes.size())};
}

bool IsFolder(const QString &path)
{
    struct stat st;
    // stat follows links, so a link to a folder counts as a folder; a failed stat answers false.
    return ::stat(Name(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsSuffixCharacter(QChar c)
{
    // Only ASCII letters and digits, the alphabet Replace draws its suffixes from.
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// Hidden and tagged: a user's own copy of the file beside it ("x.ini.bak",
// "x.ini.zaloha") is never taken for a leftover of ours.
QString TemporaryPrefix(const QString &fileName)
{
    return QLatin1Char('.') + fileName + QStringLiteral(".zapis-");
}

} // namespace

int Rename(const QString &from, const QString &to)
{
    if (const int refused = dbase::filecalls::beforeRename(from, to))
        return refused;
    // std::rename replaces whatever file already stands at 'to'.
    return std::rename(Name(from).constData(), Name(to).constData()) == 0 ? 0 : errno;
}

int RenameNoReplace(const QString &from, const QString &to)
{
    return dbase::lockedjournal::renameNoReplace(from, to);
}

int Remove(const QString &path)
{
    if (const int refused = dbase::filecalls::before(Call::Remove, path, Place::File))
        return refused;
    // ENOENT counts as success, so a clean-up may remove the same path twice.
    if (::unlink(Name(path).constData()) == 0 || errno == ENOENT)
        return 0;
    return errno;
}

int WriteNew(const QString &path, const QByteArray &bytes, int *keepOpen,
             std::optional<mode_t> mode)
{
    if (const int refused = dbase::filecalls::before(Call::Create, path, Place::File))
        return refused;
    int fd = -1;
    if (const int error = OpenNew(path, &fd))
        return error;
    std::size_t size = std::size_t(bytes.size());
    int error = dbase::filecalls::beforeWrite(path, 0, size, Traced(bytes));
    if (error == 0)
        error = WriteAll(fd, bytes);
    // fchmod is not narrowed by the umask, so the given mode is exact.
    if (error == 0 && mode && ::fchmod(fd, *mode) != 0)
        error = errno;
    if (error == 0 && !keepOpen)
        return Finish(fd, path);
    if (error == 0)
        error = SyncOpen(fd, path);
    // The descriptor is handed over only on full success; from then on the caller closes it.
    if (error == 0) {
        *keepOpen = fd;
        return 0;
    }
    ::close(fd);
    // The partial file goes, so a later attempt's exclusive open does not meet EEXIST; Remove's
    // own result is not used.
    Remove(path);
    return error;
}

int WriteNewLocked(const QString &path, const QByteArray &bytes, int *fd, mode_t mode)
{
    return dbase::lockedjournal::writeDraft(path, bytes, mode, fd);
}

int Replace(const QString &path, const QByteArray &bytes, std::optional<mode_t> mode)
{
    if (const int refused = dbase::filecalls::before())
        return refused;
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QFileInfo file(path);
    QString temporary;
    int fd = -1;
    int error = EEXIST;
    // Up to 100 six-character names are tried while each collides (EEXIST); any other error ends
    // the loop at once.
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i)
            suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
        // The temporary file lies in the target's folder, so the rename stays on one file system
        // and swaps the file in one step.
        temporary = file.dir().filePath(TemporaryPrefix(file.fileName()) + suffix);
        error = OpenNew(temporary, &fd);
    }
    if (error)
        return error;
    // OpenNew asks the seam nothing, so the creation is reported to it after the fact.
    dbase::filecalls::alsoTraced(Call::Create, temporary, Place::File);
    std::size_t size = std::size_t(bytes.size());
    error = dbase::filecalls::beforeWrite(temporary, 0, size, Traced(bytes));
    if (error == 0)
        error = WriteAll(fd, bytes);
    // The mode is set before the rename, so the file never stands at the path with the wrong one.
    if (error == 0 && mode && ::fchmod(fd, *mode) != 0)
        error = errno;
    if (error == 0) {
        error = Finish(fd, temporary);
    } else {
        ::close(fd);
    }
    if (error == 0)
        error = Rename(temporary, path);
    // Any failure removes the temporary file, leaving the old file untouched.
    if (error) {
        Remove(temporary);
        return error;
    }
    // Syncing the folder makes the rename itself reach the disk; its result is not part of the
    // answer.
    Sync(QFileInfo(path).absolutePath());
    return 0;
}

int SetMode(const QString &path, mode_t mode)
{
    if (const int refused = dbase::filecalls::before())
        return refused;
    return ::chmod(Name(path).constData(), mode) == 0 ? 0 : errno;
}

mode_t SharedMode(const QString &folder)
{
    // Example: a folder of mode 0775 has S_IWGRP, giving 0664; 0777 gives 0666; a folder that
    // cannot be stat'd gives 0644.
    mode_t mode = 0644;
    struct stat st;
    if (::stat(Name(folder).constData(), &st) == 0)
        mode |= (st.st_mode & S_IWGRP ? 0020 : 0) | (st.st_mode & S_IWOTH ? 0002 : 0);
    return mode;
}

int Sync(const QString &path)
{
    // A path that cannot be stat'd is synced as a file.
    return dbase::lockedjournal::syncPath(path, IsFolder(path) ? Place::Folder : Place::File);
}

bool IsReplaceTemporary(const QString &fileName, const QString &of)
{
    const QString prefix = TemporaryPrefix(of);
    // For "x.ini" the prefix ".x.ini.zapis-" has 13 characters, so ".x.ini.zapis-a1B2c3" (19)
    // matches, while ".x.ini.zapis-a1B2c3.bak" fails on its length.
    if (fileName.size() != prefix.size() + 6 || !fileName.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    for (qsizetype i = prefix.size(); i < fileName.size(); ++i)
        if (!IsSuffixCharacter(fileName.at(i)))
            return false;
    return true;
}

TemporaryFolder::TemporaryFolder(const QString &pattern) : m_parent(QFileInfo(pattern).path())
{
    // A refusal is kept in m_error and m_path stays empty, so isValid answers false.
    if ((m_error = dbase::filecalls::before()))
        return;
    QByteArray name = Name(pattern);
    // mkdtemp overwrites the trailing XXXXXX in the buffer itself, so the path is read back from
    // name afterwards.
    if (!::mkdtemp(name.data())) {
        m_error = errno;
        return;
    }
    m_path = QFile::decodeName(name);
    dbase::filecalls::alsoTraced(Call::Create, m_path, Place::Folder);
    // As open to others as the folder it is in: copies of other users that
    // share the program folder must find and settle what is left in it.
    struct stat parent;
    // Example: a parent of 0775 gives 0700 | 0075 = 0775; a failing stat or chmod leaves the
    // folder as mkdtemp made it.
    if (::stat(Name(m_parent).constData(), &parent) == 0)
        ::chmod(name.constData(), 0700 | (parent.st_mode & 0077));
}

TemporaryFolder::~TemporaryFolder()
{
    // Only a folder that was made and not kept is removed.
    if (isValid() && !m_keep)
        RemoveFolder(m_path);
}

QString TemporaryFolder::failure() const
{
    return QStringLiteral("Ve složce %1 nelze vytvořit dočasnou složku: %2.")
        .arg(QDir::toNativeSeparators(m_parent),
             dbase::filecalls::reason(m_error, dbase::filecalls::Place::Folder));
}

QString TemporaryFolder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

bool RemoveFolder(const QString &path)
{
    bool removed = true;
    const QFileInfoList entries = QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // A link to a folder is unlinked, not followed, so nothing outside the folder is removed.
        if (entry.isDir() && !entry.isSymLink())
            removed = RemoveFolder(entry.filePath()) && removed;
        else
            removed = Remove(entry.filePath()) == 0 && removed;
    }
    // The folder goes last, once its entries are gone.
    return RemoveEmptyFolder(path) && removed;
}

bool RemoveEmptyFolder(const QString &path)
{
    if (dbase::filecalls::before(Call::Remove, path, Place::Folder) != 0)
        return false;
    // rmdir fails on a folder that is not empty; ENOENT counts as removed.
    return ::rmdir(Name(path).constData()) == 0 || errno == ENOENT;
}

} // namespace filemoves
