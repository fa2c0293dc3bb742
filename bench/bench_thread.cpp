// Thread building: MakeThread on logs of 10k, 100k and 1M mails with the
// shapes of real logs, the plain walk (linear scans, kept in the tests as the
// reference) at 10k for the ratio, and the shapes that could go quadratic.
// TAVIX_BENCH_SMOKE=1 runs small sizes only.
//
// The records are built in memory (ids, dates; empty bodies, which thread
// building never reads). Every iteration threads a fresh copy; the copying
// is not timed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "ThreadOracle.h"
#include "ThreadShapes.h"
#include "model/mailcut.h"

namespace {

bool Smoke()
{
    const char* s = std::getenv("TAVIX_BENCH_SMOKE");
    return s != nullptr && std::string(s) == "1";
}

struct Log : mailcut {
    bool Read(std::string) override { return true; }
};

// splitmix64: a small deterministic generator.
struct Rng {
    std::uint64_t state;
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
};

// The bytes of the mails made here, kept for the whole run.
MailText Keep(const std::string& text)
{
    static TextArena texts;
    return texts.Keep(text);
}

MailText DateText(std::int64_t seconds)
{
    // A sortable date key as the readers build it; days run 1..28.
    const std::int64_t minutes = seconds / 60;
    const std::int64_t hours = minutes / 60;
    const std::int64_t days = hours / 24;
    const int day = static_cast<int>(days % 28) + 1;
    const int month = static_cast<int>(days / 28 % 12) + 1;
    const int year = 2000 + static_cast<int>(days / (28 * 12));
    char text[40];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", year, month, day,
                  static_cast<int>(hours % 24), static_cast<int>(minutes % 60),
                  static_cast<int>(seconds % 60));
    return Keep(text);
}

MailText IdText(std::uint64_t n)
{
    char text[64];
    std::snprintf(text, sizeof text, "%016llx.%llu@mail%llu.example.co.jp",
                  static_cast<unsigned long long>(n * 0x9e3779b97f4a7c15ULL),
                  static_cast<unsigned long long>(n), static_cast<unsigned long long>(n % 7));
    return Keep(text);
}

// A log of n mails in file (date) order shaped like a mailing-list archive:
// about a third start threads; replies go to a recent thread, mostly to its
// latest mail (deep threads) or to its root and early mails (wide threads);
// replies name the parent in In-Reply-To and the root in References, some
// only one of them; some parents are absent from the log; a few replies are
// dated before their parents; some dates are equal.
MailList RealisticLog(int n, std::uint64_t seed)
{
    Rng rng{seed};
    struct Thread {
        std::vector<int> mails;
    };
    std::vector<Thread> threads;
    std::vector<MailLoginfo> mails(static_cast<std::size_t>(n));
    std::int64_t clock = 0;
    for (int j = 0; j < n; ++j) {
        MailLoginfo& m = mails[j];
        m.Subject = Keep("subject " + std::to_string(j));
        m.From = Keep("sender" + std::to_string(j % 500) + "@example.co.jp");
        m.MessageId = IdText(static_cast<std::uint64_t>(j));
        clock += rng.chance(5) ? 0 : 1 + rng.below(300);
        std::int64_t when = clock;
        if (threads.empty() || rng.chance(33)) {
            threads.push_back({{j}});
            if (rng.chance(3))  // a reply whose parent is not in the log
                m.InReplyTo = IdText(static_cast<std::uint64_t>(n) + j);
        } else {
            // Recent threads are the busy ones.
            const int back = rng.chance(80) ? rng.below(std::min<int>(50, threads.size()))
                                            : rng.below(static_cast<int>(threads.size()));
            Thread& t = threads[threads.size() - 1 - back];
            int parent;
            if (rng.chance(55))
                parent = t.mails.back();
            else if (rng.chance(50))
                parent = t.mails.front();
            else
                parent = t.mails[rng.below(static_cast<int>(t.mails.size()))];
            const MailText root = mails[t.mails.front()].MessageId;
            const int form = rng.below(100);
            if (form < 5) {
                m.InReplyTo = IdText(static_cast<std::uint64_t>(n) + j);  // absent parent
            } else if (form < 60) {
                m.InReplyTo = mails[parent].MessageId;
                m.References = root;
            } else if (form < 90) {
                m.InReplyTo = mails[parent].MessageId;
            } else {
                m.References = mails[parent].MessageId;
            }
            if (rng.chance(3))  // dated before its parent (a wrong clock)
                when -= 1 + rng.below(20000);
            t.mails.push_back(j);
        }
        m.Date = DateText(when < 0 ? 0 : when);
    }
    return {mails.begin(), mails.end()};
}

// n mails that all reply to one id no mail holds.
MailList OneAbsentParent(int n)
{
    MailList mails;
    for (int j = 0; j < n; ++j) {
        MailLoginfo m;
        m.MessageId = IdText(static_cast<std::uint64_t>(j));
        m.InReplyTo = "gone@example.co.jp";
        m.Date = DateText(j * 60);
        mails.push_back(std::move(m));
    }
    return mails;
}

// A chain n deep: every mail answers the one before; in date order, or in
// reverse date order (where the walk itself carries every mail forward past
// all the others: quadratic by its definition).
MailList Chain(int n, bool reverseDates)
{
    MailList mails;
    for (int j = 0; j < n; ++j) {
        MailLoginfo m;
        m.MessageId = IdText(static_cast<std::uint64_t>(j));
        if (j > 0)
            m.InReplyTo = IdText(static_cast<std::uint64_t>(j - 1));
        m.Date = DateText(reverseDates ? (n - j) * 60 : j * 60);
        mails.push_back(std::move(m));
    }
    return mails;
}

// A reply chain in reverse date order whose replies also name the chain's
// first mail in References, as mail programs write it.
MailList ChainInReverseDateOrderNamingRoot(int n)
{
    MailList mails = Chain(n, true);
    for (MailLoginfo& m : mails) {
        if (!m.InReplyTo.empty())
            m.References = IdText(0);
    }
    return mails;
}

// n - 1 replies to one root, in date order: each is put directly below the
// root, ahead of all earlier ones, so the order labels there keep running out.
MailList RepliesToOneMail(int n)
{
    MailList mails;
    for (int j = 0; j < n; ++j) {
        MailLoginfo m;
        m.MessageId = IdText(static_cast<std::uint64_t>(j));
        if (j > 0)
            m.InReplyTo = IdText(0);
        m.Date = DateText(j * 60);
        mails.push_back(std::move(m));
    }
    return mails;
}

// Ids aimed at a fixed, unkeyed index hash: 16 bytes each, crafted so that
// std::hash (libstdc++'s _Hash_bytes, which the id index once used) gives
// them all the same low 32 bits, so they shared one slot of any table of up
// to 2^32 slots. Each mail answers the one before, in date order.
std::uint64_t Inverse(std::uint64_t a)
{
    std::uint64_t x = a;  // Newton's method for the inverse modulo 2^64
    for (int i = 0; i < 6; ++i)
        x *= 2 - a * x;
    return x;
}

std::string CraftedId(std::uint64_t i)
{
    const std::uint64_t mul = 0xc6a4a7935bd1e995ULL;
    const std::uint64_t inv = Inverse(mul);
    auto mix = [](std::uint64_t v) { return v ^ (v >> 47); };  // its own inverse
    auto load = [](const char* p) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    };
    const char prefix[9] = "crafted-";
    const std::uint64_t seed = 0xc70f6907ULL;
    const std::uint64_t h1 = ((seed ^ (16 * mul)) ^ (mix(load(prefix) * mul) * mul)) * mul;
    const std::uint64_t target = (i + 1) << 32;
    const std::uint64_t h2 = mix(mix(target) * inv);
    const std::uint64_t f = (h2 * inv) ^ h1;
    const std::uint64_t block = mix(f * inv) * inv;
    std::string id(prefix, 8);
    id.append(reinterpret_cast<const char*>(&block), 8);
    return id;
}

MailList CraftedIds(int n)
{
    MailList mails;
    for (int j = 0; j < n; ++j) {
        MailLoginfo m;
        m.MessageId = Keep(CraftedId(static_cast<std::uint64_t>(j)));
        if (j > 0)
            m.InReplyTo = Keep(CraftedId(static_cast<std::uint64_t>(j - 1)));
        m.Date = DateText(j * 60);
        mails.push_back(std::move(m));
    }
    return mails;
}

// n mails that all hold one id and all answer it: every mail is on a cycle.
MailList OneIdForAll(int n)
{
    MailList mails;
    for (int j = 0; j < n; ++j) {
        MailLoginfo m;
        m.MessageId = "same@example.co.jp";
        m.InReplyTo = "same@example.co.jp";
        m.Date = DateText(j * 60);
        mails.push_back(std::move(m));
    }
    return mails;
}

// A chain in date order whose last mail also names itself in References:
// one self-reference puts the whole chain above it in reach of a cycle.
MailList ChainWithSelfReference(int n)
{
    MailList mails = Chain(n, false);
    mails.back().References = mails.back().MessageId;
    return mails;
}

void RunMakeThread(benchmark::State& state, const MailList& source)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto log = std::make_unique<Log>();
        log->Mails = source;
        state.ResumeTiming();
        log->MakeThread();
        benchmark::DoNotOptimize(log->Mails.back().ThreadNo);
        state.PauseTiming();
        log.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
}

void RunPlainWalk(benchmark::State& state, const MailList& source)
{
    for (auto _ : state) {
        state.PauseTiming();
        MailList mails = source;
        state.ResumeTiming();
        thread_oracle(mails, false);
        benchmark::DoNotOptimize(mails.back().ThreadNo);
        state.PauseTiming();
        mails.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
}

void Register(const std::string& name, int n,
              std::function<MailList(int)> make,
              void (*run)(benchmark::State&, const MailList&))
{
    // The log is made once, on the benchmark's first run.
    auto shared = std::make_shared<MailList>();
    benchmark::RegisterBenchmark((name + "/" + std::to_string(n)).c_str(),
                                 [shared, make, n, run](benchmark::State& state) {
                                     if (shared->empty())
                                         *shared = make(n);
                                     run(state, *shared);
                                 })
        ->Unit(benchmark::kMillisecond);
}

const bool registered = [] {
    const bool smoke = Smoke();
    auto realistic = [](int n) { return RealisticLog(n, 20030517); };
    const std::vector<int> sizes = smoke ? std::vector<int>{2000} : std::vector<int>{10000, 100000, 1000000};
    for (int n : sizes)
        Register("BM_MakeThread", n, realistic, RunMakeThread);
    Register("BM_PlainWalk", smoke ? 2000 : 10000, realistic, RunPlainWalk);
    Register("BM_MakeThread_OneAbsentParent", smoke ? 2000 : 200000, OneAbsentParent, RunMakeThread);
    Register("BM_MakeThread_ChainInDateOrder", smoke ? 2000 : 10000,
             [](int n) { return Chain(n, false); }, RunMakeThread);
    // The hostile shapes, each at three sizes to show the growth.
    const std::vector<int> hostile = smoke ? std::vector<int>{500} : std::vector<int>{10000, 100000, 1000000};
    for (int n : hostile) {
        Register("BM_MakeThread_CraftedIds", n, CraftedIds, RunMakeThread);
        Register("BM_MakeThread_OneIdForAll", n, OneIdForAll, RunMakeThread);
        Register("BM_MakeThread_ChainWithSelfReference", n, ChainWithSelfReference, RunMakeThread);
        Register("BM_MakeThread_ChainInReverseDateOrder", n,
                 [](int size) { return Chain(size, true); }, RunMakeThread);
        Register("BM_MakeThread_ChainInReverseDateOrderNamingRoot", n,
                 ChainInReverseDateOrderNamingRoot, RunMakeThread);
    }
    // The shapes on which the walk revisits mails exponentially or
    // quadratically often (finished by the rule past the budget), and the
    // holders of one id in the order that made the old treap a path; n mails
    // each.
    auto texts = [] () -> TextArena& {
        static TextArena arena;
        return arena;
    };
    for (int n : hostile) {
        Register("BM_MakeThread_BackwardsChainNamingGrandparent", n,
                 [texts](int size) { return thread_shapes::BackwardsChain(texts(), size, true); }, RunMakeThread);
        Register("BM_MakeThread_BackwardsChainDoubled", n,
                 [texts](int size) { return thread_shapes::BackwardsChain(texts(), size / 2, false, 2); },
                 RunMakeThread);
        Register("BM_MakeThread_BackwardsChainWithLeaves", n,
                 [texts](int size) { return thread_shapes::BackwardsChainWithLeaves(texts(), size / 2); },
                 RunMakeThread);
        Register("BM_MakeThread_BackwardsBinaryTreeDoubled", n,
                 [texts](int size) { return thread_shapes::BackwardsBinaryTree(texts(), size / 2, 2); },
                 RunMakeThread);
        Register("BM_MakeThread_SharedIdInOldPriorityOrder", n,
                 [texts](int size) {
                     return thread_shapes::SharedIdInPriorityOrder(texts(), size / 2, thread_shapes::UnkeyedPriority);
                 },
                 RunMakeThread);
    }
    Register("BM_MakeThread_RepliesToOneMail", smoke ? 2000 : 200000, RepliesToOneMail, RunMakeThread);
    return true;
}();

}  // namespace
