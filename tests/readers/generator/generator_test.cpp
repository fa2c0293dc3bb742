// The log generator: deterministic, well formed for the readers, and with
// the shapes real logs have.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "bench/gen/LogGenerator.h"
#include "readers/LogType.h"
#include "ThreadOracle.h"
#include "model/ThreadBuilding.h"
#include "readers/becky.h"
#include "readers/note.h"
#include "tests/Utils/TreeText.h"

namespace {

// crlf defaults to true, so callers pass false to get LF-only output; the other options keep their
// defaults.
std::string Becky(std::size_t mails, std::uint64_t seed, bool crlf = true)
{
    GenOptions opt;
    opt.mails = mails;
    opt.seed = seed;
    opt.crlf = crlf;
    std::ostringstream out;
    GenerateBeckyLog(out, opt);
    return out.str();
}

// Same as Becky but for the Notes export, which has no line-end option here.
std::string Notes(std::size_t mails, std::uint64_t seed)
{
    GenOptions opt;
    opt.mails = mails;
    opt.seed = seed;
    std::ostringstream out;
    GenerateNotesExport(out, opt);
    return out.str();
}

std::string TempPath(const char* tag)
{
    // The path depends only on the process and the tag, so each test removes it before the same
    // tag is used again; the threading loop reuses "thread" once per case.
    return (std::filesystem::temp_directory_path() / ("tavix_gen_" + std::to_string(::getpid()) + "_" + tag))
        .string();
}

}  // namespace

TEST(Generator, SameSeedSameBytes)
{
    // Output depends only on the options. The prefix check shows mails are generated in sequence
    // from the seed, so a 200-mail log starts with the exact bytes of the 100-mail log.
    EXPECT_EQ(Becky(300, 7), Becky(300, 7));
    EXPECT_NE(Becky(300, 7), Becky(300, 8));
    EXPECT_EQ(Notes(300, 7), Notes(300, 7));
    // A longer log starts with the shorter one's mails.
    const std::string shorter = Becky(100, 7);
    EXPECT_EQ(Becky(200, 7).compare(0, shorter.size(), shorter), 0);
}

TEST(Generator, BeckyLogReadsAsExactlyItsMails)
{
    const std::string path = TempPath("becky");
    GenOptions opt;
    opt.mails = 3000;
    opt.seed = 3;
    // At this rate about 6 of the 3000 mails are expected to have huge bodies; the test asks for
    // at least one above 150000 bytes.
    opt.hugeBodyRate = 0.002;  // make sure a few huge bodies are among them
    ASSERT_TRUE(WriteBeckyLogFile(path, opt));
    EXPECT_EQ(serch_log_type(path.c_str()), becky_log_type);
    becky reader;
    ASSERT_TRUE(reader.Read(path));
    std::filesystem::remove(path);
    ASSERT_EQ(reader.Mails.size(), 3000u);

    std::map<std::string, const MailLoginfo*> byId;
    for (const MailLoginfo& m : reader.Mails)
        byId[std::string(m.MessageId)] = &m;
    EXPECT_EQ(byId.size(), 3000u);  // ids are unique

    std::size_t replies = 0, absentParents = 0, earlierThanParent = 0, noSubject = 0, huge = 0, sjis = 0;
    int deepest = 0;
    std::map<std::string, int> children;
    for (const MailLoginfo& m : reader.Mails) {
        // Date keys must have at least 19 bytes with '/' at index 4, as in "1998/09/08 23:46:48",
        // so string comparison orders them by date.
        EXPECT_EQ(m.Date.size() >= 19, true) << m.Date;
        EXPECT_EQ(m.Date[4], '/');
        if (m.Subject.empty())
            ++noSubject;
        if (m.Body.size() > 150000)
            ++huge;
        if (m.Subject.find('\x82') != std::string::npos || m.Subject.find('\x8e') != std::string::npos ||
            m.Body.find("\x81\x42") != std::string::npos)
            ++sjis;
        // The parent is In-Reply-To, or else the first References id; a mail with neither is not
        // counted as a reply.
        const std::string parent(m.InReplyTo.empty() ? m.References : m.InReplyTo);
        if (parent.empty())
            continue;
        ++replies;
        const auto it = byId.find(parent);
        if (it == byId.end()) {
            ++absentParents;
            continue;
        }
        ++children[parent];
        if (m.Date < it->second->Date)
            ++earlierThanParent;
        // Depth starts at 1 for the link to the parent, then climbs while each ancestor's parent
        // is in the log; the cap of 100 stops a cycle of ids from looping forever.
        int depth = 1;
        for (const MailLoginfo* p = it->second; depth < 100;) {
            const std::string up(p->InReplyTo.empty() ? p->References : p->InReplyTo);
            const auto next = byId.find(up);
            if (up.empty() || next == byId.end())
                break;
            p = next->second;
            ++depth;
        }
        deepest = std::max(deepest, depth);
    }
    // The widest parent is the one with the most direct replies found in the log.
    int widest = 0;
    for (const auto& [id, n] : children)
        widest = std::max(widest, n);
    EXPECT_GT(replies, 1000u);
    EXPECT_GT(absentParents, 10u);
    EXPECT_GT(earlierThanParent, 10u);
    EXPECT_GT(noSubject, 5u);
    EXPECT_GE(huge, 1u);
    EXPECT_GT(sjis, 2900u);
    EXPECT_GE(deepest, 6);
    EXPECT_GE(widest, 4);
}

TEST(Generator, LineEnds)
{
    // Same seed in both forms, so the two logs differ only in line ends.
    const std::string crlf = Becky(50, 5);
    const std::string lf = Becky(50, 5, false);
    EXPECT_NE(crlf.find("\r\n.\r\n"), std::string::npos);
    EXPECT_EQ(lf.find('\r'), std::string::npos);
    // Every LF of the CR LF log has its CR.
    std::size_t lfs = 0, crlfs = 0;
    for (std::size_t i = 0; i < crlf.size(); ++i) {
        if (crlf[i] == '\n') {
            ++lfs;
            crlfs += i > 0 && crlf[i - 1] == '\r';
        }
    }
    // Every LF has a CR before it, and the LF log is shorter by exactly one byte per LF, so the CR
    // LF form adds nothing but those CRs.
    EXPECT_EQ(lfs, crlfs);
    EXPECT_EQ(lf.size() + lfs, crlf.size());
}

TEST(Generator, AboutTwoKilobytesAMail)
{
    const std::string log = Becky(4000, 11);
    // The average over 4000 mails must lie between 1500 and 3500 bytes.
    const double perMail = static_cast<double>(log.size()) / 4000;
    EXPECT_GT(perMail, 1500);
    EXPECT_LT(perMail, 3500);
}

TEST(Generator, NotesExportShape)
{
    // Only the type detection reads the file; the line checks below use the same options generated
    // in memory.
    const std::string path = TempPath("notes");
    GenOptions opt;
    opt.mails = 500;
    opt.seed = 9;
    ASSERT_TRUE(WriteNotesExportFile(path, opt));
    EXPECT_EQ(serch_log_type(path.c_str()), note_log_type);
    std::filesystem::remove(path);

    const std::string text = Notes(500, 9);
    std::size_t formFeeds = 0, revisions = 0, headers = 0, withNul = 0, withTab = 0, ids = 0, posted = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '\f')
            ++formFeeds;
        if (line.rfind("$Revisions:", 0) == 0)
            ++revisions;
        // "PostedDate:  " is 13 bytes and at least 17 more follow. The '/' checks fall 2 and 5
        // bytes into the value, as in "01/02/...".
        if (line.rfind("PostedDate:  ", 0) == 0 && line.size() >= 13 + 17 && line[15] == '/' && line[18] == '/')
            ++posted;
        if (line.rfind("$AdditionalHeaders:", 0) == 0) {
            ++headers;
            // Each header line counts at most once toward withNul and once toward withTab, however
            // many such bytes it holds.
            withNul += line.find('\0') != std::string::npos;
            withTab += line.find('\t') != std::string::npos;
            ids += line.find("Message-Id: <") != std::string::npos;
        }
    }
    // 500 documents give 501 lines starting with a form feed, and each document has exactly one
    // revisions line, one headers line, one Message-Id and one posted date.
    EXPECT_EQ(formFeeds, 501u);
    EXPECT_EQ(revisions, 500u);
    EXPECT_EQ(headers, 500u);
    EXPECT_EQ(ids, 500u);
    EXPECT_EQ(posted, 500u);
    EXPECT_GT(withNul, 100u);
    EXPECT_GT(withTab, 100u);
}

// The generated logs of every shape, Becky and Notes: thread building stays
// within the walk's budget and gives exactly the plain walk's result.
TEST(Generator, ThreadingStaysWithinTheWalksBudgetAndEqualsTheWalk)
{
    struct Case {
        GenShape shape;
        bool notes;
        std::uint64_t seed;
    };
    // Three Becky shapes and one Notes export, each with its own seed so a failure can be traced
    // through the streamed seed.
    const Case cases[] = {{GenShape::Varied, false, 11}, {GenShape::Realistic, false, 12},
                          {GenShape::Short, false, 13},  {GenShape::Varied, true, 14}};
    for (const Case& c : cases) {
        const std::string path = TempPath("thread");
        GenOptions opt;
        opt.mails = 2000;
        opt.seed = c.seed;
        opt.shape = c.shape;
        opt.hugeBodyRate = 0;
        ASSERT_TRUE(c.notes ? WriteNotesExportFile(path, opt) : WriteBeckyLogFile(path, opt));
        std::unique_ptr<mailcut> log;
        if (c.notes)
            log = std::make_unique<note>();
        else
            log = std::make_unique<becky>();
        ASSERT_TRUE(log->Read(path));
        std::filesystem::remove(path);
        // Mails is copied before make_thread runs, so the oracle walks the list exactly as it was
        // read.
        MailList walked = log->Mails;
        ThreadWork work;
        // The budget comes from the mail count. work must show no finish by rule and fewer than
        // two rounds per mail, i.e. under 4000 rounds for 2000 mails.
        make_thread(*log, thread_budget(static_cast<std::int64_t>(log->Mails.size())), &work);
        EXPECT_FALSE(work.finishedByRule) << c.seed;
        EXPECT_LT(work.rounds, 2 * log->Mails.size()) << c.seed;
        ASSERT_TRUE(thread_oracle(walked, true));
        // Both lists are rendered to text the same way, so any difference in the trees shows up in
        // the failure output.
        EXPECT_EQ(testutils::TreeText(log->Mails, true), testutils::TreeText(walked, true)) << c.seed;
    }
}
