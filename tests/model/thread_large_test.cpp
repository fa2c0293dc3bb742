// Larger shapes that stress the id index and the order labels: many replies
// inserted at one place, a long chain, many mails naming one absent id; and
// the date sort over more mails than one of its blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ThreadOracle.h"
#include "model/WorkBlocks.h"
#include "thread_test_log.h"

using thread_test::mail;

namespace {
std::string date_of(int i)
{
    char text[32];
    std::snprintf(text, sizeof text, "2003/05/17 %07d", i);
    return text;
}
}  // namespace

TEST(ThreadLarge, ManyRepliesToOneMailMatchThePlainWalk)
{
    // Every reply is put directly below the root, ahead of the earlier
    // ones, so the labels there run out again and again; some replies
    // also have replies of their own, some are dated before the root.
    MailList mails;
    mails.push_back(mail("root", date_of(100), "root"));
    for (int i = 0; i < 3000; ++i) {
        const std::string id = "r" + std::to_string(i);
        const int when = i % 37 == 0 ? i % 100 : 101 + i;
        if (i % 5 == 4)
            mails.push_back(mail(id, date_of(when), id, "r" + std::to_string(i - 1)));
        else
            mails.push_back(mail(id, date_of(when), id, "root"));
    }
    MailList plain = mails;
    ASSERT_TRUE(thread_oracle(plain, false));
    EXPECT_EQ(thread_test::make_thread_text(mails), testutils::TreeText(plain, true));
}

TEST(ThreadLarge, ChainTenThousandDeepInDateOrder)
{
    thread_test::Log log;
    const int n = 10000;
    for (int i = 0; i < n; ++i) {
        log.Mails.push_back(mail("m" + std::to_string(i), date_of(i), "id" + std::to_string(i),
                                 i ? "id" + std::to_string(i - 1) : ""));
    }
    log.MakeThread();
    int i = 0;
    for (const MailLoginfo& m : log.Mails) {
        ASSERT_EQ(m.Subject, "m" + std::to_string(i));
        ASSERT_EQ(m.Depth, i);
        ASSERT_EQ(m.ThreadNo, 1);
        ++i;
    }
}

TEST(ThreadLarge, ChainHundredThousandDeepInReverseDateOrder)
{
    // Every mail answers the one before it but is dated earlier: the walk
    // carries the whole chain forward past each new mail. The result is
    // the chain from its root down.
    thread_test::Log log;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        log.Mails.push_back(mail("m" + std::to_string(i), date_of(n - i), "id" + std::to_string(i),
                                 i ? "id" + std::to_string(i - 1) : ""));
    }
    log.MakeThread();
    int i = 0;
    for (const MailLoginfo& m : log.Mails) {
        ASSERT_EQ(m.Subject, "m" + std::to_string(i));
        ASSERT_EQ(m.Depth, i);
        ASSERT_EQ(m.ThreadNo, 1);
        ++i;
    }
    EXPECT_EQ(i, n);
}

TEST(ThreadLarge, ManyMailsNamingOneAbsentIdStayRootsInDateOrder)
{
    thread_test::Log log;
    const int n = 20000;
    for (int i = n - 1; i >= 0; --i)
        log.Mails.push_back(mail("m" + std::to_string(i), date_of(i), "id" + std::to_string(i), "gone"));
    log.MakeThread();
    int i = 0;
    for (const MailLoginfo& m : log.Mails) {
        ASSERT_EQ(m.Subject, "m" + std::to_string(i));
        ASSERT_EQ(m.Depth, 0);
        ASSERT_EQ(m.ThreadNo, i + 1);
        ++i;
    }
}

TEST(ThreadLarge, SortByDateIsStableAcrossTheSortsBlocks)
{
    // More mails than three blocks of the sort, with few distinct dates
    // (some alike in their first 24 bytes): equal dates keep file order, as
    // one stable sort of the whole list would.
    thread_test::Log log;
    const int n = 200003;
    std::vector<std::pair<std::string, int>> expected;
    for (int i = 0; i < n; ++i) {
        const std::string date = i % 3 == 0 ? "2003/05/17 00:00:00 +0900 " + std::to_string((i * 31) % 50)
                                            : date_of((i * 7919) % 97);
        log.Mails.push_back(mail("m" + std::to_string(i), date, ""));
        expected.emplace_back(date, i);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    log.MakeThread();
    int k = 0;
    for (const MailLoginfo& m : log.Mails) {
        ASSERT_EQ(m.Subject, "m" + std::to_string(expected[k].second)) << k;
        ASSERT_EQ(m.ThreadNo, k + 1);
        ++k;
    }
    EXPECT_EQ(k, n);
}

// More mails than two work blocks, so the loops that share their blocks
// between both cores do (ThreadSanitizer runs this one): in date order with
// replies to earlier mails only, each reply stands one level below its
// parent, which comes before it in the list.
TEST(ThreadLarge, ManyBlocksThreadOnBothCores)
{
    thread_test::Log log;
    const int n = 3 * kWorkBlock + 100;
    std::vector<int> parent(static_cast<std::size_t>(n), -1);
    std::uint32_t seed = 12345;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        if (i > 0 && seed % 3 != 0)
            parent[static_cast<std::size_t>(i)] = i - 1 - static_cast<int>((seed >> 8) % std::min(i, 300));
        const std::string id = "m" + std::to_string(i);
        const int p = parent[static_cast<std::size_t>(i)];
        log.Mails.push_back(mail(id, date_of(i), id, p >= 0 ? "m" + std::to_string(p) : ""));
    }
    ASSERT_TRUE(log.MakeThread());
    std::vector<int> depth(static_cast<std::size_t>(n), -1), position(static_cast<std::size_t>(n), -1);
    int at = 0;
    for (const MailLoginfo& m : log.Mails) {
        const int i = std::stoi(std::string(m.MessageId).substr(1));
        depth[static_cast<std::size_t>(i)] = m.Depth;
        position[static_cast<std::size_t>(i)] = at++;
    }
    for (int i = 0; i < n; ++i) {
        const int p = parent[static_cast<std::size_t>(i)];
        if (p < 0) {
            ASSERT_EQ(depth[static_cast<std::size_t>(i)], 0) << i;
            continue;
        }
        ASSERT_EQ(depth[static_cast<std::size_t>(i)], depth[static_cast<std::size_t>(p)] + 1) << i;
        ASSERT_LT(position[static_cast<std::size_t>(p)], position[static_cast<std::size_t>(i)]) << i;
    }
}
