#pragma once
// The labels behind text/Labels.h, for the module's own use: a label
// resolved once per thread, and the decoders of each kind.
#include <cstdint>
#include <string>
#include <string_view>

#include "text/Decode.h"

namespace mailtext::detail {

enum class Family : std::uint8_t { None, Unknown, Jis, Sjis, Euc, Utf8, Ascii, Utf16, Utf16Le, Utf16Be, Icu };

struct Resolved {
    Family family = Family::None;
    std::string icu;         // the ICU converter's name (Family::Icu)
    bool asciiSafe = false;  // ASCII bytes are themselves (Family::Icu)
};

// The label (trimmed of blanks and quotes, any case); an empty label is
// Family::None, one nobody knows Family::Unknown. Answers are kept per
// thread (a few hundred labels at most).
Resolved Resolve(std::string_view label);

inline bool IsJapanese(Family f) { return f == Family::Jis || f == Family::Sjis || f == Family::Euc; }

// bytes through ICU's converter of that name, appended to out as UTF-8.
void AppendIcu(std::string_view bytes, const std::string& icuName, std::string& out);

// bytes decoded as the resolved label says; what does not fit the label
// (see ToUtf8) goes to fallback instead. Family None and Unknown go to
// fallback too.
struct Fallback {
    void (*append)(std::string_view bytes, std::string& out, const void* context);
    const void* context = nullptr;
};
void AppendLabelled(std::string_view bytes, const Resolved& charset, Fallback fallback, std::string& out);

// The display rule as a fallback.
inline Fallback DisplayRuleFallback()
{
    return {[](std::string_view bytes, std::string& out, const void*) { AppendDisplayRule(bytes, out); }};
}

}  // namespace mailtext::detail
