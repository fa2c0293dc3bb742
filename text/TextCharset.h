#pragma once
// Which charset a mail text (a subject, a sender, a body) is shown in when
// nothing names its charset. The bytes of a log stay as they are; this only
// picks how to show them (the display rule):
//   - a text that holds an ISO-2022-JP escape sequence (ESC $ B, ESC $ @,
//     ESC $ ( D or ESC ( I) is ISO-2022-JP;
//   - else a text that is well-formed UTF-8 and holds at least one
//     multi-byte sequence is UTF-8;
//   - everything else is code page 932.
// "Well-formed UTF-8" is strict: no overlong forms, no surrogates, nothing
// above U+10FFFF, and here no C1 control (U+0080..U+009F) either. Real
// UTF-8 text never holds C1 controls, while code page 932 text is valid
// UTF-8 by chance mostly through them (a half-width katakana byte 0xC2
// before a lead byte 0x81..0x9F), so refusing them keeps such texts in code
// page 932.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mailtext {

enum class TextCharset : std::uint8_t { Cp932, Utf8, Iso2022Jp };

// The ISO-2022-JP shift: the set the escape sequences have designated.
// Every line of mail text starts in ASCII.
enum class Jis : std::uint8_t { Ascii, Roman, Katakana, X0208, X0212 };

// One linear pass; a text of tens of megabytes takes a few milliseconds.
TextCharset ClassifyText(std::string_view bytes);

// Whether an ISO-2022-JP escape sequence that designates a Japanese set
// starts at bytes[i] (which must be ESC).
bool IsJisDesignation(std::string_view bytes, std::size_t i);

// Whether the bytes hold such an escape sequence anywhere.
bool HasJisDesignation(std::string_view bytes);

// Whether bytes are well-formed UTF-8 (strict: no overlong forms, no
// surrogates, nothing above U+10FFFF; C1 controls are characters here).
bool IsUtf8(std::string_view bytes);

// Text from any source made well-formed UTF-8: every byte that starts no
// well-formed character becomes U+FFFD, so what is shown and written is
// always valid.
std::string ValidUtf8(std::string_view bytes);

}  // namespace mailtext
