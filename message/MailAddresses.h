#pragma once
// An address header's raw value (From, To, Cc; folded, encoded words and
// raw 8-bit text as stored) as the addresses a reader sees: names decoded,
// groups flattened in order. A value GMime cannot read as addresses is one
// entry holding the decoded text as its name.
#include <string_view>
#include <vector>

#include "message/ShownMail.h"

namespace message {

// A single bare address on one line is read without GMime's objects.
std::vector<MailAddress> ParseAddresses(std::string_view raw);
// Always through GMime (what the short way is checked against).
std::vector<MailAddress> ParseAddressesByGMime(std::string_view raw);

}  // namespace message
