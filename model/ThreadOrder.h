#pragma once
// The current order of the mails during thread building: a doubly linked list
// of mail numbers in which every mail carries an integer label that grows
// along the list, so "which of two mails stands first" is one comparison.
// Moving a mail gives it a label between its new neighbours; when they leave
// no room, a small stretch of the list around the place is spread out again
// (order maintenance with a density threshold, amortised O(log n) a move).
#include <cstdint>
#include <vector>

class ThreadOrder {
public:
    // The list 0, 1, ..., n-1 in this order.
    explicit ThreadOrder(std::int32_t n);

    std::int32_t first() const { return head_; }
    // The mail after x, or -1 at the end.
    std::int32_t next(std::int32_t x) const { return next_[x]; }
    std::uint64_t label(std::int32_t x) const { return label_[x]; }
    bool before(std::int32_t a, std::int32_t b) const { return label_[a] < label_[b]; }

    // Unlinks x and puts it directly after p (p != x).
    void moveAfter(std::int32_t x, std::int32_t p);
    // Takes x out of the list, and puts a mail taken out back in, directly
    // after p.
    void remove(std::int32_t x) { unlink(x); }
    void insertAfter(std::int32_t x, std::int32_t p);

private:
    void unlink(std::int32_t x);
    void linkAfter(std::int32_t x, std::int32_t p);
    void spreadAround(std::int32_t p);

    std::vector<std::int32_t> prev_;
    std::vector<std::int32_t> next_;
    std::vector<std::uint64_t> label_;
    std::int32_t head_ = -1;
    std::int32_t tail_ = -1;
};
