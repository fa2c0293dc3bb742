#pragma once
// The memory of one log's list nodes (the records of Mails with their two
// links). Nodes of one size are cut one after another from large blocks and
// never given back to the system one by one: a node that its list drops
// goes to a free list for the next one, and everything goes at once with
// the pool, that is, with its log. A million mails then cost some fifty
// block allocations instead of a million heap calls, and no byte of a node
// is spent on heap bookkeeping.
#include <cstddef>
#include <vector>

class MailNodePool {
public:
    MailNodePool() = default;
    // A pool of family's family: lists whose nodes come from pools of one
    // family may be spliced into each other (work done aside builds its
    // list from a pool of its own, then hands list and blocks over).
    explicit MailNodePool(const MailNodePool* family) : family_(family ? family->Family() : nullptr) {}
    ~MailNodePool();
    MailNodePool(const MailNodePool&) = delete;
    MailNodePool& operator=(const MailNodePool&) = delete;

    // Room for one node of `size` bytes, aligned for any type of alignment
    // 8 or less. Every call passes the same size.
    void* Take(std::size_t size);
    // Gives back a node from Take; it is handed out again by a later Take.
    void Give(void* node) noexcept;

    const MailNodePool* Family() const { return family_ ? family_ : this; }
    // other's blocks and free nodes become this pool's (other is left
    // empty): nodes taken from other live as long as this pool.
    void Adopt(MailNodePool& other);

    // Bytes taken from the system for blocks.
    std::size_t BytesReserved() const { return reserved_; }

private:
    struct Block {
        char* data;
        std::size_t size;
    };
    const MailNodePool* family_ = nullptr;  // nullptr: a family of its own
    std::vector<Block> blocks_;
    char* tip_ = nullptr;      // the unused rest of the newest block
    std::size_t left_ = 0;     // bytes at tip_
    void* free_ = nullptr;     // given-back nodes, each holding the next one's address
    std::size_t nextSize_ = std::size_t(64) << 10;
    std::size_t reserved_ = 0;
};
