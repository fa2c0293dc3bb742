#pragma once
// A search word given as UTF-8 (command line) encoded to code page 932:
// the variants are first mapped to their twins (Cp932Variants.h), then the
// word is converted without any best-fit guess. std::nullopt when the word
// is not valid UTF-8 or holds a character code page 932 cannot hold (such a
// word matches nothing). A leading byte order mark stays part of the word.
//
// On Windows this is the system's own converter (platform/core/win); on
// other systems Qt's (platform/qt/Sjis.cpp), so a program using it there
// links tavix_platform_qt.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::optional<std::string> EncodeSearchWordUtf8(std::string_view utf8);

}  // namespace platform
