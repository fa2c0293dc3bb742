/*
 * Builds crafted mails and HTML as strings whose nesting depth, repeat count or size is the
 * caller's choice. Most mails start with the shared kHead lines and add one hostile header or
 * body. The HTML helpers return bare markup, which HtmlMail can wrap into a one-part text/html
 * mail. Every builder depends only on its arguments, so the same arguments give the same bytes.
 */
#include "tests/message/HostileMails.h"

#include <cstdint>

namespace hostile {
namespace {

// From, Subject and Date lines, each ending in a newline. The nested messages, comments and quotes
// mails leave these out and write their own headers.
const char kHead[] = "From: a@example.jp\nSubject: hostile\nDate: Mon, 3 Feb 2003 09:12:34 +0900\n";

// Joins n copies of s; n of 0 gives an empty string.
std::string Repeat(const std::string& s, std::size_t n)
{
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

}  // namespace

std::string NestedGroupsValue(std::size_t depth) { return Repeat("g:", depth) + "a@b.jp" + Repeat(";", depth); }

std::string NestedGroupsMail(std::size_t depth)
{
    return std::string(kHead) + "To: " + NestedGroupsValue(depth) + "\n\nbody\n";
}

std::string NestedGroupsMimeMail(std::size_t depth)
{
    return std::string(kHead) + "To: " + NestedGroupsValue(depth) +
           "\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n"
           "--b\nContent-Type: text/plain\n\nbody\n"
           "--b\nContent-Type: message/rfc822\n\nFrom: c@example.jp\nTo: " + NestedGroupsValue(depth) +
           "\nSubject: inner\n\ninner text\n--b--\n";
}

std::string NestedMessagesMail(std::size_t depth)
{
    return Repeat("Subject: m\nContent-Type: message/rfc822\n\n", depth) + "Subject: in\n\ninnermost\n";
}

// Expects a depth of at least 1. Each level opens a part of the enclosing boundary and declares
// the next boundary. Depth 3 gives boundaries b0, b1 and b2, with the text part inside b2 and no
// closing boundary lines.
std::string NestedMultipartsMail(std::size_t depth, const std::string& word)
{
    std::string mail = std::string(kHead) + "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b0\n\n";
    for (std::size_t i = 1; i < depth; ++i)
        mail += "--b" + std::to_string(i - 1) + "\nContent-Type: multipart/mixed; boundary=b" + std::to_string(i) +
                "\n\n";
    return mail + "--b" + std::to_string(depth - 1) + "\nContent-Type: text/plain\n\n" + word + "\n";
}

std::string NestedCommentsMail(std::size_t depth)
{
    const std::string comment = Repeat("(", depth) + "c" + Repeat(")", depth);
    return "From: " + comment + " a@example.jp " + comment + "\nSubject: comments\n"
           "Content-Type: text/plain; " + comment + " charset=utf-8\n\ntext\n";
}

std::string NestedQuotesMail(std::size_t count)
{
    return "From: \"" + Repeat("\\\"", count) + "\" <a@example.jp>\nTo: " + Repeat("\"q\" ", count) +
           "<b@example.jp>\nSubject: quotes\n\ntext\n";
}

std::string ManyParametersMail(std::size_t count)
{
    std::string type = "text/plain";
    for (std::size_t i = 0; i < count; ++i)
        type += "; p" + std::to_string(i) + "=v";
    return std::string(kHead) + "Content-Type: " + type + "\n\nbody\n";
}

std::string HtmlMail(const std::string& html)
{
    return std::string(kHead) + "Content-Type: text/html; charset=utf-8\n\n" + html + "\n";
}

// Each "<div>" is 5 bytes, so 1,000,000 bytes gives 200,000 unclosed divs before the word.
std::string UnclosedTagsHtml(std::size_t bytes, const std::string& word) { return Repeat("<div>", bytes / 5) + word; }

std::string StrayEndTagsHtml(std::size_t bytes, const std::string& word)
{
    return Repeat("<div>", 250) + Repeat("</x>", bytes / 4) + word;
}

std::string ManyAttributesHtml(std::size_t count, const std::string& word)
{
    std::string tag = "<a";
    for (std::size_t i = 0; i < count; ++i)
        tag += " x" + std::to_string(i) + "=1";
    return tag + ">" + word + "</a>";
}

std::string AttachmentMail(std::size_t size)
{
    static const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string mail = std::string(kHead) +
                       "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n"
                       "--b\nContent-Type: text/plain\n\nsee the file\n"
                       "--b\nContent-Type: application/octet-stream; name=data.bin\n"
                       "Content-Transfer-Encoding: base64\n\n";
    // The base64 length is rounded up to whole groups of four. The reserve adds one newline per 76
    // characters, which is where line is cut below, plus room for the closing lines.
    const std::size_t chars = (size + 2) / 3 * 4;
    mail.reserve(mail.size() + chars + chars / 76 + 16);
    std::size_t line = 0;
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < size / 3 * 4; ++i) {
        // The seed is fixed, so every call gives the same attachment; bits 16 to 21 of the state
        // pick the character.
        x = x * 1103515245u + 12345u;
        mail += kBase64[(x >> 16) & 63];
        if (++line == 76) {
            mail += '\n';
            line = 0;
        }
    }
    return mail + "\n--b--\n";
}

}  // namespace hostile
