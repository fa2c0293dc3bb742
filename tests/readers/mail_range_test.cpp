// Every mail knows where it stands in its log: the bytes of its range, read
// alone, give the same mail again, and the range ends at its terminator.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ReaderFixtures.h"
#include "readers/becky.h"
#include "readers/note.h"

namespace {

// The seven texts of one mail, compared together through the defaulted ==, so a difference in any
// one field fails the check.
struct Texts {
    std::string subject, date, from, body, id, inReplyTo, references;
    bool operator==(const Texts&) const = default;
};

// Copies each text of a read mail into owned strings, so the result outlives the reader that
// produced it; Read destroys its reader before it returns.
Texts TextsOf(const MailLoginfo& m)
{
    return {std::string(m.Subject), std::string(m.Date),      std::string(m.From),      std::string(m.Body),
            std::string(m.MessageId), std::string(m.InReplyTo), std::string(m.References)};
}

// Reads bytes with a fresh reader of the given kind; the mails' texts and ranges.
template <typename Reader>
std::vector<std::pair<Texts, std::pair<std::uint64_t, std::uint64_t>>> Read(const std::string& bytes)
{
    // Writes the bytes to a temporary file and reads them with a new reader, so nothing carries
    // over between calls; the stamp size must equal the byte count, which shows that the whole
    // input was seen.
    testutils::TempFile f(bytes);
    Reader reader;
    EXPECT_TRUE(reader.Read(f.Path()));
    EXPECT_EQ(reader.Stamp.Size, bytes.size());
    std::vector<std::pair<Texts, std::pair<std::uint64_t, std::uint64_t>>> out;
    for (const MailLoginfo& m : reader.Mails)
        out.push_back({TextsOf(m), {m.RangeStart, m.RangeEnd}});
    return out;
}

// Each mail's range holds that mail: read alone it gives the same texts.
template <typename Reader>
void ExpectRangesHoldTheirMails(const std::string& log)
{
    const auto mails = Read<Reader>(log);
    // last is the end of the previous range: a later range may start after it, leaving a gap for
    // bytes no mail took, but never before it.
    std::uint64_t last = 0;
    for (const auto& [texts, range] : mails) {
        ASSERT_LE(range.first, range.second);
        ASSERT_LE(range.second, log.size());
        ASSERT_GE(range.first, last) << "ranges in file order, not overlapping";
        last = range.second;
        // The range, cut out and read by itself, must give exactly one mail, and that mail's texts
        // must match those read from the whole log.
        const auto alone = Read<Reader>(log.substr(range.first, range.second - range.first));
        ASSERT_EQ(alone.size(), 1u) << "range " << range.first << ".." << range.second;
        EXPECT_EQ(alone[0].first, texts);
    }
}

TEST(MailRange, BeckyShapes)
{
    const std::string mail = "Subject: s\nDate: Thu, 10 Sep 1998 23:46:48 +0900\nMessage-Id: <a>\n\nbody\n.\n";
    struct Case {
        const char* name;
        std::string log;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    };
    const std::string crlf = ToCrLf(mail);
    const std::string longLine = "Subject: s\nDate: Thu, 10 Sep 1998 23:46:48 +0900\nMessage-Id: <a>\n\n" +
                                 std::string(9000, 'x') + "\n.\n";
    const std::string noId = "Subject: x\nDate: Thu, 10 Sep 1998 23:46:48 +0900\n\nlost\n.\n";
    // In the expected ranges, a mail without Message-Id is dropped and the next range starts after
    // its bytes, and a tail with no terminator gives no mail. After byte 26 the second copy is
    // never read, so only one range remains. The 9000-byte body line is read in pieces but still
    // lies inside one range.
    const std::vector<Case> cases = {
        {"one mail", mail, {{0, mail.size()}}},
        {"two mails", mail + mail, {{0, mail.size()}, {mail.size(), 2 * mail.size()}}},
        {"CR LF line ends counted", crlf + crlf, {{0, crlf.size()}, {crlf.size(), 2 * crlf.size()}}},
        {"a dropped mail's bytes are before the next one's start",
         noId + mail,
         {{noId.size(), noId.size() + mail.size()}}},
        {"last terminator without line feed", mail.substr(0, mail.size() - 1), {{0, mail.size() - 1}}},
        {"unterminated tail left out", mail + "Subject: t\n", {{0, mail.size()}}},
        {"byte 26 ends the file", mail + "\x1a" + mail, {{0, mail.size()}}},
        {"a long line in pieces", longLine, {{0, longLine.size()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is checked twice: its ranges against the table, then each range read again
        // alone.
        const auto mails = Read<becky>(c.log);
        std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
        for (const auto& m : mails)
            ranges.push_back(m.second);
        EXPECT_EQ(ranges, c.ranges);
        ExpectRangesHoldTheirMails<becky>(c.log);
    }
}

TEST(MailRange, NotesShapes)
{
    const std::string doc = "Subject: s\nPostedDate: 03/02/03 9:12\nFrom: a\n$Revisions: x\nbody\n\f\n";
    // head has no $Revisions line, so it is not a document and its bytes lie before the first
    // range.
    const std::string head = "Subject: not a document\n\f\n";
    const std::string tail = "Subject: t\nPostedDate: 03/02/04 9:12\n$Revisions: x\nend of file\n";
    const auto mails = Read<note>(head + doc + ToCrLf(doc) + tail);
    ASSERT_EQ(mails.size(), 3u);
    // a is where the first document starts, after head; b and c follow by the sizes of the plain
    // copy and of the longer CR LF copy.
    const std::uint64_t a = head.size(), b = a + doc.size(), c = b + ToCrLf(doc).size();
    EXPECT_EQ(mails[0].second, std::make_pair(a, b));
    EXPECT_EQ(mails[1].second, std::make_pair(b, c));
    EXPECT_EQ(mails[2].second, std::make_pair(c, c + tail.size())) << "the end of the file closes the last one";
    ExpectRangesHoldTheirMails<note>(head + doc + ToCrLf(doc) + tail);
}

// Random logs of lines that are headers, bodies, terminators, CR LF, long
// lines and NUL bytes: every range holds its mail.
TEST(MailRange, RandomLogs)
{
    // A fixed seed makes every round reproducible; each log gets 20 to 219 lines picked with
    // replacement, so terminators, blank lines and ids can fall anywhere.
    std::mt19937 random(20261217);
    const std::vector<std::string> beckyLines = {
        "Subject: s\n", "Date: Thu, 10 Sep 1998 23:46:48 +0900\n", "Message-Id: <m1>\n", "Message-Id: <m2>\n",
        "In-Reply-To: <m1>\n", "From: f\n", "To: t\n", "\n", "body\r\n", ".\n", ".\r\n", ". \n", "..\n",
        std::string(5000, 'y') + "\n", std::string("nul\0after\n", 10), "X-Mailer: x\n"};
    const std::vector<std::string> noteLines = {"Subject: s\n", "PostedDate: 03/02/03 9:12\n", "From: f\n",
                                                "$Revisions: r\n", "text\n", "\f\n", "\f\r\n", "BlindCopyTo: b\n",
                                                std::string(5000, 'z') + "\n", "\n"};
    for (int round = 0; round < 60; ++round) {
        std::string becky_log, note_log;
        const int lines = 20 + static_cast<int>(random() % 200);
        for (int i = 0; i < lines; ++i) {
            becky_log += beckyLines[random() % beckyLines.size()];
            note_log += noteLines[random() % noteLines.size()];
        }
        SCOPED_TRACE(round);
        ExpectRangesHoldTheirMails<becky>(becky_log);
        ExpectRangesHoldTheirMails<note>(note_log);
    }
}

}  // namespace
