#pragma once
// The list type of a log's mails: a std::list whose nodes come from the
// log's MailNodePool. A list made without a pool (a copy, or one built by
// hand) takes its nodes from the heap as any std::list does. Nodes of lists
// with pools of different families must not be spliced from one into the
// other; a copy or an assignment copies the records and keeps each list's
// own pool.
#include <cstddef>
#include <list>
#include <new>

#include "model/MailLoginfo.h"
#include "model/MailNodePool.h"

template <class T>
class MailNodeAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::false_type;
    using propagate_on_container_swap = std::false_type;
    using is_always_equal = std::false_type;

    MailNodeAllocator() noexcept = default;
    explicit MailNodeAllocator(MailNodePool* pool) noexcept : pool_(pool) {}
    template <class U>
    MailNodeAllocator(const MailNodeAllocator<U>& other) noexcept : pool_(other.pool())
    {
    }

    T* allocate(std::size_t n)
    {
        if (UsesPool(n))
            return static_cast<T*>(pool_->Take(sizeof(T)));
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (UsesPool(n))
            pool_->Give(p);
        else
            ::operator delete(p);
    }

    // A copied list does not share the pool: it may outlive the log.
    MailNodeAllocator select_on_container_copy_construction() const noexcept { return {}; }

    MailNodePool* pool() const noexcept { return pool_; }
    // Pools of one family free each other's nodes alike (a node goes back
    // to a free list; blocks go only with the pool that holds them).
    template <class U>
    bool operator==(const MailNodeAllocator<U>& other) const noexcept
    {
        if (pool_ == nullptr || other.pool() == nullptr)
            return pool_ == other.pool();
        return pool_->Family() == other.pool()->Family();
    }
    template <class U>
    bool operator!=(const MailNodeAllocator<U>& other) const noexcept
    {
        return !(*this == other);
    }

private:
    bool UsesPool(std::size_t n) const noexcept { return pool_ != nullptr && n == 1 && alignof(T) <= 8; }

    MailNodePool* pool_ = nullptr;
};

using MailList = std::list<MailLoginfo, MailNodeAllocator<MailLoginfo>>;
