#pragma once
// Shift-JIS (code page 932) conversion. Log text stays bytes everywhere; it
// is decoded only to be shown, and a search word is encoded once per search.
#include <optional>
#include <string>
#include <string_view>

#include <QString>

namespace platform {

// Decodes log bytes for display with a fresh decoder. Bytes that do not
// decode (a cut-off lead byte at the end included) become U+FFFD; never fails.
QString DecodeSjis(std::string_view bytes);

// Encodes a search word as Windows does for code page 932: the Unicode
// variants that input methods produce are first mapped to their code page
// 932 twins, then a fresh encoder converts. std::nullopt when a character
// cannot be held by code page 932 (such a word matches nothing).
std::optional<std::string> EncodeSearchWord(const QString& word);

// The same for a word that arrives as UTF-8 bytes (command line); invalid
// UTF-8 gives std::nullopt. A leading byte order mark stays part of the word.
std::optional<std::string> EncodeSearchWordUtf8(std::string_view utf8);

}  // namespace platform
