#pragma once
// Large blocks of memory straight from the system, for the arenas that hold
// a log's texts. Where the system hands out huge pages on request, the
// blocks ask for them: reading a large log then takes a few hundred page
// faults instead of a hundred thousand.
#include <cstddef>

namespace platform {

// A block of at least bytes bytes (bytes > 0), never null: throws
// std::bad_alloc when the system has no memory for it.
void* AllocateLargeBlock(std::size_t bytes);

// Gives back a block from AllocateLargeBlock, with the same byte count.
void FreeLargeBlock(void* block, std::size_t bytes);

}  // namespace platform
