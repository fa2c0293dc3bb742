/*
 * Picks the display charset of unlabelled text and repairs broken UTF-8. ClassifyText first looks
 * for a JIS escape, where HasJisDesignation visits each ESC with memchr and tests it with
 * IsJisDesignation, and only then runs the strict UTF-8 scan.
 */
#include "text/TextCharset.h"

#include <cstring>

#include "text/Utf8.h"

namespace mailtext {

bool IsJisDesignation(std::string_view t, std::size_t i)
{
    // Bytes past the end read as NUL, which matches no designation, so an ESC near the end of the
    // text is just false.
    const auto at = [&](std::size_t k) { return i + k < t.size() ? t[i + k] : '\0'; };
    if (at(0) != 0x1B)
        return false;
    if (at(1) == '$')
        return at(2) == 'B' || at(2) == '@' || (at(2) == '(' && at(3) == 'D');
    return at(1) == '(' && at(2) == 'I';
}

bool HasJisDesignation(std::string_view t)
{
    const char* data = t.data();
    const std::size_t n = t.size();
    std::size_t i = 0;
    while (i < n) {
        const void* esc = std::memchr(data + i, 0x1B, n - i);
        if (!esc)
            return false;
        i = static_cast<std::size_t>(static_cast<const char*>(esc) - data);
        if (IsJisDesignation(t, i))
            return true;
        // Steps past an ESC that designates nothing to search for the next one.
        ++i;
    }
    return false;
}

TextCharset ClassifyText(std::string_view bytes)
{
    if (HasJisDesignation(bytes))
        return TextCharset::Iso2022Jp;
    const Utf8Scan scan = ScanUtf8(bytes);
    // Pure ASCII holds no multi-byte sequence and so stays Cp932.
    if (scan.valid == bytes.size() && scan.multiByte && !scan.c1)
        return TextCharset::Utf8;
    return TextCharset::Cp932;
}

bool IsUtf8(std::string_view bytes)
{
    return ScanUtf8(bytes).valid == bytes.size();
}

std::string ValidUtf8(std::string_view bytes)
{
    Utf8Scan scan = ScanUtf8(bytes);
    if (scan.valid == bytes.size())
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 16);
    std::size_t at = 0;
    for (;;) {
        // Each round keeps the well-formed prefix, replaces the one byte that stops it and rescans
        // the rest: "a\xFFb" gives "a", U+FFFD, then "b".
        out.append(bytes.substr(at, scan.valid));
        at += scan.valid;
        if (at >= bytes.size())
            return out;
        AppendUtf8(out, kReplacement);  // the byte that starts no character
        ++at;
        scan = ScanUtf8(bytes.substr(at));
    }
}

}  // namespace mailtext
