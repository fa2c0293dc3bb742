#include "model/ThreadBlocks.h"

ThreadBlocks::ThreadBlocks(std::int32_t n)
    : up_(static_cast<std::size_t>(n)), rel_(static_cast<std::size_t>(n), 0), next_(static_cast<std::size_t>(n), -1),
      extra_(static_cast<std::size_t>(n), -1)
{
    for (std::int32_t x = 0; x < n; ++x)
        up_[x] = -2 - x;  // its own bottom
}

std::int32_t ThreadBlocks::top(std::int32_t x)
{
    if (up_[x] < 0)
        return x;
    if (up_[up_[x]] < 0)
        return up_[x];
    path_.clear();
    std::int32_t root = x;
    while (up_[root] >= 0) {
        path_.push_back(root);
        root = up_[root];
    }
    // From the link nearest the top down: each mail then points at the top,
    // its depth difference summed along the old links.
    for (std::size_t i = path_.size(); i-- > 0;) {
        const std::int32_t y = path_[i];
        if (up_[y] != root)
            rel_[y] += rel_[up_[y]];
        up_[y] = root;
    }
    return root;
}

std::int32_t ThreadBlocks::below(std::int32_t x)
{
    const std::int32_t t = top(x);
    return x == t ? 0 : rel_[x];  // top() left x pointing at t
}

void ThreadBlocks::glue(std::int32_t c, std::int32_t t, std::int32_t depth, std::int32_t extra)
{
    const std::int32_t bottomOfC = bottom(c);
    const std::int32_t joined = size(t) + size(c);
    next_[bottom(t)] = c;
    up_[c] = t;
    rel_[c] = depth;
    up_[t] = -2 - bottomOfC;
    extra_[t] = extra;
    extra_[bottomOfC] = joined;  // a member now (c itself or c's bottom)
}

void ThreadBlocks::unglue(std::int32_t t, std::vector<std::pair<std::int32_t, std::int32_t>>& members)
{
    members.clear();
    for (std::int32_t x = next_[t]; x >= 0; x = next_[x])
        members.emplace_back(x, below(x));
    for (const auto& [x, depth] : members) {
        up_[x] = -2 - x;
        rel_[x] = 0;
        next_[x] = -1;
        extra_[x] = -1;
    }
    // t keeps its depth.
    up_[t] = -2 - t;
    next_[t] = -1;
    extra_[t] = -1;
}
