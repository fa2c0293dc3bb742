#pragma once
// The links that thread building has made so far, for its id-cycle check: a
// forest over the mail numbers in which every mail hangs below the mail it
// was last linked to. It answers "does following the links up from p reach
// c" and relinks a mail, each in amortised O(log n), as a link-cut tree
// (splay trees over the paths, in arrays; no allocation per mail). Walking
// the links one by one instead costs the length of the chain, which a log of
// mails that all share one id makes as long as the log.
#include <cstdint>
#include <vector>

class ThreadLinkForest {
public:
    explicit ThreadLinkForest(std::int32_t n);

    // True when c is p itself or lies on the chain of links above p.
    bool hangsBelow(std::int32_t p, std::int32_t c);
    // Hangs c below p, dropping c's earlier link. p must not hang below c.
    void link(std::int32_t c, std::int32_t p);

private:
    bool isSplayRoot(std::int32_t x) const;
    void rotate(std::int32_t x);
    void splay(std::int32_t x);
    void access(std::int32_t x);

    // Splay children (0: towards the root of the forest) and the parent: in
    // the same splay tree, or else the path parent.
    std::vector<std::int32_t> child_[2];
    std::vector<std::int32_t> parent_;
};
