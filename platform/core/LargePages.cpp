// The POSIX form: anonymous mappings; on Linux, blocks of 2 MiB and more are
// aligned to 2 MiB and marked for transparent huge pages (a hint the kernel
// may ignore; nothing else in the process changes).
#include "platform/core/LargePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace platform {
namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;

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
    if (block != nullptr)
        ::munmap(block, PageRounded(bytes));
}

}  // namespace platform
