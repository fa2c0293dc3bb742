/*
 * Keeps, for every node of a depth-first tree, its level, the end of its subtree and an expanded
 * flag, and keeps rows_ as the ascending list of nodes now shown. Build fills everything in one
 * pass. RowOfNode finds a node's row by binary search. Collapse erases one run of rows, and Expand
 * inserts the run that VisibleDescendants walks. Both read the state before they change it, so
 * callers take the Span first.
 */
#include "forms/TreeRows.h"

#include <algorithm>

#include "model/WorkBlocks.h"

void TreeRows::Build(const TreeShape& shape, const std::function<void(std::int64_t done)>& between)
{
    const std::int32_t n = shape.NodeCount();
    level_.resize(Slot(n));
    // Nodes still open when the pass ends, such as the last node, keep n as their subtree end.
    end_.assign(Slot(n), n);
    expanded_.assign(Slot(n), 1);
    rows_.resize(Slot(n));
    // A node's subtree ends at the first later node that is not deeper.
    // open holds the nodes whose subtree is still running, shallowest first.
    std::vector<std::int32_t> open;
    deepest_ = 0;
    const auto report = [&between](std::int32_t first) {
        if (between)
            between(first);
    };
    ForEachInBlocks(n, report, [&](std::int32_t i) {
        const std::int32_t level = shape.Level(i);
        level_[Slot(i)] = level;
        deepest_ = std::max(deepest_, level);
        rows_[Slot(i)] = i;
        // Levels 0,1,2,1: at i=3, node 2 and then node 1 are popped with end 3, and node 0 stays
        // open with end 4.
        while (!open.empty() && level_[Slot(open.back())] >= level) {
            end_[Slot(open.back())] = i;
            open.pop_back();
        }
        open.push_back(i);
    });
}

std::int32_t TreeRows::ParentOf(std::int32_t node) const
{
    const std::int32_t level = Level(node);
    for (std::int32_t j = node - 1; j >= 0; --j)
        if (level_[Slot(j)] < level)
            return j;
    return -1;
}

std::int32_t TreeRows::RowOfNode(std::int32_t node) const
{
    if (node < 0 || node >= NodeCount())
        return -1;
    // rows_ stays ascending because Build lists nodes in order and each edit removes or inserts a
    // run in place.
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), node);
    if (it == rows_.end() || *it != node)
        return -1;
    return static_cast<std::int32_t>(it - rows_.begin());
}

TreeRows::Span TreeRows::HiddenByCollapse(std::int32_t node) const
{
    const std::int32_t row = RowOfNode(node);
    if (row < 0 || !IsExpanded(node) || !HasChildren(node))
        return {row + 1, 0};
    // The shown descendants are the rows after node's up to its subtree end.
    const auto last = std::lower_bound(rows_.begin() + row + 1, rows_.end(), SubtreeEnd(node));
    return {row + 1, static_cast<std::int32_t>(last - (rows_.begin() + row + 1))};
}

std::vector<std::int32_t> TreeRows::VisibleDescendants(std::int32_t node) const
{
    std::vector<std::int32_t> shown;
    const std::int32_t end = SubtreeEnd(node);
    for (std::int32_t j = node + 1; j < end;) {
        shown.push_back(j);
        // A collapsed node is shown, but its whole subtree is skipped by jumping to its end.
        j = IsExpanded(j) ? j + 1 : SubtreeEnd(j);
    }
    return shown;
}

TreeRows::Span TreeRows::ShownByExpand(std::int32_t node) const
{
    const std::int32_t row = RowOfNode(node);
    if (row < 0 || IsExpanded(node) || !HasChildren(node))
        return {row + 1, 0};
    std::int32_t count = 0;
    const std::int32_t end = SubtreeEnd(node);
    for (std::int32_t j = node + 1; j < end; ++count)
        j = IsExpanded(j) ? j + 1 : SubtreeEnd(j);
    return {row + 1, count};
}

void TreeRows::Collapse(std::int32_t node)
{
    const Span span = HiddenByCollapse(node);
    // The flag is cleared even for a hidden node, so expanding an ancestor later keeps this
    // subtree hidden.
    expanded_[Slot(node)] = 0;
    if (span.count > 0)
        rows_.erase(rows_.begin() + span.first, rows_.begin() + span.first + span.count);
}

void TreeRows::Expand(std::int32_t node)
{
    // Expanding again would insert the descendants a second time.
    if (IsExpanded(node))
        return;
    const std::int32_t row = RowOfNode(node);
    // The flag is set before the hidden check, so a later expand of the ancestor shows these
    // children.
    expanded_[Slot(node)] = 1;
    if (row < 0)
        return;  // an ancestor is collapsed: nothing shows yet
    const std::vector<std::int32_t> shown = VisibleDescendants(node);
    rows_.insert(rows_.begin() + row + 1, shown.begin(), shown.end());
}
