// The fast MakeThread against the plain walk on thousands of random logs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ThreadOracle.h"
#include "thread_test_log.h"

namespace {

std::string date_text(int day, int minute)
{
    char text[32];
    std::snprintf(text, sizeof text, "2003/05/%02d %02d:%02d:00", 1 + day % 28, minute / 60 % 24,
                  minute % 60);
    return text;
}

// A random log of n mails. Acyclic logs are acyclic by construction: a mail
// names only ids of mails made before it, and takes an earlier mail's id only
// while nobody has named that id yet (so no later holder can close a circle).
// With cycles, ids are named freely among all the log's ids.
MailList random_log(std::mt19937& rng, int n, bool cycles)
{
    auto chance = [&rng](int percent) { return static_cast<int>(rng() % 100) < percent; };
    auto below = [&rng](int bound) { return static_cast<int>(rng() % static_cast<unsigned>(bound)); };

    std::vector<MailLoginfo> mails(static_cast<std::size_t>(n));
    std::set<std::string> named;
    const int dupPercent = below(30);
    const int emptyPercent = below(15);
    auto giveId = [&](int j) {
        MailLoginfo& m = mails[j];
        m.Subject = thread_test::keep("m" + std::to_string(j));
        if (chance(emptyPercent))
            return;  // no id of its own
        if (j > 0 && chance(dupPercent)) {
            const MailText other = mails[below(j)].MessageId;
            if (cycles || !named.count(std::string(other)))
                m.MessageId = other;
        }
        if (m.MessageId.empty())
            m.MessageId = thread_test::keep("id" + std::to_string(j) + "@x");
    };
    auto giveNames = [&](int j) {
        MailLoginfo& m = mails[j];
        auto pick = [&]() -> MailText {
            const int kind = below(100);
            if (kind < 10)
                return thread_test::keep("absent" + std::to_string(below(3)) + "@x");
            if (kind < 15 && !m.MessageId.empty())
                return m.MessageId;  // names itself (or a twin holding its id)
            if (cycles)
                return mails[below(n)].MessageId;
            if (j == 0)
                return {};
            // Mostly a recent mail, so threads grow deep as well as wide.
            const int back = chance(60) ? 1 + below(std::min(j, 4)) : 1 + below(j);
            return mails[j - back].MessageId;
        };
        if (!chance(25))
            m.InReplyTo = pick();
        const int refs = below(100);
        if (refs < 30)
            m.References = m.InReplyTo;
        else if (refs < 60)
            m.References = pick();
        named.insert(std::string(m.InReplyTo));
        named.insert(std::string(m.References));
    };
    for (int j = 0; j < n; ++j) {
        giveId(j);
        if (!cycles)
            giveNames(j);
    }
    for (int j = 0; cycles && j < n; ++j)
        giveNames(j);
    // Dates: from a few distinct values (many equal dates) to all distinct,
    // shuffled, mostly increasing or not at all.
    const int spread = 1 + below(n + 1);
    const bool mostlyInOrder = chance(50);
    for (int j = 0; j < n; ++j) {
        const int when = mostlyInOrder && !chance(20) ? j * spread / n : below(spread);
        mails[j].Date = thread_test::keep(date_text(when / 60, when));
    }
    std::shuffle(mails.begin(), mails.end(), rng);
    return {mails.begin(), mails.end()};
}

std::string oracle_text(MailList mails, bool cycleRule, bool* ended = nullptr)
{
    const bool done = thread_oracle(mails, cycleRule, 200000);
    if (ended)
        *ended = done;
    return testutils::TreeText(mails, true);
}

// Every subject once, the first mail a root, and no Depth more than one
// below the line above: the list reads as a tree.
void expect_readable(const std::string& text, int n)
{
    std::vector<std::string> lines;
    std::size_t depthAbove = 0;
    bool first = true;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        const std::size_t depth = line.find_first_not_of('\t');
        if (first)
            EXPECT_EQ(depth, 0u) << text;
        else
            EXPECT_LE(depth, depthAbove + 1) << text;
        first = false;
        depthAbove = depth;
        lines.push_back(line.substr(depth, line.find(' ') - depth));
        at = end + 1;
    }
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end()) << text;
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(n));
}

}  // namespace

TEST(ThreadRandom, FastWalkEqualsPlainWalkOnAcyclicLogs)
{
    std::mt19937 rng(20030517);
    for (int round = 0; round < 4000; ++round) {
        const int n = 1 + static_cast<int>(rng() % 60);
        const MailList mails = random_log(rng, n, false);
        bool ended = false;
        const std::string plain = oracle_text(mails, false, &ended);
        ASSERT_TRUE(ended) << "round " << round;
        ThreadWork work;
        ASSERT_EQ(thread_test::make_thread_text(mails, &work), plain) << "round " << round;
        ASSERT_FALSE(work.finishedByRule) << "round " << round;
        // The cycle rule never fires without cycles.
        ASSERT_EQ(oracle_text(mails, true), plain) << "round " << round;
    }
}

TEST(ThreadRandom, FastWalkEqualsRuleWalkOnLogsWithCycles)
{
    std::mt19937 rng(4242);
    int endless = 0;  // rounds on which the bare walk would not end
    const int rounds = 3000;
    for (int round = 0; round < rounds; ++round) {
        const int n = 1 + static_cast<int>(rng() % 40);
        const MailList mails = random_log(rng, n, true);
        MailList bare = mails;
        if (round % 4 == 0 && !thread_oracle(bare, false, static_cast<std::size_t>(2 * n * n)))
            ++endless;
        bool ended = false;
        const std::string withRule = oracle_text(mails, true, &ended);
        ASSERT_TRUE(ended) << "round " << round;
        ThreadWork work;
        const std::string fast = thread_test::make_thread_text(mails, &work);
        ASSERT_EQ(fast, withRule) << "round " << round;
        ASSERT_FALSE(work.finishedByRule) << "round " << round;
        expect_readable(fast, n);
    }
    // The logs do exercise the rule: many of them have cycles.
    EXPECT_GT(endless, rounds / 20);
}

TEST(ThreadRandom, AcyclicResultsReadAsTrees)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 1000; ++round) {
        const int n = 1 + static_cast<int>(rng() % 60);
        expect_readable(thread_test::make_thread_text(random_log(rng, n, false)), n);
    }
}

// Budgets small enough to run out anywhere in the walk, glued runs and id
// cycles included: the result is the walk stopped at the same visit and
// finished by the rule, written out plainly.
TEST(ThreadRandom, SmallBudgetsEqualTheWalkFinishedByTheRule)
{
    std::mt19937 rng(515);
    int finished = 0;
    for (int round = 0; round < 3000; ++round) {
        const int n = 1 + static_cast<int>(rng() % 60);
        const MailList mails = random_log(rng, n, round % 2 == 1);
        const std::uint64_t budget = rng() % static_cast<unsigned>(n + 3);
        ThreadWork work;
        const std::string fast = thread_test::make_thread_text(mails, budget, work);
        ASSERT_LE(work.rounds, budget);
        finished += work.finishedByRule ? 1 : 0;
        MailList walked = mails;
        ASSERT_TRUE(thread_oracle(walked, true, 0, work.finishedByRule ? work.walkVisits : UINT64_MAX))
            << "round " << round;
        ASSERT_EQ(fast, testutils::TreeText(walked, true)) << "round " << round << " budget " << budget;
        if (round % 2 == 1)
            expect_readable(fast, n);
    }
    EXPECT_GT(finished, 1000);
}
