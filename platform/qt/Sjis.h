#pragma once
// A search word encoded to Shift-JIS (code page 932), once per search. Log
// text stays bytes everywhere; the mail-text module (text/) decodes it to be
// shown.
#include <optional>
#include <string>
#include <string_view>

#include <QString>

#include "platform/core/SearchWord.h"  // EncodeSearchWordUtf8, for a word given as UTF-8

namespace platform {

// Encodes a search word as Windows does for code page 932: the Unicode
// variants that input methods produce are first mapped to their code page
// 932 twins (platform/core/Cp932Variants.h), then a fresh encoder converts. std::nullopt when a character
// cannot be held by code page 932 (such a word matches nothing).
std::optional<std::string> EncodeSearchWord(const QString& word);

}  // namespace platform
