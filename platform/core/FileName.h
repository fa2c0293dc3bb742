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

// Windows rule for UTF-8 paths (the core's paths on Windows): the text
// after the last backslash, slash or drive colon. UTF-8 bytes are never
// 0x5C, 0x2F or 0x3A inside a character, so no double-byte rule applies.
std::string ExtractFileNameWindowsUtf8(std::string_view path);

// POSIX rule: the text after the last "/". Paths are UTF-8 bytes here, whose
// bytes would look like Shift-JIS lead bytes, so there is no double-byte rule.
std::string ExtractFileNamePosix(std::string_view path);

// The rule of the system we run on for its core paths (UTF-8 on Windows).
std::string ExtractFileName(std::string_view path);

}  // namespace platform
