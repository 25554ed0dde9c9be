#pragma once

#include "dbase/FileCalls.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
#include <unistd.h>
#include <vector>

// What a power cut can leave of a folder that a run changed, built from the
// run's file calls as the file seam traced them (with the bytes of every
// write) and from a copy of the folder taken before the run.
//
// The disk is modelled as files and folders (nodes) and the names that lead
// to them. A write or a truncate changes a node and reaches the disk only
// with a later sync of that file; a new name, a rename or a removal changes
// the names of a folder and reaches the disk only with a later sync of that
// folder (a rename: of the folder it leaves or the one it enters). A cut
// after any call keeps every call before it, less some of what no sync had
// made durable by then. Of that, the states built lose:
// - any set of the unsynced writes and truncates, when there are at most
//   kAnySet of them; otherwise each one alone, or all of them (the page
//   cache writes file bytes back in no set order);
// - the unsynced changes of names from one of them on, each in turn, of
//   all folders, or of one folder with the others' kept (a journaling file
//   system commits them in the order they were made, so a later one never
//   stands without an earlier one; the model asks that order only within
//   a folder);
// - both at once: each such set of writes with the changes of names from
//   each on;
// - or the end of one unsynced write torn off at a sector boundary (each
//   boundary within it), whichever write it is, every other call kept.
// A write the cut keeps is kept whole unless torn so; bytes no call wrote
// are never made up.

namespace powercut {

using dbase::filecalls::Call;
using dbase::filecalls::Place;
using dbase::filecalls::Traced;

constexpr std::size_t kSector = 512;
// The most unsynced changes whose every set a cut may lose.
constexpr std::size_t kAnySet = 6;

// A folder's contents: its files and folders by their paths relative to it,
// a folder holding no bytes.
struct Node
{
    bool folder = false;
    QByteArray bytes;
    // Which file of the run it is (the replay's number of it), where the
    // replay knows: a journal tells the files it was written for by their
    // identity, and a state is laid out into those same files.
    int id = -1;
    bool operator==(const Node &other) const
    {
        return folder == other.folder && bytes == other.bytes;
    }
};
using Tree = QMap<QString, Node>;

// Every file and folder below root, hidden ones too.
inline Tree ReadTree(const QString &root)
{
    Tree tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir top(root);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        Node node;
        node.folder = entry.isDir();
        if (!node.folder) {
            QFile file(entry.filePath());
            if (file.open(QIODevice::ReadOnly))
                node.bytes = file.readAll();
        }
        tree.insert(top.relativeFilePath(entry.filePath()), node);
    }
    return tree;
}

// Lays the tree out below root, an empty folder. A file 'sameFile' gives a
// path for (by its id) is laid out as that same file, linked into place and
// written over, as the disk a cut leaves still holds it.
inline bool WriteTree(const QString &root, const Tree &tree,
                      const std::function<QString(int)> &sameFile = {})
{
    const QDir top(root);
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        if (it->folder) {
            if (!top.mkpath(it.key()))
                return false;
            continue;
        }
        const QString same = sameFile && it->id >= 0 ? sameFile(it->id) : QString();
        if (!same.isEmpty() && ::link(QFile::encodeName(same).constData(),
                                      QFile::encodeName(top.filePath(it.key())).constData()) != 0)
            return false;
        QFile file(top.filePath(it.key()));
        if (!file.open(QIODevice::WriteOnly) || file.write(it->bytes) != it->bytes.size())
            return false;
    }
    return true;
}

// One traced call as the replay applies it, its file or folder found.
struct Step
{
    enum Kind {
        Write,      // bytes at offset into the node
        Truncate,   // the node ends at size
        SyncFile,   // the node's bytes reach the disk
        SyncFolder, // the names in folder reach the disk
        Name,       // path leads to the node, a new file or folder
        Rename,     // path's node goes to target
        Unname,     // path leads nowhere any more
    };
    Kind kind;
    int node = -1;
    QString path;
    QString target;
    std::size_t offset = 0;
    std::size_t size = 0;
    QByteArray bytes;
    bool folderNode = false;
    std::size_t call = 0; // which traced call it comes from

    bool changesBytes() const { return kind == Write || kind == Truncate; }
    bool changesNames() const { return kind == Name || kind == Rename || kind == Unname; }
    // The folders whose sync makes a change of names durable.
    QStringList folders() const
    {
        QStringList found{QFileInfo(path).path()};
        if (kind == Rename)
            found.append(QFileInfo(target).path());
        return found;
    }
    std::string describe() const
    {
        const auto at = [this] {
            return QStringLiteral(" at %1, %2 bytes").arg(offset).arg(size).toStdString();
        };
        switch (kind) {
        case Write:
            return "write " + path.toStdString() + at();
        case Truncate:
            return "truncate " + path.toStdString() + " to " + std::to_string(size);
        case SyncFile:
            return "sync " + path.toStdString();
        case SyncFolder:
            return "sync folder " + path.toStdString();
        case Name:
            return std::string(folderNode ? "make folder " : "make ") + path.toStdString();
        case Rename:
            return "rename " + path.toStdString() + " to " + target.toStdString();
        case Unname:
            return "remove " + path.toStdString();
        }
        return {};
    }
};

// The disk as nodes and names.
class Disk
{
public:
    Disk() = default;
    explicit Disk(const Tree &tree)
    {
        for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
            m_names.insert(it.key(), int(m_nodes.size()));
            m_nodes.push_back(*it);
        }
    }

    std::optional<int> find(const QString &path) const
    {
        const auto it = m_names.constFind(path);
        return it == m_names.cend() ? std::nullopt : std::optional<int>(*it);
    }
    int add(bool folder)
    {
        m_nodes.push_back({folder, {}});
        return int(m_nodes.size()) - 1;
    }

    // Applies a step; a write torn after 'keep' of its bytes keeps those.
    void apply(const Step &step, std::size_t keep = std::size_t(-1))
    {
        switch (step.kind) {
        case Step::Write: {
            QByteArray &bytes = m_nodes[std::size_t(step.node)].bytes;
            const QByteArray part = step.bytes.left(qsizetype(std::min(keep, step.size)));
            const qsizetype end = qsizetype(step.offset) + part.size();
            if (bytes.size() < end)
                bytes.append(end - bytes.size(), '\0');
            bytes.replace(qsizetype(step.offset), part.size(), part);
            break;
        }
        case Step::Truncate: {
            QByteArray &bytes = m_nodes[std::size_t(step.node)].bytes;
            if (bytes.size() > qsizetype(step.size))
                bytes.truncate(qsizetype(step.size));
            else
                bytes.append(qsizetype(step.size) - bytes.size(), '\0');
            break;
        }
        case Step::Name:
            m_names.insert(step.path, step.node);
            break;
        case Step::Rename:
            if (m_names.value(step.path, -1) == step.node)
                m_names.remove(step.path);
            m_names.insert(step.target, step.node);
            break;
        case Step::Unname:
            if (m_names.value(step.path, -1) == step.node)
                m_names.remove(step.path);
            break;
        case Step::SyncFile:
        case Step::SyncFolder:
            break;
        }
    }

    // What the disk shows: every name whose folders are all there.
    Tree tree() const
    {
        Tree tree;
        for (auto it = m_names.cbegin(); it != m_names.cend(); ++it) {
            bool reachable = true;
            for (QString up = QFileInfo(it.key()).path(); up != QLatin1String(".");
                 up = QFileInfo(up).path()) {
                const auto folder = m_names.constFind(up);
                if (folder == m_names.cend() || !m_nodes[std::size_t(*folder)].folder) {
                    reachable = false;
                    break;
                }
            }
            if (reachable) {
                Node node = m_nodes[std::size_t(*it)];
                node.id = *it;
                tree.insert(it.key(), node);
            }
        }
        return tree;
    }

private:
    std::vector<Node> m_nodes;
    QMap<QString, int> m_names;
};

// A state a power cut can leave: how it came about, and what the disk shows.
struct CutState
{
    std::string kind;
    std::string how;
    Tree tree;
};

// The trace turned into steps on the copy of the folder taken before it.
class Replay
{
public:
    // False with the reason when the trace names a file it never saw made,
    // or a place outside root: the trace missed a call.
    bool load(const QString &root, const Tree &before, const std::vector<Traced> &calls,
              QString *why)
    {
        Disk disk(before);
        m_start = disk;
        const QDir top(QDir::cleanPath(root));
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const Traced &call = calls[i];
            const QString path = top.relativeFilePath(QDir::cleanPath(call.file));
            const QString target = call.target.isEmpty()
                                       ? QString()
                                       : top.relativeFilePath(QDir::cleanPath(call.target));
            if (path.startsWith(QLatin1String("..")) || target.startsWith(QLatin1String(".."))) {
                *why = QStringLiteral("call %1 on %2 outside the folder").arg(i).arg(call.file);
                return false;
            }
            const std::optional<int> node = disk.find(path);
            // A name made in a folder the trace never saw made: its
            // creation was missed.
            const auto inFolder = [&](const QString &name) -> bool {
                const QString up = QFileInfo(name).path();
                if (up == QLatin1String(".") || disk.find(up))
                    return true;
                *why = QStringLiteral("call %1 makes %2 in a folder the trace never saw made")
                           .arg(i)
                           .arg(name);
                return false;
            };
            const auto onFile = [&]() -> bool {
                if (node)
                    return true;
                *why = QStringLiteral("call %1 on %2, which the trace never saw made")
                           .arg(i)
                           .arg(path);
                return false;
            };
            Step step{Step::Write, node.value_or(-1), path,  target, call.offset,
                      call.size,   call.bytes,        false, i};
            switch (call.call) {
            case Call::Write:
                if (!onFile())
                    return false;
                if (call.bytes.size() != qsizetype(call.size)) {
                    *why = QStringLiteral("call %1 wrote bytes the trace did not keep").arg(i);
                    return false;
                }
                add(disk, step);
                break;
            case Call::Truncate:
                if (!onFile())
                    return false;
                step.kind = Step::Truncate;
                step.size = call.offset; // where the file then ends
                add(disk, step);
                break;
            case Call::Sync:
                if (call.place == Place::Folder) {
                    step.kind = Step::SyncFolder;
                } else {
                    if (!onFile())
                        return false;
                    step.kind = Step::SyncFile;
                }
                add(disk, step);
                break;
            case Call::Create:
                if (node) {
                    // made anew over a file: the file is emptied
                    step.kind = Step::Truncate;
                    step.size = 0;
                } else {
                    if (!inFolder(path))
                        return false;
                    step.kind = Step::Name;
                    step.folderNode = call.place == Place::Folder;
                    step.node = disk.add(step.folderNode);
                    m_start.add(step.folderNode);
                }
                add(disk, step);
                if (!call.bytes.isEmpty()) {
                    Step write = step;
                    write.kind = Step::Write;
                    write.offset = 0;
                    write.size = std::size_t(call.bytes.size());
                    add(disk, write);
                }
                break;
            case Call::Rename:
                if (!onFile() || !inFolder(target))
                    return false;
                step.kind = Step::Rename;
                add(disk, step);
                break;
            case Call::Remove:
                if (!node)
                    break; // nothing there: nothing removed
                step.kind = Step::Unname;
                step.folderNode = call.place == Place::Folder;
                add(disk, step);
                break;
            case Call::Lock:
                break;
            }
        }
        m_after = disk.tree();
        return true;
    }

    const std::vector<Step> &steps() const { return m_steps; }
    // The folder as the whole trace leaves it.
    const Tree &replayed() const { return m_after; }

    // Every state of the model above (duplicates of a state met before left
    // out), given in turn to 'check'.
    void cuts(const std::function<void(const CutState &)> &check) const
    {
        QSet<QByteArray> seen;
        const auto offer = [&](const std::string &kind, const std::string &how, const Disk &disk) {
            CutState state{kind, how, disk.tree()};
            const QByteArray digest = Digest(state.tree);
            if (!seen.contains(digest)) {
                seen.insert(digest);
                check(state);
            }
        };
        const std::size_t n = m_steps.size();
        const auto listed = [this](const std::vector<std::size_t> &lost) {
            std::string which;
            for (std::size_t i : lost)
                which += "\n      " + m_steps[i].describe();
            return which;
        };
        for (std::size_t p = 0; p <= n; ++p) {
            const std::string at = p == 0 ? std::string("before the first call")
                                          : "after " + m_steps[p - 1].describe();
            offer("every call up to the cut", at, disk(p));
            std::vector<std::size_t> writes, names;
            for (std::size_t i = 0; i < p; ++i) {
                if (m_steps[i].changesBytes() && !syncedFile(i, p))
                    writes.push_back(i);
                if (m_steps[i].changesNames() && !syncedFolder(i, p))
                    names.push_back(i);
            }
            const auto lose = [&](const std::string &kind, const std::vector<std::size_t> &lost) {
                if (!lost.empty())
                    offer(kind, at + ", losing" + listed(lost), disk(p, lost));
            };
            // the writes lost
            if (writes.size() <= kAnySet) {
                for (const std::vector<std::size_t> &lost : Subsets(writes))
                    lose("writes not yet synced lost", lost);
            } else {
                for (std::size_t i : writes)
                    lose("writes not yet synced lost", {i});
                lose("writes not yet synced lost", writes);
            }
            // the changes of names lost, from each on, of all folders or of
            // one folder alone
            std::vector<std::vector<std::size_t>> nameSets;
            for (std::size_t j = 1; j <= names.size(); ++j)
                nameSets.emplace_back(names.end() - std::ptrdiff_t(j), names.end());
            QStringList folders;
            for (std::size_t i : names)
                folders += m_steps[i].folders();
            folders.removeDuplicates();
            for (const QString &folder : std::as_const(folders)) {
                std::vector<std::size_t> ofFolder;
                for (std::size_t i : names)
                    if (m_steps[i].folders().contains(folder))
                        ofFolder.push_back(i);
                for (std::size_t j = 1; j <= ofFolder.size(); ++j)
                    nameSets.emplace_back(ofFolder.end() - std::ptrdiff_t(j), ofFolder.end());
            }
            for (const std::vector<std::size_t> &lost : nameSets)
                lose("folder changes not yet synced lost", lost);
            // both
            const std::vector<std::vector<std::size_t>> writeSets =
                writes.size() <= kAnySet ? Subsets(writes)
                                         : std::vector<std::vector<std::size_t>>{writes};
            for (const std::vector<std::size_t> &lostWrites : writeSets) {
                for (const std::vector<std::size_t> &lostNames : nameSets) {
                    std::vector<std::size_t> lost = lostWrites;
                    lost.insert(lost.end(), lostNames.begin(), lostNames.end());
                    std::sort(lost.begin(), lost.end());
                    lose("writes and folder changes not yet synced lost", lost);
                }
            }
            // a write torn
            for (std::size_t i : writes) {
                const Step &write = m_steps[i];
                if (write.kind != Step::Write)
                    continue;
                for (std::size_t end = (write.offset / kSector + 1) * kSector;
                     end < write.offset + write.size; end += kSector)
                    offer("a write not yet synced torn at a sector",
                          at + ", " + write.describe() + " torn after " +
                              std::to_string(end - write.offset) + " bytes",
                          disk(p, {}, i, end - write.offset));
            }
        }
    }

    // Every set of the items but the empty one.
    static std::vector<std::vector<std::size_t>> Subsets(const std::vector<std::size_t> &items)
    {
        std::vector<std::vector<std::size_t>> sets;
        for (std::size_t mask = 1; mask < (std::size_t(1) << items.size()); ++mask) {
            std::vector<std::size_t> set;
            for (std::size_t b = 0; b < items.size(); ++b)
                if (mask & (std::size_t(1) << b))
                    set.push_back(items[b]);
            sets.push_back(set);
        }
        return sets;
    }

    static QByteArray Digest(const Tree &tree)
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
            hash.addData(it.key().toUtf8());
            hash.addData(it->folder ? QByteArrayView("/d") : QByteArrayView("/f"));
            hash.addData(QByteArray::number(it->bytes.size()));
            hash.addData(it->bytes);
        }
        return hash.result();
    }

private:
    void add(Disk &disk, const Step &step)
    {
        disk.apply(step);
        m_steps.push_back(step);
    }

    // The steps before p, less 'skipped', on the copy from before; step
    // 'torn' torn after 'keep' bytes.
    Disk disk(std::size_t p, const std::vector<std::size_t> &skipped = {},
              std::size_t torn = std::size_t(-1), std::size_t keep = std::size_t(-1)) const
    {
        Disk disk = m_start;
        for (std::size_t i = 0; i < p; ++i) {
            if (std::find(skipped.begin(), skipped.end(), i) != skipped.end())
                continue;
            disk.apply(m_steps[i], i == torn ? keep : std::size_t(-1));
        }
        return disk;
    }

    bool syncedFile(std::size_t i, std::size_t p) const
    {
        for (std::size_t j = i + 1; j < p; ++j)
            if (m_steps[j].kind == Step::SyncFile && m_steps[j].node == m_steps[i].node)
                return true;
        return false;
    }
    bool syncedFolder(std::size_t i, std::size_t p) const
    {
        const QStringList folders = m_steps[i].folders();
        for (std::size_t j = i + 1; j < p; ++j)
            if (m_steps[j].kind == Step::SyncFolder && folders.contains(m_steps[j].path))
                return true;
        return false;
    }

    Disk m_start; // the folder before, with every node the steps make, still unnamed
    Tree m_after;
    std::vector<Step> m_steps;
};

} // namespace powercut
