#include "model/MailLoginfo.h"

#include <algorithm>
#include <cstring>

bool MailLoginfo::operator<(const MailLoginfo& other) const noexcept
{
    // memcmp compares unsigned bytes; the shorter text first when one is a
    // prefix of the other.
    const std::size_t n = std::min(Date.size(), other.Date.size());
    const int c = n ? std::memcmp(Date.data(), other.Date.data(), n) : 0;
    if (c != 0)
        return c < 0;
    return Date.size() < other.Date.size();
}
