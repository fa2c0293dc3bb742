#pragma once
// The view of a flat thread tree (MailTreeModel): a list of rows whose first
// column draws each node's indentation and expand/collapse mark. A click on
// the mark, a double-click on a node with children, and the keys Left,
// Right, + and - collapse and expand; the view itself never nests rows, so
// no layout runs once per tree level. It reports every click in it, on a
// node or beside one (the selection is already updated when it reports).
#include <QTreeView>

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

signals:
    void ClickedAnywhere();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The node whose mark is at pos, -1 when none.
    int NodeOfMarkAt(const QPoint& pos) const;
    int CurrentNode() const;
    // The first column is as wide as the view, or wider where the deepest
    // indentation needs it, so that every node's text can be scrolled to.
    void FitFirstColumn();
    void SelectNode(int node);

    MailTreeModel* model_ = nullptr;
    MailTreeDelegate* delegate_;
    bool markPressed_ = false;
};
