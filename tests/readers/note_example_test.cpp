/*
 * Reads the shipped sample export with the note reader and checks the result: type detection, then
 * seven mails in file order with their decoded items. It then checks the thread order, depths and
 * thread numbers that MakeThread assigns, and the hit sets of successive searches. Both tests read
 * the same file separately, so the first test's expectations describe the mails before threading
 * and the second test's describe them after.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "readers/LogType.h"
#include "readers/note.h"

// examples/notes-sample.txt, written by tools/make_notes_example.py:
// seven documents in three threads, Shift-JIS, CR LF, NUL-separated
// additional headers with id headers in several spellings.
namespace {

// Built from a directory macro given at compile time, so the test reads the sample where it lies.
const std::string kSample = std::string(TAVIX_EXAMPLES_DIR) + "/notes-sample.txt";

// Takes the word by value and hands Serch that copy's buffer, returning the count Serch gives.
int Search(mailcut& log, std::string word, int mode) { return log.Serch(word.data(), mode); }

}  // namespace

TEST(NotesSample, IsRecognisedAndRead)
{
    EXPECT_EQ(serch_log_type(kSample.c_str()), note_log_type);
    note log;
    ASSERT_TRUE(log.Read(kSample));
    ASSERT_EQ(log.Mails.size(), 7u);

    const MailLoginfo& first = log.Mails.front();
    EXPECT_EQ(first.Subject, "\x89\xEF\x8B" "c\x82\xCC\x93\xFA\x92\xF6\x82\xC9\x82\xC2\x82\xA2\x82\xC4");
    EXPECT_EQ(first.Date, "1998/09/08 10:15:00");
    EXPECT_EQ(first.MessageId, "19980908101500.A001@mail.example.co.jp");
    EXPECT_EQ(first.InReplyTo, "");
    EXPECT_EQ(first.References, "");
    // Items before "$Revisions:" never reach the body; CRs are gone.
    EXPECT_EQ(first.Body.find("BlindCopyTo"), std::string::npos);
    EXPECT_EQ(first.Body.find("SendTo"), std::string::npos);
    EXPECT_EQ(first.Body.find('\r'), std::string::npos);

    // Mails is walked with std::next, so the sixth mail is reached by stepping five places from
    // the front.
    const MailLoginfo& sixth = *std::next(log.Mails.begin(), 5);
    EXPECT_EQ(sixth.Subject, "Re: \x90V\x90\xBB\x95i\x82\xCC\x8E\x91\x97\xBF\x91\x97\x95t");
    EXPECT_EQ(sixth.From, " \x88\xC9\x93\xA1 \x8C\x92 <ito@example.co.jp>");
    EXPECT_EQ(sixth.Date, "2003/01/11 09:05:12");  // two-digit year 03
    // "MESSAGE-ID" and "IN-REPLY-TO" spellings, after NUL bytes.
    EXPECT_EQ(sixth.MessageId, "20030111090512.F006@mail.example.co.jp");
    EXPECT_EQ(sixth.InReplyTo, "20030110140000.E005@mail.example.co.jp");
    EXPECT_NE(sixth.Body.find("\x8E\x91\x97\xBF\x82\xF0\x8E\xF3\x82\xAF\x8E\xE6\x82\xE8\x82\xDC\x82\xB5\x82\xBD\x81"
                              "B\x82\xA0\x82\xE8\x82\xAA\x82\xC6\x82\xA4\x82\xB2\x82\xB4\x82\xA2\x82\xDC\x82\xB7\x81"
                              "B\n"),
              std::string::npos);

    // Dates in storage order: Read keeps file order, not date order, as the fourth date is earlier
    // than the third.
    std::vector<std::string> dates;
    for (const MailLoginfo& m : log.Mails)
        dates.emplace_back(m.Date);
    EXPECT_EQ(dates, (std::vector<std::string>{"1998/09/08 10:15:00", "1998/09/08 11:02:13", "1998/09/09 09:30:44",
                                               "1998/09/08 15:30:00", "2003/01/10 14:00:00", "2003/01/11 09:05:12",
                                               "1999/12/31 23:59:59"}));
}

TEST(NotesSample, ThreadsAndSearch)
{
    note log;
    ASSERT_TRUE(log.Read(kSample));
    log.MakeThread();
    std::vector<std::string> order;
    std::vector<int> depth, thread;
    for (const MailLoginfo& m : log.Mails) {
        // Characters 15 to 18 of each id, after 14 digits and a dot, give the short tag, such as
        // A001.
        order.emplace_back(m.MessageId.substr(15, 4));
        depth.push_back(m.Depth);
        thread.push_back(m.ThreadNo);
    }
    // After MakeThread, replies follow their parents: depth 0 marks a root, and the three roots
    // give thread numbers 1 to 3.
    EXPECT_EQ(order, (std::vector<std::string>{"A001", "D004", "B002", "C003", "G007", "E005", "F006"}));
    EXPECT_EQ(depth, (std::vector<int>{0, 1, 1, 2, 0, 0, 1}));
    EXPECT_EQ(thread, (std::vector<int>{1, 1, 1, 1, 2, 3, 3}));

    EXPECT_EQ(Search(log, "\x83\x5C\x83t\x83g", SerchNew), 1);  // a word with a 0x5C trail byte
    // Hits holds thread numbers: SerchNew replaces the set, SerchOr adds to it, and SerchAnd keeps
    // only the threads already in it; each call here returns the set's size.
    EXPECT_EQ(log.Hits, (std::set<int>{1}));
    EXPECT_EQ(Search(log, "TAVIX", SerchOr), 2);
    EXPECT_EQ(log.Hits, (std::set<int>{1, 3}));
    EXPECT_EQ(Search(log, "\x95\xB6\x8E\x9A\x89\xBB\x82\xAF", SerchAnd), 1);  // only in thread 3
    EXPECT_EQ(log.Hits, (std::set<int>{3}));
    EXPECT_EQ(Search(log, "example.co.jp", SerchNew), 3);  // every From
}
