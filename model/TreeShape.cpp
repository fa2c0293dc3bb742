/*
 * Builds the shape in two passes over the nodes, each run through ForEachInBlocks so that
 * `between` sees progress counts from 0 to n in the first and from n to 2n in the second. The
 * first pass gives each node its parent, level and row, using a stack of open nodes, and counts
 * the children of each slot. A prefix sum turns those counts into childStart_, and the second pass
 * places each node at its parent's start plus its row.
 */
#include "model/TreeShape.h"

#include <algorithm>

#include "model/WorkBlocks.h"

void TreeShape::Build(const std::vector<std::int32_t>& levels, const std::function<void(std::int64_t done)>& between)
{
    const auto report = [&between](std::int64_t done) {
        if (between)
            between(done);
    };
    const std::size_t n = levels.size();
    parent_.assign(n, -1);
    row_.assign(n, 0);
    level_.assign(n, 0);
    childStart_.assign(n + 2, 0);
    children_.assign(n, 0);

    // Pass 1: the parent of every node. open[k] is the latest node at level
    // k; a node of level d hangs under open[d - 1].
    std::vector<std::int32_t> open;
    std::vector<std::int32_t> count(n + 1, 0);  // children per slot
    const auto nodes = static_cast<std::int32_t>(n);
    ForEachInBlocks(nodes, report, [&](std::int32_t node) {
        const auto i = static_cast<std::size_t>(node);
        std::size_t level = static_cast<std::size_t>(std::max<std::int32_t>(0, levels[i]));
        // Caps the level at one deeper than the node before. For example, if the node before has
        // level 1, open has size 2, so a level of 5 becomes 2.
        level = std::min(level, open.size());
        open.resize(level);
        const std::int32_t p = level == 0 ? -1 : open[level - 1];
        parent_[i] = p;
        level_[i] = static_cast<std::int32_t>(level);
        // Slot p + 1 is the parent's slot, with slot 0 for the top level, so the row is the number
        // of earlier siblings.
        row_[i] = count[static_cast<std::size_t>(p + 1)]++;
        open.push_back(node);
    });
    // Pass 2: children lists in node order.
    for (std::size_t s = 0; s <= n; ++s)
        childStart_[s + 1] = childStart_[s] + count[s];
    // Offsets the reported progress by nodes so that this pass continues the count after the first
    // one.
    ForEachInBlocks(nodes, [&](std::int32_t first) { report(std::int64_t{nodes} + first); },
                    [&](std::int32_t node) {
                        const auto i = static_cast<std::size_t>(node);
                        const std::size_t slot = static_cast<std::size_t>(parent_[i] + 1);
                        children_[static_cast<std::size_t>(childStart_[slot] + row_[i])] = node;
                    });
}
