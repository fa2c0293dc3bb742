#include "model/ThreadOrder.h"

#include <cmath>

namespace {
// Labels lie in [0, kUniverse); kUniverse itself stands for "after the end".
constexpr std::uint64_t kUniverse = std::uint64_t{1} << 63;
constexpr int kLabelBits = 63;
// A label range of size 2^i may hold at most (2 / kDensity)^i mails before it
// counts as crowded; 1 < kDensity < 2 keeps the spreading amortised O(log n).
constexpr double kDensity = 1.3;
}  // namespace

ThreadOrder::ThreadOrder(std::int32_t n)
    : prev_(static_cast<std::size_t>(n)), next_(static_cast<std::size_t>(n)),
      label_(static_cast<std::size_t>(n))
{
    const std::uint64_t gap = kUniverse / (static_cast<std::uint64_t>(n) + 1);
    for (std::int32_t i = 0; i < n; ++i) {
        prev_[i] = i - 1;
        next_[i] = i + 1 < n ? i + 1 : -1;
        label_[i] = (static_cast<std::uint64_t>(i) + 1) * gap;
    }
    head_ = n > 0 ? 0 : -1;
    tail_ = n - 1;
}

void ThreadOrder::moveAfter(std::int32_t x, std::int32_t p)
{
    unlink(x);
    insertAfter(x, p);
}

void ThreadOrder::insertAfter(std::int32_t x, std::int32_t p)
{
    linkAfter(x, p);
    const std::uint64_t low = label_[p];
    const std::uint64_t high = next_[x] >= 0 ? label_[next_[x]] : kUniverse;
    if (high - low >= 2) {
        label_[x] = low + (high - low) / 2;
        return;
    }
    label_[x] = low;  // provisional: equal to p's, spreadAround puts it right
    spreadAround(p);
}

void ThreadOrder::unlink(std::int32_t x)
{
    const std::int32_t p = prev_[x];
    const std::int32_t n = next_[x];
    (p >= 0 ? next_[p] : head_) = n;
    (n >= 0 ? prev_[n] : tail_) = p;
}

void ThreadOrder::linkAfter(std::int32_t x, std::int32_t p)
{
    const std::int32_t n = next_[p];
    prev_[x] = p;
    next_[x] = n;
    next_[p] = x;
    (n >= 0 ? prev_[n] : tail_) = x;
}

// Finds the smallest aligned label range around p (which now holds p and
// the mail just linked after it with the same label) that is not crowded,
// and gives its mails evenly spaced labels in list order.
void ThreadOrder::spreadAround(std::int32_t p)
{
    std::int32_t lo = p;
    std::int32_t hi = p;
    std::uint64_t count = 1;
    double limit = 1.0;
    for (int bits = 1; bits <= kLabelBits; ++bits) {
        limit *= 2.0 / kDensity;
        const std::uint64_t size = std::uint64_t{1} << bits;
        const std::uint64_t base = label_[p] & ~(size - 1);
        while (prev_[lo] >= 0 && label_[prev_[lo]] >= base) {
            lo = prev_[lo];
            ++count;
        }
        while (next_[hi] >= 0 && label_[next_[hi]] - base < size) {
            hi = next_[hi];
            ++count;
        }
        if (static_cast<double>(count) < limit || bits == kLabelBits) {
            const std::uint64_t gap = size / count;
            std::uint64_t label = base + gap / 2;
            for (std::int32_t x = lo;; x = next_[x]) {
                label_[x] = label;
                label += gap;
                if (x == hi)
                    break;
            }
            return;
        }
    }
}
