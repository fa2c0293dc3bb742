/*
 * Reads a one-part text/plain mail without GMime, or returns nothing so the caller parses it with
 * GMime. ReadPlainMail scans the header block line by line and keeps the raw span of the first
 * From, To, Cc, Date and Subject values. It refuses on anything outside its narrow form: no ending
 * blank line, a stray CR or NUL, a bad header name, a repeated content header, or any
 * Content-Disposition. PlainTextType and IdentityEncoding then vet the two content headers, and
 * the body is converted with the charset found.
 */
#include "message/PlainMail.h"

#include <algorithm>
#include <string>
#include <vector>

#include "message/Charset.h"
#include "message/HeaderText.h"
#include "message/MailAddresses.h"
#include "platform/core/ByteRules.h"

namespace message {
namespace {

bool SameName(std::string_view a, std::string_view b) { return platform::EqualNoCase(a, b); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A token of RFC 2045: printable ASCII but space and the specials.
bool IsTokenChar(char c)
{
    // Space, controls and every byte from 0x7F up end a token, so no UTF-8 byte is token text.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F)
        return false;
    return std::string_view("()<>@,;:\\\"/[]?=").find(c) == std::string_view::npos;
}

// Cuts the longest run of token characters off the front of s. The result is empty when s starts
// with anything else, which callers take as a failure.
std::string_view TakeToken(std::string_view& s)
{
    std::size_t n = 0;
    while (n < s.size() && IsTokenChar(s[n]))
        ++n;
    const std::string_view token = s.substr(0, n);
    s.remove_prefix(n);
    return token;
}

void SkipBlanks(std::string_view& s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
}

// Whether a name stands twice (ASCII case ignored): sorted, then neighbours
// compared, so a header of many parameters costs n log n, not n squared.
bool NameTwice(std::vector<std::string_view>& names)
{
    // Orders by ASCII-folded bytes, a shorter name first on a shared prefix, so "Charset" and
    // "charset" sort next to each other for adjacent_find.
    auto less = [](std::string_view a, std::string_view b) {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char x = platform::FoldAscii(static_cast<unsigned char>(a[i]));
            const unsigned char y = platform::FoldAscii(static_cast<unsigned char>(b[i]));
            if (x != y)
                return x < y;
        }
        return a.size() < b.size();
    };
    std::sort(names.begin(), names.end(), less);
    return std::adjacent_find(names.begin(), names.end(), SameName) != names.end();
}

// "text/plain" with plain parameters (tokens or quoted strings without
// escapes, no RFC 2231 forms, no comments, none twice): sets charset and
// says yes. Anything else is for GMime.
bool PlainTextType(std::string_view value, std::string& charset)
{
    // Trace of "text/plain; charset=UTF-8": type "text", then '/' with no blank before it, subtype
    // "plain", then one parameter whose value sets charset.
    std::string_view s = platform::TrimBlanks(value);
    const std::string_view type = TakeToken(s);
    if (s.empty() || s.front() != '/')
        return false;
    s.remove_prefix(1);
    const std::string_view subtype = TakeToken(s);
    if (!SameName(type, "text") || !SameName(subtype, "plain"))
        return false;
    std::vector<std::string_view> names;
    for (;;) {
        SkipBlanks(s);
        // Reaching the end of the value is the only way to say yes.
        if (s.empty())
            return !NameTwice(names);
        if (s.front() != ';')
            return false;
        s.remove_prefix(1);
        SkipBlanks(s);
        const std::string_view name = TakeToken(s);
        // '*' is a token character, so RFC 2231 forms such as name*=... or name*0=... arrive here
        // whole and are refused.
        if (name.empty() || name.find('*') != std::string_view::npos)
            return false;
        names.push_back(name);
        SkipBlanks(s);
        if (s.empty() || s.front() != '=')
            return false;
        s.remove_prefix(1);
        SkipBlanks(s);
        std::string_view v;
        if (!s.empty() && s.front() == '"') {
            // The value ends at the next quote. A backslash anywhere in it refuses the value, so
            // an escaped quote taken wrongly as the end never passes.
            const std::size_t close = s.find('"', 1);
            if (close == std::string_view::npos)
                return false;
            v = s.substr(1, close - 1);
            for (char c : v)
                if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                    return false;
            s.remove_prefix(close + 1);
        } else {
            v = TakeToken(s);
            if (v.empty())
                return false;
        }
        // NameTwice refuses a second charset, so at most one value reaches ToUtf8. With none,
        // charset stays as the caller gave it.
        if (SameName(name, "charset"))
            charset.assign(v);
    }
}

bool IdentityEncoding(std::string_view value)
{
    const std::string_view v = platform::TrimBlanks(value);
    return SameName(v, "7bit") || SameName(v, "8bit") || SameName(v, "binary");
}

}  // namespace

std::optional<ShownMail> ReadPlainMail(std::string_view bytes)
{
    // The first value of each header the mail shows, raw as stored: from
    // after the colon to the end of its last folded line, line end included.
    std::optional<std::string_view> from, to, cc, date, subject, type, encoding;
    // Null while the header under way is not wanted, or is a repeat of one already taken.
    std::optional<std::string_view>* current = nullptr;  // the header being read, when wanted
    std::size_t valueStart = 0;
    bool inHeader = false;
    std::size_t at = 0;
    std::size_t bodyStart = std::string_view::npos;
    while (at < bytes.size()) {
        const std::size_t lf = bytes.find('\n', at);
        // Only header lines are scanned; the loop breaks at the blank line, so the body itself may
        // end without a line feed.
        if (lf == std::string_view::npos)
            return std::nullopt;  // a header block without its end
        const std::size_t next = lf + 1;
        std::size_t end = lf;
        // Only LF or CR LF end a line. Any other CR, or a NUL, refuses the mail below.
        if (end > at && bytes[end - 1] == '\r')
            --end;
        const std::string_view line = bytes.substr(at, end - at);
        if (line.find('\r') != std::string_view::npos || line.find('\0') != std::string_view::npos)
            return std::nullopt;
        if (line.empty()) {
            if (!inHeader)
                return std::nullopt;  // no header at all
            // A value runs up to the start of the line that ends it, folded lines and line end
            // included. "Subject: a\r\n b\r\n" gives " a\r\n b\r\n" for Unfold and the decoders.
            if (current)
                *current = bytes.substr(valueStart, at - valueStart);
            bodyStart = next;
            break;
        }
        // A folded line leaves valueStart alone, so it simply lengthens the value under way.
        if (IsBlank(line.front())) {
            if (!inHeader)
                return std::nullopt;
            at = next;
            continue;
        }
        if (current)
            *current = bytes.substr(valueStart, at - valueStart);
        current = nullptr;
        const std::size_t colon = line.find(':');
        // Refused for a line without a colon, or one with an empty name.
        if (colon == std::string_view::npos || colon == 0)
            return std::nullopt;
        const std::string_view name = line.substr(0, colon);
        // A name must be printable ASCII without space, so "Subject :" is refused.
        for (char c : name)
            if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                return std::nullopt;
        inHeader = true;
        valueStart = at + colon + 1;
        // Only the first of each repeated address, date or subject header is kept; later ones are
        // read past.
        auto want = [&](std::optional<std::string_view>& slot) {
            if (!slot)
                current = &slot;
        };
        if (SameName(name, "From"))
            want(from);
        else if (SameName(name, "To"))
            want(to);
        else if (SameName(name, "Cc"))
            want(cc);
        else if (SameName(name, "Date"))
            want(date);
        else if (SameName(name, "Subject"))
            want(subject);
        else if (SameName(name, "Content-Type")) {
            // A second Content-Type or Content-Transfer-Encoding refuses the mail rather than
            // picking one.
            if (type)
                return std::nullopt;
            current = &type;
        } else if (SameName(name, "Content-Transfer-Encoding")) {
            if (encoding)
                return std::nullopt;
            current = &encoding;
        } else if (SameName(name, "Content-Disposition"))
            return std::nullopt;
        at = next;
    }
    // Reached when the bytes are empty or end right after a header line's LF with no blank line.
    if (bodyStart == std::string_view::npos)
        return std::nullopt;

    std::string charset;
    // A missing Content-Type passes with charset left empty; a missing encoding passes too.
    if (type && !PlainTextType(Unfold(*type), charset))
        return std::nullopt;
    if (encoding && !IdentityEncoding(Unfold(*encoding)))
        return std::nullopt;

    ShownMail mail;
    if (from)
        mail.from = ParseAddresses(*from);
    if (to)
        mail.to = ParseAddresses(*to);
    if (cc)
        mail.cc = ParseAddresses(*cc);
    if (date)
        mail.date = DecodeHeaderText(*date);
    if (subject)
        mail.subject = DecodeHeaderText(*subject);
    // The body is converted from charset, then CR LF and lone CR become LF. A last line gets its
    // LF, and empty lines at the end are dropped, so "hi\r\n\r\n" ends as "hi\n".
    mail.text = LfLines(ToUtf8(bytes.substr(bodyStart), charset));
    if (!mail.text.empty() && mail.text.back() != '\n')
        mail.text += '\n';
    DropTrailingBlankLines(mail.text);
    return mail;
}

}  // namespace message
