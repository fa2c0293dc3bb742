#pragma once
// The message ids of one log during thread building: every distinct
// non-empty MessageId is a group, and each group keeps the mails holding that
// id ordered by their current place in a ThreadOrder (a treap over the mail
// numbers, its nodes in two arrays, so no allocation per mail). Finding the
// nearest holder before or after a place costs O(log m) for a group of m,
// expected over the priorities, which are keyed per process
// (thread_mail_priority): no log can put the holders of one id in an order
// that makes the treap a path. Splitting and merging are loops, so no stack
// depth grows with the treap's height either.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "model/MailText.h"
#include "model/ThreadOrder.h"
#include "platform/core/WorkProgress.h"

class ThreadIdIndex {
public:
    // idAt(x) is the MessageId of mail x (0 <= x < n), a text of its record;
    // the records must outlive the index. The order must hold mails 0..n-1.
    // Every so many mails, progress advances to unitsBefore plus the mails
    // indexed so far (and may throw WorkCancelled). idAt is called from two
    // threads at once, and by find until forgetIds: it must last that long.
    using IdAt = std::function<const MailText&(std::int32_t x)>;
    ThreadIdIndex(std::int32_t n, const IdAt& idAt, const ThreadOrder& order, WorkProgress& progress = NoProgress(),
                  std::uint64_t unitsBefore = 0);
    // The same with ids[x] pointing at mail x's MessageId.
    ThreadIdIndex(const std::vector<const MailText*>& ids, const ThreadOrder& order,
                  WorkProgress& progress = NoProgress(), std::uint64_t unitsBefore = 0)
        : ThreadIdIndex(static_cast<std::int32_t>(ids.size()), [&ids](std::int32_t x) -> const MailText& { return *ids[x]; },
                        order, progress, unitsBefore)
    {
    }

    std::int32_t groupCount() const { return static_cast<std::int32_t>(roots_.size()); }
    // The group of an id, or -1 when no mail holds it (always for "").
    // Only until forgetIds.
    std::int32_t find(std::string_view id) const;
    // Gives back the room that find needs (the hash table and each group's
    // id, a third of the index): thread building asks for every named id
    // first, then only walks the groups.
    void forgetIds();
    // The group of mail x's own id, or -1 when it has none.
    std::int32_t groupOf(std::int32_t x) const { return groupOf_[x]; }
    // The one mail of group g in the index, when g has exactly one.
    std::int32_t soleHolder(std::int32_t g) const { return roots_[g]; }

    // The holder of group g standing nearest before / after mail x, or -1.
    // x itself is never returned.
    std::int32_t nearestBefore(std::int32_t g, std::int32_t x) const;
    std::int32_t nearestAfter(std::int32_t g, std::int32_t x) const;

    // Take mail x out of its group before it moves, put it back after.
    void remove(std::int32_t x);
    void insert(std::int32_t x);

private:
    // A slot keeps the hash's high half; its low bits chose the slot.
    struct Slot {
        std::uint32_t tag = 0;
        std::int32_t group = -1;
    };
    static std::uint32_t tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
    std::int32_t split(std::int32_t t, std::uint64_t label, std::int32_t& low);
    std::int32_t merge(std::int32_t a, std::int32_t b);

public:
    // The height of group g's treap (for the tests).
    std::int32_t height(std::int32_t g) const;

private:

    const ThreadOrder& order_;
    IdAt idAt_;  // until forgetIds
    std::vector<Slot> slots_;                    // open addressing, power of two
    std::vector<std::int32_t> keys_;     // per group: its first holder
    std::vector<std::int32_t> roots_;      // per group: treap root
    std::vector<std::int32_t> groupOf_;    // per mail
    std::vector<std::int32_t> left_;       // per mail: treap children
    std::vector<std::int32_t> right_;
    std::vector<std::uint32_t> priority_;  // per mail holding an id
};
