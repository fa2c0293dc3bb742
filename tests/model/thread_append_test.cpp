// Threading mails appended to a threaded log (model/ThreadAppend.h) against
// threading the whole grown log afresh, on random logs of ordinary and
// hostile shapes appended in one or several parts: new mails that answer old
// ones, old mails that name ids only new ones hold, new mails dated before
// old ones, logs whose threading runs out of its budget, and the unsettled
// mails at an old end read again (the same, with other texts, with other
// ids, or gone). The result must be the whole threading's exactly (order,
// depths, thread numbers), and the hits worked out from the changed threads
// those of the grown log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ThreadShapes.h"
#include "model/ThreadAppend.h"
#include "thread_test_log.h"

namespace {

using thread_test::keep;

struct Rand {
    std::mt19937& rng;
    bool chance(int percent) { return static_cast<int>(rng() % 100) < percent; }
    int below(int bound) { return bound <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(bound)); }
};

MailText date_at(long t)
{
    char text[32];
    std::snprintf(text, sizeof text, "2003/05/17 %08ld", t);
    return keep(text);
}

std::string id_of(int j) { return "i" + std::to_string(j); }

// Mails as a writer appends them: dates mostly rising (some a little behind
// or ahead, some equal), replies to recent mails, References to their
// thread's first mail, a few absent ids, twin ids, mails without an id, and
// now and then a mail naming one that comes later in the file.
std::vector<MailLoginfo> chronological(std::mt19937& rng, int n)
{
    Rand r{rng};
    std::vector<MailLoginfo> mails(static_cast<std::size_t>(n));
    std::vector<int> root(static_cast<std::size_t>(n));
    long clock = 0;
    for (int j = 0; j < n; ++j) {
        MailLoginfo& m = mails[j];
        m.Subject = keep("m" + std::to_string(j));
        if (j > 0 && r.chance(4))
            m.MessageId = mails[r.below(j)].MessageId;
        else if (!r.chance(4))
            m.MessageId = keep(id_of(j));
        if (!r.chance(10))
            clock += 1 + r.below(100);
        long when = clock;
        if (r.chance(12))
            when -= r.below(400);
        else if (r.chance(4))
            when += r.below(400);
        m.Date = date_at(when);
        root[j] = j;
        const int kind = r.below(100);
        if (kind < 62 && j > 0) {
            const int parent = j - 1 - r.below(std::min(j, 20));
            root[j] = root[parent];
            m.InReplyTo = mails[parent].MessageId;
            const int refs = r.below(100);
            if (refs < 40)
                m.References = keep(id_of(root[parent]));
            else if (refs < 60)
                m.References = m.InReplyTo;
        } else if (kind < 68) {
            m.InReplyTo = keep("absent" + std::to_string(r.below(4)));
        } else if (kind < 74) {
            m.References = keep(id_of(j + 1 + r.below(12)));  // a later mail, or nobody
        }
    }
    return mails;
}

// Names among all the log's ids, cycles included, dates from a few values to
// all distinct in any order.
std::vector<MailLoginfo> free_form(std::mt19937& rng, int n)
{
    Rand r{rng};
    std::vector<MailLoginfo> mails(static_cast<std::size_t>(n));
    const int spread = 1 + r.below(n + 1);
    const bool rising = r.chance(50);
    for (int j = 0; j < n; ++j) {
        MailLoginfo& m = mails[j];
        m.Subject = keep("m" + std::to_string(j));
        m.MessageId = keep(id_of(r.chance(20) ? r.below(n) : j));
        if (!r.chance(25))
            m.InReplyTo = keep(id_of(r.below(n)));
        if (r.chance(40))
            m.References = r.chance(50) ? m.InReplyTo : keep(id_of(r.below(n)));
        m.Date = date_at(rising && !r.chance(20) ? static_cast<long>(j) * spread / n : r.below(spread));
    }
    return mails;
}

// The shapes that make the walk revisit mails, large enough at times to run
// out of the budget.
std::vector<MailLoginfo> hostile(std::mt19937& rng, int n)
{
    Rand r{rng};
    TextArena& texts = thread_test::test_texts();
    MailList shaped;
    switch (r.below(5)) {
    case 0: shaped = thread_shapes::BackwardsChain(texts, 4 + r.below(26), true); break;
    case 1: shaped = thread_shapes::BackwardsChain(texts, 3 + r.below(10), false, 2); break;
    case 2: shaped = thread_shapes::BackwardsChainWithLeaves(texts, 2 + n / 2); break;
    case 3: shaped = thread_shapes::BackwardsBinaryTree(texts, 2 + n / 2, 2); break;
    default: shaped = thread_shapes::SharedIdInPriorityOrder(texts, 1 + n / 2, thread_shapes::UnkeyedPriority); break;
    }
    std::vector<MailLoginfo> mails(shaped.begin(), shaped.end());
    for (std::size_t j = 0; j < mails.size(); ++j)
        mails[j].Subject = keep("m" + std::to_string(j));
    return mails;
}

bool marked(const MailLoginfo& m) { return std::string_view(m.Subject).find('*') != std::string_view::npos; }

// The threads holding a marked mail: the hits of a search for "*".
std::set<int> marked_threads(const MailList& mails)
{
    std::set<int> hits;
    for (const MailLoginfo& m : mails) {
        if (marked(m))
            hits.insert(m.ThreadNo);
    }
    return hits;
}

// Per thread number, the subjects of its mails in order.
std::map<int, std::vector<std::string>> threads_of(const MailList& mails)
{
    std::map<int, std::vector<std::string>> threads;
    for (const MailLoginfo& m : mails)
        threads[m.ThreadNo].emplace_back(m.Subject);
    return threads;
}

LogTail tail_at(std::uint64_t resume)
{
    LogTail marks;
    marks.Known = true;
    marks.Resume = resume;
    return marks;
}

struct Tally {
    int placed = 0, late = 0, whole = 0;
    std::map<AppendPlan::Why, int> why;
    int replaced = 0, rekeyed = 0;
};

// One grown log appended in parts, each part checked against the whole.
void append_in_parts(std::mt19937& rng, std::vector<MailLoginfo> all, Tally& tally, int round)
{
    Rand r{rng};
    const int n = static_cast<int>(all.size());
    for (int j = 0; j < n; ++j) {
        all[j].RangeStart = static_cast<std::uint64_t>(j);
        all[j].RangeEnd = static_cast<std::uint64_t>(j) + 1;
        if (r.chance(20))
            all[j].Subject = keep(std::string(all[j].Subject) + "*");
    }
    std::vector<int> cuts;
    const int parts = 1 + r.below(3);
    for (int p = 0; p < parts; ++p)
        cuts.push_back(r.below(n + 1));
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(n);

    // What the file holds, by start.
    std::map<std::uint64_t, MailLoginfo> content;
    thread_test::Log log;
    for (int j = 0; j < cuts[0]; ++j) {
        log.Mails.push_back(all[j]);
        content[all[j].RangeStart] = all[j];
    }
    const int u0 = r.below(std::min(cuts[0], 2) + 1);
    log.SetTail(tail_at(static_cast<std::uint64_t>(cuts[0] - u0)));
    if (!log.Mails.empty())
        log.MakeThread();

    for (std::size_t part = 1; part < cuts.size(); ++part) {
        const std::string where = "round " + std::to_string(round) + " part " + std::to_string(part);
        thread_test::Log tail(&log);
        // The unsettled mails read again: the same ids and date with other
        // texts, now and then other ids or a later date, or gone.
        for (std::size_t i = 0; i < log.Unsettled.size(); ++i) {
            if (i + 1 == log.Unsettled.size() && r.chance(8)) {
                content.erase(log.Unsettled[i]->RangeStart);
                continue;
            }
            MailLoginfo again = *log.Unsettled[i];
            again.Depth = again.ThreadNo = 0;
            again.Subject = keep(std::string(again.Subject) + (r.chance(30) ? "'*" : "'"));
            if (r.chance(12)) {
                again.References = keep(id_of(r.below(n)));
                ++tally.rekeyed;
            } else if (r.chance(5)) {
                again.Date = date_at(99999999);
                ++tally.rekeyed;
            }
            content[again.RangeStart] = again;
            tail.Mails.push_back(again);
        }
        for (int j = cuts[part - 1]; j < cuts[part]; ++j) {
            tail.Mails.push_back(all[j]);
            content[all[j].RangeStart] = all[j];
        }
        const int u = r.below(std::min<int>(static_cast<int>(tail.Mails.size()), 2) + 1);
        tail.SetTail(tail_at(u == 0 ? static_cast<std::uint64_t>(n) + 1
                                    : std::prev(tail.Mails.end(), u)->RangeStart));

        // The whole grown log threaded afresh.
        thread_test::Log full;
        for (const auto& [start, m] : content)
            full.Mails.push_back(m);
        ThreadWork work;
        make_thread(full, thread_budget(static_cast<std::int64_t>(full.Mails.size())), &work);
        const std::string expected = testutils::TreeText(full.Mails, true);

        const std::set<int> hitsBefore = marked_threads(log.Mails);
        AppendPlan plan = plan_append(log, tail);
        std::set<int> hits;
        for (const int t : hitsBefore) {
            if (const int now = plan.KeptThread(t))
                hits.insert(now);
        }
        std::map<int, std::vector<std::string>> changed;
        for_each_changed_thread(log, tail, plan, [&](int t, const std::vector<const MailLoginfo*>& mails) {
            EXPECT_EQ(changed.count(t), 0u) << where;
            for (const MailLoginfo* m : mails) {
                changed[t].emplace_back(m->Subject);
                if (marked(*m))
                    hits.insert(t);
            }
        });
        apply_append(log, tail, plan);

        ASSERT_EQ(testutils::TreeText(log.Mails, true), expected) << where;
        EXPECT_TRUE(tail.Mails.empty()) << where;
        EXPECT_EQ(log.Threading.Exact, !work.finishedByRule) << where;
        if (!work.finishedByRule) {
            EXPECT_GE(log.Threading.Visits, work.walkVisits) << where;
        }
        EXPECT_EQ(log.Threading.LatestDate, full.Threading.LatestDate) << where;
        // The mails by date with their ids' marks, as a whole threading leaves them.
        auto starts = [](const ThreadingState& state) {
            std::vector<std::uint64_t> out;
            for (const MailList::iterator it : state.ByDate)
                out.push_back(it->RangeStart);
            return out;
        };
        EXPECT_EQ(starts(log.Threading), starts(full.Threading)) << where;
        EXPECT_EQ(log.Threading.IdMarks, full.Threading.IdMarks) << where;
        if (plan.kind == AppendPlan::Kind::Placed) {
            EXPECT_FALSE(work.finishedByRule) << where;
            EXPECT_TRUE(plan.replaced) << where;
        }
        // The hits from the kept and the changed threads are those of the
        // grown log, and a changed thread is listed with its mails as they are.
        EXPECT_EQ(hits, marked_threads(log.Mails)) << where;
        const auto now = threads_of(log.Mails);
        for (const auto& [t, subjects] : changed) {
            ASSERT_TRUE(now.count(t)) << where;
            EXPECT_EQ(now.at(t), subjects) << where << " thread " << t;
        }
        // The log's unsettled mails are those at or after its resume point.
        std::size_t unsettled = 0;
        for (const auto& [start, m] : content)
            unsettled += start >= log.Tail.Resume ? 1 : 0;
        EXPECT_EQ(log.Unsettled.size(), unsettled) << where;
        for (const MailLoginfo* m : log.Unsettled)
            EXPECT_GE(m->RangeStart, log.Tail.Resume) << where;

        if (plan.kind == AppendPlan::Kind::Placed) {
            ++tally.placed;
            tally.late += plan.lateMails > 0 ? 1 : 0;
        } else {
            ++tally.whole;
            ++tally.why[plan.why];
        }
        tally.replaced += plan.replaced && plan.unsettled > 0 ? 1 : 0;
    }
}

}  // namespace

TEST(ThreadAppend, AppendedPartsThreadAsTheWholeGrownLog)
{
    std::mt19937 rng(20240611);
    Tally tally;
    for (int round = 0; round < 2500; ++round) {
        const int n = 1 + static_cast<int>(rng() % 70);
        const int kind = static_cast<int>(rng() % 10);
        append_in_parts(rng, kind < 6 ? chronological(rng, n) : kind < 9 ? free_form(rng, n) : hostile(rng, n), tally,
                        round);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    // Every way through is taken, and often.
    EXPECT_GT(tally.placed, 1500);
    EXPECT_GT(tally.late, 300);
    EXPECT_GT(tally.replaced, 300);
    EXPECT_GT(tally.rekeyed, 50);
    EXPECT_GT(tally.why[AppendPlan::Why::Unsettled], 50);
    EXPECT_GT(tally.why[AppendPlan::Why::OldNamesNew], 100);
    EXPECT_GT(tally.why[AppendPlan::Why::NotExact], 10);
    EXPECT_GT(tally.why[AppendPlan::Why::Budget], 10);
}

// A reply chain dated backwards appended to a log: the walk here would visit
// the chain's mails the square of its length times, so the whole log is
// threaded again (with its glued runs), and the result is still the whole
// threading's.
TEST(ThreadAppend, AppendedBackwardsChainIsThreadedWhole)
{
    thread_test::Log log;
    for (int j = 0; j < 10; ++j) {
        MailLoginfo m = thread_test::mail("o" + std::to_string(j), "2003/05/01 0" + std::to_string(j), id_of(j));
        m.RangeStart = static_cast<std::uint64_t>(j);
        log.Mails.push_back(m);
    }
    log.SetTail(tail_at(10));
    log.MakeThread();
    thread_test::Log tail(&log);
    thread_test::Log full;
    full.Mails = log.Mails;
    full.Mails.sort([](const MailLoginfo& a, const MailLoginfo& b) { return a.RangeStart < b.RangeStart; });
    for (MailLoginfo& m : full.Mails)
        m.Depth = m.ThreadNo = 0;
    const int chain = 3000;
    for (int j = 0; j < chain; ++j) {
        char date[32];
        std::snprintf(date, sizeof date, "2003/05/02 %06d", chain - j);
        MailLoginfo m = thread_test::mail("c" + std::to_string(j), date, "c" + std::to_string(j),
                                          j == 0 ? id_of(3) : "c" + std::to_string(j - 1));
        m.RangeStart = static_cast<std::uint64_t>(10 + j);
        tail.Mails.push_back(m);
        full.Mails.push_back(m);
    }
    tail.SetTail(tail_at(10 + chain));
    full.MakeThread();
    AppendPlan plan = plan_append(log, tail);
    EXPECT_EQ(plan.kind, AppendPlan::Kind::Whole);
    EXPECT_EQ(plan.why, AppendPlan::Why::Budget);
    apply_append(log, tail, plan);
    EXPECT_EQ(testutils::TreeText(log.Mails, true), testutils::TreeText(full.Mails, true));
}

// The usual append: later mails, some answering old ones. Only they are
// placed; every old record keeps its place, depth and thread number, and the
// old mails are looked at only to find the parents (no threading of them).
TEST(ThreadAppend, LaterMailsArePlacedAndOldOnesKeepTheirPlaces)
{
    thread_test::Log log;
    const char* const old[][4] = {{"a", "01", "a", ""}, {"b", "02", "b", "a"}, {"c", "03", "c", ""},
                                  {"d", "04", "d", "c"}, {"e", "05", "e", "b"}};
    std::uint64_t at = 0;
    for (const auto& o : old) {
        MailLoginfo m = thread_test::mail(o[0], std::string("2003/05/01 ") + o[1], o[2], o[3]);
        m.RangeStart = at++;
        log.Mails.push_back(m);
    }
    log.SetTail(tail_at(at));
    log.MakeThread();
    EXPECT_EQ(testutils::TreeText(log.Mails, true), "a #1\n\tb #1\n\t\te #1\nc #2\n\td #2\n");
    std::vector<const MailLoginfo*> records;
    for (const MailLoginfo& m : log.Mails)
        records.push_back(&m);

    thread_test::Log tail(&log);
    const char* const added[][4] = {{"f", "06", "f", "d"}, {"g", "07", "g", ""}, {"h", "08", "h", "a"},
                                    {"i", "09", "i", "g"}};
    for (const auto& o : added) {
        MailLoginfo m = thread_test::mail(o[0], std::string("2003/05/01 ") + o[1], o[2], o[3]);
        m.RangeStart = at++;
        tail.Mails.push_back(m);
    }
    tail.SetTail(tail_at(at));
    AppendPlan plan = plan_append(log, tail);
    ASSERT_EQ(plan.kind, AppendPlan::Kind::Placed);
    EXPECT_EQ(plan.lateMails, 0u);
    EXPECT_EQ(plan.walkVisits, 4u);
    EXPECT_EQ(plan.touched, (std::set<int>{1, 2}));
    EXPECT_EQ(plan.KeptThread(1), 0);
    apply_append(log, tail, plan);
    EXPECT_EQ(testutils::TreeText(log.Mails, true),
              "a #1\n\th #1\n\tb #1\n\t\te #1\nc #2\n\td #2\n\t\tf #2\ng #3\n\ti #3\n");
    std::vector<const MailLoginfo*> kept;
    for (const MailLoginfo& m : log.Mails) {
        if (std::find(records.begin(), records.end(), &m) != records.end())
            kept.push_back(&m);
    }
    EXPECT_EQ(kept, records);
    EXPECT_EQ(log.Threading.Visits, 5u + 4u);
    EXPECT_EQ(log.Threading.LatestDate, "2003/05/01 09");
}

// The grown log's budget counts the old mails' visits too: an old log whose
// walk took nearly its whole budget, grown by mails that cost the walk here
// more than their share, runs out of the grown log's budget, so the result
// is the budget's rule, which only threading the whole log again gives.
TEST(ThreadAppend, OldVisitsCountAgainstTheGrownBudget)
{
    TextArena& texts = thread_test::test_texts();
    // The old log: a backwards chain with leaves (no glued runs: its rounds
    // are its visits), as large as fits its own budget with little to spare.
    MailList old;
    ThreadWork oldWork;
    for (int chain = 10; chain < 200; ++chain) {
        MailList shaped = thread_shapes::BackwardsChainWithLeaves(texts, chain);
        thread_test::Log probe;
        probe.Mails = shaped;
        make_thread(probe, thread_budget(static_cast<std::int64_t>(shaped.size())), &oldWork);
        const std::uint64_t budget = thread_budget(static_cast<std::int64_t>(shaped.size()));
        if (!oldWork.finishedByRule && oldWork.walkVisits + 400 > budget) {
            old = shaped;
            break;
        }
    }
    ASSERT_FALSE(old.empty());
    // The new mails: the same shape, smaller, with ids of their own and dated
    // after the old ones.
    MailList added = thread_shapes::BackwardsChainWithLeaves(texts, 30);
    for (MailLoginfo& m : added) {
        for (MailText* id : {&m.MessageId, &m.InReplyTo, &m.References}) {
            if (!id->empty())
                *id = keep("new-" + std::string(*id));
        }
        m.Date = keep("2003/05/18" + std::string(m.Date).substr(10));
    }
    thread_test::Log log, full;
    std::uint64_t at = 0;
    for (const MailLoginfo& m : old) {
        log.Mails.push_back(m);
        log.Mails.back().RangeStart = at++;
    }
    full.Mails = log.Mails;
    log.SetTail(tail_at(at));
    log.MakeThread();
    EXPECT_TRUE(log.Threading.Exact);
    thread_test::Log tail(&log);
    for (const MailLoginfo& m : added) {
        tail.Mails.push_back(m);
        tail.Mails.back().RangeStart = at++;
        full.Mails.push_back(tail.Mails.back());
    }
    tail.SetTail(tail_at(at));
    ThreadWork work;
    make_thread(full, thread_budget(static_cast<std::int64_t>(full.Mails.size())), &work);
    ASSERT_TRUE(work.finishedByRule);  // the grown log does run out
    AppendPlan plan = plan_append(log, tail);
    EXPECT_EQ(plan.kind, AppendPlan::Kind::Whole);
    EXPECT_EQ(plan.why, AppendPlan::Why::Budget);
    apply_append(log, tail, plan);
    EXPECT_EQ(testutils::TreeText(log.Mails, true), testutils::TreeText(full.Mails, true));
    EXPECT_FALSE(log.Threading.Exact);
}

// A new mail holding an id an old one holds too (the same mail saved again):
// the old mails naming it keep their old parent, which comes first, so the
// new mails are still only placed.
TEST(ThreadAppend, ANewTwinOfAnOldIdLeavesTheOldRepliesAlone)
{
    thread_test::Log log;
    const char* const old[][4] = {{"a", "01", "x", ""}, {"b", "02", "b", "x"}, {"c", "03", "c", "x"}};
    std::uint64_t at = 0;
    for (const auto& o : old) {
        MailLoginfo m = thread_test::mail(o[0], std::string("2003/05/01 ") + o[1], o[2], o[3]);
        m.RangeStart = at++;
        log.Mails.push_back(m);
    }
    thread_test::Log full;
    full.Mails = log.Mails;
    log.SetTail(tail_at(at));
    log.MakeThread();
    thread_test::Log tail(&log);
    MailLoginfo twin = thread_test::mail("a again", "2003/05/01 04", "x");
    twin.RangeStart = at++;
    MailLoginfo reply = thread_test::mail("d", "2003/05/01 05", "d", "x");
    reply.RangeStart = at++;
    for (const MailLoginfo& m : {twin, reply}) {
        tail.Mails.push_back(m);
        full.Mails.push_back(m);
    }
    tail.SetTail(tail_at(at));
    full.MakeThread();
    AppendPlan plan = plan_append(log, tail);
    EXPECT_EQ(plan.kind, AppendPlan::Kind::Placed);
    apply_append(log, tail, plan);
    EXPECT_EQ(testutils::TreeText(log.Mails, true), testutils::TreeText(full.Mails, true));
    EXPECT_EQ(testutils::TreeText(log.Mails, true), "a #1\n\tc #1\n\tb #1\na again #2\n\td #2\n");
}
