#pragma once
// Long loops of thread building that stop for the cancel wish. The rounds
// go in blocks, with the check (or the report of progress) between two
// blocks: the loop inside a block is the bare loop, as tight as without any
// check (an atomic load inside it would keep the compiler from holding the
// loop's pointers in registers). A block is passed in a few milliseconds
// even on a slow machine.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <thread>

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

// The same where body(x) for different x may run at once (it writes only
// what belongs to x and reads nothing the loop writes): the blocks are
// shared out between this thread and one more where the machine has two
// cores. between runs on this thread only, before each block it takes; when
// it throws, the other thread stops after its block and the throw goes on.
template <typename Between, typename Body>
inline void ForEachInBlocksOnTwoCores(std::int32_t n, Between between, Body body)
{
    if (n <= kWorkBlock || std::thread::hardware_concurrency() < 2) {
        ForEachInBlocks(n, between, body);
        return;
    }
    std::atomic<std::int32_t> next{0};
    std::atomic<bool> stop{false};
    auto take = [&](auto before) {
        for (;;) {
            const std::int32_t first = next.fetch_add(kWorkBlock, std::memory_order_relaxed);
            if (first >= n || stop.load(std::memory_order_relaxed))
                return;
            before(first);
            const std::int32_t last = std::min(n, first + kWorkBlock);
            for (std::int32_t x = first; x < last; ++x)
                body(x);
        }
    };
    std::exception_ptr failed;
    std::thread other([&] {
        try {
            take([](std::int32_t) {});
        } catch (...) {
            failed = std::current_exception();
        }
    });
    try {
        take(between);
    } catch (...) {
        stop.store(true, std::memory_order_relaxed);
        other.join();
        throw;
    }
    other.join();
    if (failed)
        std::rethrow_exception(failed);
}
