#include "search/TreeFunc.h"

#include <QCollator>
#include <QHash>

#include <algorithm>
#include <numeric>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Memory freed by a large tree goes back to the system at once: what the
// build and the view left in small pieces would otherwise keep its pages
// with the program long after the window closed.
void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

template <class T> std::size_t HeldBytesOf(const std::vector<T> &items)
{
    return items.capacity() * sizeof(T);
}

// Gives a vector's room back, its items included.
template <class T> void Release(std::vector<T> &items)
{
    std::vector<T>().swap(items);
}

} // namespace

void TTextTable::Swap(TTextTable &other) noexcept
{
    std::swap(m_blocks, other.m_blocks);
    std::swap(m_blockChars, other.m_blockChars);
    std::swap(m_free, other.m_free);
    std::swap(m_next, other.m_next);
    std::swap(m_places, other.m_places);
    std::swap(m_slots, other.m_slots);
}

qint32 TTextTable::Intern(QStringView text)
{
    if (m_places.size() * 2 >= m_slots.size())
        Rehash(std::max<std::size_t>(1024, m_slots.size() * 2));
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = qHash(text) & mask;; slot = (slot + 1) & mask) {
        const qint32 entry = m_slots[slot];
        if (entry == 0) {
            const qint32 number = Count();
            m_places.push_back({Store(text), quint32(text.size())});
            m_slots[slot] = number + 1;
            return number;
        }
        if (Text(entry - 1) == text)
            return entry - 1;
    }
}

const char16_t *TTextTable::Store(QStringView text)
{
    // A block's pages are touched only as far as texts fill it.
    constexpr std::size_t kBlockChars = std::size_t(1) << 19;
    const std::size_t size = std::size_t(text.size());
    if (size > m_free) {
        const std::size_t room = std::max(kBlockChars, size);
        m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(room));
        m_blockChars += room;
        m_free = room;
        m_next = m_blocks.back().get();
    }
    char16_t *chars = m_next;
    std::copy_n(text.utf16(), size, chars);
    m_next += size;
    m_free -= size;
    return chars;
}

void TTextTable::Reserve(std::size_t texts)
{
    // Room that is asked for is only touched as it is used; the look-up
    // grows with the texts instead, since it is touched all over.
    m_places.reserve(texts);
}

void TTextTable::Rehash(std::size_t slotCount)
{
    m_slots.assign(slotCount, 0);
    const std::size_t mask = slotCount - 1;
    for (qint32 number = 0; number < Count(); ++number) {
        std::size_t slot = qHash(Text(number)) & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = number + 1;
    }
}

void TTextTable::EndLookUp()
{
    Release(m_slots);
}

std::size_t TTextTable::HeldBytes() const
{
    return m_blockChars * sizeof(char16_t) + HeldBytesOf(m_places) + HeldBytesOf(m_slots) +
           HeldBytesOf(m_blocks);
}

QModelIndex TTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column != 0)
        return {};
    if (!parent.isValid())
        return row < int(m_top.size()) ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    if (parent.internalId() != 0 || parent.column() != 0)
        return {};
    return row < m_top[parent.row()].childCount ? createIndex(row, 0, quintptr(parent.row()) + 1)
                                                : QModelIndex();
}

QModelIndex TTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int TTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_top.size());
    if (parent.internalId() != 0 || parent.column() != 0)
        return 0;
    return m_top[parent.row()].childCount;
}

int TTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool TTreeModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

const TTreeModel::Node &TTreeModel::NodeAt(const QModelIndex &index) const
{
    if (index.internalId() == 0)
        return m_top[std::size_t(index.row())];
    const TopNode &parent = m_top[index.internalId() - 1];
    return m_children[std::size_t(parent.firstChild + index.row())];
}

QVariant TTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Node &node = NodeAt(index);
    if (role == Qt::DisplayRole)
        return m_texts.Text(node.text).toString();
    if (role == NodeDataRole && node.bookmark >= 0)
        return QVariant::fromValue(node.bookmark);
    return {};
}

Qt::ItemFlags TTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (rowCount(index) == 0)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

void TTreeModel::Clear()
{
    const bool held = HeldBytes() > 0;
    beginResetModel();
    m_texts = TTextTable();
    Release(m_top);
    Release(m_children);
    endResetModel();
    if (held)
        ReturnFreedMemory();
}

std::size_t TTreeModel::HeldBytes() const
{
    return m_texts.HeldBytes() + HeldBytesOf(m_top) + HeldBytesOf(m_children);
}

TTreePaths::TTreePaths(std::size_t expectedPaths)
{
    m_paths.reserve(expectedPaths);
    m_texts.Reserve(2 * expectedPaths); // at most two texts a path
}

void TTreePaths::AddTreePath(QStringView text, qint64 bookmark)
{
    m_paths.push_back({bookmark, m_texts.Intern(text), -1});
}

void TTreePaths::AddTreePath(QStringView text, QStringView childText, qint64 bookmark)
{
    const qint32 top = m_texts.Intern(text);
    m_paths.push_back({bookmark, top, m_texts.Intern(childText)});
}

namespace {

// Sorts the top nodes, and the children of each, by the collator; nodes
// whose texts it finds equal keep their order. The collator compares two
// texts only as far as their first difference, which for names that differ
// early is quicker than making a sort key of each whole text.
template <class Top, class Child>
void SortNodes(const QCollator &collator, const TTextTable &texts, std::vector<Top> &top,
               std::vector<Child> &children)
{
    const auto before = [&](const auto &a, const auto &b) {
        return collator.compare(texts.Text(a.text), texts.Text(b.text)) < 0;
    };
    std::stable_sort(top.begin(), top.end(), before);
    for (const Top &node : top)
        std::stable_sort(children.begin() + node.firstChild,
                         children.begin() + node.firstChild + node.childCount, before);
}

} // namespace

void TTreePaths::MoveInto(TTreeModel &model, const QCollator *collator)
{
    m_texts.EndLookUp();
    const std::size_t textCount = std::size_t(m_texts.Count());

    // The top nodes, each where its first path came.
    std::vector<TTreeModel::TopNode> top;
    top.reserve(textCount);
    std::vector<qint32> topOfPath(m_paths.size());
    {
        std::vector<qint32> topOfText(textCount, -1);
        for (std::size_t i = 0; i < m_paths.size(); ++i) {
            const Path &path = m_paths[i];
            qint32 &node = topOfText[path.text];
            if (node < 0) {
                node = qint32(top.size());
                top.push_back({{path.child < 0 ? path.bookmark : -1, path.text}, 0, 0});
            }
            topOfPath[i] = node;
        }
    }

    // The paths below each top node together, in the order they came.
    std::vector<qint32> groupStart(top.size() + 1, 0);
    for (std::size_t i = 0; i < m_paths.size(); ++i)
        if (m_paths[i].child >= 0)
            ++groupStart[std::size_t(topOfPath[i]) + 1];
    std::partial_sum(groupStart.begin(), groupStart.end(), groupStart.begin());
    std::vector<qint32> grouped(std::size_t(groupStart.back()));
    {
        std::vector<qint32> next(groupStart.begin(), groupStart.end() - 1);
        for (std::size_t i = 0; i < m_paths.size(); ++i)
            if (m_paths[i].child >= 0)
                grouped[std::size_t(next[std::size_t(topOfPath[i])]++)] = qint32(i);
    }
    Release(topOfPath);

    // The children of each top node, each where its first path came.
    std::vector<TTreeModel::Node> children;
    children.reserve(grouped.size());
    {
        std::vector<qint32> childOfText(textCount, -1);
        for (std::size_t t = 0; t < top.size(); ++t) {
            const qint32 first = qint32(children.size());
            for (qint32 g = groupStart[t]; g < groupStart[t + 1]; ++g) {
                const Path &path = m_paths[std::size_t(grouped[std::size_t(g)])];
                qint32 &node = childOfText[path.child];
                if (node < 0) {
                    node = qint32(children.size());
                    children.push_back({path.bookmark, path.child});
                }
            }
            top[t].firstChild = first;
            top[t].childCount = qint32(children.size()) - first;
            for (std::size_t c = std::size_t(first); c < children.size(); ++c)
                childOfText[children[c].text] = -1;
        }
    }
    Release(grouped);
    Release(groupStart);
    Release(m_paths);

    if (collator)
        SortNodes(*collator, m_texts, top, children);

    model.beginResetModel();
    model.m_texts = std::move(m_texts);
    model.m_top = std::move(top);
    model.m_children = std::move(children);
    model.endResetModel();
}
