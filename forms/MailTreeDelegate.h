#pragma once
// Draws a row of the flat thread tree: in the first column the indentation
// of the node's level (one step per level, growing no further past 64
// levels), the expand/collapse mark of a node with children, then the text.
#include <QStyledItemDelegate>

class MailTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kMaxIndentLevels = 64;

    // indent: pixels per level; the mark takes one step before the text.
    explicit MailTreeDelegate(int indent, QObject* parent = nullptr);

    int Indent() const { return indent_; }
    // The part of a first-column cell that holds the mark of the row's node.
    QRect MarkRect(const QRect& cell, int level) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int Offset(int level) const;

    int indent_;
};
