#pragma once
// An Internet mail (RFC 5322 with MIME) parsed by GMime into what a reader
// sees: the text part a mail program shows (text/plain inside
// multipart/alternative, else HTML made plain), forwarded messages as their
// header lines and text, every other part as an attachment.
// Bad MIME shows what can be shown; nothing here recurses as deep as the
// mail nests. GMime itself stops at 1,024 nested levels: a forwarded
// message deeper than that is an application/octet-stream part, a
// multipart one that GMime leaves unsplit (its whole content in its
// prologue), shown as an attachment line of its own type. GMime reads the
// mail through a stream over its bytes (MimeStream.h), which also keeps
// deeply nested address groups from it.
#include <functional>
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
// The same handed to sink in pieces as it is decoded, never whole in
// memory (for saving an attachment to a file). False when there is no
// such attachment.
bool WriteAttachmentContent(std::string_view bytes, std::size_t index,
                            const std::function<void(std::string_view)>& sink);

}  // namespace message
