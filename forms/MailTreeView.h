#pragma once
// The view of a flat thread tree (MailTreeModel): a list of rows whose first
// column draws each node's indentation and expand/collapse mark. A click on
// the mark, a double-click on a node with children, and the keys Left,
// Right, + and - collapse and expand; the view itself never nests rows, so
// no layout runs once per tree level. It reports every click in it, on a
// node or beside one (the selection is already updated when it reports), and
// every key that lands on a node: one that moves to another node, a moving
// key that stays on the current node while it is not selected (a fresh tree
// has its first row current but none selected), Space and Enter; the node it
// lands on is selected.
//
// Three columns under a header row: subject (the tree column), sender, date.
// Their widths are one set for all trees (ColumnWidths): a width the user
// drags is reported, and the program gives it to every tree. However deep a
// thread goes, its indentation takes at most a third of the subject column
// (MailTreeDelegate), so the columns keep their widths. Clicking the header
// sorts nothing.
#include <QTreeView>

#include "settings/ColumnWidths.h"

class MailTreeDelegate;
class MailTreeModel;

class MailTreeView : public QTreeView {
    Q_OBJECT
public:
    // indent: pixels per tree level.
    explicit MailTreeView(int indent, QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // Shows or hides the descendants of node; a selected node that gets
    // hidden gives its selection to node.
    void SetNodeExpanded(int node, bool expanded);
    // The rectangle of node's mark in the viewport (empty when node is not shown).
    QRect MarkRect(int node) const;

    // The widths the user set (or the program gave).
    const settings::ColumnWidths& ColumnWidths() const { return widths_; }
    void SetColumnWidths(const settings::ColumnWidths& widths);

signals:
    void ClickedAnywhere();
    // A key landed on a node and selected it.
    void SelectionMovedByKey();
    // The user dragged a column's width.
    void ColumnsDragged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The node whose mark is at pos, -1 when none.
    int NodeOfMarkAt(const QPoint& pos) const;
    int CurrentNode() const;
    // Gives the header the widths.
    void ApplyColumnWidths();
    void SectionResized(int column, int oldSize, int newSize);
    void HandleKey(QKeyEvent* event);
    // What a key that leaves the current row where it was does: a moving
    // key (Home on the first row) lands on it when it is not selected yet;
    // Space and Enter show it always.
    enum class KeyOnRow { None, Moves, Shows };
    static KeyOnRow KindOfKey(int key);
    bool CurrentRowSelected() const;
    void SelectNode(int node);

    MailTreeModel* model_ = nullptr;
    MailTreeDelegate* delegate_;
    bool markPressed_ = false;
    settings::ColumnWidths widths_;
    bool applying_ = false;  // the program, not the user, resizes sections
};
