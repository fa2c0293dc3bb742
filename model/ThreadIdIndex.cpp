#include "model/ThreadIdIndex.h"

#include <algorithm>
#include <utility>

#include "model/ThreadIdHash.h"
#include "model/WorkBlocks.h"

namespace {
// Mails indexed between two reports of progress, less one (a mask).
constexpr std::uint64_t kReportMask = (1u << 14) - 1;

std::uint64_t hash_id(std::string_view id)
{
    return thread_id_hash(id);
}
}  // namespace

ThreadIdIndex::ThreadIdIndex(std::int32_t n, const IdAt& idAt, const ThreadOrder& order, WorkProgress& progress,
                             std::uint64_t unitsBefore)
    : order_(order), idAt_(idAt), groupOf_(static_cast<std::size_t>(n), -1), left_(static_cast<std::size_t>(n)),
      right_(static_cast<std::size_t>(n)), priority_(static_cast<std::size_t>(n), 0)
{
    const auto count = static_cast<std::size_t>(n);
    // At most two thirds of the slots are ever used (one per distinct id).
    std::size_t capacity = 16;
    while (capacity < count + count / 2)
        capacity *= 2;
    slots_.resize(capacity);
    const std::size_t mask = capacity - 1;
    // One group per mail at most: reserved at once, no room doubled.
    keys_.reserve(count);
    roots_.reserve(count);
    // The ids hashed first, on both cores, each hash kept in its mail's two
    // treap links (its halves, until the mail goes into its treap); the
    // index is then filled in order.
    auto hashOf = [this](std::int32_t x) {
        return std::uint64_t{static_cast<std::uint32_t>(left_[x])} << 32 | static_cast<std::uint32_t>(right_[x]);
    };
    ForEachInBlocksOnTwoCores(n, [&progress](std::int32_t) { progress.Check(); }, [&](std::int32_t x) {
        const MailText& id = idAt(x);
        const std::uint64_t h = id.empty() ? 0 : hash_id(id);
        left_[x] = static_cast<std::int32_t>(static_cast<std::uint32_t>(h >> 32));
        right_[x] = static_cast<std::int32_t>(static_cast<std::uint32_t>(h));
    });
    std::uint64_t indexed = 0;
    for (std::int32_t x = order.first(); x >= 0; x = order.next(x)) {
        if ((++indexed & kReportMask) == 0)
            progress.Advance(unitsBefore + indexed);
        const MailText& id = idAt(x);
        if (id.empty()) {
            left_[x] = right_[x] = -1;
            continue;
        }
        const std::uint64_t h = hashOf(x);
        const std::uint32_t t = tag(h);
        std::size_t at = h & mask;
        while (slots_[at].group >= 0 && !(slots_[at].tag == t && idAt(keys_[slots_[at].group]).view() == id.view()))
            at = (at + 1) & mask;
        if (slots_[at].group < 0) {
            slots_[at] = {t, static_cast<std::int32_t>(roots_.size())};
            keys_.push_back(x);
            roots_.push_back(-1);
        }
        groupOf_[x] = slots_[at].group;
        priority_[x] = thread_mail_priority(x);
        insert(x);
    }
    // Many mails of few ids (a log stored several times over): the groups'
    // roots stay, so they keep only their own room.
    if (roots_.size() < roots_.capacity() / 2)
        roots_.shrink_to_fit();
}

void ThreadIdIndex::forgetIds()
{
    // (v = {} would assign an empty list and keep the room.)
    std::vector<Slot>().swap(slots_);
    std::vector<std::int32_t>().swap(keys_);
    idAt_ = nullptr;
}

std::int32_t ThreadIdIndex::find(std::string_view id) const
{
    if (id.empty() || slots_.empty())
        return -1;
    const std::uint64_t h = hash_id(id);
    const std::uint32_t t = tag(h);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = h & mask; slots_[at].group >= 0; at = (at + 1) & mask) {
        if (slots_[at].tag == t && idAt_(keys_[slots_[at].group]).view() == id)
            return slots_[at].group;
    }
    return -1;
}

std::int32_t ThreadIdIndex::nearestBefore(std::int32_t g, std::int32_t x) const
{
    const std::uint64_t label = order_.label(x);
    std::int32_t best = -1;
    for (std::int32_t t = roots_[g]; t >= 0;) {
        if (order_.label(t) < label) {
            best = t;
            t = right_[t];
        } else {
            t = left_[t];
        }
    }
    return best;
}

std::int32_t ThreadIdIndex::nearestAfter(std::int32_t g, std::int32_t x) const
{
    const std::uint64_t label = order_.label(x);
    std::int32_t best = -1;
    for (std::int32_t t = roots_[g]; t >= 0;) {
        if (order_.label(t) > label) {
            best = t;
            t = left_[t];
        } else {
            t = right_[t];
        }
    }
    return best;
}

void ThreadIdIndex::insert(std::int32_t x)
{
    const std::int32_t g = groupOf_[x];
    left_[x] = right_[x] = -1;
    std::int32_t low = -1;
    const std::int32_t high = split(roots_[g], order_.label(x), low);
    roots_[g] = merge(merge(low, x), high);
}

void ThreadIdIndex::remove(std::int32_t x)
{
    const std::int32_t g = groupOf_[x];
    std::int32_t low = -1;
    std::int32_t self = -1;
    const std::int32_t atOrAbove = split(roots_[g], order_.label(x), low);
    const std::int32_t high = split(atOrAbove, order_.label(x) + 1, self);
    roots_[g] = merge(low, high);
}

// Splits treap t into the mails labelled below `label` (into low) and the
// rest (returned), down one path of the treap.
std::int32_t ThreadIdIndex::split(std::int32_t t, std::uint64_t label, std::int32_t& low)
{
    std::int32_t high = -1;
    std::int32_t* lowEnd = &low;    // where the low part's next node goes
    std::int32_t* highEnd = &high;
    while (t >= 0) {
        if (order_.label(t) < label) {
            *lowEnd = t;
            lowEnd = &right_[t];
            t = right_[t];
        } else {
            *highEnd = t;
            highEnd = &left_[t];
            t = left_[t];
        }
    }
    *lowEnd = -1;
    *highEnd = -1;
    return high;
}

// Joins two treaps where every label in a is below every label in b, down
// the right edge of a and the left edge of b.
std::int32_t ThreadIdIndex::merge(std::int32_t a, std::int32_t b)
{
    std::int32_t joined = -1;
    std::int32_t* end = &joined;
    while (a >= 0 && b >= 0) {
        if (priority_[a] > priority_[b]) {
            *end = a;
            end = &right_[a];
            a = right_[a];
        } else {
            *end = b;
            end = &left_[b];
            b = left_[b];
        }
    }
    *end = a >= 0 ? a : b;
    return joined;
}

std::int32_t ThreadIdIndex::height(std::int32_t g) const
{
    std::int32_t tallest = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> open;
    if (roots_[g] >= 0)
        open.emplace_back(roots_[g], 1);
    while (!open.empty()) {
        const auto [t, h] = open.back();
        open.pop_back();
        tallest = std::max(tallest, h);
        for (const std::int32_t child : {left_[t], right_[t]}) {
            if (child >= 0)
                open.emplace_back(child, h + 1);
        }
    }
    return tallest;
}
