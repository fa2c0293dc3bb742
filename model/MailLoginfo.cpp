#include "model/MailLoginfo.h"

#include <string_view>

bool MailLoginfo::operator<(const MailLoginfo& other) const noexcept
{
    // The standard comparison of byte strings compares unsigned bytes and
    // puts the shorter text first when one is a prefix of the other.
    return std::string_view(Date) < std::string_view(other.Date);
}
