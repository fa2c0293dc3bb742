#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/ThreadBlocks.h"
#include "model/ThreadBuilding.h"
#include "model/ThreadCycleFilter.h"
#include "model/ThreadFinish.h"
#include "model/ThreadIdIndex.h"
#include "model/ThreadLinkForest.h"
#include "model/ThreadOrder.h"
#include "model/WorkBlocks.h"
#include "model/mailcut.h"

namespace {
using MailIt = MailList::iterator;

// The progress of MakeThread for n mails counts 4n units: n for the sort,
// n for indexing the ids, n for the walk and n for relinking the list.
// Loops report or check every kWorkBlock rounds: even a slow machine passes
// that many in a few milliseconds.
constexpr std::int32_t kRoundsMask = kWorkBlock - 1;
// The sort sorts blocks of this many keys, then merges them pairwise; a
// merge of two halves of a million keys takes some milliseconds.
constexpr std::size_t kSortBlock = std::size_t(1) << 16;
// The walk's budget: this many rounds beyond four a mail.
constexpr std::uint64_t kBudgetSlack = 1024;

// The mails from first to last (mailOf(it) gives each one) in the order of a
// stable sort by the MailLoginfo less-than (equal dates keep the given
// order). Nothing is relinked here. The first 24 bytes of every Date are
// packed into integers that compare like the bytes, so most comparisons
// touch no record.
template <typename It, typename MailOf>
std::vector<MailIt> sorted_by_date(It first, It last, std::size_t count, MailOf mailOf, WorkProgress& progress)
{
    struct Key {
        std::uint64_t bytes[3];
        MailIt mail;
    };
    std::vector<Key> keys;
    keys.reserve(count);
    for (It it = first; it != last;) {
        progress.Check();
        for (std::int32_t k = 0; k < kWorkBlock && it != last; ++k, ++it) {
            Key key{{0, 0, 0}, mailOf(it)};
            const std::string_view date(key.mail->Date);
            const std::size_t take = date.size() < 24 ? date.size() : 24;
            for (std::size_t i = 0; i < take; ++i)
                key.bytes[i / 8] |= std::uint64_t{static_cast<unsigned char>(date[i])} << (56 - 8 * (i % 8));
            keys.push_back(key);
        }
    }
    auto less = [](const Key& a, const Key& b) {
        for (int i = 0; i < 3; ++i) {
            if (a.bytes[i] != b.bytes[i])
                return a.bytes[i] < b.bytes[i];
        }
        return *a.mail < *b.mail;  // same first 24 bytes (or padding): ask the records
    };
    // A stable sort in steps that can stop: each block sorted stably, then
    // neighbouring runs merged (a merge keeps the first run's key of two
    // equal ones first), doubling the run length each pass. Every pass over the
    // keys counts the same share of the sort's n units.
    const std::size_t n = keys.size();
    std::size_t passes = 1;
    for (std::size_t run = kSortBlock; run < n; run *= 2)
        ++passes;
    auto report = [&](std::size_t pass, std::size_t at) { progress.Advance((pass * n + at) / passes); };
    for (std::size_t first = 0; first < n; first += kSortBlock) {
        report(0, first);
        std::stable_sort(keys.begin() + first, keys.begin() + std::min(n, first + kSortBlock), less);
    }
    std::size_t pass = 1;
    for (std::size_t run = kSortBlock; run < n; run *= 2, ++pass) {
        for (std::size_t first = 0; first + run < n; first += 2 * run) {
            report(pass, first);
            std::inplace_merge(keys.begin() + first, keys.begin() + first + run,
                               keys.begin() + std::min(n, first + 2 * run), less);
        }
    }
    progress.Advance(n);
    std::vector<MailIt> sorted;
    sorted.reserve(keys.size());
    for (const Key& key : keys)
        sorted.push_back(key.mail);
    return sorted;
}
}  // namespace

// Sort by date, then walk the list once: every mail that names an id
// (InReplyTo or References) is moved directly below the nearest mail holding
// it, looking backwards first and forwards only when nothing stands before;
// the walk goes on with the mail that followed the current one before the
// move, so a mail moved forwards is handled again. Mails are numbered 0..n-1
// in sorted order; a ThreadOrder keeps the current order and an index of
// message ids finds the nearest holder, so each step costs about log n
// instead of a scan of the list. The list's nodes are relinked only once, at
// the end, in the final order; no record is copied or moved.
//
// A reply that the walk would from now on always carry along directly below
// its parent is glued to it (ThreadBlocks) and leaves the order: the walk
// handles the block's top and the block follows, as the walk would have
// handled and moved every member in turn. Without this a reply chain in
// reverse date order costs the square of its length.
//
// Id cycles: a link is refused, and the current mail stays where it is as if
// no parent had been found, when the parent found already hangs below the
// current mail through the links the walk has made so far (following from
// the parent, to the mail it was last linked to, and so on, reaches the
// current mail). Such a chain follows the ids, so the rule can only fire on
// mails whose ids lead round in a circle: without cycles the result is that
// of the bare walk. With it, a cycle never leapfrogs for ever: its mails stay
// one thread, under the member whose link was refused.
//
// The budget. Some logs make the walk handle mails again and again however
// its steps are done: a mail moved forwards is handled again, and moving it
// can move others forwards with it. A chain dated backwards whose replies
// also name their grandparent (References) costs the walk Fibonacci-many
// visits, the same chain with every mail stored twice 2^(n/2+1) - 2, a
// backwards chain with one leaf reply per mail, or a backwards binary tree
// stored twice, n^2/4; which holder of a shared id ends up nearest depends
// on every earlier move, and no way was found to get the walk's result for
// such logs without those moves. So the walk takes at most thread_budget(n)
// = 4n + 1024 rounds (a mail handled, a glued run counting once). A log that
// stays within it (every ordinary and realistic log: the tests check theirs)
// gets exactly the walk's result. When the budget runs out, with the walk
// at mail c, the rule of finish_threads_by_rule (model/ThreadFinish.h) places
// the rest: every mail from c on, in the order as it stands, is linked once,
// without moving anything, to the nearest holder before it of an id it
// names, else the nearest after it (refused when that one hangs below it
// through these links); then the mails before c and the unlinked ones keep
// their order and depth (at most one deeper than the mail above), each
// followed by the mails linked below it, the last linked first, a level
// deeper each. Total work O(n log n) on every log.
bool mailcut::MakeThread()
{
    return make_thread(*this, thread_budget(static_cast<std::int64_t>(Mails.size())));
}

std::uint64_t thread_budget(std::int64_t n)
{
    return 4 * static_cast<std::uint64_t>(n) + kBudgetSlack;
}

namespace {
// The walk and the laying out (see MakeThread) on the mails sorted by date;
// place(mail, depth) receives every mail once, in the final order. The mails'
// own Depth is where the walk starts them (freshDepths: 0 for every mail, as
// a reader leaves them). Progress goes from n to 4n units of the step.
template <typename Place>
ThreadWork walk_threads(const std::vector<MailIt>& mail, bool freshDepths, std::uint64_t budget,
                        WorkProgress& progress, Place place)
{
    const std::int32_t n = static_cast<std::int32_t>(mail.size());
    const std::uint64_t units = static_cast<std::uint64_t>(n);
    ThreadOrder order(n);
    ThreadIdIndex index(
        n, [&mail](std::int32_t x) -> const MailText& { return mail[x]->MessageId; }, order, progress, units);
    std::vector<std::int32_t> named[2] = {std::vector<std::int32_t>(static_cast<std::size_t>(n)),
                                          std::vector<std::int32_t>(static_cast<std::size_t>(n))};
    auto check = [&progress](std::int32_t) { progress.Check(); };
    // The index is only read here: both cores look the names up.
    ForEachInBlocksOnTwoCores(n, check, [&](std::int32_t x) {
        named[0][x] = index.find(std::string_view(mail[x]->InReplyTo));
        named[1][x] = index.find(std::string_view(mail[x]->References));
    });
    index.forgetIds();
    const std::vector<char> mayCycle = mails_near_id_cycles(index, named, progress);

    // Per id: whether one mail or several hold it (the index gives the one),
    // whether one mail or several name it. Counts in two bits each, stopping
    // at 2: only "exactly one" is ever asked.
    const std::int32_t groups = index.groupCount();
    std::vector<std::uint8_t> counts(static_cast<std::size_t>(groups), 0);
    constexpr std::uint8_t kHolder = 1, kHolders = 3, kNamer = 4, kNamers = 12;
    auto count = [&counts](std::int32_t g, std::uint8_t one, std::uint8_t mask) {
        if ((counts[g] & mask) != mask)
            counts[g] = static_cast<std::uint8_t>(counts[g] + one);
    };
    auto oneHolder = [&counts](std::int32_t g) { return (counts[g] & kHolders) == kHolder; };
    auto oneNamer = [&counts](std::int32_t g) { return (counts[g] & kNamers) == kNamer; };
    ForEachInBlocks(n, check, [&](std::int32_t x) {
        const std::int32_t g = index.groupOf(x);
        if (g >= 0)
            count(g, kHolder, kHolders);
        if (named[0][x] >= 0)
            count(named[0][x], kNamer, kNamers);
        if (named[1][x] >= 0 && named[1][x] != named[0][x])
            count(named[1][x], kNamer, kNamers);
    });

    // The links of the mails that may lie on a cycle; a chain of links that
    // leads back to the current mail runs through such mails only. Without
    // such mails (the usual log) it is never asked and takes no room.
    const bool anyMayCycle = std::find(mayCycle.begin(), mayCycle.end(), 1) != mayCycle.end();
    ThreadLinkForest linked(anyMayCycle ? n : 0);
    // A glued mail stands where its block's top stands, and stays there.
    ThreadBlocks blocks(n);
    if (!freshDepths)
        ForEachInBlocks(n, check, [&](std::int32_t x) { blocks.depth(x) = mail[x]->Depth; });
    auto before = [&](std::int32_t x, std::int32_t y) {
        return order.before(blocks.top(x), blocks.top(y));
    };
    // The ids that may be held by a glued mail have one holder, so the index
    // (ordered by the places of mails still in the order) is asked only about
    // ids of several holders.
    auto nearestBefore = [&](std::int32_t g, std::int32_t x) {
        if (g < 0)
            return std::int32_t{-1};
        if (oneHolder(g))
            return index.soleHolder(g) != x && before(index.soleHolder(g), x) ? index.soleHolder(g) : -1;
        return index.nearestBefore(g, x);
    };
    auto nearestAfter = [&](std::int32_t g, std::int32_t x) {
        if (g < 0)
            return std::int32_t{-1};
        if (oneHolder(g))
            return index.soleHolder(g) != x && before(x, index.soleHolder(g)) ? index.soleHolder(g) : -1;
        return index.nearestAfter(g, x);
    };
    // The later (wantBefore: the nearer one before) or the earlier of two
    // candidates, either of which may be -1.
    auto nearer = [&](std::int32_t x, std::int32_t y, bool wantBefore) {
        if (x < 0)
            return y;
        if (y < 0)
            return x;
        return before(x, y) == wantBefore ? y : x;
    };
    // Glue c, just put directly below its parent p, when from now on the
    // walk can only ever carry it along below p: c names p's id and is the
    // only mail naming it, p holds it alone, no other mail holds c's own id
    // (so nobody looks for c's place among others), and c is outside any
    // cycle check. Nothing can then come between p and c, and whenever the
    // walk would reach c it would find p directly before it or take c there,
    // unless c also names another id and a holder of it lies in the way: the
    // block keeps that id (one for the whole block, held by none of its
    // mails) and is taken apart before any move that would put a holder in
    // the way. (p is always the bottom of its block: a mail above the bottom
    // holds an id that only the glued mail below it names.)
    // Returns the joined block's extra id (-1 for none), or -2: no glue.
    auto glueExtra = [&](std::int32_t c, std::int32_t p, std::int32_t top) {
        const std::int32_t g = index.groupOf(p);
        const std::int32_t a = named[0][c];
        const std::int32_t b = named[1][c] != a ? named[1][c] : -1;
        const std::int32_t own = index.groupOf(c);
        if (mayCycle[c] || g < 0 || (a != g && b != g) || !oneHolder(g) || !oneNamer(g) ||
            (own >= 0 && !oneHolder(own)))
            return std::int32_t{-2};
        std::int32_t extra = a == g ? b : a;
        for (const std::int32_t e : {blocks.extra(top), blocks.extra(c)}) {
            if (e >= 0 && extra >= 0 && e != extra)
                return std::int32_t{-2};
            if (e >= 0)
                extra = e;
        }
        if (extra >= 0) {
            // Ids of several holders are held by tops only.
            const bool held = oneHolder(extra)
                                  ? blocks.top(index.soleHolder(extra)) == top || blocks.top(index.soleHolder(extra)) == c
                                  : index.groupOf(top) == extra || index.groupOf(c) == extra;
            if (held)
                return std::int32_t{-2};
        }
        return extra;
    };
    // Would the walk, moving top c directly below parent, meet a holder of
    // its block's extra id while it carries the members after it? Moving
    // back, one standing between the parent and c is in the way; moving
    // forward, one standing before c or up to the parent (with its block).
    auto extraInTheWay = [&](std::int32_t c, std::int32_t parent) {
        const std::int32_t extra = blocks.extra(c);
        if (extra < 0)
            return false;
        if (before(parent, c)) {
            const std::int32_t h = nearestBefore(extra, c);
            return h >= 0 && before(parent, h);
        }
        const std::int32_t h = nearestAfter(extra, c);
        return nearestBefore(extra, c) >= 0 || (h >= 0 && !before(parent, h));
    };
    std::vector<std::pair<std::int32_t, std::int32_t>> members;

    progress.Advance(2 * units);
    // A mail may be handled more than once (moved forwards, or taken out of
    // a block again): the rounds count up to n, and stop at the budget.
    std::uint64_t rounds = 0;
    std::uint64_t walkVisits = 0;  // the plain walk's, a glued run counting all its mails
    std::int32_t c = order.first();
    while (c >= 0 && rounds < budget) {
        if ((++rounds & kRoundsMask) == 0)
            progress.Advance(2 * units + std::min(rounds, units));
        std::int32_t next = order.next(c);
        std::int32_t carried = blocks.size(c);
        const std::int32_t a = named[0][c];
        const std::int32_t b = named[1][c] != a ? named[1][c] : -1;
        if (a < 0 && b < 0) {
            walkVisits += static_cast<std::uint64_t>(carried);
            c = next;
            continue;
        }
        std::int32_t parent = nearer(nearestBefore(a, c), nearestBefore(b, c), true);
        if (parent < 0)
            parent = nearer(nearestAfter(a, c), nearestAfter(b, c), false);
        if (parent >= 0 && mayCycle[c]) {
            if (linked.hangsBelow(parent, c))
                parent = -1;
            else
                linked.link(c, parent);
        }
        if (parent >= 0) {
            const std::int32_t top = blocks.top(parent);
            if (order.next(top) != c && extraInTheWay(c, parent)) {
                // The members go back into the order after c, where they
                // stand, to be handled one by one.
                blocks.unglue(c, members);
                std::int32_t after = c;
                for (const auto& [x, below] : members) {
                    order.insertAfter(x, after);
                    blocks.depth(x) = blocks.depth(c) + below;
                    after = x;
                }
                next = order.next(c);
                carried = 1;
            }
            blocks.depth(c) = blocks.depth(top) + blocks.below(parent) + 1;
            if (order.next(top) != c) {
                const bool holdsId = index.groupOf(c) >= 0;
                if (holdsId)
                    index.remove(c);
                order.moveAfter(c, top);
                if (holdsId)
                    index.insert(c);
            }
            const std::int32_t extra = glueExtra(c, parent, top);
            if (extra >= -1) {
                order.remove(c);
                blocks.glue(c, top, blocks.depth(c) - blocks.depth(top), extra);
            }
        }
        walkVisits += static_cast<std::uint64_t>(carried);
        c = next;
    }
    const ThreadWork done{rounds, walkVisits, c >= 0};

    progress.Advance(3 * units);
    std::uint64_t relinked = 0;
    if (c >= 0) {
        // The budget is used up with the walk at c: the rule places the rest.
        std::vector<std::int32_t> walked;
        walked.reserve(static_cast<std::size_t>(n));
        std::vector<std::int32_t> depthOf(static_cast<std::size_t>(n));
        std::int32_t from = 0;
        for (std::int32_t t = order.first(); t >= 0; t = order.next(t)) {
            if (t == c)
                from = static_cast<std::int32_t>(walked.size());
            for (std::int32_t x = t; x >= 0; x = blocks.nextMember(x)) {
                if ((++relinked & kRoundsMask) == 0)
                    progress.Check();
                depthOf[x] = blocks.depth(t) + blocks.below(x);
                walked.push_back(x);
            }
        }
        finish_threads_by_rule(walked, from, named, index, depthOf, progress);
        relinked = 0;
        for (const std::int32_t x : walked) {
            if ((++relinked & kRoundsMask) == 0)
                progress.Advance(3 * units + relinked);
            place(mail[x], depthOf[x]);
        }
    } else {
        for (std::int32_t t = order.first(); t >= 0; t = order.next(t)) {
            for (std::int32_t x = t; x >= 0; x = blocks.nextMember(x)) {
                if ((++relinked & kRoundsMask) == 0)
                    progress.Advance(3 * units + relinked);
                place(mail[x], blocks.depth(t) + blocks.below(x));
            }
        }
    }
    progress.Advance(4 * units);
    return done;
}
}  // namespace

bool make_thread(mailcut& log, std::uint64_t budget, ThreadWork* work)
{
    MailList& mails = log.Mails;
    WorkProgress& progress = log.Progress();
    progress.StepTotal(4 * static_cast<std::uint64_t>(mails.size()));
    std::vector<MailIt> mail =
        sorted_by_date(mails.begin(), mails.end(), mails.size(), [](MailIt it) { return it; }, progress);
    // Each mail goes to the list's end in the final order, with its depth and
    // its thread's number (as NumberThreads would give, without another pass
    // over the list).
    int threadNo = 0;
    const ThreadWork done = walk_threads(mail, false, budget, progress, [&](MailIt it, std::int32_t depth) {
        it->Depth = depth;
        if (depth == 0)
            ++threadNo;
        it->ThreadNo = threadNo;
        mails.splice(mails.end(), mails, it);
    });
    if (work)
        *work = done;
    // For threading appended mails later: the date order and the ids'
    // marks (after the walk's own tables are gone; in date order the
    // records are mostly in the order they were read into memory).
    ThreadingState& state = log.Threading;
    state.Exact = !done.finishedByRule;
    state.Visits = done.walkVisits;
    state.LatestDate = mail.empty() ? std::string() : std::string(mail.back()->Date);
    state.IdMarks.clear();
    state.IdMarks.reserve(3 * mail.size());
    std::uint64_t marked = 0;
    for (const MailIt it : mail) {
        if ((++marked & kRoundsMask) == 0)
            progress.Check();
        append_id_marks(*it, state.IdMarks);
    }
    state.ByDate = std::move(mail);
    return true;
}

std::uint32_t thread_id_mark(std::string_view id)
{
    if (id.empty())
        return 0;
    std::uint64_t first = 0, last = 0;
    const std::size_t n = std::min<std::size_t>(8, id.size());
    std::memcpy(&first, id.data(), n);
    std::memcpy(&last, id.data() + id.size() - n, n);
    std::uint64_t h = first * 0x9E3779B97F4A7C15ull ^ (last + id.size()) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ull;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

void append_id_marks(const MailLoginfo& mail, std::vector<std::uint32_t>& marks)
{
    marks.push_back(thread_id_mark(mail.MessageId));
    marks.push_back(thread_id_mark(mail.InReplyTo));
    marks.push_back(thread_id_mark(mail.References));
}

ThreadPlan plan_threads(const std::vector<MailIt>& mails, std::uint64_t budget, WorkProgress& progress)
{
    progress.StepTotal(4 * static_cast<std::uint64_t>(mails.size()));
    ThreadPlan plan;
    plan.byDate = sorted_by_date(mails.begin(), mails.end(), mails.size(), [](auto it) { return *it; }, progress);
    plan.order.reserve(mails.size());
    plan.depth.reserve(mails.size());
    plan.work = walk_threads(plan.byDate, true, budget, progress, [&plan](MailIt it, std::int32_t depth) {
        plan.order.push_back(it);
        plan.depth.push_back(depth);
    });
    return plan;
}

bool mailcut::NumberThreads()
{
    const WorkProgress& progress = Progress();
    int counter = 0;
    std::int32_t numbered = 0;
    for (MailLoginfo& m : Mails) {
        if ((numbered++ & kRoundsMask) == 0)
            progress.Check();
        if (m.Depth == 0)
            ++counter;
        m.ThreadNo = counter;
    }
    return true;
}
