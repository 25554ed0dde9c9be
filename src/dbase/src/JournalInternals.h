#pragma once

// What the parts of the rollback journal share: its format, the locks and
// file calls its writer and its recovery make, and the journals this
// process writes now.
//
// The parts, each in its file:
// - JournalFormat.cpp: the journal's bytes, written and read;
// - JournalLocks.cpp: the open-file-description locks and the copies' wait;
// - JournalCalls.cpp: the file-changing calls, through the file seam;
// - JournalRecovery.cpp: playing back a journal whose writer is gone;
// - Transaction.cpp: the writer;
// - TransactionScopes.cpp: the faces that begin and end a transaction.

#include "Journaling.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <sys/types.h>

namespace dbase::detail::journal {

// ------------------------------------------------------------ format

inline const QByteArray kMagic = QByteArrayLiteral("KZ2000 zurnal 1\n");
inline constexpr int kSaltSize = 8;
inline constexpr int kSumSize = 8;
inline constexpr int kHeaderSize = 16 + kSaltSize + kSumSize;
inline constexpr char kFileRecord = 'F';
inline constexpr char kBytesRecord = 'B';
// A file record that also tells the file by its device, inode and time of
// change, and the bounds of its length the change has reached; a journal
// of an earlier version has neither.
inline constexpr char kIdentifiedFileRecord = 'G';
inline constexpr char kBoundsRecord = 'L';
// The folder the journal was written in, by its device and inode, before
// its first file record: a journal found in another folder (its folder
// copied, moved to another disk, or put back from a backup whole) tells
// its files by what a copy keeps of them, not by their numbers.
inline constexpr char kFolderRecord = 'D';
// The bytes at the start of every file joined go into the journal at once:
// the headers a change rewrites (a table's row count, a memo file's next
// block) then need no sync of the journal of their own.
inline constexpr std::uint64_t kHeadBytes = 512;
// And the last bytes, where an append begins (a table's end mark, a memo
// file's last block): a file joined ahead of its write is appended to
// without a batch of the journal of its own.
inline constexpr std::uint64_t kTailBytes = 512;
// A journal larger than this is not one of ours.
inline constexpr qint64 kMostJournalBytes = qint64(256) << 20;
inline const QString kDraftSuffix = QStringLiteral(".novy");
inline const QString kDamagedSuffix = QStringLiteral(".poskozeny");
// A journal of a file replaced since (a backup put in its place) is kept
// under this name, never played back into the file now there.
inline const QString kReplacedSuffix = QStringLiteral(".jina-verze");

QString native(const QString &path);
QByteArray checksum(const QByteArray &salt, const char *bytes, std::size_t size);
// A table file's name, alone in its folder: nothing else is ever played
// back.
bool isTableFileName(const QString &name);
// The journal's first bytes: its magic, a new random salt and their sum.
QByteArray newHeader(QByteArray *salt);
// A file record as earlier versions wrote it, by name alone.
QByteArray fileRecord(const QByteArray &salt, std::uint32_t index, std::uint64_t oldLength,
                      const QString &name);
// What tells the file when it joins a change.
struct FileIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool onFolderDevice = false;
    std::int64_t modified = 0;
};
QByteArray identifiedFileRecord(const QByteArray &salt, std::uint32_t index,
                                std::uint64_t oldLength, const FileIdentity &identity,
                                const QString &name);
QByteArray folderRecord(const QByteArray &salt, std::uint64_t device, std::uint64_t inode);
// The shortest and the longest the change may leave the file from here on.
QByteArray boundsRecord(const QByteArray &salt, std::uint32_t index, std::uint64_t least,
                        std::uint64_t most);
QByteArray bytesRecord(const QByteArray &salt, std::uint32_t index, std::uint64_t offset,
                       const QByteArray &bytes);

// ------------------------------------------------------------ locks

bool lockRange(int fd, short type, off_t start, off_t length, bool wait = false);
// Whether a refused lock says another holder has it, rather than that the
// file system keeps no such locks (then there is nothing to wait for).
bool heldElsewhere(int error);
// Takes the lock, waiting up to the copies' wait under the busy cursor;
// false when another holder kept it all that time. Where the file system
// has no such locks, there is nothing to take and nothing to wait for.
bool lockWaiting(int fd, short type, off_t start, off_t length);
void unlockRange(int fd, off_t start, off_t length);
std::function<void(bool)> &waitNotifier();

// ------------------------------------------------------------ file calls

// The seam's file-changing calls, with their errno on failure.
int seamWrite(int fd, const QString &path, std::uint64_t offset, const char *bytes,
              std::size_t size);
int seamSync(int fd, const QString &path, bool onFile = true);
int seamTruncate(int fd, const QString &path, std::uint64_t size);
int seamSyncFolder(const QString &folder);
// Never over a file at the new name (EEXIST then).
int seamRename(const QString &from, const QString &to);
int seamRemove(const QString &path);
// Up to 'size' bytes from the start; fewer where the file ends sooner or
// memory runs out (read as a journal not whole).
QByteArray readAll(int fd, qint64 size);

// ------------------------------------------------------------ recovery

// The journals this process writes now: their locks are its own, and no
// look for abandoned journals may wait for them or play them back.
bool isOwnJournal(dev_t device, ino_t inode);
void setOwnJournal(dev_t device, ino_t inode, bool own);
std::function<void(const QString &)> &rolledBackListener();
// What a file system of the type statfs gives keeps of a file from one
// mount to the next, and so what may tell the file a journal wrote from
// one put at its name since: its number, and its time of change (FAT
// keeps local time, which a new time zone or summer time moves back).
struct KeptOnDisk
{
    bool inode = false;
    bool time = false;
};
KeptOnDisk keptOnDisk(std::uint32_t fileSystemType);
// The type of the file system the file is on, as statfs gives it (0 when
// it cannot tell), or the one tests set in its place.
std::uint32_t fileSystemOf(int fd);
// Settles the abandoned journals of the folder. With 'forName', only the
// journals naming that file count: one whose writer still runs is waited
// for, and one that cannot be settled is reported; the others are left.
// Without it, every journal is settled, and the drafts of journals that
// never got their name (a writer killed before its first table write) go.
QStringList settleFolder(const QString &folder, const QString &forName, bool drafts);

} // namespace dbase::detail::journal
