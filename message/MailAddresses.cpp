#include "message/MailAddresses.h"

#include <string>
#include <utility>

#include "message/Charset.h"
#include "message/GMimeLibrary.h"
#include "message/HeaderText.h"

namespace message {

std::vector<MailAddress> ParseAddresses(std::string_view raw)
{
    std::vector<MailAddress> out;
    EnsureGMime();
    const std::string prepared = PrepareHeader(raw);
    InternetAddressList* list = internet_address_list_parse(ParserOptions(), prepared.c_str());
    if (!list) {
        const std::string text = DecodeHeaderText(raw);
        if (!text.empty())
            out.push_back({text, {}});
        return out;
    }
    // Groups hold lists; walked without recursion.
    std::vector<std::pair<InternetAddressList*, int>> stack{{list, 0}};
    while (!stack.empty()) {
        auto& [l, i] = stack.back();
        if (i >= internet_address_list_length(l)) {
            stack.pop_back();
            continue;
        }
        InternetAddress* ia = internet_address_list_get_address(l, i++);
        if (INTERNET_ADDRESS_IS_GROUP(ia)) {
            stack.push_back({internet_address_group_get_members(INTERNET_ADDRESS_GROUP(ia)), 0});
            continue;
        }
        MailAddress a;
        if (const char* n = internet_address_get_name(ia))
            a.name = ValidUtf8(n);
        if (INTERNET_ADDRESS_IS_MAILBOX(ia))
            if (const char* addr = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(ia)))
                a.address = ValidUtf8(addr);
        if (!a.name.empty() || !a.address.empty())
            out.push_back(std::move(a));
    }
    g_object_unref(list);
    return out;
}

}  // namespace message
