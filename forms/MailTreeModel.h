#pragma once
// The thread tree of a list of mails, shared by the viewer and the search
// result window, as a flat table: one row per shown node, in depth-first
// order, so that the view lays out a list however deep the threads go (a
// view that nests one level per tree level runs out of stack on a long reply
// chain). The first column's delegate draws the indentation and the
// expand/collapse mark from the roles below.
//
// One node per mail in list order: node i is mail i. A mail's level is its
// Depth; a mail more than one level deeper than the mail before it is taken
// as one level deeper (the child of the mail before), so that every mail
// still gets its own node in order. Collapsing a node hides its descendants'
// rows. Three columns, each decoded for display only when shown, by the
// mail-text module as the header block decodes the same bytes: the subject
// (the node text: the Subject without the blanks and tabs at its start, cut
// at a line break, decoded as a header value, or "non-title" for an empty
// Subject), the
// sender (mailtext::SenderName of the From's first line) and the date (the
// sortable date key). The header names them "件名", "差出人", "日付".
#include <cstdint>
#include <functional>
#include <vector>

#include <QAbstractTableModel>

#include "forms/TreeRows.h"
#include "model/MailLoginfo.h"

class MailTreeModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        LevelRole = Qt::UserRole + 1,  // int: the node's level, 0 for a root
        HasChildrenRole,               // bool
        ExpandedRole,                  // bool
    };

    enum Column { SubjectColumn = 0, FromColumn = 1, DateColumn = 2, ColumnCount = 3 };

    explicit MailTreeModel(QObject* parent = nullptr);

    // The nodes of a list of mails, worked out aside, on any thread (the
    // loading worker): what SetNodes shows.
    struct Nodes {
        std::vector<const MailLoginfo*> mails;
        TreeRows rows;
    };
    // report(done, total) is called before each block of the work (a few
    // milliseconds each, however long the list) with the units done so far
    // of total; it may throw (a cancelled load), and the nodes are dropped.
    using BuildReport = std::function<void(std::uint64_t done, std::uint64_t total)>;
    static Nodes BuildNodes(std::vector<const MailLoginfo*> mails, const BuildReport& report = {});

    // Replaces all nodes by the given mails (not owned; they must outlive
    // the model's use of them or the next SetMails/Clear). Every node starts
    // expanded.
    void SetMails(std::vector<const MailLoginfo*> mails);
    // The same with nodes built before.
    void SetNodes(Nodes nodes);
    void Clear();

    int NodeCount() const { return static_cast<int>(mails_.size()); }
    // Node (mail index) of a model index; -1 for an invalid index.
    int NodeIndex(const QModelIndex& index) const;
    // The first column's index of a node; invalid while the node is hidden
    // under a collapsed node, or out of range.
    QModelIndex IndexOfNode(int node) const;
    const MailLoginfo* Mail(int node) const { return mails_[static_cast<std::size_t>(node)]; }
    // The text node i shows.
    QString NodeText(int node) const;
    // The text of any column of node.
    QString CellText(int node, int column) const;
    int NodeLevel(int node) const { return rows_.Level(node); }
    // The level of the deepest node (0 when there are none).
    int DeepestLevel() const { return rows_.DeepestLevel(); }
    bool NodeHasChildren(int node) const { return rows_.HasChildren(node); }
    int ParentNode(int node) const { return rows_.ParentOf(node); }
    // The node after node's last descendant.
    int SubtreeEnd(int node) const { return rows_.SubtreeEnd(node); }
    bool IsExpanded(int node) const { return rows_.IsExpanded(node); }
    // Shows or hides the descendants of node (nothing for a node without children).
    void SetExpanded(int node, bool expanded);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<const MailLoginfo*> mails_;
    TreeRows rows_;  // levels, subtrees and the rows shown
};
