#pragma once

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <string_view>
#include <vector>

// Every call that changes a file on disk, in the engine and in the program's
// own moves of whole files, first asks here, and so does every sync of the
// engine that makes written bytes reach the disk. Ordinarily that only
// counts the call. A test arms it to make the N-th such call fail as a full
// disk would, to make a write stop half-way and then fail as a disk that
// fills up during it does, or to end the process just before the call, as a
// kill would, and then checks what is left behind, or to stop the process
// there, holding its files and locks as a copy paused at that point holds
// them, while the test acts as another copy. A power cut keeps less
// than a kill: only what a sync made reach the disk, in the order of the
// syncs. A test sees that order in a trace of the engine's calls. The
// environment variable KAZETOVNA_FILE_FAULT arms it for a whole run:
// "fail:N", "fail:N:errno", "short:N", "short:N:errno" or "kill:N" (N counts
// from 1).
namespace dbase::filecalls {

enum class Fault { Fail, Short, Kill, Stop };

// The calls a trace tells apart: the engine's on its open files, and the
// program's renames, removals, locks, new files and folders and syncs of
// whole files and folders. A file made anew over one that stands there
// empties it.
enum class Call { Write, Truncate, Sync, Rename, Lock, Remove, Create };

// What a call was made on: a sync, a removal or a creation of a folder is
// told from one of a file. A refused call's reason names it too.
enum class Place { File, Folder };

// One call of a trace: its kind, the file's path (a rename: the file that
// moves, under its old name, and 'target' its new one), what it was made
// on, for a write the bytes it covers (a truncate: the offset the file then
// ends at), and when it was asked, on the steady clock: what the call after
// it waited for shows. A trace started with bytes keeps what each write
// wrote, enough to replay the calls on a copy of the files.
struct Traced
{
    Call call;
    QString file;
    std::size_t offset = 0;
    std::size_t size = 0;
    std::chrono::steady_clock::time_point at;
    Place place = Place::File;
    QString target;
    QByteArray bytes;
};

// Called just before a file-changing system call. Returns 0 when the call is
// to go ahead, or the errno value it is to fail with instead (the call is
// then not made). Does not return when the process is to end here.
int before();
// The same before a call of the engine on one of its open files, which a
// trace records.
int before(Call call, const QString &file, std::size_t offset = 0, std::size_t size = 0);
// The same before a call on a whole file or folder: a sync, a removal, or a
// creation ('bytes': what a file made whole in one step holds).
int before(Call call, const QString &path, Place place, std::string_view bytes = {});
// The same before a rename.
int beforeRename(const QString &from, const QString &to);
// The same before a write of 'size' bytes at 'offset', the bytes given in
// one or two parts. When it returns an errno value, 'size' is set to how
// many of the bytes are written before the write fails: none for a failed
// call, about half for a short one.
int beforeWrite(const QString &file, std::size_t offset, std::size_t &size,
                std::string_view first = {}, std::string_view second = {});
// Records a call that a call asked before already covers, without asking
// again: a file or folder made under a name chosen only as it is made.
void alsoTraced(Call call, const QString &path, Place place);

// Arms the N-th call from now (1 is the next one); a second arm replaces the
// first. Fail and Short make that call fail, and the calls after it up to
// 'calls' in all (a disk that stops taking writes: every call from the N-th
// on). Stop stops the process with SIGSTOP just before that call, which
// then goes ahead once the process is continued.
void arm(long nth, Fault fault, int error = ENOSPC, long calls = 1);
void disarm();
// The file-changing calls since the process started or since the last arm.
long count();

// Records the calls that name their file from now on, those of every
// thread, until endTrace() gives them back in the order they were asked.
// The bytes of the writes are kept only when asked for.
void startTrace(bool withBytes = false);
std::vector<Traced> endTrace();

// Why a file call failed with that errno value, in the user's words, with
// what the user can do about it where there is something to do. Where the
// place that refused is a folder (a temporary folder that cannot be made, a
// folder that takes no new file), the words say so.
QString reason(int error, Place place = Place::File);

} // namespace dbase::filecalls
