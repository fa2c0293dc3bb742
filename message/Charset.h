#pragma once
// Bytes of a mail in some charset, as UTF-8. Qt-free (iconv, and a decoder
// of our own for ISO-2022-JP with the code page 932 characters that Japanese
// mailers put in it, such as circled digits, which the system's converter
// refuses).
#include <string>
#include <string_view>

namespace message {

// The display rule of the logs: ISO-2022-JP when the bytes hold a JIS
// escape sequence, else UTF-8 when they are well-formed multi-byte UTF-8,
// else code page 932. Never fails: a byte that is no character becomes
// U+FFFD.
std::string DisplayRuleToUtf8(std::string_view bytes);

// bytes decoded as the charset label says. Japanese labels decode as the
// Windows supersets (Shift_JIS as code page 932, EUC-JP as its Microsoft
// form, ISO-2022-JP with the code page 932 rows). A missing or unknown
// label, or Japanese, ASCII or UTF-8 text that its label does not fit
// (8-bit bytes in ISO-2022-JP, broken UTF-8, ...), falls back to the display
// rule. Other labels go through iconv, a byte that is no character there
// becoming U+FFFD.
std::string ToUtf8(std::string_view bytes, std::string_view label);

// ISO-2022-JP to code page 932 bytes (ASCII and JIS-Roman as ASCII, JIS X
// 0208 with the code page 932 rows, half-width katakana by ESC ( I or by SO
// and SI); a pair of the supplementary set JIS X 0212 has no code page 932
// form and becomes "?". Returns false when the bytes hold an 8-bit byte.
bool JisToCp932(std::string_view bytes, std::string& out);

// Whether bytes are well-formed UTF-8 (strict: no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsUtf8(std::string_view bytes);

// Text from any source turned into well-formed UTF-8 (what is not becomes
// U+FFFD), so what is shown and written is always valid.
std::string ValidUtf8(std::string_view bytes);

}  // namespace message
