#include "forms/MailTreeModel.h"

#include <algorithm>
#include <string_view>

#include "platform/qt/Sjis.h"

MailTreeModel::MailTreeModel(QObject* parent) : QAbstractItemModel(parent)
{
    childStart_.assign(2, 0);
}

void MailTreeModel::SetMails(std::vector<const MailLoginfo*> mails)
{
    beginResetModel();
    mails_ = std::move(mails);
    const std::size_t n = mails_.size();
    parent_.assign(n, -1);
    row_.assign(n, 0);
    childStart_.assign(n + 2, 0);
    children_.assign(n, 0);

    // Pass 1: the parent of every node, by the level rules. open[k] is the
    // latest node at level k; a line of level d hangs under open[d - 1].
    std::vector<std::int32_t> open;
    std::vector<std::int32_t> count(n + 1, 0);  // children per slot
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t level = static_cast<std::size_t>(std::max<std::int32_t>(0, mails_[i]->Depth));
        level = std::min(level, open.size());
        open.resize(level);
        const std::int32_t p = level == 0 ? -1 : open[level - 1];
        parent_[i] = p;
        row_[i] = count[static_cast<std::size_t>(p + 1)]++;
        open.push_back(static_cast<std::int32_t>(i));
    }
    // Pass 2: children lists in node order.
    for (std::size_t s = 0; s <= n; ++s)
        childStart_[s + 1] = childStart_[s] + count[s];
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t slot = static_cast<std::size_t>(parent_[i] + 1);
        children_[static_cast<std::size_t>(childStart_[slot] + row_[i])] = static_cast<std::int32_t>(i);
    }
    endResetModel();
}

void MailTreeModel::Clear()
{
    SetMails({});
}

int MailTreeModel::NodeIndex(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    return static_cast<int>(index.internalId());
}

QModelIndex MailTreeModel::IndexOfNode(int node) const
{
    if (node < 0 || node >= NodeCount())
        return {};
    return createIndex(row_[static_cast<std::size_t>(node)], 0, static_cast<quintptr>(node));
}

QString MailTreeModel::NodeText(int node) const
{
    const std::string& subject = Mail(node)->Subject;
    if (subject.empty())
        return QStringLiteral("non-title");
    std::string_view text(subject);
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return QString();
    text.remove_prefix(start);
    // A node is one line of text.
    const std::size_t end = text.find_first_of("\r\n");
    if (end != std::string_view::npos)
        text = text.substr(0, end);
    return platform::DecodeSjis(text);
}

QModelIndex MailTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const int slot = parent.isValid() ? static_cast<int>(parent.internalId()) + 1 : 0;
    if (parent.isValid() && parent.model() != this)
        return {};
    if (row >= ChildCount(slot))
        return {};
    const std::int32_t node = children_[static_cast<std::size_t>(childStart_[slot] + row)];
    return createIndex(row, 0, static_cast<quintptr>(node));
}

QModelIndex MailTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const std::int32_t p = parent_[child.internalId()];
    if (p < 0)
        return {};
    return createIndex(row_[static_cast<std::size_t>(p)], 0, static_cast<quintptr>(p));
}

int MailTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const int slot = parent.isValid() ? static_cast<int>(parent.internalId()) + 1 : 0;
    return ChildCount(slot);
}

int MailTreeModel::columnCount(const QModelIndex& /*parent*/) const
{
    return 1;
}

bool MailTreeModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant MailTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return NodeText(static_cast<int>(index.internalId()));
}

Qt::ItemFlags MailTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (ChildCount(static_cast<int>(index.internalId()) + 1) == 0)
        f |= Qt::ItemNeverHasChildren;  // spares the view a question per leaf
    return f;
}
