#pragma once
// Shift-JIS (code page 932) conversion. Log text stays bytes everywhere; it
// is decoded only to be shown, and a search word is encoded once per search.
#include <optional>
#include <string>
#include <string_view>

#include <QString>

#include "platform/core/SearchWord.h"  // EncodeSearchWordUtf8, for a word given as UTF-8

namespace platform {

// Decodes log bytes for display with a fresh decoder. Bytes that do not
// decode (a cut-off lead byte at the end included) become U+FFFD; never fails.
QString DecodeSjis(std::string_view bytes);

// Encodes a search word as Windows does for code page 932: the Unicode
// variants that input methods produce are first mapped to their code page
// 932 twins (platform/core/Cp932Variants.h), then a fresh encoder converts. std::nullopt when a character
// cannot be held by code page 932 (such a word matches nothing).
std::optional<std::string> EncodeSearchWord(const QString& word);

}  // namespace platform
