// Thread shapes that would be slow or endless for a plain walk: 200,000
// replies to one absent mail, a chain 10,000 levels deep, and ids that form
// cycles. Checked through the model, the tree shape the windows use and
// tavix-cli mails (never through the tree text, which grows with the square
// of the depth).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ThreadShapes.h"
#include "model/TreeShape.h"
#include "readers/becky.h"
#include "tests/Utils/BeckyLogText.h"
#include "tests/Utils/CliRunner.h"
#include "tests/Utils/SmallStack.h"
#include "tests/Utils/TempFolder.h"

namespace {

// These logs write a blank after "Subject:".
std::string BeckyMail(long number, const std::string& id, const std::string& inReplyTo)
{
    return testutils::BeckyMail(number, id, inReplyTo, " mail");
}

struct CliMail {
    int depth = 0;
    int threadNo = 0;
    std::string messageId;
};

// The first columns of tavix-cli mails: Depth, ThreadNo, Date, MessageId.
std::vector<CliMail> CliMails(const std::string& path)
{
    const testutils::CliResult r = testutils::RunCli({"mails", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<CliMail> mails;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream cols(line);
        std::string depth, threadNo, date, id;
        std::getline(cols, depth, '\t');
        std::getline(cols, threadNo, '\t');
        std::getline(cols, date, '\t');
        std::getline(cols, id, '\t');
        mails.push_back({std::stoi(depth), std::stoi(threadNo), id});
    }
    return mails;
}

std::vector<std::int32_t> Depths(const mailcut& log)
{
    std::vector<std::int32_t> depths;
    for (const MailLoginfo& m : log.Mails)
        depths.push_back(m.Depth);
    return depths;
}

TEST(ThreadShapes, TwoHundredThousandRepliesToOneAbsentMail)
{
    constexpr int kMails = 200000;
    testutils::TempFolder dir("tavix-hostile");
    std::string text;
    text.reserve(std::size_t(kMails) * 120);
    for (int i = 0; i < kMails; ++i)
        text += BeckyMail(i, "r" + std::to_string(i) + "@x", "absent@x");
    const std::string path = dir.Put("absent-parent.log", text);

    becky log;
    ASSERT_TRUE(log.Read(path));
    ASSERT_EQ(log.Mails.size(), std::size_t(kMails));
    log.MakeThread();
    // Every mail stays a root, in date (= file) order, each its own thread.
    int i = 0;
    for (const MailLoginfo& m : log.Mails) {
        ASSERT_EQ(m.Depth, 0) << i;
        ASSERT_EQ(m.ThreadNo, i + 1);
        ASSERT_EQ(m.MessageId, "r" + std::to_string(i) + "@x");
        ++i;
    }
    char word[] = "BODY OF R199999@";
    EXPECT_EQ(log.Serch(word, SerchNew), 1);
    EXPECT_EQ(*log.Hits.begin(), kMails);

    const std::vector<CliMail> cli = CliMails(path);
    ASSERT_EQ(cli.size(), std::size_t(kMails));
    EXPECT_EQ(cli.back().threadNo, kMails);
    EXPECT_EQ(cli.back().depth, 0);
}

TEST(ThreadShapes, ChainTenThousandLevelsDeep)
{
    constexpr int kMails = 10000;
    testutils::TempFolder dir("tavix-hostile");
    std::string text;
    for (int i = 0; i < kMails; ++i)
        text += BeckyMail(i, "c" + std::to_string(i) + "@x", i == 0 ? "" : "c" + std::to_string(i - 1) + "@x");
    const std::string path = dir.Put("deep.log", text);

    becky log;
    ASSERT_TRUE(log.Read(path));
    log.MakeThread();
    ASSERT_EQ(log.Mails.size(), std::size_t(kMails));
    int i = 0;
    for (const MailLoginfo& m : log.Mails) {
        ASSERT_EQ(m.Depth, i);
        ASSERT_EQ(m.ThreadNo, 1);
        ASSERT_EQ(m.MessageId, "c" + std::to_string(i) + "@x");
        ++i;
    }

    // The windows' tree: node i is mail i, a child of node i - 1.
    TreeShape shape;
    shape.Build(Depths(log));
    ASSERT_EQ(shape.NodeCount(), kMails);
    for (int n = 0; n < kMails; ++n) {
        ASSERT_EQ(shape.Parent(n), n - 1);
        ASSERT_EQ(shape.Level(n), n);
        ASSERT_EQ(shape.Row(n), 0);
    }

    const std::vector<CliMail> cli = CliMails(path);
    ASSERT_EQ(cli.size(), std::size_t(kMails));
    for (int n = 0; n < kMails; ++n) {
        ASSERT_EQ(cli[std::size_t(n)].depth, n);
        ASSERT_EQ(cli[std::size_t(n)].messageId, "c" + std::to_string(n) + "@x");
    }
}

TEST(ThreadShapes, ChainDatedBackwardsComesOutAsTheChain)
{
    // Each mail answers the one after it in date order: every link is a
    // forward search, the shape that moves mails past each other (the walk
    // carries the whole chain forward past every new mail).
    constexpr int kMails = 20000;
    testutils::TempFolder dir("tavix-hostile");
    std::string text;
    for (int i = 0; i < kMails; ++i)
        text += BeckyMail(i, "b" + std::to_string(i) + "@x", i + 1 < kMails ? "b" + std::to_string(i + 1) + "@x" : "");
    const std::string path = dir.Put("backwards.log", text);
    becky log;
    ASSERT_TRUE(log.Read(path));
    log.MakeThread();
    ASSERT_EQ(log.Mails.size(), std::size_t(kMails));
    // The last-dated mail, which answers nothing, is the only root; below
    // it the chain down to the first-dated mail, one level at a time.
    int depth = 0;
    for (const MailLoginfo& m : log.Mails) {
        ASSERT_EQ(m.ThreadNo, 1);
        ASSERT_EQ(m.Depth, depth);
        ASSERT_EQ(m.MessageId, "b" + std::to_string(kMails - 1 - depth) + "@x");
        ++depth;
    }
}

// Ids that form cycles: a pair answering each other, a ring of 500, and a
// mail answering itself, mixed with ordinary replies.
TEST(ThreadShapes, IdCyclesEndWithEveryMailOnce)
{
    testutils::TempFolder dir("tavix-hostile");
    std::string text;
    long n = 0;
    text += BeckyMail(n++, "p1@x", "p2@x");
    text += BeckyMail(n++, "p2@x", "p1@x");
    constexpr int kRing = 500;
    for (int i = 0; i < kRing; ++i)
        text += BeckyMail(n++, "ring" + std::to_string(i) + "@x", "ring" + std::to_string((i + 1) % kRing) + "@x");
    text += BeckyMail(n++, "self@x", "self@x");
    text += BeckyMail(n++, "child@x", "ring7@x");
    text += BeckyMail(n++, "root@x", "");
    text += BeckyMail(n++, "reply@x", "root@x");
    const std::string path = dir.Put("cycles.log", text);

    becky log;
    ASSERT_TRUE(log.Read(path));
    log.MakeThread();
    ASSERT_EQ(log.Mails.size(), std::size_t(n));
    std::multiset<std::string> ids;
    int thread = 0;
    int previousDepth = -1;
    for (const MailLoginfo& m : log.Mails) {
        ids.insert(std::string(m.MessageId));
        ASSERT_GE(m.Depth, 0);
        ASSERT_LE(m.Depth, previousDepth + 1);  // thread order: one level deeper at most
        if (m.Depth == 0)
            ++thread;
        ASSERT_EQ(m.ThreadNo, thread);
        previousDepth = m.Depth;
    }
    EXPECT_EQ(ids.count("self@x"), 1u);
    for (int i = 0; i < kRing; ++i)
        ASSERT_EQ(ids.count("ring" + std::to_string(i) + "@x"), 1u);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), std::size_t(n));

    const std::vector<CliMail> cli = CliMails(path);
    ASSERT_EQ(cli.size(), std::size_t(n));
    auto it = log.Mails.begin();
    for (const CliMail& c : cli) {
        ASSERT_EQ(c.messageId, it->MessageId);
        ASSERT_EQ(c.depth, it->Depth);
        ++it;
    }
    const testutils::CliResult tree = testutils::RunCli({"tree", path});
    EXPECT_EQ(tree.exitCode, 0);
}

// Shapes on which the walk revisits mails exponentially or quadratically
// often, at sizes that took it minutes to hours, and the log that made the
// id index's treap a path 60,000 deep (threaded on a 256 KiB stack): each
// threads within the test's timeout, every mail once, as a readable tree.
struct MemoryLog : mailcut {
    bool Read(std::string) override { return true; }
};


TEST(ThreadShapes, WalksThatRevisitWithoutEndFinishAsReadableTrees)
{
    struct Case {
        const char* name;
        std::function<MailList(TextArena&)> make;
    };
    const Case cases[] = {
        {"chain naming the grandparent, 44 mails",
         [](TextArena& t) { return thread_shapes::BackwardsChain(t, 44, true); }},
        {"chain stored twice, 56 mails", [](TextArena& t) { return thread_shapes::BackwardsChain(t, 28, false, 2); }},
        {"chain with a leaf per mail, 200,000 mails",
         [](TextArena& t) { return thread_shapes::BackwardsChainWithLeaves(t, 100000); }},
        {"binary tree stored twice, 200,000 mails",
         [](TextArena& t) { return thread_shapes::BackwardsBinaryTree(t, 100000, 2); }},
        {"one id in the old treap priority order, 120,000 mails",
         [](TextArena& t) { return thread_shapes::SharedIdInPriorityOrder(t, 60000, thread_shapes::UnkeyedPriority); }},
    };
    for (const Case& c : cases) {
        MemoryLog log;
        log.Mails = c.make(log.Texts);
        const std::size_t n = log.Mails.size();
        ASSERT_TRUE(testutils::RunWithStack(256 * 1024, [&log] { log.MakeThread(); }));
        ASSERT_EQ(log.Mails.size(), n) << c.name;
        std::set<std::string> subjects;
        int thread = 0;
        int above = -1;
        for (const MailLoginfo& m : log.Mails) {
            subjects.insert(std::string(m.Subject));
            ASSERT_GE(m.Depth, 0) << c.name;
            ASSERT_LE(m.Depth, above + 1) << c.name;
            if (m.Depth == 0)
                ++thread;
            ASSERT_EQ(m.ThreadNo, thread) << c.name;
            above = m.Depth;
        }
        // Stored twice: two mails for one subject.
        const bool twice = std::string(c.name).find("twice") != std::string::npos;
        EXPECT_EQ(subjects.size(), twice ? n / 2 : n) << c.name;
    }
}

// The tree the windows build from depths that are not in thread order:
// one node per mail in list order whatever the jumps.
TEST(ThreadShapes, TreeShapeOfJumpsAndNegativeDepths)
{
    struct Case {
        std::vector<std::int32_t> depths;
        std::vector<std::int32_t> parents;
        std::vector<std::int32_t> levels;
    };
    const Case cases[] = {
        {{}, {}, {}},
        {{0, 1, 2, 1, 0}, {-1, 0, 1, 0, -1}, {0, 1, 2, 1, 0}},
        {{3}, {-1}, {0}},                                 // first node: top level
        {{0, 5, 2, 9}, {-1, 0, 1, 2}, {0, 1, 2, 3}},      // jumps: one deeper than before
        {{0, 1, 2, 3, 1, 7}, {-1, 0, 1, 2, 0, 4}, {0, 1, 2, 3, 1, 2}},
        {{-4, 1, INT32_MIN, INT32_MAX}, {-1, 0, -1, 2}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        TreeShape shape;
        shape.Build(c.depths);
        ASSERT_EQ(shape.NodeCount(), static_cast<std::int32_t>(c.depths.size()));
        for (std::int32_t i = 0; i < shape.NodeCount(); ++i) {
            EXPECT_EQ(shape.Parent(i), c.parents[std::size_t(i)]) << i;
            EXPECT_EQ(shape.Level(i), c.levels[std::size_t(i)]) << i;
            EXPECT_EQ(shape.Child(shape.Parent(i), shape.Row(i)), i);
        }
    }
    // Rows among siblings follow the list.
    TreeShape shape;
    shape.Build({0, 1, 1, 1, 0});
    EXPECT_EQ(shape.ChildCount(-1), 2);
    EXPECT_EQ(shape.ChildCount(0), 3);
    EXPECT_EQ(shape.Child(0, 2), 3);
    EXPECT_EQ(shape.Row(4), 1);
}

}  // namespace
