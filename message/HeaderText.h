#pragma once
// Header values as a reader sees them: folded lines unfolded, RFC 2047
// encoded words decoded (charsets as message::ToUtf8 decodes them), raw
// 8-bit or JIS text by the display rule. All results are UTF-8.
#include <string>
#include <string_view>

namespace message {

// Folding removed: every line break (CR LF, LF, CR) that a space or tab
// follows is dropped; other line breaks become one space.
std::string Unfold(std::string_view raw);

// The value made ready for GMime's structured parsers (addresses): every
// encoded word decoded by our rules and written again as one UTF-8 encoded
// word, every run of raw 8-bit or JIS bytes turned into UTF-8, ASCII
// (the structure: quotes, brackets, commas) untouched.
std::string PrepareHeader(std::string_view raw);

// An unstructured value (Subject, Date) as text: unfolded, decoded, with
// the white space between two adjacent encoded words dropped, leading and
// trailing blanks trimmed.
std::string DecodeHeaderText(std::string_view raw);

}  // namespace message
