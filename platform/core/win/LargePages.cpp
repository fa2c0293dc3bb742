// The Windows form: blocks straight from VirtualAlloc. Large pages would
// need a privilege ordinary users lack, so the blocks use normal pages.
#include "platform/core/LargePages.h"

#include <windows.h>

#include <new>

namespace platform {

void* AllocateLargeBlock(std::size_t bytes)
{
    void* block = ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void FreeLargeBlock(void* block, std::size_t /*bytes*/)
{
    if (block != nullptr)
        ::VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace platform
