#include "forms/MailTreeModel.h"

#include <algorithm>
#include <string_view>

#include "platform/qt/Sjis.h"

MailTreeModel::MailTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void MailTreeModel::SetMails(std::vector<const MailLoginfo*> mails)
{
    beginResetModel();
    mails_ = std::move(mails);
    std::vector<std::int32_t> levels;
    levels.reserve(mails_.size());
    for (const MailLoginfo* m : mails_)
        levels.push_back(m->Depth);
    shape_.Build(levels);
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
    return createIndex(shape_.Row(node), 0, static_cast<quintptr>(node));
}

QString MailTreeModel::NodeText(int node) const
{
    const std::string_view subject = Mail(node)->Subject;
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
    if (parent.isValid() && parent.model() != this)
        return {};
    const std::int32_t p = parent.isValid() ? static_cast<std::int32_t>(parent.internalId()) : -1;
    if (row >= shape_.ChildCount(p))
        return {};
    return createIndex(row, 0, static_cast<quintptr>(shape_.Child(p, row)));
}

QModelIndex MailTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const std::int32_t p = shape_.Parent(static_cast<std::int32_t>(child.internalId()));
    if (p < 0)
        return {};
    return createIndex(shape_.Row(p), 0, static_cast<quintptr>(p));
}

int MailTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return shape_.ChildCount(parent.isValid() ? static_cast<std::int32_t>(parent.internalId()) : -1);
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
    if (shape_.ChildCount(static_cast<std::int32_t>(index.internalId())) == 0)
        f |= Qt::ItemNeverHasChildren;  // spares the view a question per leaf
    return f;
}
