#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <memory>
#include <vector>

class QCollator;

// The data role of a node: a leaf made for a row holds the row's bookmark.
inline constexpr int NodeDataRole = Qt::UserRole;

// Distinct texts, each kept once, side by side in large blocks, and found
// again by their characters. A large catalogue's tree holds a hundred
// thousand texts: a few blocks instead of as many small allocations are
// made quickly, never moved, and given back whole.
class TTextTable
{
public:
    TTextTable() = default;
    // A table moved from is empty.
    TTextTable(TTextTable &&other) noexcept { Swap(other); }
    TTextTable &operator=(TTextTable &&other) noexcept
    {
        TTextTable(std::move(other)).Swap(*this);
        return *this;
    }
    void Swap(TTextTable &other) noexcept;

    // Makes room for about that many texts.
    void Reserve(std::size_t texts);
    // The number of the text, adding it when it is new.
    qint32 Intern(QStringView text);
    QStringView Text(qint32 number) const
    {
        const Place &place = m_places[std::size_t(number)];
        return QStringView(place.chars, qsizetype(place.size));
    }
    qint32 Count() const { return qint32(m_places.size()); }
    // Drops what finds a text by its characters; the texts stay.
    void EndLookUp();
    std::size_t HeldBytes() const;

private:
    struct Place
    {
        const char16_t *chars;
        quint32 size;
    };
    void Rehash(std::size_t slotCount);
    const char16_t *Store(QStringView text);
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    std::size_t m_blockChars = 0; // the room of all blocks
    std::size_t m_free = 0;       // the room left in the last block
    char16_t *m_next = nullptr;   // where the next text goes
    std::vector<Place> m_places;
    std::vector<qint32> m_slots; // open addressing; a text's number + 1, 0 when free
};

// A result tree for a view that asks only for the rows it shows: top nodes,
// and below each the range of its children in one array. A node is its
// text's number in the tree's table of texts and a bookmark; a node that
// carries no row holds -1. Nothing of a node is made before the view asks.
class TTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    using QAbstractItemModel::QAbstractItemModel;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Drops every node and gives the memory of the nodes and texts back.
    void Clear();
    // The memory the nodes and their texts hold.
    std::size_t HeldBytes() const;

private:
    friend class TTreePaths;
    struct Node
    {
        qint64 bookmark;
        qint32 text;
    };
    struct TopNode : Node
    {
        qint32 firstChild;
        qint32 childCount;
    };
    const Node &NodeAt(const QModelIndex &index) const;

    TTextTable m_texts;
    std::vector<TopNode> m_top;
    std::vector<Node> m_children;
};

// The paths of a walk along a table, made into a tree at the end. A path is
// one text, or a text and the text of its child, and the row's bookmark.
// Equal texts under one parent are one node, exactly and with letter case;
// a node stands where its first path came, its children in the order of
// their first paths, and a leaf keeps the bookmark of the first path that
// reached it. Each text is looked up once, in one table for the whole tree.
class TTreePaths
{
public:
    explicit TTreePaths(std::size_t expectedPaths = 0);

    void AddTreePath(QStringView text, qint64 bookmark);
    void AddTreePath(QStringView text, QStringView childText, qint64 bookmark);

    // Makes the tree in the model in place of its nodes, and leaves this
    // empty. With a collator the top nodes and the children of every node
    // are sorted by it (texts it finds equal stay in the order they came).
    void MoveInto(TTreeModel &model, const QCollator *collator = nullptr);

private:
    struct Path
    {
        qint64 bookmark;
        qint32 text;
        qint32 child; // -1: a path of one text
    };
    TTextTable m_texts;
    std::vector<Path> m_paths;
};
