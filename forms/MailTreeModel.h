#pragma once
// The thread tree of a list of mails, shared by the viewer and the search
// result window. One node per mail in list order: node i (counted depth first
// from 0) is mail i. A mail's level is its Depth; a mail more than one level
// deeper than the mail before it is taken as one level deeper (the child of
// the mail before), so that every mail still gets its own node in order.
// The node text is the Subject without the blanks and tabs at its start, or
// "non-title" for an empty Subject, decoded from Shift-JIS only when shown.
#include <cstdint>
#include <vector>

#include <QAbstractItemModel>

#include "model/MailLoginfo.h"
#include "model/TreeShape.h"

class MailTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit MailTreeModel(QObject* parent = nullptr);

    // Replaces all nodes by the given mails (not owned; they must outlive
    // the model's use of them or the next SetMails/Clear).
    void SetMails(std::vector<const MailLoginfo*> mails);
    void Clear();

    int NodeCount() const { return static_cast<int>(mails_.size()); }
    // Absolute (depth-first) index of a node; -1 for an invalid index.
    int NodeIndex(const QModelIndex& index) const;
    QModelIndex IndexOfNode(int node) const;
    const MailLoginfo* Mail(int node) const { return mails_[static_cast<std::size_t>(node)]; }
    // The text node i shows.
    QString NodeText(int node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<const MailLoginfo*> mails_;
    TreeShape shape_;  // parent and row of every node, from the mails' Depth
};
