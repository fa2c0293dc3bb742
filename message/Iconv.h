#pragma once
// The system's converter (iconv) to UTF-8, one converter per thread and
// charset kept open.
#include <cstddef>
#include <string>
#include <string_view>

namespace message {

// Converts bytes from the named charset into out (replacing what it held);
// every sequence the converter refuses is one U+FFFD for its first byte,
// counted in invalid. False when the charset is unknown to the system.
bool IconvToUtf8(std::string_view bytes, const char* from, std::string& out, std::size_t* invalid = nullptr);

}  // namespace message
