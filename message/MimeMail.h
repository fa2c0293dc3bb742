#pragma once
// An Internet mail (RFC 5322 with MIME) parsed by GMime into what a reader
// sees: the text part a mail program shows (text/plain inside
// multipart/alternative, else HTML made plain), forwarded messages as their
// header lines and text, every other part as an attachment.
// Bad MIME shows what can be shown; nothing here recurses as deep as the
// mail nests. GMime itself stops at 1,024 nested multiparts: what lies
// deeper is not shown.
#include <optional>
#include <string>
#include <string_view>

#include "message/ShownMail.h"

namespace message {

// A mail of one text/plain part in an identity transfer encoding takes the
// short way of PlainMail.h, which gives what GMime's objects would give.
ShownMail ReadMimeMail(std::string_view bytes);
// Always through GMime's objects (what the short way is checked against).
ShownMail ReadMimeMailByGMime(std::string_view bytes);

// The decoded content of attachment number index (0-based, in the order of
// ShownMail::attachments), or nothing when there is no such attachment.
std::optional<std::string> AttachmentContent(std::string_view bytes, std::size_t index);

}  // namespace message
