// A log read, its file grown, and only the growth read (readers/LogReload.h):
// the old mails before the resume point and the mails the tail read give
// exactly what one reading of the grown file gives (texts and ranges), the
// tail read reads only from the resume point on, and the marks it leaves are
// those of a reading of the whole. Files cut anywhere: inside a line, a
// piece of a long line, a CR LF, between a "." and its line feed, inside a
// Notes document, after a byte 26; in one reading and in two halves. A file
// that shrank, kept its size or changed within the checked blocks is
// rewritten; an unchanged one is told so.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ReaderFixtures.h"
#include "platform/core/LogFile.h"
#include "readers/LogReload.h"
#include "readers/becky.h"
#include "readers/note.h"
#include "tests/Utils/BeckyLogText.h"

namespace {

std::string Describe(const MailLoginfo& m)
{
    std::string all;
    for (const std::string_view text :
         {std::string_view(m.Subject), std::string_view(m.Date), std::string_view(m.From), std::string_view(m.Body),
          std::string_view(m.MessageId), std::string_view(m.InReplyTo), std::string_view(m.References)}) {
        all += text;
        all += '|';
    }
    return all + std::to_string(m.RangeStart) + "-" + std::to_string(m.RangeEnd);
}

std::unique_ptr<LogReader> NewReader(bool notes, bool twoCores)
{
    std::unique_ptr<LogReader> log;
    if (notes)
        log = std::make_unique<note>();
    else
        log = std::make_unique<becky>();
    log->TwoCoresFrom = twoCores ? 0 : UINT64_MAX;
    return log;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void AppendFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << bytes;
}

// Another modification time than the file has, whatever the clock's grain.
void Touch(const std::string& path)
{
    const auto was = std::filesystem::last_write_time(path);
    std::filesystem::last_write_time(path, was + std::chrono::seconds(2));
}

struct Grown {
    readers::GrowthRead growth;
    std::vector<std::string> combined;  // the old mails before the resume point, then the tail's
    std::vector<std::string> whole;     // one reading of the grown file
    LogTail wholeMarks;
    LogTail oldMarks;
    std::size_t unsettled = 0;
    std::size_t unsettledExpected = 0;
};

// Reads the first cut bytes of bytes, then grows the file to all of them and
// reads the growth.
Grown GrowAt(const std::string& bytes, std::size_t cut, bool notes, bool twoCores)
{
    testutils::MessageRecorder quiet;
    testutils::TempFile file(bytes.substr(0, cut));
    Grown out;
    auto log = NewReader(notes, twoCores);
    EXPECT_TRUE(log->Read(file.Path()));
    out.oldMarks = log->Tail;
    AppendFile(file.Path(), bytes.substr(cut));
    out.growth = readers::ReadGrowth(*log, file.Path());
    // After a byte 26 nothing is read again: the log keeps every mail.
    for (const MailLoginfo& m : log->Mails) {
        if (m.RangeStart < log->Tail.Resume || out.growth.afterByte26)
            out.combined.push_back(Describe(m));
        if (m.RangeStart >= log->Tail.Resume)
            ++out.unsettledExpected;
    }
    out.unsettled = log->Unsettled.size();
    if (out.growth.tail) {
        for (const MailLoginfo& m : out.growth.tail->Mails)
            out.combined.push_back(Describe(m));
    }
    auto whole = NewReader(notes, false);
    EXPECT_TRUE(whole->Read(file.Path()));
    for (const MailLoginfo& m : whole->Mails)
        out.whole.push_back(Describe(m));
    out.wholeMarks = whole->Tail;
    return out;
}

std::string RandomBecky(std::mt19937& random, int lines)
{
    const std::vector<std::string> kinds = {
        "Subject: s\n", "Date: Thu, 10 Sep 1998 23:46:48 +0900\n", "Message-Id: <m1>\n", "Message-Id: <m2>\n",
        "In-Reply-To: <m1>\n", "References: <r>\n", "From: f\n", "To: t\n", "\n", "body\r\n", ".\n", ".\r\n",
        "\r.\r\r\n", ". \n", "..\n", std::string("nul\0after\n", 10), ".", "\r", "X-Mailer: x\n",
        std::string(4094, 'y') + ".\n", std::string(4095, 'y') + ".\n", std::string(4095, 'z') + "\r\n.\n",
        std::string(5000, 'w') + "\n"};
    std::string log;
    for (int i = 0; i < lines; ++i) {
        if (random() % 300 == 0)
            log += '\x1a';
        log += kinds[random() % kinds.size()];
    }
    return log;
}

std::string RandomNotes(std::mt19937& random, int lines)
{
    const std::vector<std::string> kinds = {
        "Subject: s\n", "PostedDate: 03/05/17 10:00:00\n", "From: f\n",
        std::string("$AdditionalHeaders: Message-Id: <a1>\0In-Reply-To: <a2>\n", 55),
        "$AdditionalHeaders: Message-Id: <a2>\n", "$Revisions: x\n", "BlindCopyTo: b\n", "body\r\n", "\n", "\f\n",
        "\f\r\n", "\fx\n", "\f", "START FILE READ TAVIX\n", std::string("nul\0after\n", 10),
        std::string(4095, 'y') + "\f\n", "\f" + std::string(5000, 'w') + "\n"};
    std::string log;
    for (int i = 0; i < lines; ++i) {
        if (random() % 300 == 0)
            log += '\x1a';
        log += kinds[random() % kinds.size()];
    }
    return log;
}

}  // namespace

TEST(GrowthRead, GrownFilesReadAsInOneReading)
{
    std::mt19937 random(1705);
    int tails = 0, readAgain = 0, afterByte26 = 0;
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE(round);
        const bool notes = round % 3 == 2;
        const std::string bytes = notes ? RandomNotes(random, 5 + static_cast<int>(random() % 120))
                                        : RandomBecky(random, 5 + static_cast<int>(random() % 120));
        const std::size_t cut = random() % bytes.size();
        const Grown g = GrowAt(bytes, cut, notes, !notes && round % 2 == 1);
        ASSERT_EQ(g.growth.kind, readers::Growth::Grew) << g.growth.error;
        EXPECT_EQ(g.combined, g.whole);
        EXPECT_EQ(g.unsettled, g.unsettledExpected);
        // What the grown log's marks are, whichever way it was read.
        EXPECT_EQ(g.growth.marks.Resume, g.wholeMarks.Resume);
        EXPECT_EQ(g.growth.marks.TextEnd, g.wholeMarks.TextEnd);
        EXPECT_EQ(g.growth.marks.EndedByByte26, g.wholeMarks.EndedByByte26);
        EXPECT_EQ(g.growth.marks.HeadSum, g.wholeMarks.HeadSum);
        EXPECT_EQ(g.growth.marks.TailSum, g.wholeMarks.TailSum);
        // Only from the resume point on.
        if (g.growth.afterByte26) {
            EXPECT_EQ(g.growth.tailBytes, 0u);
            ++afterByte26;
        } else {
            EXPECT_EQ(g.growth.tailBytes, bytes.size() - g.oldMarks.Resume);
            ++tails;
        }
        readAgain += g.unsettled > 0 ? 1 : 0;
    }
    EXPECT_GT(tails, 400);
    EXPECT_GT(readAgain, 30);
    EXPECT_GT(afterByte26, 10);
}

// The ends a writer leaves, one by one: what the tail reads again and what
// the log keeps.
TEST(GrowthRead, OldEnds)
{
    using testutils::BeckyMail;
    const std::string a = BeckyMail(1, "a", ""), b = BeckyMail(2, "b", "a"), c = BeckyMail(3, "c", "");
    const std::string bHead = b.substr(0, b.size() / 2);
    const std::string notesA = "\f\nSubject: a\nPostedDate: 03/05/17 10:00:00\n$AdditionalHeaders: Message-Id: <a>\n"
                               "$Revisions: x\nbody a\n";
    const std::string notesB = "\fx\nSubject: b\nPostedDate: 03/05/17 11:00:00\n$Revisions: x\nbody b\n\f\n";
    struct Case {
        const char* name;
        std::string old, added;
        bool notes;
        std::size_t oldMails, resume, tailMails, readAgain;
    };
    const std::vector<Case> cases = {
        {"after a terminator", a, b + c, false, 1, a.size(), 2, 0},
        {"a mail half written: dropped, read from its start", a + bHead, b.substr(bHead.size()) + c, false, 1,
         a.size(), 2, 0},
        {"a terminator without its line feed: read again", a + b.substr(0, b.size() - 1), "\n" + c, false, 2,
         a.size(), 2, 1},
        {"that terminator goes on as a body line", a + b.substr(0, b.size() - 1), "x\n.\n" + c, false, 2, a.size(), 2,
         1},
        {"a terminator's CR without its line feed", ToCrLf(a).substr(0, ToCrLf(a).size() - 1), "\n" + c, false, 1, 0,
         2, 1},
        {"empty log", "", a + b, false, 0, 0, 2, 0},
        {"a Notes document the end closed: read again, goes on", notesA, "more body\n" + notesB, true, 1, 2, 2, 1},
        {"a Notes document after a form-feed line", notesA + "\f\n", notesB, true, 1, notesA.size() + 2, 1, 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        testutils::TempFile file(t.old);
        auto log = NewReader(t.notes, false);
        ASSERT_TRUE(log->Read(file.Path()));
        EXPECT_EQ(log->Mails.size(), t.oldMails);
        EXPECT_EQ(log->Unsettled.size(), t.readAgain);
        AppendFile(file.Path(), t.added);
        const readers::GrowthRead g = readers::ReadGrowth(*log, file.Path());
        ASSERT_EQ(g.kind, readers::Growth::Grew);
        EXPECT_EQ(log->Tail.Resume, t.resume);
        EXPECT_EQ(g.tailBytes, t.old.size() + t.added.size() - t.resume);
        ASSERT_TRUE(g.tail);
        EXPECT_EQ(g.tail->Mails.size(), t.tailMails);
    }
}

// A byte 26 ended the text: whatever is appended, nothing more is read.
TEST(GrowthRead, NothingAfterAByte26)
{
    const std::string old = testutils::BeckyMail(1, "a", "") + "\x1a" + "junk";
    testutils::TempFile file(old);
    becky log;
    ASSERT_TRUE(log.Read(file.Path()));
    EXPECT_TRUE(log.Tail.EndedByByte26);
    EXPECT_EQ(log.Tail.TextEnd, old.size() - 4);
    AppendFile(file.Path(), testutils::BeckyMail(2, "b", ""));
    const readers::GrowthRead g = readers::ReadGrowth(log, file.Path());
    EXPECT_EQ(g.kind, readers::Growth::Grew);
    EXPECT_TRUE(g.afterByte26);
    EXPECT_EQ(g.tailBytes, 0u);
    // What followed the byte 26 may change: it was never read.
    WriteFile(file.Path(), old.substr(0, old.size() - 4) + "other junk and more");
    EXPECT_EQ(readers::ReadGrowth(log, file.Path()).kind, readers::Growth::Grew);
}

// What is read again whole, and what is unchanged.
TEST(GrowthRead, RewrittenShrunkOrUnchanged)
{
    std::string old;
    for (int i = 0; i < 3000; ++i)
        old += testutils::BeckyMail(i, "m" + std::to_string(i), "");
    ASSERT_GT(old.size(), 2 * LogTail::kCheckBlock);
    const std::string more = testutils::BeckyMail(5000, "new", "");
    auto changedAt = [&](std::size_t at) {
        std::string s = old;
        s[at] = s[at] == 'x' ? 'y' : 'x';
        return s;
    };
    struct Case {
        const char* name;
        std::string now;
        bool touch;
        readers::Growth kind;
    };
    const std::vector<Case> cases = {
        {"unchanged", old, false, readers::Growth::Unchanged},
        {"grown", old + more, false, readers::Growth::Grew},
        {"the same size, another time", old, true, readers::Growth::Rewritten},
        {"shrunk", old.substr(0, old.size() - 10), false, readers::Growth::Rewritten},
        {"grown then cut below its old size", old.substr(0, old.size() / 2) + more, false, readers::Growth::Rewritten},
        {"grown, its first block changed", changedAt(100) + more, false, readers::Growth::Rewritten},
        {"grown, its last block changed", changedAt(old.size() - 100) + more, false, readers::Growth::Rewritten},
        // Between the checked blocks a change is not seen: the file is
        // taken to have only grown (as the check promises no more).
        {"grown, changed between the checked blocks", changedAt(old.size() / 2) + more, false,
         readers::Growth::Grew},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        testutils::TempFile file(old);
        becky log;
        ASSERT_TRUE(log.Read(file.Path()));
        if (t.now != old)
            WriteFile(file.Path(), t.now);
        if (t.touch)
            Touch(file.Path());
        const readers::GrowthRead g = readers::ReadGrowth(log, file.Path());
        EXPECT_EQ(g.kind, t.kind);
        EXPECT_EQ(g.tail != nullptr, t.kind == readers::Growth::Grew);
    }
}

// A read that fails, and a file that went: Failed, with the system's text.
TEST(GrowthRead, FailedReads)
{
    std::string old;
    for (int i = 0; i < 200; ++i)
        old += testutils::BeckyMail(i, "m" + std::to_string(i), "");
    testutils::TempFile file(old);
    becky log;
    ASSERT_TRUE(log.Read(file.Path()));
    std::string more;
    for (int i = 0; i < 2000; ++i)
        more += testutils::BeckyMail(1000 + i, "n" + std::to_string(i), "");
    AppendFile(file.Path(), more);
    platform::FailLogFileReads(file.Path(), 2 * LogTail::kCheckBlock + 1000);
    const readers::GrowthRead failed = readers::ReadGrowth(log, file.Path());
    platform::FailLogFileReads("", 0);
    EXPECT_EQ(failed.kind, readers::Growth::Failed);
    EXPECT_FALSE(failed.error.empty());
    EXPECT_FALSE(failed.tail);

    WorkProgress cancelled;
    cancelled.Cancel();
    EXPECT_THROW(readers::ReadGrowth(log, file.Path(), cancelled), WorkCancelled);

    std::filesystem::remove(file.Path());
    const readers::GrowthRead gone = readers::ReadGrowth(log, file.Path());
    EXPECT_EQ(gone.kind, readers::Growth::Failed);
    EXPECT_FALSE(gone.error.empty());
}
