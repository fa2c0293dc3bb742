/*
 * Take hands out a node from the free list first, and otherwise cuts one from the tip of the
 * newest block, taking a new block when the tip is too small. Blocks go back to the system only in
 * the destructor. Adopt moves another pool's blocks and free nodes here, so those nodes live as
 * long as this pool.
 */
#include "model/MailNodePool.h"

#include <algorithm>
#include <cstring>

#include "platform/core/LargePages.h"

namespace {
// Blocks start small (a small log costs little) and double up to a limit.
constexpr std::size_t kMaxBlock = std::size_t(8) << 20;
constexpr std::size_t kAlign = 8;
}  // namespace

MailNodePool::~MailNodePool()
{
    for (const Block& b : blocks_)
        platform::FreeLargeBlock(b.data, b.size);
}

void* MailNodePool::Take(std::size_t size)
{
    if (free_ != nullptr) {
        void* node = free_;
        // A free node's first bytes hold the next free node's address, so popping it copies them
        // into free_.
        std::memcpy(&free_, node, sizeof free_);
        return node;
    }
    // Rounded up to a multiple of 8 and to at least pointer size, so a freed node can hold the
    // link; 20 becomes 24.
    size = std::max((size + kAlign - 1) / kAlign * kAlign, sizeof(void*));
    if (left_ < size) {
        if (blocks_.size() == blocks_.capacity())
            blocks_.reserve(blocks_.size() < 8 ? 8 : blocks_.size() * 2);
        const std::size_t blockSize = std::max(nextSize_, size);
        tip_ = static_cast<char*>(platform::AllocateLargeBlock(blockSize));
        blocks_.push_back({tip_, blockSize});
        reserved_ += blockSize;
        left_ = blockSize;
        nextSize_ = std::min(nextSize_ * 2, kMaxBlock);
    }
    void* node = tip_;
    tip_ += size;
    left_ -= size;
    return node;
}

void MailNodePool::Give(void* node) noexcept
{
    std::memcpy(node, &free_, sizeof free_);
    free_ = node;
}

void MailNodePool::Adopt(MailNodePool& other)
{
    blocks_.insert(blocks_.end(), other.blocks_.begin(), other.blocks_.end());
    reserved_ += other.reserved_;
    // other's free nodes go on this pool's free list.
    while (other.free_ != nullptr) {
        void* node = other.free_;
        std::memcpy(&other.free_, node, sizeof other.free_);
        Give(node);
    }
    other.blocks_.clear();
    other.tip_ = nullptr;
    other.left_ = 0;
    other.reserved_ = 0;
}
