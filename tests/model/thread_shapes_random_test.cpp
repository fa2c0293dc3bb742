// The fast MakeThread against the plain walk (with the cycle rule) on random
// logs of the shapes that once cost the square of their size: reply chains
// in reverse date order (carried forward past each other), some also naming
// their chain's first mail, many mails
// sharing few ids, and chains closed by a self-reference or a cycle; each
// spoilt here and there by a second reply, a twin id, a References naming
// another mail or a cycle, so every condition under which the walk may carry
// a run of replies as one piece is tried on both sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ThreadOracle.h"
#include "thread_test_log.h"

namespace {

MailText when(int t)
{
    char text[32];
    std::snprintf(text, sizeof text, "2003/05/17 %06d", t);
    return thread_test::keep(text);
}

MailText k(const std::string& text) { return thread_test::keep(text); }

struct Shaper {
    std::mt19937& rng;
    bool chance(int percent) { return static_cast<int>(rng() % 100) < percent; }
    int below(int bound) { return static_cast<int>(rng() % static_cast<unsigned>(bound)); }
};

// Several chains whose replies are dated before what they answer, mixed
// with noise according to the percentages drawn for the round.
MailList reverse_chains(std::mt19937& rng, int n)
{
    Shaper s{rng};
    const int chains = 1 + s.below(4);
    const int spoil = s.below(25);
    const bool interleave = s.chance(50);
    // As mail programs write it, References naming the chain's first mail.
    const int namesFirst = s.chance(50) ? 100 - s.below(20) : 0;
    std::vector<int> firstOf(static_cast<std::size_t>(chains), -1);
    std::vector<MailLoginfo> mails(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        MailLoginfo& m = mails[j];
        m.Subject = k("m" + std::to_string(j));
        m.MessageId = k("id" + std::to_string(j));
        const int chain = interleave ? j % chains : j * chains / n;
        const int prev = j - (interleave ? chains : 1);
        const bool sameChain = prev >= 0 && (interleave || prev * chains / n == chain);
        // Dated before the mail it answers: every link a forward one.
        m.Date = when(chain * 10 + (n - j) * 100 + (s.chance(spoil) ? s.below(300) : 0));
        if (firstOf[chain] < 0)
            firstOf[chain] = j;
        if (sameChain) {
            m.InReplyTo = k("id" + std::to_string(prev));
            if (s.chance(namesFirst))
                m.References = k("id" + std::to_string(firstOf[chain]));
        }
        if (s.chance(spoil)) {
            switch (s.below(7)) {
            case 0:  // a second reply to some mail
                m.InReplyTo = k("id" + std::to_string(s.below(n)));
                break;
            case 1:  // a twin of an earlier mail's id
                m.MessageId = k("id" + std::to_string(s.below(j + 1)));
                break;
            case 2:  // References naming another mail, or the same one
                m.References = s.chance(50) ? k("id" + std::to_string(s.below(n))) : m.InReplyTo;
                break;
            case 3:  // names itself
                m.References = m.MessageId;
                break;
            case 4:  // no id of its own
                m.MessageId = {};
                break;
            case 5:  // an id no mail holds
                m.InReplyTo = "gone";
                break;
            default:  // equal dates
                m.Date = when(0);
                break;
            }
        }
    }
    std::shuffle(mails.begin(), mails.end(), rng);
    return {mails.begin(), mails.end()};
}

// Mails drawing their own ids and the ids they name from a pool of one to
// three, plus some unique mails: many holders, many namers, many cycles.
MailList few_ids(std::mt19937& rng, int n)
{
    Shaper s{rng};
    const int pool = 1 + s.below(3);
    const int datesSpread = 1 + s.below(n + 1);
    std::vector<MailLoginfo> mails(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        MailLoginfo& m = mails[j];
        m.Subject = k("m" + std::to_string(j));
        m.Date = when(s.below(datesSpread));
        m.MessageId = s.chance(80) ? k("p" + std::to_string(s.below(pool))) : k("u" + std::to_string(j));
        if (s.chance(85))
            m.InReplyTo = k("p" + std::to_string(s.below(pool)));
        if (s.chance(30))
            m.References = s.chance(50) ? m.InReplyTo : k("u" + std::to_string(s.below(n)));
    }
    return {mails.begin(), mails.end()};
}

// A chain in date order (or reverse date order) closed into a cycle at one
// point: a self-reference, or a mail naming a later one of the chain.
MailList closed_chain(std::mt19937& rng, int n)
{
    Shaper s{rng};
    const bool reverse = s.chance(50);
    std::vector<MailLoginfo> mails(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        MailLoginfo& m = mails[j];
        m.Subject = k("m" + std::to_string(j));
        m.MessageId = k("c" + std::to_string(j));
        m.Date = when(reverse ? n - j : j);
        if (j > 0)
            m.InReplyTo = k("c" + std::to_string(j - 1));
    }
    const int at = s.below(n);
    mails[at].References = s.chance(40) ? mails[at].MessageId : k("c" + std::to_string(at + s.below(n - at)));
    if (s.chance(30))
        mails[s.below(n)].InReplyTo = k("c" + std::to_string(s.below(n)));
    return {mails.begin(), mails.end()};
}

// Some of these shapes (reverse chains spoilt where their runs cannot be
// glued, or closed into a cycle, whose mails are never glued) cost the walk
// the square of their length and run out of the budget: they equal the walk
// stopped there and finished by the rule. Returns whether the budget ran out.
bool expect_same_as_walk(const MailList& mails, const std::string& what)
{
    ThreadWork work;
    const std::string fast = thread_test::make_thread_text(mails, &work);
    MailList walked = mails;
    EXPECT_TRUE(thread_oracle(walked, true, 1000000, work.finishedByRule ? work.walkVisits : UINT64_MAX))
        << what;
    EXPECT_EQ(fast, testutils::TreeText(walked, true)) << what;
    return work.finishedByRule;
}

// The same with a budget that runs out somewhere in the walk (glued runs
// carried, taken apart, or just made): the walk stopped at the same visit
// and finished by the rule.
void expect_same_as_walk_finished(const MailList& mails, std::uint64_t budget, const std::string& what)
{
    ThreadWork work;
    const std::string fast = thread_test::make_thread_text(mails, budget, work);
    MailList walked = mails;
    ASSERT_TRUE(thread_oracle(walked, true, 0, work.finishedByRule ? work.walkVisits : UINT64_MAX)) << what;
    ASSERT_EQ(fast, testutils::TreeText(walked, true)) << what;
}

}  // namespace

TEST(ThreadShapesRandom, FastWalkEqualsPlainWalkOnHostileShapes)
{
    std::mt19937 rng(11);
    int finished[3] = {0, 0, 0};
    for (int round = 0; round < 3000; ++round) {
        const int n = 1 + static_cast<int>(rng() % 70);
        const int shape = round % 3;
        const MailList mails =
            shape == 0 ? reverse_chains(rng, n) : shape == 1 ? few_ids(rng, n) : closed_chain(rng, n);
        if (expect_same_as_walk(mails, "shape " + std::to_string(shape) + " round " + std::to_string(round)))
            ++finished[shape];
    }
    // Mostly the walk itself; many ids shared by many mails never cost it
    // more than the budget.
    EXPECT_LT(finished[0], 50);
    EXPECT_EQ(finished[1], 0);
    EXPECT_LT(finished[2], 50);
}

TEST(ThreadShapesRandom, LongReverseChainsEqualThePlainWalk)
{
    // Long enough for runs of replies to be carried forward many times.
    std::mt19937 rng(1717);
    int finished = 0;
    for (int round = 0; round < 6; ++round)
        finished += expect_same_as_walk(reverse_chains(rng, 300), "round " + std::to_string(round)) ? 1 : 0;
    EXPECT_LE(finished, 3);  // at least half of them the whole walk
}

TEST(ThreadShapesRandom, SmallBudgetsEqualTheWalkFinishedByTheRule)
{
    std::mt19937 rng(29);
    for (int round = 0; round < 3000; ++round) {
        const int n = 1 + static_cast<int>(rng() % 70);
        const int shape = round % 3;
        const MailList mails =
            shape == 0 ? reverse_chains(rng, n) : shape == 1 ? few_ids(rng, n) : closed_chain(rng, n);
        const std::uint64_t budget = rng() % static_cast<unsigned>(n + 3);
        expect_same_as_walk_finished(mails, budget,
                                     "shape " + std::to_string(shape) + " round " + std::to_string(round));
    }
}
