/*
 * A QTreeView over the flat MailTreeModel that replaces Qt's own expanding with its own handling:
 * a press on the delegate's mark, a double click on a row, or the Left, Right, Plus and Minus
 * keys. It keeps the column widths in widths_, applies them again on each model reset, and reports
 * widths the user drags through ColumnsDragged. Collapsing a node moves the selection to it when a
 * hidden row held it. A key that moves to or lands on a row selects it and emits
 * SelectionMovedByKey.
 */
#include "forms/MailTreeView.h"

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "forms/MailTreeDelegate.h"
#include "forms/MailTreeModel.h"

MailTreeView::MailTreeView(int indent, QWidget* parent) : QTreeView(parent)
{
    delegate_ = new MailTreeDelegate(indent, this);
    setItemDelegate(delegate_);
    // The model's rows never have children, so Qt's own branch decoration and expanding are turned
    // off; the delegate draws the marks and this class toggles them.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(indent);
    setHeaderHidden(false);
    setSortingEnabled(false);  // the order is the thread order
    setUniformRowHeights(true);  // lets the view skip measuring every row
    setAnimated(false);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    // sectionResized fires for programmatic resizes as well as drags; applying_ tells the two
    // apart.
    connect(header(), &QHeaderView::sectionResized, this, &MailTreeView::SectionResized);
}

void MailTreeView::setModel(QAbstractItemModel* model)
{
    // Any other model leaves model_ null, and then the width and node functions do nothing.
    model_ = qobject_cast<MailTreeModel*>(model);
    QTreeView::setModel(model);
    if (model_)
        connect(model_, &QAbstractItemModel::modelReset, this, &MailTreeView::ApplyColumnWidths);
    ApplyColumnWidths();
}

void MailTreeView::SetColumnWidths(const settings::ColumnWidths& widths)
{
    widths_ = widths;
    ApplyColumnWidths();
}

void MailTreeView::ApplyColumnWidths()
{
    if (!model_ || model_->columnCount() < 3)
        return;
    // Marks the resizes made here so that SectionResized does not store them or report a drag.
    applying_ = true;
    header()->resizeSection(MailTreeModel::SubjectColumn, widths_.Subject);
    header()->resizeSection(MailTreeModel::FromColumn, widths_.From);
    header()->resizeSection(MailTreeModel::DateColumn, widths_.Date);
    applying_ = false;
}

void MailTreeView::SectionResized(int column, int /*oldSize*/, int newSize)
{
    if (applying_)
        return;
    // The stored width is clamped to the settings range, while the section keeps the size it was
    // dragged to.
    const int width = std::clamp(newSize, settings::ColumnWidths::kMinWidth, settings::ColumnWidths::kMaxWidth);
    switch (column) {
    case MailTreeModel::SubjectColumn: widths_.Subject = width; break;
    case MailTreeModel::FromColumn: widths_.From = width; break;
    case MailTreeModel::DateColumn: widths_.Date = width; break;
    // Any other column is neither stored nor reported.
    default: return;
    }
    emit ColumnsDragged();
}

void MailTreeView::SetNodeExpanded(int node, bool expanded)
{
    if (!model_ || node < 0 || node >= model_->NodeCount())
        return;
    if (!expanded) {
        // A selected descendant would vanish with its row: node takes the selection.
        const int selected = CurrentNode();
        // Descendants are the nodes after node up to SubtreeEnd, e.g. node 10 with end 15 holds 11
        // to 14.
        const bool inside = selected > node && selected < model_->SubtreeEnd(node);
        model_->SetExpanded(node, false);
        if (inside)
            SelectNode(node);
        return;
    }
    model_->SetExpanded(node, true);
}

QRect MailTreeView::MarkRect(int node) const
{
    if (!model_)
        return {};
    const QModelIndex index = model_->IndexOfNode(node);
    if (!index.isValid())
        return {};
    // The delegate's geometry applied to the row's cell, so the hit area is exactly where the mark
    // is painted.
    return delegate_->MarkRect(visualRect(index), model_->NodeLevel(node));
}

int MailTreeView::NodeOfMarkAt(const QPoint& pos) const
{
    if (!model_)
        return -1;
    const QModelIndex index = indexAt(pos);
    // Only the first column has a mark.
    if (!index.isValid() || index.column() != 0)
        return -1;
    const int node = model_->NodeIndex(index);
    if (node < 0 || !model_->NodeHasChildren(node))
        return -1;
    // A press elsewhere on the row misses the mark and is handled as a normal click.
    return MarkRect(node).contains(pos) ? node : -1;
}

int MailTreeView::CurrentNode() const
{
    return model_ ? model_->NodeIndex(currentIndex()) : -1;
}

void MailTreeView::SelectNode(int node)
{
    const QModelIndex index = model_->IndexOfNode(node);
    // A node hidden under a collapsed ancestor has no row and is not selected.
    if (!index.isValid())
        return;
    // The whole row becomes the only selection and the current index.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void MailTreeView::mousePressEvent(QMouseEvent* event)
{
    markPressed_ = false;
    if (event->button() == Qt::LeftButton) {
        const int node = NodeOfMarkAt(event->position().toPoint());
        if (node >= 0) {
            // The mark toggles the node and leaves the selection alone.
            markPressed_ = true;
            SetNodeExpanded(node, !model_->IsExpanded(node));
            event->accept();
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

void MailTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release of a mark press is withheld from QTreeView, which never saw that press;
    // ClickedAnywhere still fires for every left release.
    if (!markPressed_)
        QTreeView::mouseReleaseEvent(event);
    markPressed_ = false;
    if (event->button() == Qt::LeftButton)
        emit ClickedAnywhere();
}

void MailTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on the mark does not toggle it here; elsewhere on a row with children it
    // toggles the node.
    if (event->button() == Qt::LeftButton && model_ && NodeOfMarkAt(event->position().toPoint()) < 0) {
        const int node = model_->NodeIndex(indexAt(event->position().toPoint()));
        if (node >= 0 && model_->NodeHasChildren(node))
            SetNodeExpanded(node, !model_->IsExpanded(node));
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void MailTreeView::keyPressEvent(QKeyEvent* event)
{
    const int before = CurrentNode();
    // The state before the key decides below whether the key landed on a row.
    const bool wasSelected = before >= 0 && CurrentRowSelected();
    HandleKey(event);
    const int after = CurrentNode();
    if (after < 0)
        return;
    // A fresh tree has its first row current but none selected: a key that
    // lands on the current row selects and shows it like any other row.
    const KeyOnRow kind = KindOfKey(event->key());
    // E.g. on a fresh tree with row 0 current and unselected, Up leaves the node unchanged but
    // still lands, since the row was not selected.
    const bool lands = after != before || kind == KeyOnRow::Shows || (kind == KeyOnRow::Moves && !wasSelected);
    if (!lands)
        return;
    // Selecting only when needed leaves an existing selection as it is.
    if (!CurrentRowSelected())
        SelectNode(after);
    emit SelectionMovedByKey();
}

bool MailTreeView::CurrentRowSelected() const
{
    // The current index's parent is the root, since the table is flat.
    return selectionModel()->isRowSelected(currentIndex().row(), currentIndex().parent());
}

MailTreeView::KeyOnRow MailTreeView::KindOfKey(int key)
{
    switch (key) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return KeyOnRow::Moves;
    case Qt::Key_Space:
    case Qt::Key_Select:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        return KeyOnRow::Shows;
    default:
        return KeyOnRow::None;
    }
}

void MailTreeView::HandleKey(QKeyEvent* event)
{
    const int node = CurrentNode();
    if (model_ && node >= 0) {
        const bool hasChildren = model_->NodeHasChildren(node);
        const bool expanded = model_->IsExpanded(node);
        switch (event->key()) {
        case Qt::Key_Left:
            // Left collapses an expanded node, otherwise it moves to the parent; on a root it does
            // nothing.
            if (hasChildren && expanded)
                SetNodeExpanded(node, false);
            else if (const int parent = model_->ParentNode(node); parent >= 0)
                SelectNode(parent);
            event->accept();
            return;
        case Qt::Key_Right:
            if (hasChildren && !expanded)
                SetNodeExpanded(node, true);
            else if (hasChildren)
                SelectNode(node + 1);
            event->accept();
            return;
        case Qt::Key_Plus:
            // Plus and Minus on a childless node do nothing, as SetExpanded ignores it.
            SetNodeExpanded(node, true);
            event->accept();
            return;
        case Qt::Key_Minus:
            SetNodeExpanded(node, false);
            event->accept();
            return;
        default:
            break;
        }
    }
    // Only other keys, or any key with no model or no current node, reach QTreeView; Left and
    // Right are always accepted here.
    QTreeView::keyPressEvent(event);
}
