// The rules of the open logs, without any window: opening with its refusal
// reasons, closing, loading once, ticking, the three searches over the
// ticked logs and the hit list.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "session/OpenLogs.h"
#include "tests/Utils/BeckyLogText.h"
#include "tests/Utils/MessageRecorder.h"
#include "tests/Utils/TempFolder.h"
#include "tests/Utils/TreeText.h"

using session::OpenLogs;
using session::OpenResult;
using testutils::BeckyMail;

namespace {

// Log a: two threads ("alpha" with a reply, "beta"); log b: one thread "gamma".
struct Logs {
    testutils::TempFolder folder{"tavix-session"};
    std::string a = folder.Put("a.log", BeckyMail(1, "a1", "", "alpha", "apple\n") +
                                            BeckyMail(2, "a2", "a1", "Re: alpha", "banana\n") +
                                            BeckyMail(3, "a3", "", "beta", "cherry apple\n"));
    std::string b = folder.Put("b.log", BeckyMail(1, "b1", "", "gamma", "banana split\n") +
                                            BeckyMail(2, "b2", "", "delta", "nothing\n"));
    std::string text = folder.Put("notes.txt", "just some text\nFrom nobody\n");
    std::string empty = folder.Put("empty.log", ".\nFrom: x\n.\n");  // a log with no complete mail
};

}  // namespace

TEST(OpenLogs, OpenRefusesDuplicatesAndNonLogs)
{
    Logs f;
    struct Case {
        std::string path;
        OpenResult expected;
    };
    const std::vector<Case> cases = {
        {f.a, OpenResult::Opened},
        {f.a, OpenResult::AlreadyOpen},
        {f.folder.File("missing.log"), OpenResult::CannotRead},
        {f.folder.Path().string(), OpenResult::CannotRead},  // a folder
        {f.text, OpenResult::UnknownFormat},
        {"", OpenResult::CannotRead},
        {f.b, OpenResult::Opened},
        // Another text for the same file is the same log.
        {(f.folder.Path() / "." / "a.log").string(), OpenResult::AlreadyOpen},
    };
    OpenLogs logs;
    std::vector<std::string> opened;
    for (const Case& c : cases) {
        EXPECT_EQ(logs.Open(c.path), c.expected) << c.path;
        if (c.expected == OpenResult::Opened)
            opened.push_back(c.path);
    }
    ASSERT_EQ(logs.Count(), opened.size());
    for (std::size_t i = 0; i < opened.size(); ++i) {
        EXPECT_EQ(logs[i].Path, opened[i]);
        EXPECT_FALSE(logs[i].Ticked);
        EXPECT_FALSE(logs[i].Loaded);
        ASSERT_TRUE(logs[i].Log);
        EXPECT_TRUE(logs[i].Log->Mails.empty());  // opening reads nothing
    }
    EXPECT_EQ(logs.IndexOf(f.b), 1);
    EXPECT_EQ(logs.IndexOf(f.text), -1);
}

TEST(OpenLogs, TheSameFileUnderAnotherPathIsAlreadyOpen)
{
    Logs f;
    const std::filesystem::path dir = f.folder.Path();
    std::filesystem::create_hard_link(f.a, dir / "hard.log");
    struct Case {
        const char* name;
        std::string path;
    };
    std::vector<Case> cases = {
        {"dot", (dir / "." / "a.log").string()},
        {"doubled separator", dir.string() + "//a.log"},
        {"hard link", (dir / "hard.log").string()},
    };
    std::error_code noLinks;
    std::filesystem::create_symlink(f.a, dir / "soft.log", noLinks);
#ifndef _WIN32
    ASSERT_FALSE(noLinks) << noLinks.message();
#endif
    if (!noLinks)  // Windows without the right to make one
        cases.push_back({"symbolic link", (dir / "soft.log").string()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Either path first: whichever comes second is refused, and the
        // search counts the log's threads once.
        for (const bool linkFirst : {false, true}) {
            OpenLogs logs;
            const std::string first = linkFirst ? c.path : f.a;
            const std::string second = linkFirst ? f.a : c.path;
            ASSERT_EQ(logs.Open(first), OpenResult::Opened);
            EXPECT_EQ(logs.Open(second), OpenResult::AlreadyOpen);
            ASSERT_EQ(logs.Count(), 1u);
            EXPECT_EQ(logs[0].Path, first);
            logs.Tick(0, true);
            logs.Search(std::string("apple"), SerchNew);
            EXPECT_EQ(logs.Hits().Threads, 2);
        }
    }
    // A copy is another file, and another log.
    const std::string copy = f.folder.Put("copy.log", testutils::FileBytes(f.a));
    OpenLogs logs;
    ASSERT_EQ(logs.Open(f.a), OpenResult::Opened);
    EXPECT_EQ(logs.Open(copy), OpenResult::Opened);
    // Once closed, the file opens again under either path.
    logs.Close(0);
    EXPECT_EQ(logs.Open((dir / "hard.log").string()), OpenResult::Opened);
}

TEST(OpenLogs, CloseKeepsTheOthersInOrderWithTheirTicks)
{
    Logs f;
    const std::string c = f.folder.Put("c.log", BeckyMail(1, "c1", "", "epsilon") + BeckyMail(2, "c2", ""));
    OpenLogs logs;
    for (const std::string& p : {f.a, f.b, c})
        ASSERT_EQ(logs.Open(p), OpenResult::Opened);
    logs.Tick(2, true);
    ASSERT_TRUE(logs.Load(0));
    logs.Close(7);  // out of range: nothing
    ASSERT_EQ(logs.Count(), 3u);
    EXPECT_EQ(logs.MailCount(), 3);

    logs.Close(0);
    ASSERT_EQ(logs.Count(), 2u);
    EXPECT_EQ(logs[0].Path, f.b);
    EXPECT_FALSE(logs[0].Ticked);
    EXPECT_EQ(logs[1].Path, c);
    EXPECT_TRUE(logs[1].Ticked);
    EXPECT_EQ(logs.MailCount(), 0);  // unread logs count 0
    // The path is free again.
    EXPECT_EQ(logs.Open(f.a), OpenResult::Opened);
}

namespace {
struct CountingView : session::LogView {
    int loaded = 0;
    void LogLoaded() override { ++loaded; }
};
}  // namespace

TEST(OpenLogs, LoadReadsOnceAndTellsTheView)
{
    Logs f;
    testutils::MessageRecorder messages;
    OpenLogs logs;
    ASSERT_EQ(logs.Open(f.a), OpenResult::Opened);
    ASSERT_EQ(logs.Open(f.empty), OpenResult::Opened);
    CountingView view;
    logs[0].View = &view;

    EXPECT_TRUE(logs.Load(0));
    EXPECT_TRUE(logs.Load(0));
    EXPECT_EQ(view.loaded, 1);
    EXPECT_EQ(testutils::TreeText(logs[0].Log->Mails, true), "alpha #1\n\tRe: alpha #1\nbeta #2\n");

    // A log without mails tells so once and counts as loaded.
    EXPECT_TRUE(logs.Load(1));
    EXPECT_TRUE(logs.Load(1));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"データがありません"});
    EXPECT_TRUE(logs[1].Loaded);
}

TEST(OpenLogs, AFailedLoadLeavesNothingAndIsTriedAgain)
{
    Logs f;
    OpenLogs logs;
    ASSERT_EQ(logs.Open(f.a), OpenResult::Opened);
    const std::string kept = f.folder.File("kept");
    std::filesystem::rename(f.a, kept);  // gone between opening and reading
    EXPECT_FALSE(logs.Load(0));
    EXPECT_FALSE(logs[0].Loaded);
    ASSERT_TRUE(logs[0].Log);
    EXPECT_TRUE(logs[0].Log->Mails.empty());

    std::filesystem::rename(kept, f.a);
    EXPECT_TRUE(logs.Load(0));
    EXPECT_EQ(logs[0].Log->Mails.size(), 3u);
}

namespace {
struct Step {
    std::vector<bool> ticks;          // of logs a and b
    std::optional<std::string> word;  // nullopt: a word code page 932 cannot hold
    int mode;
    std::string tree;                 // hit list as tree text with thread numbers
    long long threads;
};
}  // namespace

TEST(OpenLogs, SearchesBuildOnTheHitsOfTheTickedLogs)
{
    const std::vector<Step> steps = {
        // Nothing ticked: nothing searched, nothing listed.
        {{false, false}, "apple", SerchNew, "", 0},
        {{true, true}, "APPLE", SerchNew, "alpha #1\n\tRe: alpha #1\nbeta #2\n", 2},
        // AND keeps the threads that also hold the word (in another mail of the thread).
        {{true, true}, "banana", SerchAnd, "alpha #1\n\tRe: alpha #1\n", 1},
        {{true, true}, "gamma", SerchOr, "alpha #1\n\tRe: alpha #1\ngamma #1\n", 2},
        // An unticked log keeps its hits but is not listed...
        {{true, false}, "cherry", SerchOr, "alpha #1\n\tRe: alpha #1\nbeta #2\n", 2},
        // ...and is listed again, with those hits, once ticked.
        {{true, true}, "zzz", SerchOr, "alpha #1\n\tRe: alpha #1\nbeta #2\ngamma #1\n", 3},
        // A word no mail can hold: OR keeps, AND and NEW empty.
        {{true, true}, std::nullopt, SerchOr, "alpha #1\n\tRe: alpha #1\nbeta #2\ngamma #1\n", 3},
        {{true, false}, std::nullopt, SerchAnd, "", 0},
        {{true, true}, "", SerchNew, "alpha #1\n\tRe: alpha #1\nbeta #2\ngamma #1\ndelta #2\n", 4},
        {{false, true}, std::nullopt, SerchNew, "", 0},
        {{true, false}, "alpha", SerchOr, "alpha #1\n\tRe: alpha #1\nbeta #2\n", 2},
    };
    Logs f;
    OpenLogs logs;
    ASSERT_EQ(logs.Open(f.a), OpenResult::Opened);
    ASSERT_EQ(logs.Open(f.b), OpenResult::Opened);
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const Step& step = steps[s];
        for (std::size_t i = 0; i < step.ticks.size(); ++i)
            logs.Tick(i, step.ticks[i]);
        logs.Search(step.word, step.mode);
        const session::HitList hits = logs.Hits();
        EXPECT_EQ(testutils::TreeText(hits.Mails, true), step.tree) << "step " << s;
        EXPECT_EQ(hits.Threads, step.threads) << "step " << s;
    }
}

TEST(OpenLogs, SearchLoadsTickedLogsAndSkipsUnreadableOnes)
{
    Logs f;
    OpenLogs logs;
    ASSERT_EQ(logs.Open(f.a), OpenResult::Opened);
    ASSERT_EQ(logs.Open(f.b), OpenResult::Opened);
    logs.Tick(0, true);
    logs.Tick(1, true);
    std::filesystem::remove(f.a);
    logs.Search(std::string("banana"), SerchNew);
    EXPECT_FALSE(logs[0].Loaded);
    EXPECT_TRUE(logs[1].Loaded);
    EXPECT_EQ(testutils::TreeText(logs.Hits().Mails), "gamma\n");
    // The search folds only its own copy of the word.
    const std::string word = "BANANA";
    logs.Search(word, SerchNew);
    EXPECT_EQ(word, "BANANA");
    EXPECT_EQ(logs.Hits().Threads, 1);
}
