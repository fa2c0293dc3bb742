#pragma once
// The Japanese charsets of the module, one character at a time (not for use
// outside it): code page 932 by the table of the system converter's own
// answers (text/CharsetTables.inc), JIS X 0208 through the code page 932
// rows, JIS X 0212 and EUC-JP as EUC-JP's Microsoft form reads them.
#include <cstddef>
#include <cstdint>

#include "text/TextCharset.h"
#include "text/Utf8.h"

namespace mailtext {

extern const std::uint16_t kCp932Single[256];
extern const std::uint8_t kCp932LeadRow[256];
extern const int kCp932Leads;
extern const std::uint16_t kCp932Pairs[];
extern const std::uint16_t kEucSingle[128];
extern const std::uint16_t kEucX0208[94 * 94];
extern const std::uint16_t kX0212[94 * 94];

// What one step of a decoder read: its length in bytes (at least 1) and the
// character it shows (kNothing for an escape sequence, which shows nothing).
struct Unit {
    std::uint32_t len;
    char32_t cp;
};
constexpr char32_t kNothing = 0xFFFFFFFF;

// The code page 932 pair lead, trail; 0 when it is none.
inline char32_t Cp932Pair(unsigned char lead, unsigned char trail)
{
    const unsigned row = kCp932LeadRow[lead];
    if (row == 0xFF || trail < 0x40)
        return 0;
    return kCp932Pairs[row * 192 + (trail - 0x40)];
}

// The code page 932 unit at p[i] (i < n): a pair when the table holds it,
// else one byte (a byte that is no character shows U+FFFD).
inline Unit Cp932Unit(const unsigned char* p, std::size_t n, std::size_t i)
{
    const unsigned char b = p[i];
    if (b < 0x80)
        return {1, b};
    if (i + 1 < n) {
        if (const char32_t c = Cp932Pair(b, p[i + 1]))
            return {2, c};
    }
    const char32_t single = kCp932Single[b];
    return {1, single ? single : kReplacement};
}

// A JIS X 0208 pair (two bytes 0x21..0x7E) through the code page 932 rows:
// the row and cell as code page 932 spells them, read by the table.
inline char32_t JisX0208Pair(unsigned char c1, unsigned char c2)
{
    const unsigned s1 = ((c1 + 1u) >> 1) + (c1 <= 0x5E ? 0x70u : 0xB0u);
    const unsigned s2 = c2 + ((c1 & 1) ? (c2 >= 0x60 ? 0x20u : 0x1Fu) : 0x7Eu);
    const char32_t c = Cp932Pair(static_cast<unsigned char>(s1), static_cast<unsigned char>(s2));
    return c ? c : kReplacement;
}

inline char32_t JisX0212Pair(unsigned char c1, unsigned char c2)
{
    const char32_t c = kX0212[(c1 - 0x21) * 94 + (c2 - 0x21)];
    return c ? c : kReplacement;
}

inline bool IsJisByte(unsigned char b) { return b >= 0x21 && b <= 0x7E; }

// The ISO-2022-JP unit at p[i] (i < n) in the given shift, which an escape
// sequence, SO and SI change (a line feed sets it back to ASCII). Escape
// sequences show nothing; a stray ESC shows U+FFFD. Controls and the space
// stand for themselves in every shift. JIS X 0201 Roman is read as ASCII,
// as the Japanese mailers that write ESC ( J mean it. An 8-bit byte is read
// as code page 932, as a mailer that mixes both means it.
inline Unit JisUnit(const unsigned char* p, std::size_t n, std::size_t i, Jis& shift)
{
    const unsigned char c = p[i];
    if (c == 0x1B) {
        const auto at = [&](std::size_t k) { return i + k < n ? p[i + k] : 0; };
        if (at(1) == '(' && (at(2) == 'B' || at(2) == 'J' || at(2) == 'H' || at(2) == 'I')) {
            shift = at(2) == 'B' || at(2) == 'H' ? Jis::Ascii : at(2) == 'J' ? Jis::Roman : Jis::Katakana;
            return {3, kNothing};
        }
        if (at(1) == '$' && (at(2) == 'B' || at(2) == '@')) {
            shift = Jis::X0208;
            return {3, kNothing};
        }
        if (at(1) == '$' && at(2) == '(' && (at(3) == 'D' || at(3) == 'B' || at(3) == '@')) {
            shift = at(3) == 'D' ? Jis::X0212 : Jis::X0208;
            return {4, kNothing};
        }
        return {1, kReplacement};
    }
    if (c == '\n') {
        shift = Jis::Ascii;
        return {1, '\n'};
    }
    if (c == 0x0E) {  // SO: half-width katakana until SI
        shift = Jis::Katakana;
        return {1, kNothing};
    }
    if (c == 0x0F) {
        shift = Jis::Ascii;
        return {1, kNothing};
    }
    if (c <= 0x20 || c == 0x7F)
        return {1, c};
    if (c >= 0x80)
        return Cp932Unit(p, n, i);
    switch (shift) {
    case Jis::Ascii:
    case Jis::Roman:
        return {1, c};
    case Jis::Katakana:
        return {1, c <= 0x5F ? char32_t(0xFF61 + (c - 0x21)) : kReplacement};
    case Jis::X0208:
    case Jis::X0212:
        break;
    }
    if (i + 1 < n && IsJisByte(p[i + 1]))
        return {2, shift == Jis::X0208 ? JisX0208Pair(c, p[i + 1]) : JisX0212Pair(c, p[i + 1])};
    return {1, kReplacement};  // half a character
}

// The EUC-JP unit at p[i] (i < n), as its Microsoft form reads it.
inline Unit EucUnit(const unsigned char* p, std::size_t n, std::size_t i)
{
    const unsigned char c = p[i];
    if (c < 0x80)
        return {1, c};
    const auto high = [&](std::size_t k) { return i + k < n && p[i + k] >= 0xA1 && p[i + k] <= 0xFE; };
    if (c == 0x8E) {
        if (i + 1 < n && p[i + 1] >= 0xA1 && p[i + 1] <= 0xDF)
            return {2, char32_t(0xFF61 + (p[i + 1] - 0xA1))};
    } else if (c == 0x8F) {
        if (high(1) && high(2)) {
            if (const char32_t x = kX0212[(p[i + 1] - 0xA1) * 94 + (p[i + 2] - 0xA1)])
                return {3, x};
        }
    } else if (c >= 0xA1 && c <= 0xFE) {
        if (high(1)) {
            if (const char32_t x = kEucX0208[(c - 0xA1) * 94 + (p[i + 1] - 0xA1)])
                return {2, x};
        }
    }
    const char32_t single = kEucSingle[c - 0x80];
    return {1, single ? single : kReplacement};
}

}  // namespace mailtext
