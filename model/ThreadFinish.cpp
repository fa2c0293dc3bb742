/*
 * Positions replace mail numbers throughout: each id's holders are bucketed by rising position, a
 * waiting mail's parent comes from two binary searches, a union-find that remembers each tree's
 * top refuses links that would close a loop, and a walk without a stack lays the trees out and
 * rewrites order and depth.
 */
#include "model/ThreadFinish.h"

#include <algorithm>

#include "model/WorkBlocks.h"

void finish_threads_by_rule(std::vector<std::int32_t>& order, std::int32_t from,
                            const std::vector<std::int32_t> (&named)[2], const ThreadIdIndex& index,
                            std::vector<std::int32_t>& depth, const WorkProgress& progress)
{
    const std::int32_t n = static_cast<std::int32_t>(order.size());
    const std::int32_t groups = index.groupCount();
    auto check = [&progress](std::int32_t) { progress.Check(); };

    std::vector<std::int32_t> pos(static_cast<std::size_t>(n));
    ForEachInBlocks(n, check, [&](std::int32_t i) { pos[order[i]] = i; });
    // The holders of every id, by position.
    std::vector<std::int32_t> start(static_cast<std::size_t>(groups) + 1, 0);
    ForEachInBlocks(n, check, [&](std::int32_t x) {
        if (index.groupOf(x) >= 0)
            ++start[index.groupOf(x) + 1];
    });
    for (std::int32_t g = 0; g < groups; ++g)
        start[g + 1] += start[g];
    std::vector<std::int32_t> held(static_cast<std::size_t>(start[groups]));
    {
        std::vector<std::int32_t> fill(start.begin(), start.end() - 1);
        // Positions are visited in rising order, so every group's slice of held comes out sorted,
        // which the binary searches below need.
        ForEachInBlocks(n, check, [&](std::int32_t i) {
            const std::int32_t g = index.groupOf(order[i]);
            if (g >= 0)
                held[fill[g]++] = i;  // positions, rising
        });
    }
    // Position of the holder of g nearest before / after position i, or -1.
    auto nearestBefore = [&](std::int32_t g, std::int32_t i) {
        if (g < 0)
            return std::int32_t{-1};
        const auto first = held.begin() + start[g];
        // lower_bound stops at the first holder at or after i; e.g. a slice 2, 5, 9 with i = 5
        // gives 2 here, and nearestAfter gives 9.
        const auto at = std::lower_bound(first, held.begin() + start[g + 1], i);
        return at == first ? std::int32_t{-1} : *(at - 1);
    };
    auto nearestAfter = [&](std::int32_t g, std::int32_t i) {
        if (g < 0)
            return std::int32_t{-1};
        const auto last = held.begin() + start[g + 1];
        const auto at = std::upper_bound(held.begin() + start[g], last, i);
        return at == last ? std::int32_t{-1} : *at;
    };

    // The links, by position: parent, first child, next sibling.
    std::vector<std::int32_t> parent(static_cast<std::size_t>(n), -1);
    std::vector<std::int32_t> firstChild(static_cast<std::size_t>(n), -1);
    std::vector<std::int32_t> sibling(static_cast<std::size_t>(n), -1);
    // Union-find over the linked trees; every set knows the top of its tree.
    std::vector<std::int32_t> set(static_cast<std::size_t>(n));
    std::vector<std::int32_t> size(static_cast<std::size_t>(n), 1);
    std::vector<std::int32_t> treeTop(static_cast<std::size_t>(n));
    ForEachInBlocks(n, check, [&](std::int32_t i) { set[i] = treeTop[i] = i; });
    auto find = [&set](std::int32_t i) {
        while (set[i] != i) {
            // Path halving keeps later finds short.
            set[i] = set[set[i]];
            i = set[i];
        }
        return i;
    };
    ForEachInBlocks(n - from, check, [&](std::int32_t k) {
        const std::int32_t i = from + k;
        const std::int32_t x = order[i];
        const std::int32_t a = named[0][x];
        // A second name equal to the first is dropped, so that id is searched only once.
        const std::int32_t b = named[1][x] != a ? named[1][x] : -1;
        if (a < 0 && b < 0)
            return;
        // The larger position is the nearer holder before i; a -1 from either side loses to any
        // holder.
        std::int32_t p = std::max(nearestBefore(a, i), nearestBefore(b, i));
        if (p < 0) {
            const std::int32_t pa = nearestAfter(a, i);
            const std::int32_t pb = nearestAfter(b, i);
            // The smaller position ahead is the nearer holder; a side that found nothing is
            // ignored.
            p = pa < 0 ? pb : pb < 0 ? pa : std::min(pa, pb);
        }
        if (p < 0)
            return;
        // i is the top of its tree (it had no parent yet): refuse a parent
        // that hangs below it.
        std::int32_t sp = find(p);
        if (treeTop[sp] == i)
            return;
        parent[i] = p;
        // Pushing onto the front of p's child list makes the mail handled last come first in the
        // layout.
        sibling[i] = firstChild[p];
        firstChild[p] = i;
        std::int32_t si = find(i);
        // The joined tree keeps p's top, whichever set root survives the union by size, so the top
        // is read before the swap.
        const std::int32_t top = treeTop[sp];
        if (size[si] > size[sp])
            std::swap(si, sp);
        set[si] = sp;
        size[sp] += size[si];
        treeTop[sp] = top;
    });

    // Lay out every tree from its top, in the order of the tops.
    std::vector<std::int32_t> laid;
    laid.reserve(static_cast<std::size_t>(n));
    std::vector<std::int32_t> depthAt(static_cast<std::size_t>(n));
    ForEachInBlocks(n, check, [&](std::int32_t i) { depthAt[i] = depth[order[i]]; });
    std::int32_t above = -1;  // the depth of the mail laid out last
    ForEachInBlocks(n, check, [&](std::int32_t r) {
        if (parent[r] >= 0)
            return;
        // A top keeps its stored depth but sits at most one level below the mail laid above it;
        // above starts at -1, so the first top gets depth at most 0. E.g. above = 2 and a stored
        // depth of 7 give 3.
        depthAt[r] = std::min(depthAt[r], above + 1);
        above = depthAt[r];
        laid.push_back(order[r]);
        std::int32_t i = r;
        for (;;) {
            // Preorder without a stack: go to the first child, else climb to the nearest ancestor
            // that has a next sibling, and stop on returning to r.
            if (firstChild[i] >= 0) {
                i = firstChild[i];
            } else {
                while (i != r && sibling[i] < 0)
                    i = parent[i];
                if (i == r)
                    break;
                i = sibling[i];
            }
            depthAt[i] = depthAt[parent[i]] + 1;
            above = depthAt[i];
            laid.push_back(order[i]);
        }
    });
    ForEachInBlocks(n, check, [&](std::int32_t i) { depth[order[i]] = depthAt[i]; });
    // No link closes a loop, so each mail is reached from exactly one top and laid holds all n
    // mails.
    order = std::move(laid);
}
