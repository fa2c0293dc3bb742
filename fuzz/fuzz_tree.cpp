// The tree loader's shape on arbitrary levels: one node per mail, the
// depth-first order is the list order, parents precede their children, and
// each node hangs where the level rules put it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/LogChecks.h"
#include "model/TreeShape.h"

namespace {

// Levels from the bytes: mostly small levels (so jumps of several levels up
// and down are common), runs of "one deeper than before" (deep chains), and
// raw 32-bit values (negative, huge).
std::vector<std::int32_t> LevelsOf(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::int32_t> levels;
    std::int32_t last = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        std::int32_t level;
        if (b < 0xC0) {
            level = b % 16;
        } else if (b < 0xF0) {
            level = last < INT32_MAX ? last + 1 : last;
        } else if (i + 4 < size) {
            std::uint32_t raw;
            std::memcpy(&raw, data + i + 1, 4);
            level = static_cast<std::int32_t>(raw);
            i += 4;
        } else {
            level = -1;
        }
        levels.push_back(level);
        last = level;
    }
    return levels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::int32_t> levels = LevelsOf(data, size);
    TreeShape shape;
    shape.Build(levels);
    const std::int32_t n = static_cast<std::int32_t>(levels.size());
    FuzzCheck(shape.NodeCount() == n);

    // Where each node must hang, worked out the plain way: its level is its
    // own (at least 0), cut to one deeper than the node before it, and its
    // parent is the latest earlier node one level up.
    std::vector<std::int32_t> latestAt;  // latest node at each level so far
    std::int32_t previousLevel = -1;
    for (std::int32_t i = 0; i < n; ++i) {
        std::int64_t want = levels[static_cast<std::size_t>(i)] < 0 ? 0 : levels[static_cast<std::size_t>(i)];
        if (want > previousLevel + 1)
            want = previousLevel + 1;
        const std::int32_t level = static_cast<std::int32_t>(want);
        FuzzCheck(shape.Level(i) == level);
        const std::int32_t parent = shape.Parent(i);
        if (level == 0) {
            FuzzCheck(parent == -1);
        } else {
            FuzzCheck(parent >= 0 && parent < i);  // parents precede children
            FuzzCheck(parent == latestAt[static_cast<std::size_t>(level - 1)]);
            FuzzCheck(shape.Level(parent) == level - 1);
        }
        FuzzCheck(shape.Child(parent, shape.Row(i)) == i);
        latestAt.resize(static_cast<std::size_t>(level));
        latestAt.push_back(i);
        previousLevel = level;
    }

    // Depth-first walk from the invisible root: every node once, in list order.
    std::int32_t next = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> stack;  // (parent, next row)
    stack.emplace_back(-1, 0);
    while (!stack.empty()) {
        auto& [parent, row] = stack.back();
        if (row == shape.ChildCount(parent)) {
            stack.pop_back();
            continue;
        }
        const std::int32_t node = shape.Child(parent, row++);
        FuzzCheck(node == next++);
        FuzzCheck(shape.Parent(node) == parent);
        stack.emplace_back(node, 0);
    }
    FuzzCheck(next == n);
    return 0;
}
