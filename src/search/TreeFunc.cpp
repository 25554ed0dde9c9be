#include "search/TreeFunc.h"

#include <QCollator>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>

TTreePaths::TTreePaths() : m_root(std::make_unique<QTreeWidgetItem>())
{
}

TTreePaths::~TTreePaths() = default;

bool TTreePaths::IsEmpty() const
{
    return m_root->childCount() == 0;
}

QTreeWidgetItem *FindChildNode(const TTreePaths &tree, QTreeWidgetItem *parent, const QString &text)
{
    const auto children = tree.m_children.constFind(parent ? parent : tree.m_root.get());
    if (children == tree.m_children.constEnd())
        return nullptr;
    return children->value(text, nullptr);
}

QTreeWidgetItem *AddTreePath(TTreePaths &tree, const QStringList &path, const QVariant &data)
{
    QTreeWidgetItem *current = tree.m_root.get();
    for (qsizetype i = 0; i < path.size(); ++i) {
        QHash<QString, QTreeWidgetItem *> &children = tree.m_children[current];
        QTreeWidgetItem *&node = children[path[i]];
        if (!node) {
            node = new QTreeWidgetItem(current, {path[i]});
            if (i == path.size() - 1)
                node->setData(0, NodeDataRole, data);
        }
        current = node;
    }
    return current == tree.m_root.get() ? nullptr : current;
}

namespace {

void SortChildren(QTreeWidgetItem *node, const QCollator &collator)
{
    if (node->childCount() == 0)
        return;
    struct Keyed
    {
        QCollatorSortKey key;
        QTreeWidgetItem *item;
    };
    std::vector<Keyed> keyed;
    const QList<QTreeWidgetItem *> children = node->takeChildren();
    keyed.reserve(children.size());
    for (QTreeWidgetItem *child : children)
        keyed.push_back({collator.sortKey(child->text(0)), child});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed &a, const Keyed &b) { return a.key.compare(b.key) < 0; });
    QList<QTreeWidgetItem *> sorted;
    sorted.reserve(children.size());
    for (Keyed &entry : keyed) {
        SortChildren(entry.item, collator);
        sorted.append(entry.item);
    }
    node->addChildren(sorted);
}

} // namespace

void TTreePaths::Sort(const QCollator &collator)
{
    SortChildren(m_root.get(), collator);
}

void TTreePaths::MoveInto(QTreeWidget *view)
{
    view->addTopLevelItems(m_root->takeChildren());
    m_children.clear();
}
