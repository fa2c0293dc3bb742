// The short way through single-part plain-text mail gives exactly what
// GMime's objects give, and leaves every other shape to them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "message/MailAddresses.h"
#include "message/MimeMail.h"
#include "message/PlainMail.h"
#include "message/StoredMail.h"
#include "readers/becky.h"

namespace {

std::string Describe(const message::ShownMail& m)
{
    // Flattens every field compared into one string, so a mismatch prints a readable difference;
    // the From, To and Cc lists are parted by " |", and an address with no name shows as
    // {}<address>.
    std::string out = "subject[" + m.subject + "] date[" + m.date + "] text[" + m.text + "]";
    for (const auto* list : {&m.from, &m.to, &m.cc}) {
        out += " |";
        for (const message::MailAddress& a : *list)
            out += " {" + a.name + "}<" + a.address + ">";
    }
    out += " attachments " + std::to_string(m.attachments.size());
    return out;
}

void ExpectSameAsGMime(const std::string& mail)
{
    // ReadMimeMail may take the short way, while ReadMimeMailByGMime always goes through GMime;
    // operator== then also covers anything Describe leaves out, such as the details of each
    // attachment.
    const message::ShownMail quick = message::ReadMimeMail(mail);
    const message::ShownMail full = message::ReadMimeMailByGMime(mail);
    EXPECT_EQ(Describe(quick), Describe(full));
    EXPECT_TRUE(quick == full);
}

TEST(PlainMail, TakesPlainTextAndGivesWhatGMimeGives)
{
    const std::string sjisBody = "\x93\xfa\x96\x7b\x8c\xea\r\n";  // 日本語 in code page 932
    struct Case {
        const char* name;
        std::string mail;
        bool shortWay;  // whether the short way takes it
    };
    // Each case states whether ReadPlainMail takes the mail, but ExpectSameAsGMime runs either
    // way. Declined shapes include transfer encodings beyond 7bit and 8bit, types other than
    // text/plain, RFC 2231 or commented parameters, a repeated Content-Type, a lone CR and
    // malformed header lines.
    const std::vector<Case> cases = {
        {"no MIME headers", "From: Taro <t@x.jp>\r\nSubject: hi\r\n\r\nbody\r\n", true},
        {"Shift_JIS with MIME-Version",
         "From: \"\x92\x86\x91\xba\" <n@x.jp>\r\nTo: a@x.jp, \"B b\" <b@x.jp>\r\nCc: c@x.jp\r\n"
         "Subject: \x93\xfa\x96\x7b\r\nDate: Mon, 3 Feb 2003 09:12:34 +0900\r\nMIME-Version: 1.0\r\n"
         "Content-Type: text/plain; charset=Shift_JIS\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + sjisBody,
         true},
        {"ISO-2022-JP, quoted charset, spaces round '='",
         "Subject: =?ISO-2022-JP?B?GyRCRnxLXDhsGyhC?=\nContent-Type: Text/Plain ; charset = \"ISO-2022-JP\"\n"
         "Content-Transfer-Encoding: 7BIT\n\n\x1b$BF|K\\8l\x1b(B\n",
         true},
        {"folded subject and addresses",
         "Subject: a long\r\n\tsubject\r\nTo: one@x.jp,\r\n two@x.jp\r\nContent-Type: text/plain;\r\n"
         " charset=us-ascii\r\n\r\ntext",
         true},
        {"lower-case names, second From ignored",
         "from: first@x.jp\nFROM: second@x.jp\nsubject: s\n\nx\n\n\n\n", true},
        {"group and bare name", "To: team: a@x.jp, b@x.jp;, Just A Name\n\nx\n", true},
        {"empty body", "Subject: nothing\n\n", true},
        {"8-bit subject without encoding", "Subject: caf\xc3\xa9\n\n\xe6\x97\xa5\n", true},
        {"format=flowed parameter", "Content-Type: text/plain; format=flowed; charset=utf-8\n\nx\n", true},
        {"base64", "Content-Type: text/plain\nContent-Transfer-Encoding: base64\n\n5pel5pys6Kqe\n", false},
        {"quoted-printable", "Content-Transfer-Encoding: quoted-printable\n\ncaf=C3=A9\n", false},
        {"html", "Content-Type: text/html\n\n<p>x</p>\n", false},
        {"multipart",
         "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\nx\n--b--\n", false},
        {"disposition", "Content-Disposition: attachment; filename=a.txt\n\nx\n", false},
        {"RFC 2231 charset", "Content-Type: text/plain; charset*=utf-8''x\n\nx\n", false},
        {"comment in type", "Content-Type: text/plain (note); charset=utf-8\n\nx\n", false},
        {"two types", "Content-Type: text/plain\nContent-Type: text/html\n\nx\n", false},
        {"lone CR in the header", "Subject: a\rb\n\nx\n", false},
        {"no header end", "Subject: x\n", false},
        {"starts with an empty line", "\nSubject: x\n\nbody\n", false},
        {"line without a colon", "Subject: x\nnot a header\n\nbody\n", false},
        {"space before the colon", "Subject : x\n\nbody\n", false},
        {"mbox From line", "From x@y Mon Feb  3 09:12:34 2003\nSubject: x\n\nbody\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // has_value tells whether the short way accepted the mail.
        EXPECT_EQ(message::ReadPlainMail(c.mail).has_value(), c.shortWay);
        ExpectSameAsGMime(c.mail);
    }
}

// A bare address is read the short way, as GMime reads it; the rest goes
// to GMime.
TEST(PlainMail, AddressValues)
{
    // Well-formed bare addresses, with folding whitespace and line ends around them, stand beside
    // forms that the short parser must give up on: dot and hyphen edge cases, domain literals,
    // quoted local parts, comments, angle brackets, lists, 8-bit bytes and the empty string.
    const std::vector<std::string> values = {
        " sato@example.co.jp\r\n", "\ta.b-c+d@x-y.example\n", "first.last@example.jp", " x@y\r\n",
        "a..b@example.jp", ".a@example.jp", "a.@example.jp", "a@example..jp", "a@.example.jp", "a@",
        "@example.jp", "a@b@c", "a@[192.0.2.1]", "a b@example.jp", "a@example.jp,", "a@example.jp\r\n b@x.jp",
        "\"q\"@example.jp", "a@example.jp (comment)", "<a@example.jp>", "A@EXAMPLE.JP", "a@xn--ls8h.example",
        "a@example.jp.", "a@-example.jp", "\xe6\x97\xa5@example.jp", "",
    };
    for (const std::string& v : values) {
        SCOPED_TRACE(v);
        // Only equality is asserted, so whichever parser takes a value, both must give the same
        // list.
        EXPECT_EQ(message::ParseAddresses(v), message::ParseAddressesByGMime(v));
    }
}

// Every mail of the example logs, whatever way it takes.
TEST(PlainMail, ExampleLogsShowAsThroughGMime)
{
    // taken counts the mails that the short way accepted, out of all the mails read.
    int taken = 0, mails = 0;
    for (const char* name : {"becky-sample1.log", "becky-sample2.log", "becky-encodings.log", "becky-mime.log",
                             "becky-search.log"}) {
        SCOPED_TRACE(name);
        // TAVIX_EXAMPLES_DIR is a macro naming the directory that holds the example logs.
        const std::string path = std::string(TAVIX_EXAMPLES_DIR) + "/" + name;
        // The whole file is read as raw bytes, so each record's offsets slice it exactly as the
        // reader counted them.
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        const std::string bytes = all.str();
        becky log;
        ASSERT_TRUE(log.Read(path));
        for (const MailLoginfo& record : log.Mails) {
            // The range includes the mail's end marker; WithoutTerminator, given the same true
            // flag that marks becky logs in the stored-mail tests, cuts it off before the mail is
            // parsed.
            const std::string_view stored = message::WithoutTerminator(
                std::string_view(bytes).substr(record.RangeStart, record.RangeEnd - record.RangeStart), true);
            const std::string mail(stored);
            taken += message::ReadPlainMail(mail).has_value() ? 1 : 0;
            ++mails;
            ExpectSameAsGMime(mail);
        }
    }
    // Both bounds hold: more than 10 mails take the short way and at least one does not, so the
    // example logs exercise both paths.
    EXPECT_GT(taken, 10) << "of " << mails;
    EXPECT_LT(taken, mails);
}

}  // namespace
