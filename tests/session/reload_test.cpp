// OpenLogs::Reload: a log read again after its file changed. Appended mails
// are read from the old end only (the bytes the tail read took tell it) and
// threaded with the rest, the whole equal to a fresh load of the grown file,
// hits included; a rewritten, shrunk or cut file is read whole; an unchanged
// one is left alone; a failed or cancelled reload leaves the log as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/LogFile.h"
#include "session/OpenLogs.h"
#include "tests/Utils/BeckyLogText.h"
#include "tests/Utils/MessageRecorder.h"
#include "tests/Utils/TempFolder.h"
#include "tests/Utils/TreeText.h"

using session::OpenLogs;
using session::OpenResult;
using session::ReloadKind;
using session::ReloadResult;
using testutils::BeckyMail;

namespace {

// Mails first..last: every fourth starts a thread, the others answer the
// mail before; every seventh has "apple" in its body. dateShift moves their
// dates (negative: before the mails already there).
std::string Mails(int first, int last, long dateShift = 0)
{
    std::string text;
    for (int i = first; i <= last; ++i) {
        const std::string parent = i % 4 == 1 ? "" : "m" + std::to_string(i - 1);
        text += BeckyMail(i * 60 + dateShift, "m" + std::to_string(i), parent, "subject " + std::to_string(i),
                          i % 7 == 0 ? "an apple\n" : "a pear\n");
    }
    return text;
}

void Append(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

std::string Tree(const session::OpenLog& entry) { return testutils::TreeText(entry.Log->Mails, true); }

// A fresh load of the file with the same searches: what a reload must equal.
struct Fresh {
    std::string tree;
    std::set<int> hits;
};
Fresh FreshLoad(const std::string& path, const std::vector<std::pair<std::string, int>>& searches = {})
{
    testutils::MessageRecorder quiet;
    OpenLogs logs;
    EXPECT_EQ(logs.Open(path), OpenResult::Opened);
    EXPECT_TRUE(logs.Load(0));
    logs.Tick(0, true);
    for (const auto& [word, mode] : searches)
        logs.Search(std::optional<std::string>(word), mode);
    return {Tree(logs[0]), logs[0].Log->Hits};
}

class ReloadView : public session::LogView {
public:
    void LogLoaded() override { ++loaded; }
    void LogReloaded(const ReloadResult& result) override
    {
        ++reloaded;
        last = result;
        LogLoaded();
    }
    void PrepareLoaded(const mailcut&, WorkProgress&) override { ++prepared; }
    void LoadDropped() override { ++dropped; }
    int loaded = 0, reloaded = 0, prepared = 0, dropped = 0;
    ReloadResult last;
};

struct Opened {
    testutils::TempFolder folder{"tavix-reload"};
    std::string path;
    OpenLogs logs;
    ReloadView view;
    int publishes = 0;

    explicit Opened(const std::string& bytes, const std::string& name = "log.log")
    {
        path = folder.Put(name, bytes);
        EXPECT_EQ(logs.Open(path), OpenResult::Opened);
        logs[0].View = &view;
        logs.SetPublisher([this](const std::function<void()>& change) {
            ++publishes;
            change();
        });
        EXPECT_TRUE(logs.Load(0));
        logs.Tick(0, true);
        publishes = 0;
        view.loaded = view.prepared = 0;
    }
    session::OpenLog& entry() { return logs[0]; }
};

std::vector<const MailLoginfo*> Records(const session::OpenLog& entry)
{
    std::vector<const MailLoginfo*> records;
    for (const MailLoginfo& m : entry.Log->Mails)
        records.push_back(&m);
    return records;
}

}  // namespace

TEST(Reload, AppendedMailsAreReadFromTheOldEndOnly)
{
    Opened o(Mails(1, 300));
    o.logs.Search(std::optional<std::string>("apple"), SerchNew);
    o.logs.Search(std::optional<std::string>("subject 1"), SerchAnd);
    const std::vector<const MailLoginfo*> before = Records(o.entry());
    const std::uint64_t oldSize = std::filesystem::file_size(o.path);
    // New mails: some answer old ones (m301 answers m300, a new thread from
    // m305 on), a few are dated before the last old ones.
    const std::string added = Mails(301, 340) + BeckyMail(300 * 60 - 90, "late", "m297", "late one", "apple\n");
    Append(o.path, added);
    o.entry().SourceChangeTold = true;
    o.publishes = 0;

    const ReloadResult r = o.logs.Reload(0);
    EXPECT_EQ(r.kind, ReloadKind::TailRead);
    EXPECT_EQ(r.newMails, 41u);
    EXPECT_EQ(r.tailBytes, added.size());  // the tail read read only what was appended
    EXPECT_EQ(std::filesystem::file_size(o.path) - oldSize, r.tailBytes);
    EXPECT_TRUE(r.placed);
    EXPECT_TRUE(r.hitsRedone);
    EXPECT_EQ(o.publishes, 1);
    EXPECT_EQ(o.view.reloaded, 1);
    EXPECT_EQ(o.view.prepared, 0);
    EXPECT_FALSE(o.entry().SourceChangeTold);

    const Fresh fresh = FreshLoad(o.path, {{"apple", SerchNew}, {"subject 1", SerchAnd}});
    EXPECT_EQ(Tree(o.entry()), fresh.tree);
    EXPECT_EQ(o.entry().Log->Hits, fresh.hits);
    EXPECT_FALSE(fresh.hits.empty());
    EXPECT_EQ(o.entry().Log->Stamp.Size, std::filesystem::file_size(o.path));
    // The old records stay where they were, in their order.
    std::vector<const MailLoginfo*> kept;
    for (const MailLoginfo* m : Records(o.entry())) {
        if (std::find(before.begin(), before.end(), m) != before.end())
            kept.push_back(m);
    }
    EXPECT_EQ(kept, before);

    // And once more: a reload after a reload.
    Append(o.path, Mails(341, 360));
    EXPECT_EQ(o.logs.Reload(0).kind, ReloadKind::TailRead);
    const Fresh again = FreshLoad(o.path, {{"apple", SerchNew}, {"subject 1", SerchAnd}});
    EXPECT_EQ(Tree(o.entry()), again.tree);
    EXPECT_EQ(o.entry().Log->Hits, again.hits);
}

// Old mails that name an id only a new mail holds: every mail is threaded
// again, still equal to a fresh load.
TEST(Reload, OldMailsNamingNewOnesAreThreadedAgain)
{
    // The child is dated before its parent, so it sorts before the new mail.
    Opened o(BeckyMail(40, "child", "parent", "child") + Mails(1, 20));
    Append(o.path, BeckyMail(50, "parent", "", "the parent"));
    const ReloadResult r = o.logs.Reload(0);
    EXPECT_EQ(r.kind, ReloadKind::TailRead);
    EXPECT_FALSE(r.placed);
    EXPECT_EQ(Tree(o.entry()), FreshLoad(o.path).tree);
}

TEST(Reload, RewrittenGrownThenCutOrUnchanged)
{
    struct Case {
        const char* name;
        std::string now;  // empty: the file as it was
        ReloadKind kind;
    };
    const std::string old = Mails(1, 200);
    std::string rewritten = old;
    rewritten.replace(rewritten.find("subject 1"), 9, "SUBJECT 1");
    const std::vector<Case> cases = {
        {"unchanged", "", ReloadKind::Unchanged},
        {"rewritten", rewritten + Mails(201, 210), ReloadKind::Reloaded},
        {"grown then cut", Mails(1, 150) + Mails(500, 510), ReloadKind::Reloaded},
        {"emptied", "", ReloadKind::Reloaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutils::MessageRecorder messages;
        Opened o(old);
        o.logs.Search(std::optional<std::string>("apple"), SerchNew);
        if (std::string(c.name) != "unchanged")
            testutils::PutFile(o.path, c.now);
        o.entry().SourceChangeTold = true;
        o.publishes = 0;
        const ReloadResult r = o.logs.Reload(0);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_FALSE(o.entry().SourceChangeTold);
        if (c.kind == ReloadKind::Unchanged) {
            EXPECT_EQ(o.view.reloaded, 0);
            continue;
        }
        EXPECT_EQ(o.publishes, 1);
        EXPECT_EQ(o.view.reloaded, 1);
        EXPECT_EQ(o.view.prepared, c.now.empty() ? 0 : 1);
        EXPECT_TRUE(o.entry().Loaded);
        if (c.now.empty()) {
            EXPECT_TRUE(o.entry().Log->Mails.empty());
            EXPECT_TRUE(o.entry().Log->Hits.empty());
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{"データがありません"});
            continue;
        }
        const Fresh fresh = FreshLoad(o.path, {{"apple", SerchNew}});
        EXPECT_EQ(Tree(o.entry()), fresh.tree);
        EXPECT_EQ(o.entry().Log->Hits, fresh.hits);
    }
}

// A mail half written at the old end was dropped; once complete it is read
// by the tail read, which starts where the last complete mail ended.
TEST(Reload, HalfWrittenMailCompleted)
{
    const std::string old = Mails(1, 50);
    const std::string next = Mails(51, 51);
    Opened o(old + next.substr(0, next.size() / 2));
    EXPECT_EQ(o.entry().Log->Mails.size(), 50u);
    Append(o.path, next.substr(next.size() / 2) + Mails(52, 55));
    const ReloadResult r = o.logs.Reload(0);
    EXPECT_EQ(r.kind, ReloadKind::TailRead);
    EXPECT_EQ(r.newMails, 5u);
    EXPECT_EQ(r.tailBytes, std::filesystem::file_size(o.path) - old.size());
    EXPECT_EQ(Tree(o.entry()), FreshLoad(o.path).tree);
}

// A Notes document that the end of the file closed goes on: it is read again
// from its start, keeps its record and takes its longer body.
TEST(Reload, NotesDocumentClosedByTheEndGoesOn)
{
    auto doc = [](const std::string& subject, const std::string& id, const std::string& date) {
        return "$AdditionalHeaders: Message-Id: <" + id + ">\nSubject: " + subject + "\nPostedDate: 03/05/17 " + date +
               "\n$Revisions: x\nbody of " + subject + "\n";
    };
    const std::string old = "\f\n" + doc("one", "1", "10:00:00") + "\f\n" + doc("two", "2", "11:00:00");
    Opened o(old, "log.txt");
    ASSERT_EQ(o.entry().Log->Mails.size(), 2u);
    const MailLoginfo* two = nullptr;
    for (const MailLoginfo& m : o.entry().Log->Mails)
        two = std::string_view(m.MessageId) == "2" ? &m : two;
    ASSERT_NE(two, nullptr);
    Append(o.path, "more of two\n\f\n" + doc("three", "3", "12:00:00") + "\f\n");
    const ReloadResult r = o.logs.Reload(0);
    EXPECT_EQ(r.kind, ReloadKind::TailRead);
    EXPECT_EQ(r.readAgain, 1u);
    EXPECT_EQ(r.newMails, 1u);
    EXPECT_TRUE(r.placed);
    EXPECT_EQ(std::string_view(two->Body), "body of two\nmore of two\n");
    EXPECT_EQ(two->RangeEnd, old.size() + 14);
    EXPECT_EQ(Tree(o.entry()), FreshLoad(o.path).tree);
}

// A tail read that fails, or is cancelled, leaves the log as it was: its
// mails, threads, hits and stamp.
TEST(Reload, FailedOrCancelledLeavesTheLogAsItWas)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "failed");
        Opened o(Mails(1, 300));
        o.logs.Search(std::optional<std::string>("apple"), SerchNew);
        const std::string tree = Tree(o.entry());
        const std::set<int> hits = o.entry().Log->Hits;
        const LogStamp stamp = o.entry().Log->Stamp;
        const std::vector<const MailLoginfo*> records = Records(o.entry());
        const std::uint64_t oldSize = std::filesystem::file_size(o.path);
        Append(o.path, Mails(301, 3000));
        o.entry().SourceChangeTold = true;
        o.publishes = 0;
        WorkProgress progress;
        if (cancel)
            platform::WatchLogFileReads(o.path, [&](std::uint64_t read) {
                if (read > oldSize + 100000)
                    progress.Cancel();
            });
        else
            platform::FailLogFileReads(o.path, oldSize + 100000);
        const ReloadResult r = o.logs.Reload(0, &progress);
        platform::WatchLogFileReads("", nullptr);
        platform::FailLogFileReads("", 0);
        EXPECT_EQ(r.kind, cancel ? ReloadKind::Cancelled : ReloadKind::Failed);
        EXPECT_EQ(Tree(o.entry()), tree);
        EXPECT_EQ(o.entry().Log->Hits, hits);
        EXPECT_EQ(o.entry().Log->Stamp, stamp);
        EXPECT_EQ(Records(o.entry()), records);
        EXPECT_TRUE(o.entry().SourceChangeTold);
        EXPECT_EQ(o.view.reloaded, 0);
        EXPECT_EQ(o.publishes, cancel ? 0 : 1);  // the failure's text
        EXPECT_EQ(o.entry().ReadError.empty(), cancel);

        // The next reload reads it.
        EXPECT_EQ(o.logs.Reload(0).kind, ReloadKind::TailRead);
        EXPECT_EQ(Tree(o.entry()), FreshLoad(o.path).tree);
    }
}

// A log not loaded yet is loaded; a file that went fails and keeps the log.
TEST(Reload, NotLoadedOrGone)
{
    testutils::TempFolder folder("tavix-reload");
    const std::string path = folder.Put("a.log", Mails(1, 10));
    OpenLogs logs;
    ASSERT_EQ(logs.Open(path), OpenResult::Opened);
    const ReloadResult loaded = logs.Reload(0);
    EXPECT_EQ(loaded.kind, ReloadKind::Reloaded);
    EXPECT_EQ(loaded.newMails, 10u);
    EXPECT_TRUE(logs[0].Loaded);
    std::filesystem::remove(path);
    const ReloadResult gone = logs.Reload(0);
    EXPECT_EQ(gone.kind, ReloadKind::Failed);
    EXPECT_FALSE(gone.error.empty());
    EXPECT_EQ(logs[0].Log->Mails.size(), 10u);
    EXPECT_TRUE(logs[0].Loaded);
}
