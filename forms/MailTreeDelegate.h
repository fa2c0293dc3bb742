#pragma once
// Draws a row of the flat thread tree: in the first column the indentation
// of the node's level (one step per level), the expand/collapse mark of a
// node with children, then the text. The indentation and the mark together
// stay within a third of the column's width: a node deeper than that is
// drawn at the deepest indentation that fits, with its level as a small
// number before its text ("›1234"), so that a long reply chain never pushes
// the texts out of sight. A selected row's background covers its
// indentation as well as its text.
#include <QStyledItemDelegate>

class MailTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // indent: pixels per level; the mark takes one step before the text.
    explicit MailTreeDelegate(int indent, QObject* parent = nullptr);

    int Indent() const { return indent_; }
    // The deepest level indented in a first column this wide; deeper nodes
    // are drawn at it.
    int DeepestIndentedLevel(int columnWidth) const;
    // The part of a first-column cell that holds the mark of the row's node.
    QRect MarkRect(const QRect& cell, int level) const;
    // The level drawn before the text of a node deeper than the indentation
    // shows ("›" and the level), empty for the others.
    QString DepthText(const QRect& cell, int level) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int Offset(const QRect& cell, int level) const;
    static QFont DepthFont(const QFont& font);

    int indent_;
};
