// What a reader sees of a mail: addresses, subject, date, the text a mail
// program shows and the attachments, for the MIME shapes real mail takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message/Charset.h"
#include "message/HtmlText.h"
#include "message/MimeMail.h"

namespace {

using message::MailAddress;
using message::MailAttachment;
using message::ReadMimeMail;

// Escape sequences that switch an ISO-2022-JP stream into the two-byte set and back; the tests
// wrap 7-bit pairs in them, so each expected Japanese string comes from bytes that the source file
// holds as plain ASCII.
const std::string kJis = "\x1b$B";    // ISO-2022-JP: JIS X 0208 from here
const std::string kAscii = "\x1b(B";  // and back to ASCII

// One mail fed whole to ReadMimeMail, with the text and subject it must give; the loop also
// expects every case to parse and to list no attachments, so a case that yields an attachment
// belongs in the Attachments test instead.
struct TextCase {
    const char* name;
    std::string mail;
    std::string text;      // expected text shown
    std::string subject;   // expected subject
};

TEST(MimeMail, TextShown)
{
    // The display rule is what the text gets when the charset label is missing, unknown or
    // contradicted by the bytes; both fallback cases use the same bytes as the raw code page 932
    // subject case and expect the same テスト. The HTML case shows the parser's shape: title, style
    // and script are dropped, paragraphs are parted by an empty line, br gives a single line end,
    // &amp; becomes & and each list item starts with ・.
    const std::vector<TextCase> cases = {
        {"no MIME at all", "Subject: plain\nFrom: a@example.jp\n\nline one\nline two\n", "line one\nline two\n",
         "plain"},
        {"CR LF line ends become LF", "Subject: crlf\r\n\r\nfirst\r\nsecond\r\n", "first\nsecond\n", "crlf"},
        {"plain chosen over HTML in an alternative",
         "Subject: alt\nMIME-Version: 1.0\nContent-Type: multipart/alternative; boundary=\"b1\"\n\n"
         "--b1\nContent-Type: text/plain; charset=us-ascii\n\nthe plain text\n"
         "--b1\nContent-Type: text/html\n\n<p>the <b>html</b></p>\n--b1--\n",
         "the plain text\n", "alt"},
        {"HTML only, made plain by the HTML parser",
         "Subject: html\nMIME-Version: 1.0\nContent-Type: text/html; charset=utf-8\n\n"
         "<html><head><title>t</title><style>p{}</style></head><body><p>Hello <b>world</b></p>"
         "<p>a&amp;b<br>next</p><script>x()</script><ul><li>one</li><li>two</li></ul></body></html>\n",
         "Hello world\n\na&b\nnext\n\n・one\n・two\n", "html"},
        {"base64 UTF-8",
         "Subject: b64\nMIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\n"
         "Content-Transfer-Encoding: base64\n\n5pel5pys6Kqe\n",
         "日本語\n", "b64"},
        {"quoted-printable Latin-1 with a soft break",
         "Subject: qp\nMIME-Version: 1.0\nContent-Type: text/plain; charset=iso-8859-1\n"
         "Content-Transfer-Encoding: quoted-printable\n\ncaf=E9 a=3Db lo=\nng\n",
         "café a=b long\n", "qp"},
        {"ISO-2022-JP with code page 932 characters",
         "Subject: jis\nMIME-Version: 1.0\nContent-Type: text/plain; charset=ISO-2022-JP\n\n" + kJis +
             "%F%9%H-!!A" + kAscii + "\n",
         "テスト①～\n", "jis"},
        {"label ISO-2022-JP over code page 932 bytes falls back to the display rule",
         "Subject: wrong\nContent-Type: text/plain; charset=ISO-2022-JP\n\n\x83\x65\x83\x58\x83\x67\n",
         "テスト\n", "wrong"},
        {"unknown charset falls back to the display rule",
         "Subject: unknown\nContent-Type: text/plain; charset=x-no-such\n\n\x83\x65\x83\x58\x83\x67\n", "テスト\n",
         "unknown"},
        {"Big5 by its label", "Subject: big5\nContent-Type: text/plain; charset=big5\n\n\xa4\xa4\xa4\xe5\n",
         "中文\n", "big5"},
        {"missing closing boundary still shows the text",
         "Subject: open\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=zz\n\n--zz\n"
         "Content-Type: text/plain\n\nkept text\n",
         "kept text\n", "open"},
        {"a forwarded message as its header lines and text",
         "Subject: fwd\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=f\n\n--f\n"
         "Content-Type: text/plain\n\nsee below\n--f\nContent-Type: message/rfc822\n\n"
         "From: Old <old@example.jp>\nSubject: original\nDate: Mon, 3 Feb 2003 09:12:34 +0900\n\nold text\n--f--\n",
         "see below\n\n---------- 転送メッセージ ----------\nFrom: Old <old@example.jp>\n"
         "Date: Mon, 3 Feb 2003 09:12:34 +0900\nSubject: original\n\nold text\n",
         "fwd"},
        {"RFC 2047 subject: ISO-2022-JP words, folded, blanks between words dropped",
         "Subject: =?ISO-2022-JP?B?GyRCJUYlOSVIGyhC?=\n =?ISO-2022-JP?B?GyRCLSEbKEI=?= end\n\nx\n", "x\n",
         "テスト① end"},
        {"raw code page 932 subject", "Subject: \x83\x65\x83\x58\x83\x67\n\nx\n", "x\n", "テスト"},
    };
    for (const TextCase& c : cases) {
        // The case name goes on every failure message, so one loop can hold all the cases and
        // still point to the one that failed.
        SCOPED_TRACE(c.name);
        const message::ShownMail m = ReadMimeMail(c.mail);
        // The mail must count as parsed even for shapes such as a multipart with no closing
        // boundary.
        EXPECT_TRUE(m.parsed);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.subject, c.subject);
        EXPECT_TRUE(m.attachments.empty());
    }
}

TEST(MimeMail, Addresses)
{
    // From uses an RFC 2047 UTF-8 word, To mixes a quoted name holding a comma, a folded line and
    // a group, and Cc holds a raw ISO-2022-JP name with no encoded word.
    const std::string mail =
        "From: =?UTF-8?B?5bGx55Sw?= <yamada@example.jp>\n"
        "To: a@example.jp, \"B, C\" <b@example.jp>,\n  team: c@example.jp, d@example.jp;\n"
        "Cc: " + kJis + "$5$H$&" + kAscii + " <sato@example.jp>\n"
        "Date: Mon, 3 Feb 2003 09:12:34 +0900\n\nx\n";
    const message::ShownMail m = ReadMimeMail(mail);
    EXPECT_EQ(m.from, (std::vector<MailAddress>{{"山田", "yamada@example.jp"}}));
    // The group "team:" adds only its members, not the group name, and the comma inside the quoted
    // name does not split the list.
    EXPECT_EQ(m.to, (std::vector<MailAddress>{
                        {"", "a@example.jp"}, {"B, C", "b@example.jp"}, {"", "c@example.jp"}, {"", "d@example.jp"}}));
    EXPECT_EQ(m.cc, (std::vector<MailAddress>{{"さとう", "sato@example.jp"}}));
    // The date is kept as the header's text, not reformatted.
    EXPECT_EQ(m.date, "Mon, 3 Feb 2003 09:12:34 +0900");
    // FormatAddresses writes a bare address when the name is empty and "name <address>" otherwise,
    // and does not quote the name again, so "B, C" comes out unquoted; the result is for display,
    // not for parsing back.
    EXPECT_EQ(message::FormatAddresses(m.to), "a@example.jp, B, C <b@example.jp>, c@example.jp, d@example.jp");
}

TEST(MimeMail, Attachments)
{
    // The preamble before the first boundary is not shown; the PDF's name comes from an RFC 2231
    // filename* parameter, the PNG's from an RFC 2047 word inside the Content-Type name, and the
    // last text part counts as an attachment because of its Content-Disposition.
    const std::string mail =
        "Subject: files\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"m\"\n\n"
        "preamble\n--m\nContent-Type: text/plain; charset=utf-8\n\nbody text\n"
        "--m\nContent-Type: application/pdf\nContent-Disposition: attachment;\n"
        " filename*=UTF-8''%E8%B3%87%E6%96%99.pdf\nContent-Transfer-Encoding: base64\n\nJVBERi0=\n"
        "--m\nContent-Type: image/png; name=\"=?ISO-2022-JP?B?GyRCJF8kaxsoQg==?=.png\"\n"
        "Content-Transfer-Encoding: base64\n\nAAECAw==\n"
        "--m\nContent-Type: text/plain; name=notes.txt\nContent-Disposition: attachment; filename=notes.txt\n\n"
        "attached text\n--m--\n";
    const message::ShownMail m = ReadMimeMail(mail);
    EXPECT_EQ(m.text, "body text\n") << "no boundaries, no base64, no attached text";
    // Sizes are of the decoded content: 5 bytes of "%PDF-" from the base64 JVBERi0=, 4 bytes for
    // AAECAw==, and 13 for "attached text" without the line end before the closing boundary.
    EXPECT_EQ(m.attachments, (std::vector<MailAttachment>{{"資料.pdf", "application/pdf", 5},
                                                          {"みる.png", "image/png", 4},
                                                          {"notes.txt", "text/plain", 13}}))
        << "the line break before a boundary belongs to the boundary";
    // AttachmentContent takes the whole mail again plus an index into the attachments list; index
    // 3 is past the three attachments and gives nullopt.
    EXPECT_EQ(message::AttachmentContent(mail, 0), std::optional<std::string>("%PDF-"));
    EXPECT_EQ(message::AttachmentContent(mail, 1), std::optional<std::string>(std::string("\0\1\2\3", 4)));
    EXPECT_EQ(message::AttachmentContent(mail, 3), std::nullopt);
}

// Broken and hostile MIME shows what it can, in time that grows with the
// mail's size, and never recurses as deep as the mail nests.
TEST(MimeMail, HostileShapes)
{
    struct Case {
        const char* name;
        std::string mail;
        // Most hostile cases expect no attachments, so the count defaults to zero.
        std::size_t attachments = 0;
    };
    // Builds depth levels of multipart/mixed, each opened by its parent's boundary and none ever
    // closed, with the text in the last one; for depth 3, b0 holds b1, b1 holds b2, and b2 holds
    // "innermost".
    auto nested = [](int depth) {
        std::string mail = "Subject: deep\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b0\n\n";
        for (int i = 1; i < depth; ++i)
            mail += "--b" + std::to_string(i - 1) + "\nContent-Type: multipart/mixed; boundary=b" +
                    std::to_string(i) + "\n\n";
        return mail + "--b" + std::to_string(depth - 1) + "\nContent-Type: text/plain\n\ninnermost\n";
    };
    // At 10,000 levels the case expects one attachment line instead of the text, as its name says.
    const std::string deep = nested(10000);
    // 100,000 one-byte octet-stream parts, each of which must be listed as an attachment.
    std::string wide = "Subject: wide\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=w\n\n";
    for (int i = 0; i < 100000; ++i)
        wide += "--w\nContent-Type: application/octet-stream\n\nx\n";
    wide += "--w--\n";
    const std::vector<Case> cases = {
        {"bad base64", "Content-Type: text/plain\nContent-Transfer-Encoding: base64\n\n!!!*** not base64 ###\n"},
        {"unknown transfer encoding", "Content-Type: text/plain\nContent-Transfer-Encoding: x-weird\n\nplain\n"},
        {"no boundary parameter", "MIME-Version: 1.0\nContent-Type: multipart/mixed\n\n--x\n\ntext\n--x--\n"},
        {"10 MB header line", "Subject: " + std::string(10 << 20, 'a') + "\n\nbody\n"},
        {"10,000 deep nesting: past GMime's limit an attachment line", deep, 1},
        {"100,000 parts", wide, 100000},
        {"empty", ""},
        {"no header end", "Subject: x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const message::ShownMail m = ReadMimeMail(c.mail);
        // For these shapes only UTF-8 validity and the attachment count are checked, not the text
        // itself.
        EXPECT_TRUE(message::IsUtf8(m.text) && message::IsUtf8(m.subject));
        EXPECT_EQ(m.attachments.size(), c.attachments);
    }
    // At 1,000 levels the nesting is still walked down to the text.
    EXPECT_EQ(ReadMimeMail(nested(1000)).text, "innermost\n");
}

TEST(Charset, JisToCodePage932)
{
    struct Case {
        std::string jis, utf8;
    };
    const std::vector<Case> cases = {
        {"plain ascii", "plain ascii"},
        {kJis + "$\"" + kAscii, "あ"},
        {kJis + "-!-4" + kAscii, "①⑳"},               // NEC row 13
        {kJis + "y!" + kAscii, "纊"},                   // NEC-selected IBM extension
        {kJis + "!A" + kAscii, "～"},                   // FULLWIDTH TILDE, as Windows reads it
        {"\x1b(I\x31\x32" + kAscii, "ｱｲ"},              // half-width katakana
        {kJis + "$\"\n" + "ab", "あ\nab"},              // a line end returns to ASCII
        {"\x1b$(D\x30\x21" + kAscii, "?"},              // JIS X 0212: no code page 932 form
    };
    // Every case goes through the generic ToUtf8 with the ISO-2022-JP label; the failure message
    // shows the expected string.
    for (const Case& c : cases)
        EXPECT_EQ(message::ToUtf8(c.jis, "iso-2022-jp"), c.utf8) << c.utf8;
    // JisToCp932 writes into out; here only its false return is checked.
    std::string out;
    EXPECT_FALSE(message::JisToCp932("\x83\x65", out)) << "8-bit bytes are no ISO-2022-JP";
}

TEST(Charset, LabelsAndFallback)
{
    struct Case {
        const char* label;
        std::string bytes, utf8;
    };
    // Labels are given in several spellings; a label that the bytes contradict (utf-8 over code
    // page 932 bytes, or us-ascii over 8-bit bytes) falls back to the display rule instead of
    // failing.
    const std::vector<Case> cases = {
        {"Shift_JIS", "\x87\x40\xfa\x5c", "①纊"},       // code page 932 rows
        {"EUC-JP", "\xa4\xa2\xad\xa1", "あ①"},           // with the NEC row
        {"utf-8", "\xe3\x81\x82", "あ"},
        {"utf-8", "\x83\x65\x83\x58", "テス"},            // not UTF-8: the display rule
        {"", kJis + "$\"" + kAscii, "あ"},                // no label: the display rule
        {"us-ascii", "\x82\xa0", "あ"},
        {"iso-8859-1", "\x93quoted\x94", "\u201cquoted\u201d"},  // as windows-1252
        {"koi8-r", "\xf0\xd2\xc9", "При"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(message::ToUtf8(c.bytes, c.label), c.utf8) << c.label << " " << c.utf8;
    // A lead byte with no trail byte becomes U+FFFD, here as its UTF-8 bytes, instead of being
    // dropped.
    EXPECT_EQ(message::DisplayRuleToUtf8("\x82"), "\xEF\xBF\xBD") << "a cut-off character";
}

TEST(HtmlText, Shapes)
{
    // Table cells are parted by a tab and rows end with a line end; whitespace inside pre is kept,
    // other runs of whitespace collapse to one space, and named and hex character references are
    // decoded.
    EXPECT_EQ(message::HtmlToText("<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>"), "a\tb\nc\n");
    EXPECT_EQ(message::HtmlToText("<pre>  keep\n   this</pre>"), "  keep\n   this\n");
    EXPECT_EQ(message::HtmlToText("text   with\n\n  spaces &lt;tag&gt; &#x3042;"), "text with spaces <tag> あ\n");
    // A div starts its own line and an img shows as its alt text in brackets.
    EXPECT_EQ(message::HtmlToText("<div>one</div><div>two</div><img alt=\"pic\">"), "one\ntwo\n[pic]\n");
    std::string deep;
    // 20,000 unclosed divs; only the presence of "deep" is checked, because the line ends before
    // it are not fixed by this test.
    for (int i = 0; i < 20000; ++i)
        deep += "<div>";
    deep += "deep";
    EXPECT_NE(message::HtmlToText(deep).find("deep"), std::string::npos);
}

}  // namespace
