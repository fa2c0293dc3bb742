#pragma once
// The byte rules every part of Tavix shares: folding of the ASCII letters
// A-Z (the only case folding there is), case-insensitive comparison and
// search built on it, the code page 932 lead-byte test and decimal numbers
// with an optional sign. Bytes are compared as unsigned.
#include <climits>
#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

// A-Z become a-z; every other byte stays.
constexpr unsigned char FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}
constexpr char FoldAscii(char c)
{
    return static_cast<char>(FoldAscii(static_cast<unsigned char>(c)));
}

constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// First byte of a code page 932 double-byte character.
constexpr bool IsSjisLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Spaces and tabs at both ends dropped.
constexpr std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// a and b equal but for the case of ASCII letters.
constexpr bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

constexpr bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// First position at or after from where name stands, ASCII letters compared
// without regard to case; npos when there is none (from for an empty name).
constexpr std::size_t FindNoCase(std::string_view text, std::string_view name, std::size_t from = 0)
{
    if (name.empty())
        return from <= text.size() ? from : std::string_view::npos;
    if (text.size() < name.size())
        return std::string_view::npos;
    const char first = FoldAscii(name[0]);
    for (std::size_t i = from; i + name.size() <= text.size(); ++i) {
        if (FoldAscii(text[i]) == first && EqualNoCase(text.substr(i, name.size()), name))
            return i;
    }
    return std::string_view::npos;
}

// An optional sign and one or more decimal digits, nothing else, of at most
// limit in magnitude (a negative value may reach limit + 1).
constexpr std::optional<long long> ParseDecimal(std::string_view text, long long limit = INT_MAX)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return std::nullopt;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (!IsAsciiDigit(text[i]))
            return std::nullopt;
        v = v * 10 + (text[i] - '0');
        if (v > limit + 1)
            return std::nullopt;
    }
    if (negative)
        return -v;
    if (v > limit)
        return std::nullopt;
    return v;
}

}  // namespace platform
