// Id cycles: the walk ends, every mail stays once, and a cycle's mails come
// out as one thread under the member whose link was refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ThreadOracle.h"
#include "thread_test_log.h"

using thread_test::mail;

namespace {

struct CycleCase {
    const char* name;
    std::vector<MailLoginfo> mails;  // in file order
    const char* tree;                // expected tree text
    bool bareWalkEnds;               // whether the walk without the rule ends
};

const std::vector<CycleCase>& cases()
{
    static const std::vector<CycleCase> table = {
        {"TwoCycle",
         // A is carried below B; B would then be carried below A: refused.
         {mail("A", "2003/05/01", "a", "b"), mail("B", "2003/05/02", "b", "a")},
         "B #1\n\tA #1\n", false},
        {"TwoCycleThroughReferences",
         {mail("A", "2003/05/01", "a", "", "b"), mail("B", "2003/05/02", "b", "x", "a")},
         "B #1\n\tA #1\n", false},
        {"ThreeCycle",
         {mail("A", "2003/05/01", "a", "c"), mail("B", "2003/05/02", "b", "a"),
          mail("C", "2003/05/03", "c", "b")},
         "C #1\n\tA #1\n\t\tB #1\n", false},
        {"MailNamingItself",
         {mail("A", "2003/05/01", "a", "a", "a"), mail("B", "2003/05/02", "b")},
         "A #1\nB #2\n", true},
        {"CycleBelowNormalRoot",
         // R <- X <- B, and A and B name each other.
         {mail("R", "2003/05/01", "r"), mail("X", "2003/05/02", "x", "r"),
          mail("A", "2003/05/03", "a", "b"), mail("B", "2003/05/04", "b", "a", "x")},
         "R #1\n\tX #1\n\t\tB #1\n\t\t\tA #1\n", true},
        {"CycleDatedBeforeTheRootItNames",
         // B also names the later root R, but its nearest candidate is A,
         // which already hangs below it: the link is refused.
         {mail("A", "2003/05/01", "a", "b"), mail("B", "2003/05/02", "b", "a", "r"),
          mail("R", "2003/05/03", "r")},
         "B #1\n\tA #1\nR #2\n", false},
        {"DuplicateIdsInCycle",
         {mail("A1", "2003/05/01", "a", "b"), mail("A2", "2003/05/02", "a", "b"),
          mail("B", "2003/05/03", "b", "a")},
         "B #1\n\tA1 #1\n\tA2 #1\n", false},
        {"TwoCyclesSideBySide",
         {mail("A", "2003/05/01", "a", "b"), mail("C", "2003/05/02", "c", "d"),
          mail("B", "2003/05/03", "b", "a"), mail("D", "2003/05/04", "d", "c")},
         "B #1\n\tA #1\nD #2\n\tC #2\n", false},
    };
    return table;
}

class ThreadCycle : public ::testing::TestWithParam<std::size_t> {};

}  // namespace

TEST_P(ThreadCycle, EndsWithOneThreadPerCycle)
{
    const CycleCase& c = cases()[GetParam()];
    const MailList mails(c.mails.begin(), c.mails.end());
    EXPECT_EQ(thread_test::make_thread_text(mails), c.tree) << c.name;

    MailList withRule = mails;
    ASSERT_TRUE(thread_oracle(withRule, true, 10000)) << c.name;
    EXPECT_EQ(testutils::TreeText(withRule, true), c.tree) << c.name;

    // Where the bare walk ends, the rule did not change its result.
    MailList bare = mails;
    const bool bareEnded = thread_oracle(bare, false, 10000);
    EXPECT_EQ(bareEnded, c.bareWalkEnds) << c.name;
    if (bareEnded) {
        EXPECT_EQ(testutils::TreeText(bare, true), c.tree) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ThreadCycle, ::testing::Range<std::size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(cases()[info.param].name);
                         });

TEST(ThreadCycle, LongCycleEndsAsOneThread)
{
    // m0 names m999, every other mail names the one before it; dated in
    // order, so m0 is carried to the end and the chain follows it.
    MailList mails;
    const int n = 1000;
    for (int i = 0; i < n; ++i) {
        char date[32];
        std::snprintf(date, sizeof date, "2003/05/01 %06d", i);
        mails.push_back(mail("m" + std::to_string(i), date, "id" + std::to_string(i),
                             "id" + std::to_string((i + n - 1) % n)));
    }
    thread_test::Log log;
    log.Mails = mails;
    log.MakeThread();
    ASSERT_EQ(log.Mails.size(), static_cast<std::size_t>(n));
    int roots = 0;
    for (const MailLoginfo& m : log.Mails) {
        roots += m.Depth == 0;
        EXPECT_EQ(m.ThreadNo, 1);
    }
    EXPECT_EQ(roots, 1);
    EXPECT_EQ(log.Mails.front().Depth, 0);

    MailList withRule = mails;
    ASSERT_TRUE(thread_oracle(withRule, true));
    EXPECT_EQ(testutils::TreeText(log.Mails, true), testutils::TreeText(withRule, true));
}
