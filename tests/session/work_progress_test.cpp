// Loading and searching with progress and a cancel wish: a cancelled load or
// search leaves the open logs as they were (a finished load stays), every
// change the windows can see goes through the publisher, and the same work
// runs on a worker thread while another thread watches, publishes and
// cancels (this test is also run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/LogFile.h"
#include "readers/becky.h"
#include "session/OpenLogs.h"
#include "tests/Utils/BeckyLogText.h"
#include "tests/Utils/MessageRecorder.h"
#include "tests/Utils/TempFolder.h"
#include "tests/Utils/TreeText.h"

using session::OpenLogs;
using session::OpenResult;
using testutils::BeckyMail;

namespace {

// Log a: "alpha" with a reply, "beta"; log b: "gamma", "delta".
struct Logs {
    testutils::TempFolder folder{"tavix-progress"};
    std::string a = folder.Put("a.log", BeckyMail(1, "a1", "", "alpha", "apple\n") +
                                            BeckyMail(2, "a2", "a1", "Re: alpha", "banana\n") +
                                            BeckyMail(3, "a3", "", "beta", "cherry apple\n"));
    std::string b = folder.Put("b.log", BeckyMail(1, "b1", "", "gamma", "banana split\n") +
                                            BeckyMail(2, "b2", "", "delta", "nothing\n"));
    std::string empty = folder.Put("empty.log", ".\nFrom: x\n.\n");
};

// A Becky reader that runs something of the test's just before and just
// after its read.
struct HookedReader : becky {
    std::function<void()> before, after;
    bool Read(std::string fileName) override
    {
        if (before)
            before();
        const bool read = becky::Read(fileName);
        if (after)
            after();
        return read;
    }
};

std::vector<std::string> WordsOf(const session::OpenLog& entry) { return entry.Words.Words(); }

}  // namespace

TEST(ProgressAndCancel, ACancelledLoadLeavesTheLogUnreadAndTheNextLoadReadsIt)
{
    enum class When { BeforeTheLoad, WhileReading, AfterTheRead };
    Logs f;
    OpenLogs reference;
    ASSERT_EQ(reference.Open(f.a), OpenResult::Opened);
    ASSERT_TRUE(reference.Load(0));
    const std::string tree = testutils::TreeText(reference[0].Log->Mails, true);

    for (const When when : {When::BeforeTheLoad, When::WhileReading, When::AfterTheRead}) {
        SCOPED_TRACE(static_cast<int>(when));
        OpenLogs logs;
        ASSERT_EQ(logs.Open(f.a), OpenResult::Opened);
        WorkProgress progress;
        auto reader = std::make_unique<HookedReader>();
        const HookedReader* injected = reader.get();
        if (when == When::BeforeTheLoad)
            progress.Cancel();
        else if (when == When::WhileReading)
            reader->before = [&] { progress.Cancel(); };  // seen at the first block
        else
            reader->after = [&] { progress.Cancel(); };   // seen when threading starts
        logs[0].Log = std::move(reader);

        EXPECT_THROW(logs.Load(0, &progress), WorkCancelled);
        EXPECT_FALSE(logs[0].Loaded);
        ASSERT_TRUE(logs[0].Log);
        EXPECT_NE(logs[0].Log.get(), injected);  // a fresh reader, nothing half-read
        EXPECT_TRUE(logs[0].Log->Mails.empty());
        EXPECT_TRUE(logs[0].ReadError.empty());

        WorkProgress again;
        EXPECT_TRUE(logs.Load(0, &again));
        EXPECT_TRUE(logs[0].Loaded);
        EXPECT_EQ(testutils::TreeText(logs[0].Log->Mails, true), tree);
        EXPECT_EQ(again.Permille(), 1000);
    }
}

TEST(ProgressAndCancel, ACancelledSearchKeepsHitsAndWordsButNotTheFinishedLoads)
{
    Logs f;
    const std::string c =
        f.folder.Put("c.log", BeckyMail(1, "c1", "", "epsilon", "banana\n") + BeckyMail(2, "c2", "", "zeta"));
    OpenLogs logs;
    for (const std::string& path : {f.a, f.b, c})
        ASSERT_EQ(logs.Open(path), OpenResult::Opened);
    logs.Tick(0, true);
    logs.Search(std::string("apple"), SerchNew);  // loads a: hits and words of its own
    const std::set<int> hitsBefore = logs[0].Log->Hits;
    const std::vector<std::string> wordsBefore = WordsOf(logs[0]);
    ASSERT_FALSE(hitsBefore.empty());

    // c's read ends in a cancel: a and b have been searched by then, b loaded.
    WorkProgress progress;
    auto reader = std::make_unique<HookedReader>();
    reader->after = [&] { progress.Cancel(); };
    logs[2].Log = std::move(reader);
    for (std::size_t i = 0; i < 3; ++i)
        logs.Tick(i, true);
    EXPECT_THROW(logs.Search(std::string("banana"), SerchOr, &progress), WorkCancelled);

    EXPECT_EQ(logs[0].Log->Hits, hitsBefore);
    EXPECT_EQ(WordsOf(logs[0]), wordsBefore);
    EXPECT_TRUE(logs[1].Loaded);
    EXPECT_EQ(logs[1].Log->Mails.size(), 2u);
    EXPECT_TRUE(logs[1].Log->Hits.empty());
    EXPECT_TRUE(WordsOf(logs[1]).empty());
    EXPECT_FALSE(logs[2].Loaded);
    EXPECT_TRUE(logs[2].Log->Mails.empty());
    EXPECT_EQ(logs.Hits().Threads, 2);  // a's two "apple" threads, as before

    // The search again, not cancelled, ends as if the first had never run.
    OpenLogs reference;
    for (const std::string& path : {f.a, f.b, c})
        ASSERT_EQ(reference.Open(path), OpenResult::Opened);
    reference.Tick(0, true);
    reference.Search(std::string("apple"), SerchNew);
    for (std::size_t i = 0; i < 3; ++i)
        reference.Tick(i, true);
    reference.Search(std::string("banana"), SerchOr);
    WorkProgress again;
    logs.Search(std::string("banana"), SerchOr, &again);
    EXPECT_EQ(again.Permille(), 1000);
    EXPECT_EQ(testutils::TreeText(logs.Hits().Mails, true), testutils::TreeText(reference.Hits().Mails, true));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(WordsOf(logs[i]), WordsOf(reference[i])) << i;
}

namespace {
// What a window sees of an entry (not the mails of a log still loading).
struct Seen {
    bool loaded;
    std::size_t mails;
    std::set<int> hits;
    std::vector<std::string> words;
    bool operator==(const Seen&) const = default;
};
Seen SeenOf(const session::OpenLog& entry)
{
    return {entry.Loaded, entry.Loaded ? entry.Log->Mails.size() : 0, entry.Log->Hits, entry.Words.Words()};
}

struct FlagView : session::LogView {
    const bool* publishing = nullptr;
    std::vector<bool> told;  // per LogLoaded: whether it came inside a publish
    void LogLoaded() override { told.push_back(*publishing); }
};
}  // namespace

TEST(ProgressAndCancel, EveryVisibleChangeComesThroughThePublisher)
{
    Logs f;
    testutils::MessageRecorder messages;
    OpenLogs logs;
    for (const std::string& path : {f.a, f.b, f.empty})
        ASSERT_EQ(logs.Open(path), OpenResult::Opened);
    bool publishing = false;
    FlagView view;
    view.publishing = &publishing;
    logs[0].View = &view;
    // Before each publish, nothing a window sees has changed since the last.
    std::vector<std::vector<Seen>> published;
    auto seen = [&] {
        std::vector<Seen> all;
        for (std::size_t i = 0; i < logs.Count(); ++i)
            all.push_back(SeenOf(logs[i]));
        return all;
    };
    published.push_back(seen());
    int unexpected = 0;
    logs.SetPublisher([&](const std::function<void()>& change) {
        if (seen() != published.back())
            ++unexpected;
        publishing = true;
        change();
        publishing = false;
        published.push_back(seen());
    });

    WorkProgress load;
    EXPECT_TRUE(logs.Load(0, &load));
    EXPECT_EQ(load.Permille(), 1000);
    ASSERT_EQ(published.size(), 2u);
    EXPECT_TRUE(published[1][0].loaded);
    EXPECT_EQ(view.told, std::vector<bool>{true});

    // a searched, b and the empty log loaded: two loads, then one publish
    // of all the hits.
    for (std::size_t i = 0; i < 3; ++i)
        logs.Tick(i, true);
    WorkProgress search;
    logs.Search(std::string("banana"), SerchNew, &search);
    EXPECT_EQ(search.Permille(), 1000);
    ASSERT_EQ(published.size(), 5u);
    EXPECT_TRUE(published[3][1].loaded && published[3][2].loaded);
    EXPECT_TRUE(published[3][0].hits.empty() && published[3][1].hits.empty());
    EXPECT_EQ(published[4][0].hits, std::set<int>{1});
    EXPECT_EQ(published[4][1].hits, std::set<int>{1});
    EXPECT_EQ(published[4][2].words, std::vector<std::string>{"banana"});
    EXPECT_EQ(unexpected, 0);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"データがありません"});

    // The one-log search of a viewer publishes too.
    EXPECT_TRUE(logs.SearchLog(logs[0], std::string("cherry"), SerchOr));
    ASSERT_EQ(published.size(), 6u);
    EXPECT_EQ(published[5][0].hits, (std::set<int>{1, 2}));
    EXPECT_EQ(unexpected, 0);
}

namespace {

// A log big enough that reading and threading it take a while: chains of
// replies, every seventh mail with "apple" in its body.
std::string BigLog(int mails)
{
    const std::string line = "the quick brown fox jumps over the lazy dog, again and again and again\n";
    std::string text;
    text.reserve(static_cast<std::size_t>(mails) * 700);
    for (int i = 1; i <= mails; ++i) {
        std::string body;
        for (int k = 0; k < 6; ++k)
            body += line;
        if (i % 7 == 0)
            body += "an apple\n";
        const std::string parent = i % 5 == 1 ? "" : "m" + std::to_string(i - 1);
        text += BeckyMail(i, "m" + std::to_string(i), parent, "subject " + std::to_string(i), body);
    }
    return text;
}

// The windows' side: runs what the worker publishes on this thread while the
// worker waits, as the desktop program does, and meanwhile looks at the
// entries as a window would.
class WindowThread {
public:
    OpenLogs::Publisher Publisher()
    {
        return [this](const std::function<void()>& change) {
            std::unique_lock<std::mutex> lock(mutex_);
            pending_ = &change;
            wake_.notify_all();
            wake_.wait(lock, [this] { return pending_ == nullptr; });
        };
    }

    // Runs work on a worker thread until it ends; cancels once the progress
    // has passed cancelAt permille (never when negative). Returns whether the
    // work was cancelled; every permille seen goes to seen.
    bool Run(OpenLogs& logs, WorkProgress& progress, const std::function<void()>& work, int cancelAt,
             std::vector<int>& seen)
    {
        std::atomic<bool> finished{false};
        std::exception_ptr failure;
        std::thread worker([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            finished.store(true);
            std::lock_guard<std::mutex> lock(mutex_);
            wake_.notify_all();
        });
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait_for(lock, std::chrono::microseconds(200),
                               [&] { return pending_ != nullptr || finished.load(); });
                if (pending_) {
                    (*pending_)();
                    pending_ = nullptr;
                    wake_.notify_all();
                }
            }
            if (finished.load())
                break;
            Look(logs);
            seen.push_back(progress.Permille());
            if (cancelAt >= 0 && seen.back() > cancelAt)
                progress.Cancel();
        }
        worker.join();
        if (!failure)
            return false;
        try {
            std::rethrow_exception(failure);
        } catch (const WorkCancelled&) {
            return true;
        }
    }

private:
    // What a window reads while the work runs: the loaded logs' mails and
    // hits, the words.
    void Look(const OpenLogs& logs)
    {
        for (std::size_t i = 0; i < logs.Count(); ++i) {
            const session::OpenLog& entry = logs[i];
            looked_ += entry.Words.Words().size();
            if (entry.Loaded)
                looked_ += entry.Log->Mails.size() + entry.Log->Hits.size();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    const std::function<void()>* pending_ = nullptr;
    std::size_t looked_ = 0;
};

bool NonDecreasing(const std::vector<int>& values)
{
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (values[i] < values[i - 1])
            return false;
    }
    return true;
}

}  // namespace

TEST(ProgressOnAWorker, LoadAndSearchRunAsideAndStopWhenCancelled)
{
    testutils::TempFolder folder("tavix-worker");
    constexpr int kMails = 40000;
    const std::string first = folder.Put("first.log", BigLog(kMails));
    const std::string second = folder.Put("second.log", BigLog(kMails / 2));
    const std::string third = folder.Put("third.log", BigLog(kMails));
    OpenLogs logs;
    ASSERT_EQ(logs.Open(first), OpenResult::Opened);
    ASSERT_EQ(logs.Open(second), OpenResult::Opened);
    ASSERT_EQ(logs.Open(third), OpenResult::Opened);
    WindowThread windows;
    logs.SetPublisher(windows.Publisher());

    // A whole load: the progress grows to the end.
    {
        WorkProgress progress;
        std::vector<int> seen;
        EXPECT_FALSE(windows.Run(logs, progress, [&] { logs.Load(0, &progress); }, -1, seen));
        EXPECT_TRUE(NonDecreasing(seen));
        EXPECT_EQ(progress.Permille(), 1000);
        EXPECT_TRUE(logs[0].Loaded);
        EXPECT_EQ(logs[0].Log->Mails.size(), static_cast<std::size_t>(kMails));
    }
    // A load cancelled once it has started.
    {
        WorkProgress progress;
        std::vector<int> seen;
        EXPECT_TRUE(windows.Run(logs, progress, [&] { logs.Load(1, &progress); }, 0, seen));
        EXPECT_TRUE(NonDecreasing(seen));
        EXPECT_FALSE(logs[1].Loaded);
        EXPECT_TRUE(logs[1].Log->Mails.empty());
    }
    // A load cancelled while it threads (its second step: the cancel is
    // asked for at the first report past the end of the reading, so even a
    // quick threading has not finished by then).
    {
        WorkProgress progress;
        std::vector<int> seen;
        constexpr int kThreading = 1000 / OpenLogs::kLoadSteps + 1;
        EXPECT_TRUE(windows.Run(logs, progress, [&] { logs.Load(2, &progress); }, kThreading, seen));
        EXPECT_FALSE(logs[2].Loaded);
        EXPECT_TRUE(logs[2].Log->Mails.empty());
    }
    // A search of the first two, cancelled while the second log loads:
    // nothing changes. Four steps: the first log's search, the second's load and
    // search.
    logs.Tick(0, true);
    logs.Tick(1, true);
    {
        WorkProgress progress;
        std::vector<int> seen;
        EXPECT_TRUE(windows.Run(logs, progress, [&] { logs.Search(std::string("apple"), SerchNew, &progress); },
                                300, seen));
        EXPECT_TRUE(NonDecreasing(seen));
        EXPECT_TRUE(logs[0].Log->Hits.empty());
        EXPECT_TRUE(logs[0].Words.Words().empty());
        EXPECT_FALSE(logs[1].Loaded);
    }
    // The same search to its end.
    {
        WorkProgress progress;
        std::vector<int> seen;
        EXPECT_FALSE(windows.Run(logs, progress,
                                 [&] { logs.Search(std::string("apple"), SerchNew, &progress); }, -1, seen));
        EXPECT_TRUE(NonDecreasing(seen));
        EXPECT_EQ(progress.Permille(), 1000);
        EXPECT_TRUE(logs[1].Loaded);
        // Threads of five mails; a thread is hit when one of its mails has "apple".
        auto hitThreads = [](int mails) {
            long long threads = 0;
            for (int top = 1; top <= mails; top += 5) {
                bool hit = false;
                for (int m = top; m < top + 5; ++m)
                    hit = hit || m % 7 == 0;
                threads += hit ? 1 : 0;
            }
            return threads;
        };
        const long long expected = hitThreads(kMails);
        const long long expectedSecond = hitThreads(kMails / 2);
        EXPECT_EQ(logs[0].Log->Hits.size(), static_cast<std::size_t>(expected));
        EXPECT_EQ(logs[1].Log->Hits.size(), static_cast<std::size_t>(expectedSecond));
        EXPECT_EQ(logs.Hits().Threads, expected + expectedSecond);
    }
}

// A reload on a worker while the windows' thread looks at the log: a cancel
// in its tail read leaves the log as it was; to its end, the log is a fresh
// load of the grown file, hits included, all of it published at once.
TEST(ProgressOnAWorker, ReloadRunsAsideAndACancelLeavesTheLog)
{
    testutils::TempFolder folder("tavix-worker");
    constexpr int kMails = 20000;
    const std::string path = folder.Put("log.log", BigLog(kMails));
    const std::uint64_t oldSize = std::filesystem::file_size(path);
    OpenLogs logs;
    ASSERT_EQ(logs.Open(path), OpenResult::Opened);
    WindowThread windows;
    logs.SetPublisher(windows.Publisher());
    logs.Tick(0, true);
    {
        WorkProgress progress;
        std::vector<int> seen;
        EXPECT_FALSE(windows.Run(logs, progress, [&] { logs.Search(std::string("apple"), SerchNew, &progress); }, -1,
                                 seen));
    }
    const std::string before = testutils::TreeText(logs[0].Log->Mails, true);
    const std::set<int> hitsBefore = logs[0].Log->Hits;
    // Mails after the old ones, numbered on, in chains of five.
    const std::string grown = BigLog(kMails + 4000);
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << grown.substr(BigLog(kMails).size());
    }
    {
        WorkProgress progress;
        std::vector<int> seen;
        session::ReloadResult result;
        platform::WatchLogFileReads(path, [&](std::uint64_t read) {
            if (read > oldSize + 1000000)
                progress.Cancel();
        });
        EXPECT_FALSE(windows.Run(logs, progress, [&] { result = logs.Reload(0, &progress); }, -1, seen));
        platform::WatchLogFileReads("", nullptr);
        EXPECT_EQ(result.kind, session::ReloadKind::Cancelled);
        EXPECT_EQ(testutils::TreeText(logs[0].Log->Mails, true), before);
        EXPECT_EQ(logs[0].Log->Hits, hitsBefore);
    }
    {
        WorkProgress progress;
        std::vector<int> seen;
        session::ReloadResult result;
        EXPECT_FALSE(windows.Run(logs, progress, [&] { result = logs.Reload(0, &progress); }, -1, seen));
        EXPECT_TRUE(NonDecreasing(seen));
        EXPECT_EQ(progress.Permille(), 1000);
        EXPECT_EQ(result.kind, session::ReloadKind::TailRead);
        EXPECT_EQ(result.newMails, 4000u);
        EXPECT_EQ(result.tailBytes, std::filesystem::file_size(path) - oldSize);
    }
    OpenLogs fresh;
    ASSERT_EQ(fresh.Open(path), OpenResult::Opened);
    fresh.Tick(0, true);
    fresh.Search(std::string("apple"), SerchNew);
    EXPECT_EQ(testutils::TreeText(logs[0].Log->Mails, true), testutils::TreeText(fresh[0].Log->Mails, true));
    EXPECT_EQ(logs[0].Log->Hits, fresh[0].Log->Hits);
}
