/*
 * Sorts mail bytes by the charset they are displayed in. Any ISO-2022-JP designation escape wins.
 * Next comes strict UTF-8 holding at least one multi-byte sequence. Everything else, pure ASCII
 * included, counts as code page 932.
 */
#include "platform/core/TextCharset.h"

#include <cstring>

namespace platform {

namespace {

bool HasJisDesignation(std::string_view t)
{
    const char* data = t.data();
    const std::size_t n = t.size();
    std::size_t i = 0;
    while (i < n) {
        // memchr jumps from one ESC byte to the next, and an ESC that starts no designation is
        // passed by one byte before the search goes on.
        const void* esc = std::memchr(data + i, 0x1B, n - i);
        if (!esc)
            return false;
        i = static_cast<std::size_t>(static_cast<const char*>(esc) - data);
        if (IsJisDesignation(t, i))
            return true;
        ++i;
    }
    return false;
}

inline bool Cont(unsigned char c) { return (c & 0xC0) == 0x80; }

// Strict UTF-8 with at least one multi-byte sequence and no C1 control.
bool IsMultiByteUtf8(std::string_view t)
{
    const auto* p = reinterpret_cast<const unsigned char*>(t.data());
    const std::size_t n = t.size();
    bool multi = false;
    std::size_t i = 0;
    while (i < n) {
        // Eight ASCII bytes at a time.
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            // When none of the eight bytes has its high bit set, all are ASCII and are skipped
            // together; memcpy avoids an unaligned load.
            if ((w & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        multi = true;
        // Lead bytes C0, C1 and F5 to FF fall to the final rejection, since they only begin
        // overlong or out-of-range forms.
        if (c >= 0xC2 && c <= 0xDF) {
            // U+0080..U+009F (C2 80..C2 9F) are the C1 controls.
            if (i + 1 >= n || !Cont(p[i + 1]) || (c == 0xC2 && p[i + 1] < 0xA0))
                return false;
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            // i + 2 >= n means fewer than three bytes are left: with n = 5 and i = 3 only two
            // remain, so the text is rejected.
            if (i + 2 >= n || !Cont(p[i + 1]) || !Cont(p[i + 2]))
                return false;
            if ((c == 0xE0 && p[i + 1] < 0xA0) || (c == 0xED && p[i + 1] >= 0xA0))
                return false;  // overlong, surrogate
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (i + 3 >= n || !Cont(p[i + 1]) || !Cont(p[i + 2]) || !Cont(p[i + 3]))
                return false;
            if ((c == 0xF0 && p[i + 1] < 0x90) || (c == 0xF4 && p[i + 1] >= 0x90))
                return false;  // overlong, above U+10FFFF
            i += 4;
        } else {
            return false;
        }
    }
    return multi;
}

}  // namespace

bool IsJisDesignation(std::string_view t, std::size_t i)
{
    // Positions past the end read as '\0', so a designation cut off by the end of the text never
    // matches.
    const auto at = [&](std::size_t k) { return i + k < t.size() ? t[i + k] : '\0'; };
    if (at(0) != 0x1B)
        return false;
    if (at(1) == '$')
        return at(2) == 'B' || at(2) == '@' || (at(2) == '(' && at(3) == 'D');
    // ESC ( B is not counted, so an escape that only switches back to ASCII does not make the text
    // ISO-2022-JP.
    return at(1) == '(' && at(2) == 'I';
}

TextCharset ClassifyText(std::string_view bytes)
{
    if (HasJisDesignation(bytes))
        return TextCharset::Iso2022Jp;
    if (IsMultiByteUtf8(bytes))
        return TextCharset::Utf8;
    return TextCharset::Cp932;
}

}  // namespace platform
