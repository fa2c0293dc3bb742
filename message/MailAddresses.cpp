#include "message/MailAddresses.h"

#include <optional>
#include <string>
#include <utility>

#include "message/Charset.h"
#include "message/GMimeLibrary.h"
#include "message/HeaderText.h"
#include "message/MimeStream.h"

namespace message {

namespace {

bool IsAtext(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

// local@domain: dot-separated atoms of atext, a domain of letters, digits,
// hyphens and single dots, none of its labels an encoded international one.
bool IsPlainAddress(std::string_view s)
{
    const std::size_t at = s.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= s.size())
        return false;
    auto dotted = [](std::string_view part, auto isChar) {
        if (part.front() == '.' || part.back() == '.' || part.find("..") != std::string_view::npos)
            return false;
        for (char c : part)
            if (c != '.' && !isChar(c))
                return false;
        return true;
    };
    // GMime decodes international domain names (xn--...): those are its.
    std::string domain(s.substr(at + 1));
    for (char& c : domain)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (domain.find("xn--") != std::string::npos)
        return false;
    return dotted(s.substr(0, at), IsAtext) &&
           dotted(s.substr(at + 1), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
           });
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The commonest value, one bare address on one line, read without GMime;
// it gives what GMime gives. Nothing for any other value.
std::optional<MailAddress> BareAddress(std::string_view raw)
{
    const std::string_view v = TrimBlanks(raw);
    if (v.find_first_of("\r\n") != std::string_view::npos || !IsPlainAddress(v))
        return std::nullopt;
    return MailAddress{{}, std::string(v)};
}

}  // namespace

std::vector<MailAddress> ParseAddresses(std::string_view raw)
{
    std::vector<MailAddress> out;
    if (std::optional<MailAddress> bare = BareAddress(raw)) {
        out.push_back(std::move(*bare));
        return out;
    }
    return ParseAddressesByGMime(raw);
}

std::vector<MailAddress> ParseAddressesByGMime(std::string_view raw)
{
    std::vector<MailAddress> out;
    EnsureGMime();
    // GMime reads nested groups by recursion: the colons past the limit
    // are commas to it, as in a parsed mail's stream (MimeStream.h).
    std::string bounded;
    if (const std::vector<std::size_t> over = AddressColonsOverLimit(raw); !over.empty()) {
        bounded.assign(raw);
        for (std::size_t at : over)
            bounded[at] = kFlatColon;
        raw = bounded;
    }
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
