#include "model/ThreadAppend.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "model/ThreadIdIndex.h"
#include "model/ThreadLinkForest.h"
#include "model/ThreadOrder.h"
#include "model/WorkBlocks.h"

namespace {
using MailIt = MailList::iterator;

bool date_less(std::string_view a, std::string_view b) { return a < b; }

bool same_keys(const MailLoginfo& a, const MailLoginfo& b)
{
    return a.RangeStart == b.RangeStart && a.Date.view() == b.Date.view() && a.MessageId.view() == b.MessageId.view() &&
           a.InReplyTo.view() == b.InReplyTo.view() && a.References.view() == b.References.view();
}

// A few ids (those of the late and new mails), asked about every old mail's
// ids by their marks (thread_id_mark): a bit table answers most questions
// without visiting the mail; the set answers the rest.
class FewIds {
public:
    void Add(std::string_view id)
    {
        if (!id.empty())
            ids_.insert(id);
    }
    // After the last Add.
    void Seal()
    {
        std::size_t bits = 4096;
        while (bits < 64 * ids_.size())
            bits *= 2;
        bits_.assign(bits / 64, 0);
        mask_ = bits - 1;
        for (const std::string_view id : ids_) {
            const std::uint32_t f = thread_id_mark(id) & mask_;
            bits_[f / 64] |= std::uint64_t{1} << (f % 64);
        }
    }
    // False: no id of the set has this mark.
    bool MayHave(std::uint32_t mark) const
    {
        const std::uint32_t f = mark & mask_;
        return mark != 0 && !ids_.empty() && (bits_[f / 64] >> (f % 64) & 1) != 0;
    }
    bool Has(std::string_view id) const { return !id.empty() && ids_.count(id) != 0; }
    bool Empty() const { return ids_.empty(); }

private:
    std::unordered_set<std::string_view> ids_;
    std::vector<std::uint64_t> bits_;
    std::uint32_t mask_ = 0;
};

// Old mails looked at between two checks of the cancel wish.
constexpr std::uint32_t kCheckMask = (1u << 14) - 1;

void plan_whole(mailcut& log, const std::vector<MailIt>& fresh, AppendPlan& plan, WorkProgress& progress)
{
    plan.kind = AppendPlan::Kind::Whole;
    const std::unordered_set<const MailLoginfo*> unsettled(log.Unsettled.begin(), log.Unsettled.end());
    std::vector<MailIt> mails;
    mails.reserve(log.Mails.size() + fresh.size());
    // The old threads' sizes, by number.
    std::vector<std::int32_t> size(1, 0);
    std::uint32_t seen = 0;
    for (auto it = log.Mails.begin(); it != log.Mails.end(); ++it) {
        if ((++seen & kCheckMask) == 0)
            progress.Check();
        const auto t = static_cast<std::size_t>(std::max(it->ThreadNo, 0));
        if (t >= size.size())
            size.resize(t + 1, 0);
        ++size[t];
        if (!plan.replaced && unsettled.count(&*it))
            plan.dropped.push_back(it);
        else
            mails.push_back(it);
    }
    const int threads = static_cast<int>(size.size()) - 1;
    // The old mails in file order, then the new ones (already in it).
    std::sort(mails.begin(), mails.end(), [](MailIt a, MailIt b) { return a->RangeStart < b->RangeStart; });
    mails.insert(mails.end(), fresh.begin(), fresh.end());
    plan.whole = plan_threads(mails, thread_budget(static_cast<std::int64_t>(mails.size())), progress);
    plan.exact = !plan.whole.work.finishedByRule;
    plan.visits = plan.whole.work.walkVisits;
    plan.latestDate = plan.whole.byDate.empty() ? std::string() : std::string(plan.whole.byDate.back()->Date);
    plan.marks.reserve(3 * plan.whole.byDate.size());
    for (const MailIt it : plan.whole.byDate)
        append_id_marks(*it, plan.marks);

    // The old threads that keep exactly their mails: every mail of the new
    // thread old and settled (the unsettled ones read again), of one old
    // thread, all of it.
    const std::uint64_t resume = log.Tail.Resume;
    plan.kept.assign(static_cast<std::size_t>(threads) + 1, 0);
    const std::vector<MailIt>& order = plan.whole.order;
    int threadNo = 0;
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i + 1;
        while (j < order.size() && plan.whole.depth[j] != 0)
            ++j;
        if (plan.whole.depth[i] == 0)
            ++threadNo;
        const int was = order[i]->RangeStart < resume ? order[i]->ThreadNo : 0;
        bool same = was > 0 && plan.whole.depth[i] == 0 && static_cast<std::int32_t>(j - i) == size[was];
        for (std::size_t k = i; same && k < j; ++k)
            same = order[k]->RangeStart < resume && order[k]->ThreadNo == was;
        if (same)
            plan.kept[static_cast<std::size_t>(was)] = threadNo;
        i = j;
    }
}

}  // namespace

int AppendPlan::KeptThread(int oldNo) const
{
    if (oldNo <= 0)
        return 0;
    if (kind == Kind::Whole)
        return static_cast<std::size_t>(oldNo) < kept.size() ? kept[static_cast<std::size_t>(oldNo)] : 0;
    return oldNo <= lastSettledThread && touched.count(oldNo) == 0 ? oldNo : 0;
}

AppendPlan plan_append(mailcut& log, mailcut& tail, WorkProgress& progress)
{
    AppendPlan plan;
    std::vector<MailIt> fresh;
    fresh.reserve(tail.Mails.size());
    for (auto it = tail.Mails.begin(); it != tail.Mails.end(); ++it)
        fresh.push_back(it);

    // The unsettled mails read again: the tail's first ones.
    const std::vector<MailLoginfo*>& unsettled = log.Unsettled;
    plan.unsettled = unsettled.size();
    plan.replaced = unsettled.size() <= fresh.size();
    for (std::size_t i = 0; plan.replaced && i < unsettled.size(); ++i)
        plan.replaced = same_keys(*unsettled[i], *fresh[i]);
    if (!plan.replaced) {
        plan.why = AppendPlan::Why::Unsettled;
        plan.newMails = fresh.size() - std::min(fresh.size(), unsettled.size());
        plan_whole(log, fresh, plan, progress);
        return plan;
    }
    const std::vector<MailIt> added(fresh.begin() + static_cast<std::ptrdiff_t>(unsettled.size()), fresh.end());
    plan.newMails = added.size();
    auto whole = [&](AppendPlan::Why why) {
        AppendPlan again;
        again.why = why;
        again.replaced = true;
        again.unsettled = plan.unsettled;
        again.newMails = plan.newMails;
        plan_whole(log, added, again, progress);
        return again;
    };
    const ThreadingState& state = log.Threading;
    const std::vector<MailIt>& byDate = state.ByDate;
    if (!state.Exact || byDate.size() != log.Mails.size() || state.IdMarks.size() != 3 * byDate.size())
        return whole(AppendPlan::Why::NotExact);
    const std::uint64_t m = log.Mails.size();
    const std::uint64_t budget = thread_budget(static_cast<std::int64_t>(m + added.size()));
    if (state.Visits > budget)
        return whole(AppendPlan::Why::Budget);

    plan.kind = AppendPlan::Kind::Placed;
    plan.exact = true;
    plan.visits = state.Visits;
    plan.latestDate = state.LatestDate;
    plan.settled = byDate.size();
    if (added.empty() && unsettled.empty()) {
        plan.lastSettledThread = std::numeric_limits<int>::max();  // every thread kept
        return plan;
    }

    // The unsettled mails keep their places; their threads' texts change.
    const std::unordered_set<const MailLoginfo*> replacedMails(unsettled.begin(), unsettled.end());
    // The new mails in date order (equal dates in file order).
    std::vector<MailIt> news = added;
    std::stable_sort(news.begin(), news.end(), [](MailIt a, MailIt b) { return *a < *b; });
    const std::string_view first = news.empty() ? std::string_view() : std::string_view(news.front()->Date);
    const bool anyLate = !news.empty() && date_less(first, state.LatestDate);
    auto isLate = [&](const MailLoginfo& x) { return anyLate && date_less(first, x.Date); };
    // L: the old mails by date after the earliest new one, in date order.
    if (anyLate) {
        plan.settled = static_cast<std::size_t>(
            std::upper_bound(byDate.begin(), byDate.end(), first,
                             [](std::string_view d, MailIt x) { return date_less(d, x->Date); }) -
            byDate.begin());
        plan.late.assign(byDate.begin() + static_cast<std::ptrdiff_t>(plan.settled), byDate.end());
    }
    plan.lateMails = plan.late.size();
    // L and N in the grown log's date order: on equal dates the old first.
    std::vector<MailIt>& walked = plan.walked;
    walked.reserve(plan.late.size() + news.size());
    std::merge(plan.late.begin(), plan.late.end(), news.begin(), news.end(), std::back_inserter(walked),
               [](MailIt a, MailIt b) { return *a < *b; });
    plan.marks.reserve(3 * walked.size());
    for (const MailIt it : walked)
        append_id_marks(*it, plan.marks);

    FewIds held, named;
    for (const MailIt it : walked) {
        held.Add(it->MessageId);
        named.Add(it->InReplyTo);
        named.Add(it->References);
    }
    held.Seal();
    named.Seal();

    // The settled mails (P), by their marks: those that hold an id L or N
    // names are the walk's possible parents; those that name an id L or N
    // holds would take it (and the whole log is threaded again) unless an id
    // they name has a holder in P, which comes first.
    std::vector<MailIt> parents, namers;
    const std::uint32_t* marks = state.IdMarks.data();
    for (std::size_t i = 0; i < plan.settled; ++i) {
        if ((i & kCheckMask) == 0)
            progress.Check();
        const std::uint32_t* mark = marks + 3 * i;
        if (named.MayHave(mark[0]) && named.Has(byDate[i]->MessageId))
            parents.push_back(byDate[i]);
        if ((held.MayHave(mark[1]) || held.MayHave(mark[2])) &&
            (held.Has(byDate[i]->InReplyTo) || held.Has(byDate[i]->References)))
            namers.push_back(byDate[i]);
    }
    if (!namers.empty()) {
        FewIds asked;
        for (const MailIt x : namers) {
            asked.Add(x->InReplyTo);
            asked.Add(x->References);
        }
        asked.Seal();
        // The holders in P of what they name.
        std::unordered_map<std::string_view, std::vector<const MailLoginfo*>> holders;
        for (std::size_t i = 0; i < plan.settled; ++i) {
            if ((i & kCheckMask) == 0)
                progress.Check();
            if (asked.MayHave(marks[3 * i]) && asked.Has(byDate[i]->MessageId))
                holders[std::string_view(byDate[i]->MessageId)].push_back(&*byDate[i]);
        }
        for (const MailIt x : namers) {
            bool settledParent = false;
            for (const std::string_view id : {std::string_view(x->InReplyTo), std::string_view(x->References)}) {
                const auto found = id.empty() ? holders.end() : holders.find(id);
                if (found == holders.end())
                    continue;
                for (const MailLoginfo* h : found->second)
                    settledParent = settledParent || h != &*x;
            }
            if (!settledParent)
                return whole(AppendPlan::Why::OldNamesNew);
        }
    }
    // The parents in list order: by thread, and within a thread as its run
    // in the list has them.
    std::sort(parents.begin(), parents.end(), [](MailIt a, MailIt b) { return a->ThreadNo < b->ThreadNo; });
    for (std::size_t i = 0; i < parents.size();) {
        std::size_t j = i + 1;
        while (j < parents.size() && parents[j]->ThreadNo == parents[i]->ThreadNo)
            ++j;
        if (j - i > 1) {
            const int t = parents[i]->ThreadNo;
            std::unordered_set<const MailLoginfo*> wanted;
            for (std::size_t k = i; k < j; ++k)
                wanted.insert(&*parents[k]);
            auto it = parents[i];
            while (it != log.Mails.begin() && std::prev(it)->ThreadNo == t)
                --it;
            std::size_t at = i;
            for (; at < j && it != log.Mails.end(); ++it) {
                if (wanted.count(&*it))
                    parents[at++] = it;
            }
        }
        i = j;
    }
    // The last P mail in the list: only L mails follow it.
    auto lastSettled = log.Mails.end();
    while (lastSettled != log.Mails.begin() && isLate(*std::prev(lastSettled)))
        --lastSettled;
    plan.lastSettledThread = lastSettled == log.Mails.begin() ? 0 : std::prev(lastSettled)->ThreadNo;
    // The replaced unsettled mails of P: their threads' texts change.
    if (!replacedMails.empty()) {
        for (std::size_t i = 0; i < plan.settled; ++i) {
            if (replacedMails.count(&*byDate[i])) {
                plan.touched.insert(byDate[i]->ThreadNo);
                plan.replacedSettled.push_back(byDate[i]);
            }
        }
    }

    // The walk over L and N. Elements: the possible parents (0 .. r-1), the
    // end of P (r), then L and N in date order.
    const auto r = static_cast<std::int32_t>(parents.size());
    const auto e = static_cast<std::int32_t>(parents.size() + 1 + walked.size());
    auto mailOf = [&](std::int32_t x) -> MailLoginfo& {
        return x < r ? *parents[static_cast<std::size_t>(x)] : *walked[static_cast<std::size_t>(x - r - 1)];
    };
    static const MailText kNoId;
    ThreadOrder order(e);
    ThreadIdIndex index(
        e, [&](std::int32_t x) -> const MailText& { return x == r ? kNoId : mailOf(x).MessageId; }, order);
    std::vector<std::int32_t> depth(static_cast<std::size_t>(e), 0);
    std::vector<std::int32_t> namedA(static_cast<std::size_t>(e), -1), namedB(static_cast<std::size_t>(e), -1);
    for (std::int32_t x = 0; x < r; ++x)
        depth[x] = mailOf(x).Depth;
    for (std::int32_t x = r + 1; x < e; ++x) {
        namedA[x] = index.find(mailOf(x).InReplyTo);
        namedB[x] = index.find(mailOf(x).References);
    }
    ThreadLinkForest links(e);
    const std::uint64_t own = 4 * static_cast<std::uint64_t>(walked.size()) + 1024;
    const std::uint64_t limit = std::min(own, budget - log.Threading.Visits);
    auto nearer = [&order](std::int32_t x, std::int32_t y, bool wantBefore) {
        if (x < 0)
            return y;
        if (y < 0)
            return x;
        return order.before(x, y) == wantBefore ? y : x;
    };
    auto nearestBefore = [&index](std::int32_t g, std::int32_t x) { return g < 0 ? -1 : index.nearestBefore(g, x); };
    auto nearestAfter = [&index](std::int32_t g, std::int32_t x) { return g < 0 ? -1 : index.nearestAfter(g, x); };
    std::uint64_t visits = 0;
    for (std::int32_t c = r + 1 < e ? r + 1 : -1; c >= 0;) {
        if (++visits > limit)
            return whole(AppendPlan::Why::Budget);
        if ((visits & kCheckMask) == 0)
            progress.Check();
        const std::int32_t next = order.next(c);
        const std::int32_t a = namedA[c];
        const std::int32_t b = namedB[c] != a ? namedB[c] : -1;
        if (a >= 0 || b >= 0) {
            std::int32_t parent = nearer(nearestBefore(a, c), nearestBefore(b, c), true);
            if (parent < 0)
                parent = nearer(nearestAfter(a, c), nearestAfter(b, c), false);
            // A link to a mail that already hangs below this one is refused
            // (only links among L and N can lead back to it).
            if (parent >= 0 && links.hangsBelow(parent, c))
                parent = -1;
            if (parent >= 0) {
                links.link(c, parent);
                depth[c] = depth[parent] + 1;
                if (order.next(parent) != c) {
                    const bool holds = index.groupOf(c) >= 0;
                    if (holds)
                        index.remove(c);
                    order.moveAfter(c, parent);
                    if (holds)
                        index.insert(c);
                }
            }
        }
        c = next;
    }
    plan.walkVisits = visits;

    // The groups, as the order stands: each placed mail after the P mail
    // before it, the rest after the end of P.
    int counter = plan.lastSettledThread;
    for (std::int32_t x = order.first(); x >= 0; x = order.next(x)) {
        if (x < r) {
            plan.groups.push_back({parents[static_cast<std::size_t>(x)], false, {}});
        } else if (x == r) {
            plan.groups.push_back({log.Mails.end(), true, {}});
        } else {
            AppendPlan::Group& group = plan.groups.back();
            int threadNo = group.after->ThreadNo;
            if (group.tail) {
                if (depth[x] == 0)
                    ++counter;
                threadNo = counter;
            }
            group.mails.push_back({walked[static_cast<std::size_t>(x - r - 1)], depth[x], threadNo});
        }
    }
    plan.groups.erase(std::remove_if(plan.groups.begin(), plan.groups.end(),
                                     [](const AppendPlan::Group& g) { return g.mails.empty(); }),
                      plan.groups.end());
    for (const AppendPlan::Group& group : plan.groups) {
        if (!group.tail)
            plan.touched.insert(group.after->ThreadNo);
    }
    for (const MailIt it : plan.late) {
        if (it->ThreadNo <= plan.lastSettledThread)
            plan.touched.insert(it->ThreadNo);
    }
    plan.visits += visits;
    if (!news.empty() && date_less(plan.latestDate, news.back()->Date))
        plan.latestDate = std::string(news.back()->Date);
    return plan;
}

void for_each_changed_thread(const mailcut& log, const mailcut& tail, const AppendPlan& plan,
                             const std::function<void(int, const std::vector<const MailLoginfo*>&)>& visit)
{
    // The replaced mails read as their new records do.
    std::unordered_map<const MailLoginfo*, const MailLoginfo*> as;
    if (plan.replaced) {
        auto it = tail.Mails.begin();
        for (const MailLoginfo* old : log.Unsettled)
            as.emplace(old, &*it++);
    }
    auto reads = [&as](const MailLoginfo& m) {
        const auto found = as.find(&m);
        return found == as.end() ? &m : found->second;
    };
    std::vector<const MailLoginfo*> mails;
    if (plan.kind == AppendPlan::Kind::Whole) {
        const std::vector<MailIt>& order = plan.whole.order;
        std::vector<char> changed(order.size() + 1, 1);
        int threadNo = 0;
        for (std::size_t i = 0; i < order.size();) {
            std::size_t j = i + 1;
            while (j < order.size() && plan.whole.depth[j] != 0)
                ++j;
            if (plan.whole.depth[i] == 0)
                ++threadNo;
            const int was = order[i]->RangeStart < log.Tail.Resume ? order[i]->ThreadNo : 0;
            if (plan.KeptThread(was) != threadNo) {
                mails.clear();
                for (std::size_t k = i; k < j; ++k)
                    mails.push_back(reads(*order[k]));
                visit(threadNo, mails);
            }
            i = j;
        }
        return;
    }
    // Placed: the touched old threads, their old mails but the late ones,
    // each followed by the mails placed after it.
    std::unordered_map<const MailLoginfo*, const AppendPlan::Group*> groupAfter;
    for (const AppendPlan::Group& group : plan.groups) {
        if (!group.tail)
            groupAfter.emplace(&*group.after, &group);
    }
    const std::unordered_set<const MailLoginfo*> late = [&plan] {
        std::unordered_set<const MailLoginfo*> set;
        for (const MailIt it : plan.late)
            set.insert(&*it);
        return set;
    }();
    // A mail of every touched thread, to find its run in the old list.
    std::unordered_map<int, MailList::const_iterator> member;
    for (const AppendPlan::Group& group : plan.groups) {
        if (!group.tail)
            member.emplace(group.after->ThreadNo, group.after);
    }
    for (const MailIt it : plan.late)
        member.emplace(it->ThreadNo, it);
    for (const MailIt it : plan.replacedSettled)
        member.emplace(it->ThreadNo, it);
    for (const int t : plan.touched) {
        const auto found = member.find(t);
        if (found == member.end())
            continue;
        auto from = found->second;
        while (from != log.Mails.begin() && std::prev(from)->ThreadNo == t)
            --from;
        mails.clear();
        for (auto it = from; it != log.Mails.end() && it->ThreadNo == t; ++it) {
            if (late.count(&*it))
                continue;
            mails.push_back(reads(*it));
            const auto g = groupAfter.find(&*it);
            if (g != groupAfter.end()) {
                for (const AppendPlan::Placed& p : g->second->mails)
                    mails.push_back(reads(*p.mail));
            }
        }
        visit(t, mails);
    }
    for (const AppendPlan::Group& group : plan.groups) {
        if (!group.tail)
            continue;
        for (std::size_t i = 0; i < group.mails.size();) {
            std::size_t j = i + 1;
            while (j < group.mails.size() && group.mails[j].threadNo == group.mails[i].threadNo)
                ++j;
            mails.clear();
            for (std::size_t k = i; k < j; ++k)
                mails.push_back(reads(*group.mails[k].mail));
            visit(group.mails[i].threadNo, mails);
            i = j;
        }
    }
}

void apply_append(mailcut& log, mailcut& tail, AppendPlan& plan)
{
    // The tail's unsettled mails, as the log's records will be.
    std::vector<MailLoginfo*> unsettled = tail.Unsettled;
    if (plan.replaced) {
        auto it = tail.Mails.begin();
        for (MailLoginfo* old : log.Unsettled) {
            const MailLoginfo& now = *it;
            for (MailLoginfo*& u : unsettled) {
                if (u == &now)
                    u = old;
            }
            old->Subject = now.Subject;
            old->From = now.From;
            old->Body = now.Body;
            old->RangeEnd = now.RangeEnd;
            it = tail.Mails.erase(it);
        }
    } else {
        for (const MailIt it : plan.dropped)
            log.Mails.erase(it);
    }
    const LogStamp stamp = tail.Stamp;
    const LogTail marks = tail.Tail;
    log.TakeOver(tail);
    if (plan.kind == AppendPlan::Kind::Whole) {
        int threadNo = 0;
        for (std::size_t i = 0; i < plan.whole.order.size(); ++i) {
            const MailIt it = plan.whole.order[i];
            it->Depth = plan.whole.depth[i];
            if (it->Depth == 0)
                ++threadNo;
            it->ThreadNo = threadNo;
            log.Mails.splice(log.Mails.end(), log.Mails, it);
        }
    } else {
        // Every placed mail out first, so that each group goes in directly
        // after its old mail whatever stood there.
        MailList held(log.Mails.get_allocator());
        for (const AppendPlan::Group& group : plan.groups) {
            for (const AppendPlan::Placed& p : group.mails)
                held.splice(held.end(), log.Mails, p.mail);
        }
        for (const AppendPlan::Group& group : plan.groups) {
            const MailIt at = group.tail ? log.Mails.end() : std::next(group.after);
            for (const AppendPlan::Placed& p : group.mails) {
                p.mail->Depth = p.depth;
                p.mail->ThreadNo = p.threadNo;
                log.Mails.splice(at, held, p.mail);
            }
        }
    }
    ThreadingState& state = log.Threading;
    state.Exact = plan.exact;
    state.Visits = plan.visits;
    state.LatestDate = plan.latestDate;
    if (plan.kind == AppendPlan::Kind::Whole) {
        state.ByDate = std::move(plan.whole.byDate);
        state.IdMarks = std::move(plan.marks);
    } else {
        // P keeps its place by date; L and N follow. Room grows by an eighth
        // at a time, not double.
        const std::size_t size = plan.settled + plan.walked.size();
        if (size > state.ByDate.capacity()) {
            state.ByDate.reserve(size + size / 8);
            state.IdMarks.reserve(3 * (size + size / 8));
        }
        state.ByDate.resize(plan.settled);
        state.ByDate.insert(state.ByDate.end(), plan.walked.begin(), plan.walked.end());
        state.IdMarks.resize(3 * plan.settled);
        state.IdMarks.insert(state.IdMarks.end(), plan.marks.begin(), plan.marks.end());
    }
    log.Stamp = stamp;
    log.Tail = marks;
    log.Unsettled = std::move(unsettled);
}
