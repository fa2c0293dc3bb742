// Mails whose shape is the sender's choice, each read on a stack of 1 MiB
// (the desktop's and tavix-cli's threads have 8 MiB): nothing in the message
// layer, GMime or libxml2 as it is called here recurses as deep as the mail
// asks. GMime reads address groups by recursion, one level per colon: a
// header shows it at most kMaxAddressColons of them. GMime's own nesting
// limit (1,024 MIME levels) is within what the stack holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "message/Charset.h"
#include "message/HtmlText.h"
#include "message/MailAddresses.h"
#include "message/MimeMail.h"
#include "message/MimeStream.h"
#include "message/PlainMail.h"
#include "tests/Utils/SmallStack.h"
#include "tests/message/HostileMails.h"

namespace {

using message::MailAddress;
using message::ShownMail;

constexpr std::size_t kStack = std::size_t(1) << 20;

// Runs work on the small stack in a child process: a stack overflow there
// fails the test instead of ending the test program.
void OnSmallStack(const std::function<bool()>& work)
{
    EXPECT_EXIT(
        {
            bool ok = false;
            if (!testutils::RunWithStack(kStack, [&] { ok = work(); }))
                std::exit(2);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

bool AllUtf8(const ShownMail& m)
{
    bool ok = message::IsUtf8(m.text) && message::IsUtf8(m.subject);
    for (const auto* list : {&m.from, &m.to, &m.cc})
        for (const MailAddress& a : *list)
            ok = ok && message::IsUtf8(a.name) && message::IsUtf8(a.address);
    return ok;
}

// 50,000 nested groups once crashed show, export and the search by what is
// shown (GMime recursed once per group). The groups past the limit read as a
// flat list: their names as bare names (an address without a domain, as GMime
// reads one), the address last.
TEST(HostileMailDeathTest, NestedAddressGroups)
{
    const std::size_t depth = 50000;
    const std::size_t entries = depth - message::kMaxAddressColons + 1;
    OnSmallStack([&] {
        const std::vector<MailAddress> direct = message::ParseAddresses(hostile::NestedGroupsValue(depth));
        const std::string plain = hostile::NestedGroupsMail(depth);
        const ShownMail shortWay = message::ReadMimeMail(plain);
        const ShownMail byGMime = message::ReadMimeMailByGMime(plain);
        const ShownMail mime = message::ReadMimeMail(hostile::NestedGroupsMimeMail(depth));
        return message::ReadPlainMail(plain) && shortWay == byGMime && direct == shortWay.to &&
               direct.size() == entries && direct.back() == MailAddress{"", "a@b.jp"} &&
               direct.front() == MailAddress{"", "g"} && mime.to == direct &&
               mime.text.find("To: g, g, ") != std::string::npos && mime.text.find("inner text") != std::string::npos;
    });
}

TEST(HostileMail, AddressColonsOverTheLimit)
{
    EXPECT_TRUE(message::AddressColonsOverLimit("team: a@b.jp, c@d.jp;").empty());
    EXPECT_EQ(message::AddressColonsOverLimit(hostile::NestedGroupsValue(300)).size(),
              300 - message::kMaxAddressColons);
    // Every address header line of the mail, wherever it stands, folded
    // lines included; other headers and lines untouched.
    const std::string value = hostile::NestedGroupsValue(message::kMaxAddressColons + 2);
    const std::string mail = "Subject: " + value + "\ncc :\n " + value + "\n\nTo: " + value + "\n";
    const std::vector<std::size_t> flat = message::MailFlatColons(mail);
    ASSERT_EQ(flat.size(), 4u);
    for (std::size_t at : flat)
        EXPECT_EQ(mail[at], ':');
    EXPECT_GT(flat[0], mail.find("cc :"));
    EXPECT_GT(flat[2], mail.find("To: "));
}

// Forwarded messages nested 10,000 deep: GMime reads the one past its limit
// as a plain part (still named message/rfc822), an attachment line.
TEST(HostileMailDeathTest, NestedForwardedMessages)
{
    OnSmallStack([] {
        const std::string mail = hostile::NestedMessagesMail(10000);
        const ShownMail m = message::ReadMimeMail(mail);
        const std::optional<std::string> inner = message::AttachmentContent(mail, 0);
        return AllUtf8(m) && m.attachments.size() == 1 && m.attachments[0].mediaType == "message/rfc822" &&
               m.text.find("転送メッセージ") != std::string::npos && inner &&
               inner->find("innermost") != std::string::npos;
    });
}

// Multiparts nested past GMime's limit: the one it leaves unsplit is an
// attachment line of its own type, whose content holds what lies deeper.
TEST(HostileMailDeathTest, NestedMultipartsPastTheLimit)
{
    for (const std::size_t depth : {1024, 1025, 1100, 10000}) {
        SCOPED_TRACE(depth);
        OnSmallStack([depth] {
            const std::string mail = hostile::NestedMultipartsMail(depth, "needleword");
            const ShownMail m = message::ReadMimeMail(mail);
            if (depth <= 1024)
                return m.text == "needleword\n" && m.attachments.empty();
            const std::optional<std::string> content = message::AttachmentContent(mail, 0);
            return m.text.empty() && m.attachments.size() == 1 && m.attachments[0].mediaType == "multipart/mixed" &&
                   content && content->size() == m.attachments[0].size &&
                   content->find("needleword") != std::string::npos;
        });
    }
}

// Comments nested 100,000 deep in an address and in a parameter list, and
// 100,000 quoted pairs and quoted strings: GMime skips them in loops.
TEST(HostileMailDeathTest, NestedCommentsAndQuotes)
{
    OnSmallStack([] {
        const ShownMail comments = message::ReadMimeMail(hostile::NestedCommentsMail(100000));
        const ShownMail quotes = message::ReadMimeMail(hostile::NestedQuotesMail(100000));
        return AllUtf8(comments) && comments.text == "text\n" && AllUtf8(quotes) && quotes.text == "text\n" &&
               !quotes.from.empty() && quotes.from[0].address == "a@example.jp";
    });
}

// HTML of 200,000 unclosed elements, of stray end tags under 250 open ones,
// and of one tag with 100,000 attributes: read without a tree, in time that
// grows with the size, the text after them shown.
TEST(HostileMailDeathTest, HtmlShapes)
{
    OnSmallStack([] {
        const std::string unclosed = message::HtmlToText(hostile::UnclosedTagsHtml(1000000, "deepword"));
        const std::string stray = message::HtmlToText(hostile::StrayEndTagsHtml(400000, "strayword"));
        const std::string attributes = message::HtmlToText(hostile::ManyAttributesHtml(100000, "attrword"));
        const ShownMail mail = message::ReadMimeMail(hostile::HtmlMail(hostile::UnclosedTagsHtml(100000, "inmail")));
        return unclosed == "deepword\n" && stray == "strayword\n" && attributes == "attrword\n" &&
               mail.text == "inmail\n";
    });
}

// Past 128 open elements a fresh parser reads on: the text is all there,
// block edges still cut lines.
TEST(HostileMail, HtmlDeeperThanTheParserKeeps)
{
    std::string html;
    for (int i = 0; i < 1000; ++i)
        html += "<div>line" + std::to_string(i);
    const std::string text = message::HtmlToText(html);
    std::string want;
    for (int i = 0; i < 1000; ++i)
        want += "line" + std::to_string(i) + "\n";
    EXPECT_EQ(text, want);
    EXPECT_EQ(message::HtmlToText("<table><tr><td>a</td><td>b</td></tr></table><pre> x\n  y</pre>"), "a\tb\n x\n  y\n");
}

// 100,000 Content-Type parameters read the short way (their names checked
// for doubles by sorting) as GMime reads them; a double among them sends the
// mail to GMime.
TEST(HostileMail, ManyContentTypeParameters)
{
    const std::string mail = hostile::ManyParametersMail(100000);
    ASSERT_TRUE(message::ReadPlainMail(mail));
    EXPECT_EQ(*message::ReadPlainMail(mail), message::ReadMimeMailByGMime(mail));
    const std::string twice = hostile::ManyParametersMail(1000) .replace(mail.find("; p999=v"), 0, "; P7=w");
    EXPECT_FALSE(message::ReadPlainMail(twice));
    EXPECT_EQ(message::ReadMimeMail(twice).text, "body\n");
}

// An attachment is decoded in pieces: never whole in memory when saved.
TEST(HostileMail, AttachmentContentInPieces)
{
    const std::string mail = hostile::AttachmentMail(4 << 20);
    const ShownMail m = message::ReadMimeMail(mail);
    ASSERT_EQ(m.attachments.size(), 1u);
    std::size_t pieces = 0, largest = 0, total = 0;
    std::string joined;
    ASSERT_TRUE(message::WriteAttachmentContent(mail, 0, [&](std::string_view piece) {
        ++pieces;
        largest = std::max(largest, piece.size());
        total += piece.size();
        joined.append(piece);
    }));
    EXPECT_EQ(total, m.attachments[0].size);
    EXPECT_GT(pieces, 16u);
    EXPECT_LE(largest, std::size_t(1) << 20);
    EXPECT_EQ(message::AttachmentContent(mail, 0), std::optional<std::string>(joined));
    EXPECT_FALSE(message::WriteAttachmentContent(mail, 1, [](std::string_view) {}));
}

// Quoted-printable: blanks between a soft break's "=" and its line end are
// transport padding (RFC 2045), dropped with the break, in text parts and
// attachments alike; GMime's own decoder keeps them.
TEST(HostileMail, QuotedPrintableTransportPadding)
{
    const std::string body = "soft=  \nbreak and=\t \r\nmore =20 kept=\n=3D\n";
    const std::string text = "Subject: qp\nContent-Type: text/plain\nContent-Transfer-Encoding: quoted-printable\n\n" + body;
    EXPECT_EQ(message::ReadMimeMail(text).text, "softbreak andmore   kept=\n");
    const std::string attached = "Subject: qp\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n"
                                 "--b\nContent-Type: application/octet-stream\nContent-Transfer-Encoding: "
                                 "quoted-printable\n\n" + body + "--b--\n";
    const ShownMail m = message::ReadMimeMail(attached);
    ASSERT_EQ(m.attachments.size(), 1u);
    // (The line break before a boundary belongs to the boundary.)
    const std::string want = "softbreak andmore   kept=";
    EXPECT_EQ(message::AttachmentContent(attached, 0), std::optional<std::string>(want));
    EXPECT_EQ(m.attachments[0].size, want.size());
}

}  // namespace
