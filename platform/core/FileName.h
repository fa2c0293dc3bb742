#pragma once
// The file-name part of a path, as the window captions and the file list
// show it. Paths are kept as the bytes the system gave us.
#include <string>
#include <string_view>

namespace platform {

// Windows rule: the text after the last backslash or drive colon. Paths are
// code page 932 there, and a 0x5C byte that is the trail byte of a
// double-byte character (as in 表 or ソ) belongs to that character and is
// no separator. The whole path when it has no separator.
std::string ExtractFileNameWindows(std::string_view path);

// POSIX rule: the text after the last "/". Paths are UTF-8 bytes here, whose
// bytes would look like Shift-JIS lead bytes, so there is no double-byte rule.
std::string ExtractFileNamePosix(std::string_view path);

// The rule of the system we run on.
std::string ExtractFileName(std::string_view path);

}  // namespace platform
