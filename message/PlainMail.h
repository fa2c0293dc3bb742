#pragma once
// The short way through the commonest mail: one text/plain part in 7bit,
// 8bit or binary transfer encoding (most mail in Japanese logs). Its header
// block is cut into raw values here and each value goes through the same
// decoders as a GMime-parsed mail, so the result equals what ReadMimeMail
// gives through GMime's objects, without building them. Anything else
// (multipart, base64, quoted-printable, a disposition, a header block the
// short reading does not take as plainly well-formed) gives nothing, and
// the caller parses the mail with GMime.
#include <optional>
#include <string_view>

#include "message/ShownMail.h"

namespace message {

std::optional<ShownMail> ReadPlainMail(std::string_view bytes);

}  // namespace message
