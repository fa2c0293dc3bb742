/*
 * Builds the flat node table, maps it onto a Qt table model and keeps it in step with expanding
 * and collapsing. BuildNodes runs the heavy work (levels, TreeShape, TreeRows) without touching
 * the model, and SetNodes then swaps the result in under a model reset. Every index carries its
 * node number as internal id, so data reads the node straight from the index instead of looking up
 * the row. Cell texts are decoded only when asked for. SetExpanded wraps each TreeRows change in
 * the matching insert or remove signals.
 */
#include "forms/MailTreeModel.h"

#include <algorithm>
#include <string_view>

#include "model/TreeShape.h"
#include "model/WorkBlocks.h"
#include "text/Decode.h"
#include "text/HeaderText.h"

namespace {

QString Utf16(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

MailTreeModel::MailTreeModel(QObject* parent) : QAbstractTableModel(parent) {}

MailTreeModel::Nodes MailTreeModel::BuildNodes(std::vector<const MailLoginfo*> mails, const BuildReport& report)
{
    // Units: the levels (one per mail), the shape (two), the rows (one).
    const auto n = static_cast<std::int32_t>(mails.size());
    // Four units per mail: n for the levels, 2n for the shape, n for the rows; with 1000 mails the
    // stages report from 0, 1000 and 3000 and end at 4000.
    const std::uint64_t total = 4 * static_cast<std::uint64_t>(n);
    // Each stage gets a callback that adds the units of the stages before it to its own count; a
    // throwing report unwinds out of BuildNodes.
    const auto reportFrom = [&report, total](std::uint64_t before) {
        return [&report, total, before](std::int64_t done) {
            if (report)
                report(before + static_cast<std::uint64_t>(done), total);
        };
    };
    Nodes nodes;
    {
        std::vector<std::int32_t> levels(mails.size());
        ForEachInBlocks(n, reportFrom(0), [&](std::int32_t i) {
            levels[static_cast<std::size_t>(i)] = mails[static_cast<std::size_t>(i)]->Depth;
        });
        TreeShape shape;  // where each node hangs
        shape.Build(levels, reportFrom(std::uint64_t(n)));
        nodes.rows.Build(shape, reportFrom(3 * std::uint64_t(n)));
    }
    nodes.mails = std::move(mails);
    return nodes;
}

void MailTreeModel::SetMails(std::vector<const MailLoginfo*> mails)
{
    // Everything that can run out of memory comes before the reset, so a
    // failure leaves the model as it was.
    SetNodes(BuildNodes(std::move(mails)));
}

void MailTreeModel::SetNodes(Nodes nodes)
{
    beginResetModel();
    mails_ = std::move(nodes.mails);
    rows_ = std::move(nodes.rows);
    endResetModel();
}

void MailTreeModel::Clear()
{
    // Clearing goes through the same build and reset as any other list, leaving zero nodes and
    // zero rows.
    SetMails({});
}

int MailTreeModel::NodeIndex(const QModelIndex& index) const
{
    // An index of another model yields -1; for this model's indexes the internal id is the node,
    // not the row.
    if (!index.isValid() || index.model() != this)
        return -1;
    return static_cast<int>(index.internalId());
}

QModelIndex MailTreeModel::IndexOfNode(int node) const
{
    const std::int32_t row = rows_.RowOfNode(node);
    if (row < 0)
        return {};
    return createIndex(row, 0, static_cast<quintptr>(node));
}

QString MailTreeModel::NodeText(int node) const
{
    std::string_view text = Mail(node)->Subject;
    // An empty Subject shows "non-title", but one of only blanks and tabs shows an empty text.
    if (text.empty())
        return QStringLiteral("non-title");
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return QString();
    text.remove_prefix(start);
    // A node is one line of text.
    const std::size_t end = text.find_first_of("\r\n");
    if (end != std::string_view::npos)
        text = text.substr(0, end);
    return Utf16(mailtext::DecodeHeaderValue(text));
}

QString MailTreeModel::CellText(int node, int column) const
{
    switch (column) {
    case SubjectColumn: return NodeText(node);
    case FromColumn: {
        // One line, as the subject.
        std::string_view from(Mail(node)->From);
        // With no line break find_first_of gives npos, and min keeps the whole From.
        from = from.substr(0, std::min(from.size(), from.find_first_of("\r\n")));
        return Utf16(mailtext::SenderName(from));
    }
    case DateColumn: return Utf16(mailtext::DisplayToUtf8(Mail(node)->Date));
    default: return QString();
    }
}

void MailTreeModel::SetExpanded(int node, bool expanded)
{
    // An out-of-range or childless node, or one already in the asked state, changes nothing and
    // sends no signal.
    if (node < 0 || node >= NodeCount() || !rows_.HasChildren(node) || rows_.IsExpanded(node) == expanded)
        return;
    const QModelIndex own = IndexOfNode(node);
    if (expanded) {
        // The span is worked out before Expand because views must be told of the new rows before
        // they exist; an empty span sends no signals.
        const TreeRows::Span span = rows_.ShownByExpand(node);
        if (span.count > 0)
            beginInsertRows(QModelIndex(), span.first, span.first + span.count - 1);
        rows_.Expand(node);
        if (span.count > 0)
            endInsertRows();
    } else {
        // The hidden span is taken before Collapse, while those rows still exist, as
        // beginRemoveRows needs.
        const TreeRows::Span span = rows_.HiddenByCollapse(node);
        if (span.count > 0)
            beginRemoveRows(QModelIndex(), span.first, span.first + span.count - 1);
        rows_.Collapse(node);
        if (span.count > 0)
            endRemoveRows();
    }
    // The mark of the node itself changes.
    if (own.isValid()) {
        const QModelIndex now = IndexOfNode(node);
        emit dataChanged(now, now.siblingAtColumn(columnCount() - 1), {ExpandedRole});
    }
}

int MailTreeModel::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has rows; no row has children in the table.
    return parent.isValid() ? 0 : rows_.RowCount();
}

int MailTreeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QModelIndex MailTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // Out-of-range rows and columns give an invalid index; a valid one stores the node that the
    // row shows.
    if (parent.isValid() || row < 0 || row >= rows_.RowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, static_cast<quintptr>(rows_.NodeOfRow(row)));
}

QVariant MailTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    // The node comes from the index itself, so reading data does no row lookup.
    const int node = static_cast<int>(index.internalId());
    switch (role) {
    case Qt::DisplayRole:
        return CellText(node, index.column());
    case LevelRole:
        return rows_.Level(node);
    case HasChildrenRole:
        return rows_.HasChildren(node);
    case ExpandedRole:
        return rows_.IsExpanded(node);
    default:
        return {};
    }
}

QVariant MailTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case SubjectColumn: return QStringLiteral("件名");
    case FromColumn: return QStringLiteral("差出人");
    case DateColumn: return QStringLiteral("日付");
    default: return {};
    }
}

Qt::ItemFlags MailTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No row has children of its own in the model: the view asks no more.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
