#pragma once
// UTF-8 <-> UTF-16 for the wide Windows API. Core paths and texts are UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace platform::win {

// std::nullopt when text is not valid UTF-8.
std::optional<std::wstring> WidenUtf8(std::string_view text);

// A lone surrogate becomes U+FFFD.
std::string NarrowToUtf8(std::wstring_view text);

// The system's text for an error code (GetLastError), as UTF-8 without the
// trailing line end.
std::string ErrorText(unsigned long code);

}  // namespace platform::win
