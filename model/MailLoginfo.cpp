#include "model/MailLoginfo.h"

#include <algorithm>
#include <cstring>

bool MailLoginfo::operator<(const MailLoginfo& other) const noexcept
{
    // std::string::compare goes through char_traits<char>::compare, which is
    // memcmp: unsigned bytes, shorter string first when one is a prefix.
    const std::size_t n = std::min(Date.size(), other.Date.size());
    const int c = n ? std::memcmp(Date.data(), other.Date.data(), n) : 0;
    if (c != 0)
        return c < 0;
    return Date.size() < other.Date.size();
}
