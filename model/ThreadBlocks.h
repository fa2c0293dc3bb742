#pragma once
// Runs of replies that thread building carries as one piece. When a reply is
// the only mail naming its parent's id, names at most one other id, and its
// own id (if any) has no other holder, then wherever the walk later takes the
// parent, it takes the reply straight after it, one place deeper, and nothing
// else can come between them, unless a holder of that other id (the block's
// extra id, one for the whole block) lies in its way: the reply is glued below
// its parent and drops out of the walk's order, and the block is taken apart
// again before a move that would bring such a holder in its way. A block is
// its top (the one mail of it left in the order) and, below it, its members
// in list order, each at a fixed depth below the top. A reply chain in reverse date order, which the walk carries forward
// one mail at a time past every later one, so moves at the cost of one mail.
//
// Tops are found by a union-find with path compression whose links carry the
// depth difference, so gluing one block below another costs O(1) and finding
// a member's top and depth amortised O(log n).
#include <cstdint>
#include <utility>
#include <vector>

class ThreadBlocks {
public:
    explicit ThreadBlocks(std::int32_t n);

    // The top of x's block (x itself when x is a top), and x's depth below it.
    std::int32_t top(std::int32_t x);
    std::int32_t below(std::int32_t x);
    // The mail after x in its block, or -1.
    std::int32_t nextMember(std::int32_t x) const { return next_[x]; }
    // How many mails top t's block holds, t included (kept in the extra
    // slot of its bottom, which is a member's and otherwise unused).
    std::int32_t size(std::int32_t t) const { return bottom(t) == t ? 1 : extra_[bottom(t)]; }

    // The depth of top t in the thread being built (a member's is its top's
    // plus below()): kept here, where a top has room for it.
    std::int32_t& depth(std::int32_t t) { return rel_[t]; }

    // The other id that the members of top t's block name, or -1.
    std::int32_t extra(std::int32_t t) const { return extra_[t]; }

    // Appends top c's block below the bottom of top t's block, c standing
    // `depth` deeper than t; the joined block's extra id becomes `extra`.
    void glue(std::int32_t c, std::int32_t t, std::int32_t depth, std::int32_t extra);
    // Takes top t's block apart: every member becomes a top of its own. The
    // members in list order with their depths below t go into `members`.
    void unglue(std::int32_t t, std::vector<std::pair<std::int32_t, std::int32_t>>& members);

private:
    // A top's bottom, kept in its up_ as -2 - bottom.
    std::int32_t bottom(std::int32_t t) const { return -2 - up_[t]; }

    // Per mail: at a member, the mail it hangs from and its depth below
    // that one; at a top, -2 - its bottom and its own depth.
    std::vector<std::int32_t> up_;
    std::vector<std::int32_t> rel_;
    std::vector<std::int32_t> next_;
    std::vector<std::int32_t> extra_;   // at tops; at a block's bottom member, the block's size
    std::vector<std::int32_t> path_;    // scratch for top()
};
