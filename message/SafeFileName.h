#pragma once
// A name that a mail proposes for a file (an attachment's name, a subject)
// made safe to offer as a file name on Linux and Windows alike: no folder
// parts, no "..", no control or reserved characters, no reserved device
// name, no trailing dots or blanks, at most maxBytes bytes of UTF-8.
// Invisible format characters (Unicode category Cf: bidi controls such as
// U+202E, zero-width characters, U+FEFF) are dropped, so a name shows what
// it is; C1 controls and the line and paragraph separators become "_" as
// the other controls do.
#include <cstddef>
#include <string>
#include <string_view>

namespace message {

// name: UTF-8. An empty result becomes fallback.
std::string SafeFileName(std::string_view name, std::string_view fallback = "attachment",
                         std::size_t maxBytes = 200);

}  // namespace message
