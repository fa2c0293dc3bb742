// The POSIX form: anonymous mappings; on Linux, blocks of 2 MiB and more are
// aligned to 2 MiB and marked for transparent huge pages (a hint the kernel
// may ignore; nothing else in the process changes). Given-back blocks of
// that size are kept for the next log (up to 1 GiB of them), marked free
// for the kernel to take back when it runs short: a log read again, or one
// of a like size, then finds its pages ready instead of waiting for the
// kernel to zero fresh ones.
#include "platform/core/LargePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace platform {
namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;

constexpr std::size_t kKeepAtMost = std::size_t(1) << 30;

struct KeptBlocks {
    std::mutex lock;
    std::vector<std::pair<void*, std::size_t>> blocks;  // start and page-rounded size
    std::size_t bytes = 0;
};

KeptBlocks& Kept()
{
    static KeptBlocks* kept = new KeptBlocks;  // never destroyed: blocks may be given back at exit
    return *kept;
}

std::size_t PageRounded(std::size_t bytes)
{
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}
}  // namespace

void* AllocateLargeBlock(std::size_t bytes)
{
    const std::size_t size = PageRounded(bytes);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (size >= kHugePage) {
        {
            KeptBlocks& kept = Kept();
            const std::lock_guard<std::mutex> hold(kept.lock);
            for (std::size_t i = kept.blocks.size(); i-- > 0;) {
                if (kept.blocks[i].second == size) {
                    void* block = kept.blocks[i].first;
                    kept.blocks.erase(kept.blocks.begin() + static_cast<std::ptrdiff_t>(i));
                    kept.bytes -= size;
                    return block;
                }
            }
        }
        // Map one huge page more, then cut the mapping to an aligned start.
        void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t(kHugePage) - 1);
        if (aligned > start)
            ::munmap(raw, aligned - start);
        const std::uintptr_t end = aligned + size;
        const std::uintptr_t rawEnd = start + size + kHugePage;
        if (rawEnd > end)
            ::munmap(reinterpret_cast<void*>(end), rawEnd - end);
        void* block = reinterpret_cast<void*>(aligned);
        ::madvise(block, size, MADV_HUGEPAGE);
        return block;
    }
#endif
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    return block;
}

void FreeLargeBlock(void* block, std::size_t bytes)
{
    if (block == nullptr)
        return;
    const std::size_t size = PageRounded(bytes);
#if defined(__linux__) && defined(MADV_HUGEPAGE) && defined(MADV_FREE)
    if (size >= kHugePage) {
        KeptBlocks& kept = Kept();
        const std::lock_guard<std::mutex> hold(kept.lock);
        if (kept.bytes + size <= kKeepAtMost && ::madvise(block, size, MADV_FREE) == 0) {
            kept.blocks.emplace_back(block, size);
            kept.bytes += size;
            return;
        }
    }
#endif
    ::munmap(block, size);
}

}  // namespace platform
