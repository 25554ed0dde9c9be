#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QCollator;
class QTreeWidget;
class QTreeWidgetItem;

// A tree of texts built off screen and handed to its view in one batch.
// Equal texts under one parent are one node; each parent keeps a hash of its
// children's texts, so a sibling is found without walking the others.
class TTreePaths
{
public:
    TTreePaths();
    ~TTreePaths();
    TTreePaths(const TTreePaths &) = delete;
    TTreePaths &operator=(const TTreePaths &) = delete;

    // The invisible parent of the top-level nodes.
    QTreeWidgetItem *Root() const { return m_root.get(); }
    bool IsEmpty() const;

    // Sorts the top-level nodes and the children of every node by the
    // collator, keeping equal texts in the order they came.
    void Sort(const QCollator &collator);
    // Moves every node into the view, after the nodes it holds.
    void MoveInto(QTreeWidget *view);

private:
    friend QTreeWidgetItem *FindChildNode(const TTreePaths &, QTreeWidgetItem *, const QString &);
    friend QTreeWidgetItem *AddTreePath(TTreePaths &, const QStringList &, const QVariant &);
    std::unique_ptr<QTreeWidgetItem> m_root;
    QHash<const QTreeWidgetItem *, QHash<QString, QTreeWidgetItem *>> m_children;
};

// The data role of a node: a leaf made for a row holds the row's bookmark.
inline constexpr int NodeDataRole = Qt::UserRole;

// The child of the parent (a top-level node when the parent is null) whose
// text is exactly the given one, letter case included; null when none is.
QTreeWidgetItem *FindChildNode(const TTreePaths &tree, QTreeWidgetItem *parent,
                               const QString &text);

// Adds the path of texts from the top level down: an existing node of a text
// is taken, a missing one is added as the last child; a new last node
// carries the data. Returns the path's last node. A path that exists already
// adds nothing and keeps its first data.
QTreeWidgetItem *AddTreePath(TTreePaths &tree, const QStringList &path, const QVariant &data);
