#pragma once
// One RFC 2047 encoded word, =?charset?encoding?encoded-text?=, read from a
// header value: its charset name (a language suffix "*lang" dropped) and
// its decoded bytes. Qt-free; converting the bytes is the caller's part.
// The strict reading of the message layer's header decoding, kept for it
// until it decodes through the mail-text module (text/EncodedWord.h, which
// reads words as lenient readers do).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct EncodedWord {
    std::size_t end = 0;        // offset just past the closing "?="
    std::string_view charset;   // as written, without "*lang"
    std::string bytes;          // the decoded encoded-text

    // The word that starts at text[at] ("=?"), or std::nullopt when none does:
    // a malformed word, an encoding other than B or Q, base64 with a byte
    // outside its alphabet or a cut-off group, a Q "=" not followed by two
    // hex digits. Base64 without its "=" padding is taken.
    static std::optional<EncodedWord> Parse(std::string_view text, std::size_t at);
};

}  // namespace platform
