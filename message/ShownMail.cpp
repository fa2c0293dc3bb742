#include "message/ShownMail.h"

namespace message {

std::string LfLines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    while (from < text.size()) {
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

std::string ShownMailText(const ShownMail& m)
{
    std::string out;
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
    out += '\n';
    out += m.text;
    return out;
}

}  // namespace message
