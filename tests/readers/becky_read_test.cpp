/*
 * Drives the becky reader over byte strings and checks which mails it stores and what ends up in
 * each field. ReadBytes writes the bytes to a TempFile, reads them with a reader from KeptReader
 * and copies out Mails; Mail builds a complete record and Ids lists the Message-Ids so whole
 * results compare as one vector. Most tests are case tables run under SCOPED_TRACE.
 * MessageRecorder catches the broken-id message so a test can count how often it is shown. Some
 * tests call Read or ParseLine on their own reader to check appending across files and the state
 * kept between lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ReaderFixtures.h"
#include "readers/becky.h"

namespace {

using namespace std::string_literals;

// Each call takes a new reader that lives to the end of the run, because the copied MailLoginfo
// records keep their texts in the reader's arena; a reader on the stack would leave the returned
// records pointing at freed text.
std::vector<MailLoginfo> ReadBytes(const std::string& bytes)
{
    // The file is removed when f goes out of scope at return, and Read has finished with it by
    // then.
    TempFile f(bytes);
    becky& reader = KeptReader<becky>();
    // EXPECT rather than ASSERT, so a failed read still returns whatever Mails holds instead of
    // leaving the helper early.
    EXPECT_TRUE(reader.Read(f.path()));
    return {reader.Mails.begin(), reader.Mails.end()};
}

// A complete mail with the given extra lines between its headers and body.
std::string Mail(const std::string& id, const std::string& extra = "", const std::string& body = "text\n")
{
    // Date and Message-Id are always present, so the mail is stored. The extra lines come before
    // the blank line, so they are still read as headers. E.g. Mail("b") yields a mail whose Body
    // is "\ntext\n": the blank line that ends the headers starts the body, and the final dot line
    // is not part of it.
    return "Subject: s-" + id + "\nDate: Thu, 10 Sep 1998 23:46:48 +0900\nMessage-Id: <" + id + ">\n" + extra +
           "\n" + body + ".\n";
}

// Copies each MessageId into a std::string in stored order, so a result compares directly against
// a V list.
std::vector<std::string> Ids(const std::vector<MailLoginfo>& mails)
{
    std::vector<std::string> ids;
    for (const MailLoginfo& m : mails)
        ids.emplace_back(m.MessageId);
    return ids;
}

using V = std::vector<std::string>;

}  // namespace

// A mail with every taken header. Values keep the blank after the colon, the id loses its angle
// brackets, Date becomes the sortable key that MakeDate gives, and the body starts with the blank
// line that ended the headers.
TEST(BeckyRead, OneCompleteMail)
{
    const auto mails = ReadBytes(
        "Subject: Hello\nFrom: Taro <taro@example.jp>\nDate: Tue, 08 Sep 1998 23:46:48 +0900\n"
        "Message-Id: <abc@example.jp>\n\nline one\nline two\n.\n");
    ASSERT_EQ(mails.size(), 1u);
    const MailLoginfo& m = mails[0];
    EXPECT_EQ(m.Subject, " Hello");  // leading blanks are kept
    EXPECT_EQ(m.From, " Taro <taro@example.jp>");
    EXPECT_EQ(m.Date, "1998/09/08 23:46:48");
    EXPECT_EQ(m.MessageId, "abc@example.jp");
    EXPECT_EQ(m.Body, "\nline one\nline two\n");
    EXPECT_EQ(m.InReplyTo, "");
    EXPECT_EQ(m.References, "");
    // Reading alone leaves Depth and ThreadNo at zero; they are only set once threads are built.
    EXPECT_EQ(m.Depth, 0);
    EXPECT_EQ(m.ThreadNo, 0);
}

TEST(BeckyRead, StoredOnlyWithMessageIdAndDate)
{
    // A mail is stored at its terminator only when both a Date line and a Message-Id line were
    // taken, wherever they stand in the mail; even empty values count. With either one missing,
    // the terminator drops the mail.
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t want;
    } cases[] = {
        {"both", "Date: 1 Jan 1999 0:00\nMessage-Id: <a>\n.\n", 1},
        {"no Message-Id", "Subject: x\nDate: 1 Jan 1999 0:00\n\nbody\n.\n", 0},
        {"no Date", "Subject: x\nMessage-Id: <a>\n\nbody\n.\n", 0},
        {"empty values still count as taken", "Date:\nMessage-Id:\n.\n", 1},
        {"headers inside the body count", "\nbody\nMessage-Id: <a>\nDate: 1 Jan 1999 0:00\n.\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadBytes(c.bytes).size(), c.want);
    }
}

TEST(BeckyRead, HeaderTaking)
{
    // The cases show the rules for the header part. A line that is neither a taken nor an ignored
    // header starts the body, and so does a continuation line. A second Subject or From line is
    // body text. A second References line spelled exactly as the first is dropped, but spelled in
    // other letter case it starts the body. A Subject found in the body of a mail without one is
    // taken out of the body. Ignored names match exactly, letter case included.
    struct Case {
        const char* name;
        std::string headers;  // lines before the standard Date and Message-Id lines
        std::string rest;     // lines after them, up to the terminator
        std::string subject, from, inReplyTo, references, body;
    } cases[] = {
        {"first subject wins, a second starts the body", "Subject: one\nSubject: two\n", "", " one", "", "", "",
         "Subject: two\n"},
        {"first From wins", "From: a\n", "From: b\n", "", " a", "", "", "From: b\n"},
        {"references keeps the first of three ids", "References: <r1> <r2>\n <r3>\n", "", "", "", "", "r1",
         " <r3>\n"},
        {"second References before the body is dropped", "References: <r1>\nReferences: <r2>\n", "", "", "", "", "r1",
         ""},
        {"second REFERENCES: starts the body", "References: <r1>\nREFERENCES: <r2>\n", "", "", "", "", "r1",
         "REFERENCES: <r2>\n"},
        {"in-reply-to", "In-Reply-To: <p@x> (your mail)\n", "", "", "", "p@x", "", ""},
        {"subject in the body of a mail without one", "", "\nbody\nSubject: late\nmore\n", " late", "", "", "",
         "\nbody\nmore\n"},
        {"subject in the body after one was taken", "Subject: early\n", "\nSubject: late\n", " early", "", "", "",
         "\nSubject: late\n"},
        {"X- before the body is dropped", "X-Mailer: m\n", "\nbody\nX-Mailer: m\n", "", "", "", "",
         "\nbody\nX-Mailer: m\n"},
        {"ignored names are exact: lower-case x- starts the body", "x-mailer: m\n", "", "", "", "", "",
         "x-mailer: m\n"},
        {"Received covers longer names", "Received: a\nReceivedBy: b\nReturn-Path: <z>\n", "", "", "", "", "", ""},
        {"Status:R only", "Status:RO\nStatus:O\n", "", "", "", "", "", "Status:O\n"},
        {"To: and Reply-To: dropped, Cc: starts the body", "To: a\nReply-To: b\nCc: c\nTo: d\n", "", "", "", "", "",
         "Cc: c\nTo: d\n"},
        {"a blank line starts the body, ignored names after it are text", "\nMIME-Version: 1.0\n", "", "", "", "",
         "", "\nMIME-Version: 1.0\n"},
        {"a continuation line starts the body", "Received: a\n\tby b\nX-Y: z\n", "", "", "", "", "",
         "\tby b\nX-Y: z\n"},
        {"empty value after the name", "Subject:\nFrom:\n", "", "", "", "", "", ""},
    };
    // The cases' lines go before the fixed Date and Message-Id lines and their rest goes after
    // them, so a case can test both header order and text that follows the headers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mails =
            ReadBytes(c.headers + "Date: 1 Jan 1999 0:00\nMessage-Id: <m>\n" + c.rest + ".\n");
        ASSERT_EQ(mails.size(), 1u);
        EXPECT_EQ(mails[0].Subject, c.subject);
        EXPECT_EQ(mails[0].From, c.from);
        EXPECT_EQ(mails[0].InReplyTo, c.inReplyTo);
        EXPECT_EQ(mails[0].References, c.references);
        EXPECT_EQ(mails[0].Body, c.body);
        // Every case also checks the id, so a case whose lines broke the Message-Id line would
        // fail here too.
        EXPECT_EQ(mails[0].MessageId, "m");
    }
}

// Taken names match in any letter case, unlike the ignored names, which HeaderTaking shows to
// match only exactly.
TEST(BeckyRead, TakenHeaderNamesIgnoreLetterCase)
{
    const auto mails = ReadBytes(
        "SUBJECT: a\nfrom: b\ndate: Thu, 10 Sep 1998 23:46:48 +0900\nMessage-ID: <id>\nIn-reply-to: <p>\n"
        "REFERENCES: <r>\n\nbody\n.\n");
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].Subject, " a");
    EXPECT_EQ(mails[0].From, " b");
    EXPECT_EQ(mails[0].Date, "1998/09/10 23:46:48");
    EXPECT_EQ(mails[0].MessageId, "id");
    EXPECT_EQ(mails[0].InReplyTo, "p");
    EXPECT_EQ(mails[0].References, "r");
    EXPECT_EQ(mails[0].Body, "\nbody\n");
}

TEST(BeckyRead, ExtractId)
{
    // The id is the text between the first < after the name and the next >. The name is found
    // anywhere in the line, in any letter case. E.g. "a>b<c>" gives "c", because the > before the
    // < is passed over. A line with no < gives "", as does "<>" or a line whose name differs.
    struct Case {
        const char* line;
        const char* name;
        const char* want;
    } cases[] = {
        {"Message-Id: <x@y>\n", "Message-Id:", "x@y"},
        {"Message-ID: <x>\n", "Message-Id:", "x"},
        {"message-id:<x>", "Message-Id:", "x"},
        {"<before> Message-Id: <after>", "Message-Id:", "after"},
        {"References: <a> <b> <c>\n", "References:", "a"},
        {"Message-Id: x@y\n", "Message-Id:", ""},
        {"In-Reply-To: <p>\n", "Message-Id:", ""},
        {"Message-Id: <>\n", "Message-Id:", ""},
        {"Message-Id: a>b<c>\n", "Message-Id:", "c"},
    };
    becky reader;
    MessageRecorder rec;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(reader.ExtractId(c.line, c.name), c.want);
    }
    // No well-formed or bracketless case showed a message; only a < with no closing > does, once
    // for that call.
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_EQ(reader.ExtractId("Message-Id: <broken\n", "Message-Id:"), "");
    EXPECT_EQ(rec.messages, V{"これはだめ"});
}

// Each id line with a < but no > shows the message once, its field stays empty and the mail is
// stored all the same. A second Message-Id line is body text and is never parsed, so it shows
// nothing.
TEST(BeckyRead, BrokenIdShowsTheMessageOncePerLine)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t messages;
        const char* messageId;  // of the stored mail
    } cases[] = {
        {"Message-Id without >", "Date: 1 Jan 1999 0:00\nMessage-Id: <abc\n.\n", 1, ""},
        {"two broken id lines", "Date: 1 Jan 1999 0:00\nMessage-Id: <a\nIn-Reply-To: <b\n.\n", 2, ""},
        {"broken References", "Date: 1 Jan 1999 0:00\nMessage-Id: <a>\nReferences: <r1 <r2\n.\n", 1, "a"},
        {"a second, taken name is body text", "Date: 1 Jan 1999 0:00\nMessage-Id: <a>\nMessage-Id: <b\n.\n", 0,
         "a"},
        {"without brackets no message", "Date: 1 Jan 1999 0:00\nMessage-Id: abc\n.\n", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A recorder for each case, so message counts do not add up across cases.
        MessageRecorder rec;
        const auto mails = ReadBytes(c.bytes);
        EXPECT_EQ(rec.messages, V(c.messages, "これはだめ"));
        ASSERT_EQ(mails.size(), 1u);  // the mail is stored all the same
        EXPECT_EQ(mails[0].MessageId, c.messageId);
        EXPECT_EQ(mails[0].InReplyTo, "");
        EXPECT_EQ(mails[0].References, "");
    }
}

TEST(BeckyRead, Terminators)
{
    const std::string head = "Date: 1 Jan 1999 0:00\nMessage-Id: <a>\n\n";
    // Only a line that is exactly a dot, once CRs are dropped, ends a mail. The last dot may end
    // the file or be followed by byte 26, which ends reading, so mail b after it is never read. A
    // NUL after a dot hides the rest of that line, its LF included, so "." joins the body and the
    // next dot line ends the mail. With 4095 y's, the line is cut after 4095 bytes, and the
    // remaining ".\n" is read as a line of its own that ends the mail.
    struct Case {
        const char* name;
        std::string bytes;
        V ids;
        std::string firstBody;
    } cases[] = {
        {"exact dot ends the mail", head + "x\n.\n", {"a"}, "\nx\n"},
        {"dot blank and two dots are body text", head + ". \n..\n.x\n.\n", {"a"}, "\n. \n..\n.x\n"},
        {"dot after a CR is still a dot line", head + "x\r\n.\r\n", {"a"}, "\nx\n"},
        {"last dot without LF ends its mail", head + "x\n.", {"a"}, "\nx\n"},
        {"last dot then byte 26", head + "x\n.\x1a" + Mail("b"), {"a"}, "\nx\n"},
        {"last dot, CR, byte 26", head + "x\n.\r\x1a", {"a"}, "\nx\n"},
        {"no terminator at all", head + "x\n", {}, ""},
        {"dot then NUL is not a terminator", head + "x\n.\0\n"s + ".\n", {"a"}, "\nx\n."},
        {"mails follow each other directly", Mail("a") + Mail("b") + Mail("c"), {"a", "b", "c"}, "\ntext\n"},
        {"terminator that is the rest of a long line",
         head + std::string(4095, 'y') + ".\n" + Mail("b"), {"a", "b"}, "\n" + std::string(4095, 'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mails = ReadBytes(c.bytes);
        EXPECT_EQ(Ids(mails), c.ids);
        // With no terminator nothing is stored, so there is no body to check.
        if (!mails.empty()) {
            EXPECT_EQ(mails[0].Body, c.firstBody);
        }
    }
}

// The same log in LF and CR LF form yields field-for-field equal mails. The second read shows that
// a CR is dropped anywhere in a line, not only before the LF.
TEST(BeckyRead, CrLfAndLfGiveIdenticalMails)
{
    const std::string lf = "From: a\nSubject: s\nDate: Thu, 10 Sep 1998 23:46:48 +0900\nMessage-Id: <a>\n"
                           "In-Reply-To: <p>\nReferences: <q> <p>\n\nbody 1\n\nbody 2\n.\n" +
                           Mail("b");
    const auto a = ReadBytes(lf);
    const auto b = ReadBytes(ToCrLf(lf));
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Subject, b[i].Subject);
        EXPECT_EQ(a[i].Date, b[i].Date);
        EXPECT_EQ(a[i].From, b[i].From);
        EXPECT_EQ(a[i].Body, b[i].Body);
        EXPECT_EQ(a[i].MessageId, b[i].MessageId);
        EXPECT_EQ(a[i].InReplyTo, b[i].InReplyTo);
        EXPECT_EQ(a[i].References, b[i].References);
    }
    // A carriage return inside a line is dropped from the text too.
    const auto c = ReadBytes("Subject: a\rb\nDate: 1 Jan 1999 0:00\nMessage-Id: <i\rd>\n\nx\ry\n.\n");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].Subject, " ab");
    EXPECT_EQ(c[0].MessageId, "id");
    EXPECT_EQ(c[0].Body, "\nxy\n");
}

TEST(BeckyRead, Byte26EndsTheFile)
{
    // Byte 26 in mid-line ends reading: mail b never reaches its terminator and is not stored, and
    // c after it is never seen.
    const auto mails = ReadBytes(Mail("a") + "Date: 1 Jan 1999 0:00\nMessage-Id: <b>\n\nhalf\x1a" + "way\n.\n" + Mail("c"));
    EXPECT_EQ(Ids(mails), V{"a"});
}

TEST(BeckyRead, LongLinesComeInPieces)
{
    // A long body line is appended piece by piece: all of it arrives.
    const std::string longLine = std::string(3000, 'a') + std::string(3000, 'b') + std::string(3000, 'c') + "\n";
    // 9000 bytes of body line, more than one piece, must arrive whole and in order.
    auto mails = ReadBytes(Mail("a", "", longLine));
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].Body, "\n" + longLine);

    // A long subject line: its first 4095 bytes are the header, the rest is
    // a line of its own that begins the body.
    const std::string subject = "Subject:" + std::string(4087, 's') + "REST\n";
    // "Subject:" is 8 bytes, so with 4087 s's the first piece is 4095 bytes long. "REST\n" is then
    // a line on its own; it is neither a taken nor an ignored name, so it starts the body.
    mails = ReadBytes(subject + "Date: 1 Jan 1999 0:00\nMessage-Id: <a>\n.\n");
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].Subject, std::string(4087, 's'));
    EXPECT_EQ(mails[0].Body, "REST\n");

    // CR bytes do not count against the piece: CR LF gives the same pieces.
    const auto crlf = ReadBytes(ToCrLf(subject + "Date: 1 Jan 1999 0:00\nMessage-Id: <a>\n.\n"));
    ASSERT_EQ(crlf.size(), 1u);
    EXPECT_EQ(crlf[0].Subject, mails[0].Subject);
    EXPECT_EQ(crlf[0].Body, mails[0].Body);
}

TEST(BeckyRead, NulBytesEndTheLinesText)
{
    // Each NUL cuts the rest of its line: "cd", "<b>" and the hidden header text are lost. The
    // third line begins with a NUL, so it reads as an empty line and that blank line starts the
    // body.
    const auto mails = ReadBytes("Subject: ab\0cd\n"s + "Date: 1 Jan 1999 0:00\nMessage-Id: <a>\0<b>\n"s +
                                 "\0X-Hidden: after a NUL the line is empty body text\n"s +
                                 "X-Shown: z\nxy\0zz\nnext\n.\n"s);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].Subject, " ab");
    EXPECT_EQ(mails[0].MessageId, "a");
    // The empty line began the body, so the X- line is text; the NUL line's
    // line feed is not seen, so "xy" runs into the next line.
    EXPECT_EQ(mails[0].Body, "X-Shown: z\nxynext\n");

    // A NUL hides the closing bracket: the id is broken.
    MessageRecorder rec;
    const auto broken = ReadBytes("Date: 1 Jan 1999 0:00\nMessage-Id: <a\0>\n.\n"s);
    EXPECT_EQ(rec.messages, V{"これはだめ"});
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].MessageId, "");
}

TEST(BeckyRead, SecondReadAppends)
{
    // Read appends to Mails without clearing it, so reading file one twice keeps both copies after
    // c.
    TempFile one(Mail("a") + Mail("b"));
    TempFile two(Mail("c"));
    becky reader;
    ASSERT_TRUE(reader.Read(one.path()));
    ASSERT_TRUE(reader.Read(two.path()));
    ASSERT_TRUE(reader.Read(one.path()));
    EXPECT_EQ(Ids({reader.Mails.begin(), reader.Mails.end()}), (V{"a", "b", "c", "a", "b"}));
}

TEST(BeckyRead, UnfinishedMailDoesNotLeakIntoTheNextFile)
{
    // The first file ends inside a mail that has everything but its terminator.
    TempFile one(Mail("a") + "Subject: leaked\nDate: 1 Jan 1999 0:00\nMessage-Id: <unfinished>\n\nbody\n");
    // The second file's first mail has no Message-Id and no Subject.
    TempFile two("Date: 1 Jan 2000 0:00\n\nbody two\n.\nDate: 1 Jan 2000 0:00\nMessage-Id: <c>\n\nc\n.\n");
    // If the unfinished mail's taken Subject, id and body carried over into the second file, the
    // first mail there would be stored under "unfinished". The expectations require per-mail state
    // to start afresh with each Read, so that mail is dropped for lacking a Message-Id.
    becky reader;
    ASSERT_TRUE(reader.Read(one.path()));
    ASSERT_TRUE(reader.Read(two.path()));
    const std::vector<MailLoginfo> mails(reader.Mails.begin(), reader.Mails.end());
    EXPECT_EQ(Ids(mails), (V{"a", "c"}));
    EXPECT_EQ(mails[1].Subject, "");
    EXPECT_EQ(mails[1].Body, "\nc\n");
}

TEST(BeckyRead, FileThatCannotBeOpened)
{
    // A missing path, a directory and /dev/zero each make Read return false, with no mail added,
    // no message shown and no descriptor left open.
    MessageRecorder rec;
    TempFile one(Mail("a"));
    becky reader;
    ASSERT_TRUE(reader.Read(one.path()));
    // Counted after the first successful read, so only the three failing reads are measured.
    const std::size_t fds = OpenDescriptors();
    EXPECT_FALSE(reader.Read("/nonexistent/tavix/log.txt"));
    EXPECT_FALSE(reader.Read(std::filesystem::temp_directory_path().string()));
    EXPECT_FALSE(reader.Read("/dev/zero"));
    EXPECT_EQ(OpenDescriptors(), fds);
    EXPECT_EQ(reader.Mails.size(), 1u);
    EXPECT_TRUE(rec.messages.empty());
}

TEST(BeckyRead, EmptyFileReadsNoMail)
{
    // An empty file is a successful read that stores nothing and records no Hits.
    TempFile f("");
    becky reader;
    EXPECT_TRUE(reader.Read(f.path()));
    EXPECT_TRUE(reader.Mails.empty());
    EXPECT_TRUE(reader.Hits.empty());
}

TEST(BeckyRead, ParseLineOnItsOwn)
{
    // Lines fed one at a time build the same state Read builds; nothing is stored until the dot
    // line.
    becky reader;
    reader.ParseLine("Date: 1 Jan 1999 0:00\n");
    reader.ParseLine("Message-Id: <p>\n");
    reader.ParseLine("\n");
    reader.ParseLine("hello\n");
    EXPECT_TRUE(reader.Mails.empty());
    reader.ParseLine(".\n");
    ASSERT_EQ(reader.Mails.size(), 1u);
    EXPECT_EQ(reader.Mails.front().MessageId, "p");
    EXPECT_EQ(reader.Mails.front().Body, "\nhello\n");
}

TEST(BeckyRead, TablesAndDeletionThroughTheBase)
{
    // Deleting a becky through a mailcut pointer relies on the virtual destructor, and the cast
    // below is valid only because becky derives from mailcut.
    static_assert(std::has_virtual_destructor_v<mailcut>);
    static_assert(std::is_base_of_v<mailcut, becky>);
    TempFile f(Mail("a") + Mail("b"));
    std::unique_ptr<mailcut> log = std::make_unique<becky>();
    const becky& b = static_cast<const becky&>(*log);
    EXPECT_EQ(b.TakenHeaders, (V{"Date:", "From:", "Subject:", "In-Reply-To:", "Message-Id:"}));
    EXPECT_EQ(b.ReferencesHeader, V{"References:"});
    ASSERT_EQ(b.MonthNames.size(), 12u);
    // The month table counts from zero, so September is at index 8.
    EXPECT_EQ(b.MonthNames[8], "Sep");
    ASSERT_EQ(b.IgnoredHeaders.size(), 27u);
    EXPECT_EQ(b.IgnoredHeaders.front(), "$Revisions:");
    EXPECT_EQ(b.IgnoredHeaders.back(), "Reply-To:");
    EXPECT_EQ(log->StartMarker, "START FILE READ TAVIX");
    ASSERT_TRUE(log->Read(f.path()));
    EXPECT_EQ(log->Mails.size(), 2u);
    log.reset();  // the sanitizer pass checks that nothing leaks
}
