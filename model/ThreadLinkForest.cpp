#include "model/ThreadLinkForest.h"

ThreadLinkForest::ThreadLinkForest(std::int32_t n)
    : child_{std::vector<std::int32_t>(static_cast<std::size_t>(n), -1),
             std::vector<std::int32_t>(static_cast<std::size_t>(n), -1)},
      parent_(static_cast<std::size_t>(n), -1)
{
}

bool ThreadLinkForest::isSplayRoot(std::int32_t x) const
{
    const std::int32_t p = parent_[x];
    return p < 0 || (child_[0][p] != x && child_[1][p] != x);
}

void ThreadLinkForest::rotate(std::int32_t x)
{
    const std::int32_t p = parent_[x];
    const std::int32_t g = parent_[p];
    const int side = child_[1][p] == x ? 1 : 0;
    if (!isSplayRoot(p))
        child_[child_[1][g] == p ? 1 : 0][g] = x;
    parent_[x] = g;
    const std::int32_t moved = child_[1 - side][x];
    child_[side][p] = moved;
    if (moved >= 0)
        parent_[moved] = p;
    child_[1 - side][x] = p;
    parent_[p] = x;
}

void ThreadLinkForest::splay(std::int32_t x)
{
    while (!isSplayRoot(x)) {
        const std::int32_t p = parent_[x];
        if (!isSplayRoot(p)) {
            const std::int32_t g = parent_[p];
            const bool zigzig = (child_[1][p] == x) == (child_[1][g] == p);
            rotate(zigzig ? p : x);
        }
        rotate(x);
    }
}

// Makes the path from x's root down to x one splay tree with x at its top
// and nothing below x on it.
void ThreadLinkForest::access(std::int32_t x)
{
    std::int32_t below = -1;
    for (std::int32_t y = x; y >= 0; y = parent_[y]) {
        splay(y);
        child_[1][y] = below;
        below = y;
    }
    splay(x);
}

bool ThreadLinkForest::hangsBelow(std::int32_t p, std::int32_t c)
{
    if (p == c)
        return true;
    access(p);
    // c lies on p's path exactly when it shares p's splay tree; splaying c
    // there takes the top from p.
    splay(c);
    return !isSplayRoot(p);
}

void ThreadLinkForest::link(std::int32_t c, std::int32_t p)
{
    access(c);
    const std::int32_t above = child_[0][c];
    if (above >= 0) {
        parent_[above] = -1;
        child_[0][c] = -1;
    }
    parent_[c] = p;
}
