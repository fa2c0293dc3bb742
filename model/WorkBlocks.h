#pragma once
// Long loops of thread building that stop for the cancel wish. The rounds
// go in blocks, with the check (or the report of progress) between two
// blocks: the loop inside a block is the bare loop, as tight as without any
// check (an atomic load inside it would keep the compiler from holding the
// loop's pointers in registers). A block is passed in a few milliseconds
// even on a slow machine.
#include <cstdint>

constexpr std::int32_t kWorkBlock = 1 << 14;

// between(first) before each block, then body(x) for x = 0 .. n-1.
template <typename Between, typename Body>
inline void ForEachInBlocks(std::int32_t n, Between between, Body body)
{
    for (std::int32_t first = 0; first < n;) {
        between(first);
        const std::int32_t last = n - first > kWorkBlock ? first + kWorkBlock : n;
        for (std::int32_t x = first; x < last; ++x)
            body(x);
        first = last;
    }
}
