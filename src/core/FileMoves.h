#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/types.h>

// The program's own changes of whole files and folders: renames, removals,
// new files, replaced files and temporary folders. Each change asks the
// engine's file seam first (dbase/FileCalls.h), so that tests can make any
// of them fail or end the run there. The functions answer 0 or the errno
// value of the failure; filecalls::reason words it for the user.
namespace filemoves {

int Rename(const QString &from, const QString &to);
// The same, but refused (EEXIST) when anything stands at 'to': a file that
// appeared there is never replaced.
int RenameNoReplace(const QString &from, const QString &to);
// A file that is not there counts as removed.
int Remove(const QString &path);
// A file that must not exist yet, written whole and synced to the disk,
// with the mode when one is given (past the umask). With keepOpen, the file
// stays open for writing and its descriptor goes there, for the caller to
// lock and close.
int WriteNew(const QString &path, const QByteArray &bytes, int *keepOpen = nullptr,
             std::optional<mode_t> mode = std::nullopt);
// A new file that marks work under way, such as a journal: made where
// nothing stands (never through a link), locked exclusively before a byte
// of it is written, so that no copy ever finds it unlocked while its writer
// runs, then written whole with the mode and synced. Its descriptor, open
// for reading and writing and holding the lock, goes to fd; the caller
// gives it its own name (RenameNoReplace, then a sync of the folder).
int WriteNewLocked(const QString &path, const QByteArray &bytes, int *fd, mode_t mode);
// Gives a file the mode (past the umask).
int SetMode(const QString &path, mode_t mode);
// The mode of a new file that others who may write the folder may write
// too: readable by all, writable by the group and the others the folder
// lets write, as the program folder's lock file is.
mode_t SharedMode(const QString &folder);
// Replaces the file by one with these bytes in one step: written to a
// hidden temporary file beside it (".<name>.zapis-XXXXXX", a name no user
// gives a copy of the file), synced, given the mode and renamed over it. A
// kill leaves the old file or the new one, and at most the temporary file,
// which a start alone on the program folder removes.
int Replace(const QString &path, const QByteArray &bytes, std::optional<mode_t> mode);
// Syncs a file's bytes, or a folder's entries, to the disk.
int Sync(const QString &path);

// The temporary files of Replace for a file, as they are left by a run that
// ended half-way; never a file the user named after it (".bak", ".zaloha").
bool IsReplaceTemporary(const QString &fileName, const QString &of);

// A new folder made from a pattern ending in "XXXXXX" and removed with
// everything in it when the object goes, unless it is kept.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const QString &pattern);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    // Why it could not be made, in the user's words: the folder it was to
    // be made in, and the reason.
    QString failure() const;
    const QString &path() const { return m_path; }
    QString filePath(const QString &name) const;
    void keep() { m_keep = true; }

private:
    QString m_parent;
    QString m_path;
    int m_error = 0;
    bool m_keep = false;
};

// Removes the folder and everything in it; false when something stayed.
bool RemoveFolder(const QString &path);
// Removes the folder when nothing is in it; false when it stayed.
bool RemoveEmptyFolder(const QString &path);

} // namespace filemoves
