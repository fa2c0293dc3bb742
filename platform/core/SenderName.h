#pragma once
// The part of a From value that names the sender in a list, as bytes (still
// to be decoded for display, encoded words included):
//   phrase <address>   the phrase, its quoted strings without their quotes
//                      (a quoted pair \x gives x); with an empty phrase,
//                      the address;
//   address (comment)  the comment without its parentheses; with an empty
//                      comment, the address;
//   anything else      the value as it stands (Notes names such as
//                      "Taro Yamada/Sales/Example" among them).
// Blanks around the result are dropped. The value is walked in its display
// charset (TextCharset), so bytes inside double-byte characters are never
// taken for quotes, brackets or backslashes.
#include <string>
#include <string_view>

namespace platform {

std::string SenderName(std::string_view from);

}  // namespace platform
