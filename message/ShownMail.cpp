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

}  // namespace message
