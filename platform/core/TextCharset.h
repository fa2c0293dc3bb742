#pragma once
// Which charset a mail text (a subject, a sender, a body) is shown in. The
// bytes of a log stay as they are; this only picks how to show them:
//   - a text that holds an ISO-2022-JP escape sequence (ESC $ B, ESC $ @,
//     ESC $ ( D or ESC ( I) is ISO-2022-JP;
//   - else a text that is well-formed UTF-8 and holds at least one
//     multi-byte sequence is UTF-8;
//   - everything else is code page 932.
// "Well-formed UTF-8" is strict: no overlong forms, no surrogates, nothing
// above U+10FFFF, and no C1 control (U+0080..U+009F). Real UTF-8 text never
// holds C1 controls, while code page 932 text is valid UTF-8 by chance
// mostly through them (a half-width katakana byte 0xC2 before a lead byte
// 0x81..0x9F), so refusing them keeps such texts in code page 932.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

enum class TextCharset : std::uint8_t { Cp932, Utf8, Iso2022Jp };

// One linear pass; a text of tens of megabytes takes a few milliseconds.
TextCharset ClassifyText(std::string_view bytes);

// Whether an ISO-2022-JP escape sequence that designates a Japanese set
// starts at bytes[i] (which must be ESC).
bool IsJisDesignation(std::string_view bytes, std::size_t i);

}  // namespace platform
