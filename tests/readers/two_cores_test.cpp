// A Becky log read in two halves on two threads gives what one reading of
// the whole gives: the same mails in the same order with the same texts and
// ranges, the same messages in the same order, the same failures; a cancel
// stops both halves.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ReaderFixtures.h"
#include "platform/core/LogFile.h"
#include "readers/LogSplit.h"
#include "readers/becky.h"

namespace {

struct Outcome {
    bool ok = false;
    std::string error;
    std::vector<std::string> mails;  // every text and the range, one string a mail
    std::vector<std::string> messages;
    std::uint64_t stampSize = 0;
    bool operator==(const Outcome&) const = default;
};

Outcome ReadWith(const std::string& path, bool twoCores, WorkProgress* progress = nullptr)
{
    testutils::MessageRecorder recorder;
    becky log;
    log.TwoCoresFrom = twoCores ? 0 : UINT64_MAX;
    log.SetProgress(progress);
    Outcome out;
    out.ok = log.Read(path);
    out.error = log.ReadError();
    for (const MailLoginfo& m : log.Mails) {
        std::string all;
        for (const std::string_view text : {std::string_view(m.Subject), std::string_view(m.Date),
                                            std::string_view(m.From), std::string_view(m.Body),
                                            std::string_view(m.MessageId), std::string_view(m.InReplyTo),
                                            std::string_view(m.References)}) {
            all += text;
            all += '|';
        }
        out.mails.push_back(all + std::to_string(m.RangeStart) + "-" + std::to_string(m.RangeEnd));
    }
    out.messages = recorder.messages;
    out.stampSize = log.Stamp.Size;
    return out;
}

// Random logs of header, body and terminator lines with CR LF, lone CRs
// around the dot, NUL bytes, lines of about the line buffer's length (so
// that pieces end anywhere), broken ids (a message each) and now and then
// a byte 26.
std::string RandomLog(std::mt19937& random, int lines)
{
    const std::vector<std::string> kinds = {
        "Subject: s\n", "Date: Thu, 10 Sep 1998 23:46:48 +0900\n", "Message-Id: <m1>\n", "Message-Id: <m2>\n",
        "In-Reply-To: <m1>\n", "In-Reply-To: <broken\n", "References: <r>\n", "From: f\n", "To: t\n", "\n",
        "body\r\n", ".\n", ".\r\n", "\r.\r\r\n", ". \n", "..\n", std::string("nul\0after\n", 10), "X-Mailer: x\n",
        std::string(4094, 'y') + ".\n", std::string(4095, 'y') + ".\n", std::string(4095, 'z') + "\r\n.\n",
        std::string(9000, 'w') + "\n"};
    std::string log;
    for (int i = 0; i < lines; ++i) {
        if (random() % 400 == 0)
            log += '\x1a';
        log += kinds[random() % kinds.size()];
    }
    return log;
}

TEST(TwoCores, RandomLogsReadAsInOneReading)
{
    std::mt19937 random(2024);
    int cut = 0;
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        const std::string log = RandomLog(random, 20 + static_cast<int>(random() % 300));
        testutils::TempFile file(log);
        cut += readers::FindBeckySplit(file.Path(), log.size()).has_value() ? 1 : 0;
        const Outcome one = ReadWith(file.Path(), false);
        const Outcome two = ReadWith(file.Path(), true);
        ASSERT_TRUE(one.ok);
        EXPECT_EQ(two, one);
    }
    EXPECT_GT(cut, 100) << "most logs are cut in two";
}

TEST(TwoCores, TheCutFollowsATerminatorLine)
{
    struct Case {
        const char* name;
        std::string log;
        std::optional<std::uint64_t> cut;
    };
    const std::string half(100, 'a');
    const std::vector<Case> cases = {
        {"plain", half + "\n.\nrest\n", half.size() + 3},
        {"CRs around the dot", half + "\n\r.\r\r\nrest\n", half.size() + 6},
        {"dot with a blank is no terminator", half + "\n. \nrest\n", std::nullopt},
        {"two dots", half + "\n..\nrest\n", std::nullopt},
        {"none after the middle", ".\n" + half, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutils::TempFile file(c.log);
        EXPECT_EQ(readers::FindBeckySplit(file.Path(), c.log.size()), c.cut);
    }
}

// A read that fails in the second half fails the whole read, as it does in
// one reading; a cancel stops both halves.
TEST(TwoCores, FailureAndCancel)
{
    std::string log;
    for (int i = 0; i < 2000; ++i)
        log += "Subject: s\nDate: Thu, 10 Sep 1998 23:46:48 +0900\nMessage-Id: <m" + std::to_string(i) +
               ">\n\nbody\n.\n";
    testutils::TempFile file(log);
    platform::FailLogFileReads(file.Path(), log.size() * 3 / 4);
    const Outcome one = ReadWith(file.Path(), false);
    const Outcome two = ReadWith(file.Path(), true);
    platform::FailLogFileReads("", 0);
    EXPECT_FALSE(two.ok);
    EXPECT_TRUE(two.mails.empty());
    EXPECT_EQ(two, one);

    // A byte 26 in the first half ends the text there: the second half's
    // mails do not count.
    std::string ended = log;
    ended.insert(log.size() / 4, "\x1a");
    testutils::TempFile endedFile(ended);
    const Outcome byte26 = ReadWith(endedFile.Path(), true);
    EXPECT_LT(byte26.mails.size(), 1000u);
    EXPECT_EQ(byte26, ReadWith(endedFile.Path(), false));

    WorkProgress cancelled;
    cancelled.Cancel();
    EXPECT_THROW(ReadWith(file.Path(), true, &cancelled), WorkCancelled);
    EXPECT_EQ(ReadWith(file.Path(), true).mails.size(), 2000u);
}

}  // namespace
