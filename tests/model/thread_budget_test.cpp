// The walk's budget: shapes on which the walk revisits mails without end
// (exponentially or quadratically often) are finished by the rule after a
// few rounds a mail, and then equal the walk stopped at the same visit and
// finished by the same rule, written out plainly; where the walk is
// affordable and the budget is not reached, they equal the walk itself.
// The id index's treap stays flat whatever order a log gives the holders of
// one id, and no step of thread building recurses as deep as a log asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ThreadOracle.h"
#include "ThreadShapes.h"
#include "model/ThreadIdHash.h"
#include "model/ThreadIdIndex.h"
#include "model/ThreadOrder.h"
#include "tests/Utils/SmallStack.h"
#include "thread_test_log.h"

namespace {

struct Shape {
    const char* name;
    std::function<MailList(int)> make;  // by a size
    int affordable;  // a size where the walk ends quickly and the budget holds
    int hostile;     // a size where the walk would take minutes or more
};

const std::vector<Shape>& shapes()
{
    static const std::vector<Shape> table = {
        {"BackwardsChainNamingGrandparent",
         [](int n) { return thread_shapes::BackwardsChain(thread_test::test_texts(), n, true); }, 12, 44},
        {"BackwardsChainDoubled",
         [](int n) { return thread_shapes::BackwardsChain(thread_test::test_texts(), n, false, 2); }, 8, 28},
        {"BackwardsChainNamingGrandparentDoubled",
         [](int n) { return thread_shapes::BackwardsChain(thread_test::test_texts(), n, true, 2); }, 6, 24},
        {"BackwardsChainWithLeaves",
         [](int n) { return thread_shapes::BackwardsChainWithLeaves(thread_test::test_texts(), n); }, 30, 3000},
        {"BackwardsBinaryTreeDoubled",
         [](int n) { return thread_shapes::BackwardsBinaryTree(thread_test::test_texts(), n, 2); }, 30, 3000},
        {"SharedIdInPriorityOrder",
         [](int n) {
             return thread_shapes::SharedIdInPriorityOrder(thread_test::test_texts(), n,
                                                           thread_shapes::UnkeyedPriority);
         },
         200, 2000},
    };
    return table;
}

}  // namespace

TEST(ThreadBudget, ShapesEqualTheWalkWhereItIsAffordable)
{
    for (const Shape& shape : shapes()) {
        const MailList mails = shape.make(shape.affordable);
        MailList walked = mails;
        ASSERT_TRUE(thread_oracle(walked, true, 5000000)) << shape.name;
        ThreadWork work;
        EXPECT_EQ(thread_test::make_thread_text(mails, &work), testutils::TreeText(walked, true)) << shape.name;
        EXPECT_FALSE(work.finishedByRule) << shape.name;
    }
}

TEST(ThreadBudget, HostileShapesStopAtTheBudgetAndEqualTheWalkFinishedByTheRule)
{
    for (const Shape& shape : shapes()) {
        const MailList mails = shape.make(shape.hostile);
        const auto n = static_cast<std::int64_t>(mails.size());
        ThreadWork work;
        const std::string fast = thread_test::make_thread_text(mails, &work);
        EXPECT_LE(work.rounds, thread_budget(n)) << shape.name;
        // The walk up to the same visit, then the rule (the walk's visits
        // up to there are few: no glued runs in these shapes).
        MailList walked = mails;
        ASSERT_TRUE(thread_oracle(walked, true, 0, work.walkVisits)) << shape.name;
        EXPECT_EQ(fast, testutils::TreeText(walked, true)) << shape.name;
        if (std::string_view(shape.name) != "SharedIdInPriorityOrder") {
            EXPECT_TRUE(work.finishedByRule) << shape.name;
        }
    }
}

TEST(ThreadBudget, ChainNamingGrandparentIsOneThreadEveryMailOnce)
{
    // 44 mails took the walk minutes; with the budget, a few hundred rounds.
    thread_test::Log log;
    log.Mails = thread_shapes::BackwardsChain(thread_test::test_texts(), 44, true);
    ThreadWork work;
    make_thread(log, thread_budget(44), &work);
    EXPECT_LE(work.rounds, thread_budget(44));
    std::vector<int> seen(44, 0);
    for (const MailLoginfo& m : log.Mails) {
        ++seen[std::stoi(std::string(m.Subject).substr(1))];
        EXPECT_EQ(m.ThreadNo, 1);  // every mail reaches mail 0 through its names
    }
    EXPECT_EQ(seen, std::vector<int>(44, 1));
}

TEST(ThreadBudget, NoBudgetAtAllPlacesEveryMailByTheRule)
{
    // Budget 0: the walk stops before its first visit and the rule places
    // every mail, the same as the plain form of the rule.
    for (const Shape& shape : shapes()) {
        const MailList mails = shape.make(shape.affordable);
        ThreadWork work;
        const std::string fast = thread_test::make_thread_text(mails, 0, work);
        EXPECT_TRUE(work.finishedByRule);
        EXPECT_EQ(work.walkVisits, 0u);
        MailList walked = mails;
        ASSERT_TRUE(thread_oracle(walked, true, 0, 0));
        EXPECT_EQ(fast, testutils::TreeText(walked, true)) << shape.name;
    }
}

// The holders of one id moved, as the walk moves them, into the order that
// made the treap of the unkeyed priority a path: with the keyed priority the
// treap stays about as high as a random one (expected below 3 log2 m).
TEST(ThreadIdIndexShape, HoldersInTheOldPriorityOrderGiveAFlatTreap)
{
    const int m = 1 << 15;
    ThreadOrder order(m);
    const MailText shared = "shared";
    const std::vector<const MailText*> ids(static_cast<std::size_t>(m), &shared);
    ThreadIdIndex index(ids, order);
    std::vector<std::int32_t> byPriority(static_cast<std::size_t>(m));
    for (int x = 0; x < m; ++x)
        byPriority[x] = x;
    std::sort(byPriority.begin(), byPriority.end(), [](std::int32_t a, std::int32_t b) {
        return thread_shapes::UnkeyedPriority(a) < thread_shapes::UnkeyedPriority(b);
    });
    // Each goes to the end of the order, so the order becomes byPriority.
    std::int32_t last = m - 1;
    for (const std::int32_t x : byPriority) {
        if (x == last)
            continue;
        index.remove(x);
        order.moveAfter(x, last);
        index.insert(x);
        last = x;
    }
    ASSERT_EQ(index.find("shared"), 0);
    EXPECT_LT(index.height(0), 3 * 15);
    // The index still answers by the order.
    for (int k = 1; k < m; k += 997)
        EXPECT_EQ(index.nearestBefore(0, byPriority[k]), byPriority[k - 1]);
}

// The log that once made the treap a path 60,000 deep, threaded on a stack
// of 256 KiB: no step of thread building goes as deep as the log asks.
TEST(ThreadBudgetDeathTest, SharedIdInOldPriorityOrderThreadsOnASmallStack)
{
    const MailList mails =
        thread_shapes::SharedIdInPriorityOrder(thread_test::test_texts(), 60000, thread_shapes::UnkeyedPriority);
    EXPECT_EXIT(
        {
            thread_test::Log log;
            log.Mails = mails;
            ASSERT_TRUE(testutils::RunWithStack(256 * 1024, [&log] { log.MakeThread(); }));
            // Every reply below its parent.
            int replies = 0;
            for (const MailLoginfo& m : log.Mails)
                replies += m.Depth == 1 ? 1 : 0;
            std::exit(replies == 60000 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
