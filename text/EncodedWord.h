#pragma once
// One RFC 2047 encoded word, =?charset?encoding?encoded-text?=, read from a
// header value as lenient readers read it: its charset label (a language
// suffix "*lang" dropped) and its decoded bytes. Converting the bytes is
// text/HeaderText's part.
//
// Beside the strict form this takes what mailers write wrongly but mean
// plainly: base64 with too much or too little "=" padding, blanks and tabs
// inside the encoded text (a fold, or a mailer's own), which base64 skips
// and Q keeps as blanks, 8-bit bytes inside a Q word (read later by the
// word's own label), a Q "=" not followed by two hex digits (kept as "=").
// Refused (the text then shows as written): no "?=" before the next "?",
// an encoding other than B or Q, a byte of base64 outside its alphabet, a
// base64 text that leaves a lone sixth of a group, a control byte inside.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mailtext {

struct EncodedWord {
    std::size_t end = 0;        // offset just past the closing "?="
    std::string_view charset;   // as written, without "*lang"
    std::string bytes;          // the decoded encoded-text

    // The word that starts at text[at] ("=?"), or std::nullopt when none does.
    static std::optional<EncodedWord> Parse(std::string_view text, std::size_t at);
};

}  // namespace mailtext
