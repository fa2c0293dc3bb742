/*
 * Text helpers shared by the mail readers and printers: line-end normalising, address formatting,
 * a ShownMail's plain-text rendering, and escaping of control characters for a terminal.
 * ShownMailText is ShownMailHead followed by the mail's text.
 */
#include "message/ShownMail.h"

namespace message {

std::string LfLines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    while (from < text.size()) {
        // Trace: "a\r\r\nb" gives "a\n\nb", since the first CR stands alone and the second takes
        // its LF with it.
        const std::size_t cr = text.find('\r', from);
        if (cr == std::string_view::npos) {
            out.append(text.substr(from));
            break;
        }
        out.append(text.substr(from, cr - from));
        out += '\n';
        from = cr + 1;
        if (from < text.size() && text[from] == '\n')
            ++from;
    }
    return out;
}

void DropTrailingBlankLines(std::string& text)
{
    // Pops LFs while the last two are both LF: "a\n\n\n" becomes "a\n", "\n\n" becomes "\n", and
    // text not ending in LF is untouched.
    while (text.size() >= 2 && text.back() == '\n' && text[text.size() - 2] == '\n')
        text.pop_back();
}

std::string FormatAddress(const MailAddress& a)
{
    if (a.name.empty())
        return a.address;
    if (a.address.empty())
        return a.name;
    return a.name + " <" + a.address + ">";
}

std::string FormatAddresses(const std::vector<MailAddress>& list)
{
    std::string out;
    for (const MailAddress& a : list) {
        if (!out.empty())
            out += ", ";
        out += FormatAddress(a);
    }
    return out;
}

std::string ShownMailHead(const ShownMail& m)
{
    std::string out;
    // A line is written only for a non-empty value, and CR or LF inside it become spaces, so each
    // value stays on its own line.
    auto line = [&](const char* name, const std::string& value) {
        if (value.empty())
            return;
        out += name;
        for (char c : value)
            out += c == '\n' || c == '\r' ? ' ' : c;
        out += '\n';
    };
    line("From: ", FormatAddresses(m.from));
    line("To: ", FormatAddresses(m.to));
    line("Cc: ", FormatAddresses(m.cc));
    line("Date: ", m.date);
    line("Subject: ", m.subject);
    for (const MailAttachment& a : m.attachments)
        line("Attachment: ", a.fileName + " (" + a.mediaType + ", " + std::to_string(a.size) + " bytes)");
    // The empty line is always written, even when every field is empty.
    out += '\n';
    return out;
}

std::string ShownMailText(const ShownMail& m)
{
    std::string out = ShownMailHead(m);
    out += m.text;
    return out;
}

void AppendTerminalSafe(std::string& out, std::string_view utf8)
{
    static const char kHex[] = "0123456789ABCDEF";
    // Start of the bytes not yet copied; plain bytes go out in whole spans.
    std::size_t run = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const bool c0 = (c < 0x20 && c != '\t' && c != '\n') || c == 0x7F;
        const bool c1 = c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
        if (!c0 && !c1)
            continue;
        out.append(utf8.substr(run, i - run));
        if (c1) {
            // The second byte is consumed here, and run then starts after it.
            const auto d = static_cast<unsigned char>(utf8[++i]);
            out += "\\u00";
            out += kHex[d >> 4];
            out += kHex[d & 15];
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        run = i + 1;
    }
    out.append(utf8.substr(run));
}

}  // namespace message
