/*
 * Steps through a text one unit at a time, by its charset. UTF-8 steps by a checked sequence
 * length and code page 932 by lead and trail byte. ISO-2022-JP steps by escape sequences, which
 * change the shift kept in the walker. Each Step also sets lastAscii_. Advance runs Step on a
 * copy, so a unit that would overrun the byte budget changes neither the position nor the shift.
 */
#include "platform/core/CharWalker.h"

namespace platform {

namespace {

inline bool IsSjisLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool IsSjisTrail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
inline bool Cont(unsigned char c) { return (c & 0xC0) == 0x80; }
inline bool IsJisByte(unsigned char b) { return b >= 0x21 && b <= 0x7E; }

std::size_t Utf8Length(std::string_view t, std::size_t i)
{
    const auto c = static_cast<unsigned char>(t[i]);
    std::size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 1;
    // Bytes F5-FF would get 3 from the c >= 0xE0 branch, but they start no sequence.
    if (c >= 0xF5)
        len = 1;
    // A sequence cut by the end of the text, or one missing a continuation byte, counts as one
    // byte, so the next byte is looked at afresh.
    if (i + len > t.size())
        return 1;
    for (std::size_t k = 1; k < len; ++k)
        if (!Cont(static_cast<unsigned char>(t[i + k])))
            return 1;
    return len;
}

}  // namespace

std::size_t CharWalker::StepJis(std::string_view t, std::size_t i)
{
    // Past the end this gives zero, which fails every escape test, so a cut escape steps one byte.
    const auto at = [&](std::size_t k) { return i + k < t.size() ? t[i + k] : '\0'; };
    const auto c = static_cast<unsigned char>(t[i]);
    lastAscii_ = false;
    if (c == 0x1B) {
        if (at(1) == '(' && (at(2) == 'B' || at(2) == 'J' || at(2) == 'I')) {
            shift_ = at(2) == 'B' ? Jis::Ascii : at(2) == 'J' ? Jis::Roman : Jis::Katakana;
            return 3;
        }
        if (at(1) == '$' && (at(2) == 'B' || at(2) == '@')) {
            shift_ = Jis::X0208;
            return 3;
        }
        if (at(1) == '$' && at(2) == '(' && at(3) == 'D') {
            shift_ = Jis::X0212;
            return 4;
        }
        // An unknown escape is a one-byte unit and keeps the shift.
        return 1;
    }
    if (c == '\n') {
        shift_ = Jis::Ascii;
        lastAscii_ = true;
        return 1;
    }
    if ((shift_ == Jis::X0208 || shift_ == Jis::X0212) && IsJisByte(c) && i + 1 < t.size() &&
        IsJisByte(static_cast<unsigned char>(t[i + 1])))
        return 2;
    // Bytes of 0x80 and above, and any byte under the Katakana shift, are not ASCII.
    lastAscii_ = c < 0x80 && (shift_ == Jis::Ascii || shift_ == Jis::Roman);
    return 1;
}

std::size_t CharWalker::Step(std::string_view t, std::size_t i)
{
    const auto c = static_cast<unsigned char>(t[i]);
    switch (charset_) {
    case TextCharset::Iso2022Jp:
        return StepJis(t, i);
    case TextCharset::Utf8:
        lastAscii_ = c < 0x80;
        return Utf8Length(t, i);
    case TextCharset::Cp932:
        break;
    }
    lastAscii_ = c < 0x80;
    // A lead byte without a valid trail is one byte: 0x81 before 0x0A steps 1, so the line feed is
    // still seen.
    if (IsSjisLead(c) && i + 1 < t.size() && IsSjisTrail(static_cast<unsigned char>(t[i + 1])))
        return 2;
    return 1;
}

std::size_t CharWalker::Advance(std::string_view t, std::size_t from, std::size_t maxBytes)
{
    std::size_t i = from;
    while (i < t.size()) {
        // Look at the next unit without taking on its shift until it fits.
        CharWalker probe = *this;
        const std::size_t len = probe.Step(t, i);
        // The first unit is taken even when longer than maxBytes, so Advance always moves. From 0
        // with maxBytes 3 over "ab" and a two-byte character, the last unit would end at 4 > 3, so
        // Advance stops at 2.
        if (i > from && i + len - from > maxBytes)
            break;
        *this = probe;
        i += len;
    }
    return i;
}

}  // namespace platform
