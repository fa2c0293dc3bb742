#include "message/ShownMail.h"

namespace message {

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
