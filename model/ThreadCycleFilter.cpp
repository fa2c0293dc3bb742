/*
 * Builds a graph of mails and id groups, counts what points at each node, then peels nodes whose
 * count drops to zero; mails never peeled come back as 1. The holders of each group are first
 * bucketed into one flat array, so a peeled group reaches its mails directly.
 */
#include "model/ThreadCycleFilter.h"

namespace {
// Mails (or nodes) between two checks of the cancel wish, less one (a mask).
constexpr std::int32_t kCheckMask = (1 << 14) - 1;
}  // namespace

std::vector<char> mails_near_id_cycles(const ThreadIdIndex& index,
                                       const std::vector<std::int32_t> (&named)[2],
                                       const WorkProgress& progress)
{
    const std::int32_t mails = static_cast<std::int32_t>(named[0].size());
    const std::int32_t groups = index.groupCount();

    // The holders of each group, in one array.
    std::vector<std::int32_t> start(static_cast<std::size_t>(groups) + 1, 0);
    // Counting pass of a bucket sort: start[g + 1] counts g's holders, and the prefix sums below
    // turn the counts into offsets; e.g. group sizes 2, 0, 3 give start 0, 2, 2, 5.
    for (std::int32_t x = 0; x < mails; ++x) {
        if ((x & kCheckMask) == 0)
            progress.Check();
        if (index.groupOf(x) >= 0)
            ++start[index.groupOf(x) + 1];
    }
    for (std::int32_t g = 0; g < groups; ++g)
        start[g + 1] += start[g];
    std::vector<std::int32_t> holders(static_cast<std::size_t>(start[groups]));
    {
        std::vector<std::int32_t> fill(start.begin(), start.end() - 1);
        for (std::int32_t x = 0; x < mails; ++x) {
            if (index.groupOf(x) >= 0)
                holders[fill[index.groupOf(x)]++] = x;
        }
    }

    // Nodes: mails 0..mails-1, then groups. Edges: mail -> each group it
    // names, group -> each holder. Count what points at every node.
    std::vector<std::int32_t> pointedAt(static_cast<std::size_t>(mails) + groups, 0);
    for (std::int32_t x = 0; x < mails; ++x) {
        if ((x & kCheckMask) == 0)
            progress.Check();
        // A mail holds at most one id, so its group gives it exactly one incoming edge.
        if (index.groupOf(x) >= 0)
            pointedAt[x] = 1;
        const std::int32_t a = named[0][x];
        const std::int32_t b = named[1][x];
        if (a >= 0)
            ++pointedAt[mails + a];
        // A mail naming one group twice counts once here, matching the single decrement when that
        // mail is peeled.
        if (b >= 0 && b != a)
            ++pointedAt[mails + b];
    }
    std::vector<std::int32_t> free;
    free.reserve(pointedAt.size());
    for (std::int32_t v = 0; v < static_cast<std::int32_t>(pointedAt.size()); ++v) {
        if (pointedAt[v] == 0)
            free.push_back(v);
    }
    std::vector<char> left(static_cast<std::size_t>(mails), 1);
    // Each node enters free at most once, when its count first hits zero. Example: mail 0 holds A
    // and names B, mail 1 holds B and names A; neither count reaches zero, so both stay 1.
    for (std::uint32_t peeled = 0; !free.empty(); ++peeled) {
        if ((peeled & static_cast<std::uint32_t>(kCheckMask)) == 0)
            progress.Check();
        const std::int32_t v = free.back();
        free.pop_back();
        if (v < mails) {
            left[v] = 0;
            const std::int32_t a = named[0][v];
            const std::int32_t b = named[1][v];
            if (a >= 0 && --pointedAt[mails + a] == 0)
                free.push_back(mails + a);
            if (b >= 0 && b != a && --pointedAt[mails + b] == 0)
                free.push_back(mails + b);
        } else {
            const std::int32_t g = v - mails;
            for (std::int32_t k = start[g]; k < start[g + 1]; ++k) {
                if (--pointedAt[holders[k]] == 0)
                    free.push_back(holders[k]);
            }
        }
    }
    return left;
}
