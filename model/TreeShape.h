#pragma once
// The shape of a thread tree built from a list of mails' levels, without any
// window code: one node per mail, node i (counted depth first from 0) is
// entry i of the list.
//  - A level below 0 counts as 0 (a top-level node).
//  - A level of d hangs the node under the nearest earlier node of level
//    d - 1, as the last child; so the depth-first order is the list order.
//  - A level more than one deeper than the node before it is taken as one
//    deeper (the node becomes the last child of the node before it), so a
//    list that was not made in thread order still gets one node per entry.
// Building takes linear time and memory, whatever the levels.
#include <cstdint>
#include <functional>
#include <vector>

class TreeShape {
public:
    // Replaces the shape by the one of the given levels, in list order.
    // between (when given) is called before each block of the work with the
    // units done so far, of 2 * levels.size() in all; it may throw (a
    // cancelled load), leaving the shape unusable until the next Build.
    void Build(const std::vector<std::int32_t>& levels, const std::function<void(std::int64_t done)>& between = {});

    std::int32_t NodeCount() const { return static_cast<std::int32_t>(parent_.size()); }
    // Parent node of a node, -1 for a top-level node.
    std::int32_t Parent(std::int32_t node) const { return parent_[static_cast<std::size_t>(node)]; }
    // Position of a node among its parent's children (or the top-level nodes).
    std::int32_t Row(std::int32_t node) const { return row_[static_cast<std::size_t>(node)]; }
    // The level a node got (0 for a top-level node).
    std::int32_t Level(std::int32_t node) const { return level_[static_cast<std::size_t>(node)]; }
    // Children of a node, or the top-level nodes for parent -1, in list order.
    std::int32_t ChildCount(std::int32_t parent) const
    {
        const std::size_t slot = static_cast<std::size_t>(parent + 1);
        return childStart_[slot + 1] - childStart_[slot];
    }
    std::int32_t Child(std::int32_t parent, std::int32_t row) const
    {
        const std::size_t slot = static_cast<std::size_t>(parent + 1);
        return children_[static_cast<std::size_t>(childStart_[slot] + row)];
    }

private:
    std::vector<std::int32_t> parent_;
    std::vector<std::int32_t> row_;
    std::vector<std::int32_t> level_;
    // Slot 0 is the invisible root, slot p + 1 is node p; the children of
    // slot s are children_[childStart_[s] .. childStart_[s + 1]).
    std::vector<std::int32_t> childStart_ = {0, 0};
    std::vector<std::int32_t> children_;
};
