/*
 * Steps through text one display unit at a time and keeps the ISO-2022-JP shift in the walker
 * between calls. Advance is built on Step: it tries each unit on a copy of the walker and takes
 * the unit, with its shift, only when it still fits the byte budget.
 */
#include "text/CharWalker.h"

#include "text/Japanese.h"

namespace mailtext {

std::size_t CharWalker::Step(std::string_view t, std::size_t i)
{
    const auto* p = reinterpret_cast<const unsigned char*>(t.data());
    const unsigned char c = p[i];
    switch (charset_) {
    case TextCharset::Iso2022Jp: {
        const Jis before = shift_;
        const Unit u = JisUnit(p, t.size(), i, shift_);
        // A unit counts as ASCII only when it is one byte, is not ESC, SO or SI, and reads as
        // itself. Controls, the space and DEL qualify in any shift; other bytes qualify only when
        // the shift before this unit was ASCII or Roman. So a lone 0x41 while the shift is JIS X
        // 0208 is not taken for 'A'.
        lastAscii_ = u.len == 1 && c < 0x80 && c != 0x1B && c != 0x0E && c != 0x0F &&
                     (c <= 0x20 || c == 0x7F || before == Jis::Ascii || before == Jis::Roman);
        return u.len;
    }
    case TextCharset::Utf8: {
        lastAscii_ = c < 0x80;
        char32_t cp;
        const std::size_t len = Utf8Sequence(p + i, t.size() - i, cp);
        // A byte that starts no well-formed sequence (Utf8Sequence gives 0) is a one-byte unit,
        // just as the decoder turns each such byte into one U+FFFD.
        return len ? len : 1;
    }
    case TextCharset::Cp932:
        break;
    }
    lastAscii_ = c < 0x80;
    return Cp932Unit(p, t.size(), i).len;
}

std::size_t CharWalker::Advance(std::string_view t, std::size_t from, std::size_t maxBytes)
{
    std::size_t i = from;
    while (i < t.size()) {
        // Look at the next unit without taking on its shift until it fits.
        CharWalker probe = *this;
        const std::size_t len = probe.Step(t, i);
        // The first unit is always taken, even when it is longer than maxBytes, so the walk always
        // moves. For example, from=0 and maxBytes=1 over a two-byte character returns 2.
        if (i > from && i + len - from > maxBytes)
            break;
        *this = probe;
        i += len;
    }
    return i;
}

}  // namespace mailtext
