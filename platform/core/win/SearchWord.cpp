/*
 * Encodes a UTF-8 search word to code page 932 bytes without Qt: it widens the word to UTF-16,
 * maps each unit to its Cp932Twin, and converts with WideCharToMultiByte. A word holding any
 * character the code page cannot represent is refused.
 */
#include "platform/core/SearchWord.h"

#include <windows.h>

#include "platform/core/Cp932Variants.h"
#include "platform/core/win/Utf16.h"

namespace platform {

std::optional<std::string> EncodeSearchWordUtf8(std::string_view utf8)
{
    std::optional<std::wstring> word = win::WidenUtf8(utf8);
    if (!word)
        return std::nullopt;
    // An empty word gives empty bytes, not nullopt, because a zero-length conversion would return
    // 0 and look like a failure.
    if (word->empty())
        return std::string();
    for (wchar_t& unit : *word)
        unit = static_cast<wchar_t>(Cp932Twin(static_cast<char16_t>(unit)));
    // WC_NO_BEST_FIT_CHARS: a character without a code page 932 code is
    // reported through usedDefault instead of becoming a look-alike.
    BOOL usedDefault = FALSE;
    const int size = static_cast<int>(word->size());
    // This first call only measures; the second call fills a string of exactly n bytes.
    const int n = ::WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, word->data(), size, nullptr, 0,
                                        nullptr, &usedDefault);
    if (n <= 0 || usedDefault)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, word->data(), size, bytes.data(), n, nullptr,
                          &usedDefault);
    // The filling call reports substitutions too, so the flag is checked again.
    if (usedDefault)
        return std::nullopt;
    return bytes;
}

}  // namespace platform
