#pragma once
// The rows a thread tree shows when it is drawn as a flat list: every node
// of a TreeShape (node i is mail i, in depth-first order) is one row unless
// an ancestor of it is collapsed. A node's descendants are the nodes right
// after it whose level is deeper, so collapsing a node hides one run of
// rows and expanding it shows one run again. Nothing here recurses, however
// deep the tree.
#include <cstdint>
#include <functional>
#include <vector>

#include "model/TreeShape.h"

class TreeRows {
public:
    // A run of rows: first row and number of rows.
    struct Span {
        std::int32_t first = 0;
        std::int32_t count = 0;
    };

    // One row per node, every node expanded. between (when given) is called
    // before each block of the work with the nodes done so far; it may throw
    // (a cancelled load), leaving the rows unusable until the next Build.
    void Build(const TreeShape& shape, const std::function<void(std::int64_t done)>& between = {});

    std::int32_t NodeCount() const { return static_cast<std::int32_t>(level_.size()); }
    std::int32_t Level(std::int32_t node) const { return level_[Slot(node)]; }
    std::int32_t DeepestLevel() const { return deepest_; }
    // The node after the last descendant of node (NodeCount() at the end).
    std::int32_t SubtreeEnd(std::int32_t node) const { return end_[Slot(node)]; }
    bool HasChildren(std::int32_t node) const { return SubtreeEnd(node) > node + 1; }
    // The nearest node before node at a shallower level; -1 for a top-level node.
    std::int32_t ParentOf(std::int32_t node) const;
    bool IsExpanded(std::int32_t node) const { return expanded_[Slot(node)] != 0; }

    std::int32_t RowCount() const { return static_cast<std::int32_t>(rows_.size()); }
    std::int32_t NodeOfRow(std::int32_t row) const { return rows_[Slot(row)]; }
    // The row that shows node, -1 while an ancestor of it is collapsed.
    std::int32_t RowOfNode(std::int32_t node) const;

    // The rows that collapsing node would hide (count 0 when it is collapsed
    // already, has no children or is hidden itself).
    Span HiddenByCollapse(std::int32_t node) const;
    // The rows that expanding node would show, with first the row they take.
    Span ShownByExpand(std::int32_t node) const;
    // Apply the change; the caller has taken the spans above first.
    void Collapse(std::int32_t node);
    void Expand(std::int32_t node);

private:
    static std::size_t Slot(std::int32_t i) { return static_cast<std::size_t>(i); }
    // The nodes shown below node once it is expanded, in order.
    std::vector<std::int32_t> VisibleDescendants(std::int32_t node) const;

    std::vector<std::int32_t> level_;
    std::vector<std::int32_t> end_;
    std::vector<char> expanded_;
    std::vector<std::int32_t> rows_;  // node of each row, ascending
    std::int32_t deepest_ = 0;
};
