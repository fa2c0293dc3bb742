/*
 * Decodes one line of mail text in its display charset into UTF-16 or UTF-8 for the text pane.
 * DecodeLine is the plain path: it writes into a buffer sized to the input and keeps no byte
 * ranges, with shortcuts for runs of eight ASCII bytes and for JIS X 0208 pairs. The two WithBytes
 * functions share ForEachChar, which walks the bytes once and hands each code point and its byte
 * range to a callback.
 */
#include "text/LineText.h"

#include "text/Japanese.h"
#include "text/Utf8.h"

namespace mailtext {
namespace {

// Calls emit(codePoint, begin, end) for every character of the bytes in
// their display charset, in order.
template <typename Emit>
void ForEachChar(std::string_view bytes, TextCharset charset, Jis shift, Emit emit)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    switch (charset) {
    case TextCharset::Iso2022Jp:
        while (i < n) {
            const Unit u = JisUnit(p, n, i, shift);
            // A unit whose cp is kNothing still consumes its len bytes but yields no character, so
            // it gets no entry in the byte maps.
            if (u.cp != kNothing)
                emit(u.cp, i, i + u.len);
            i += u.len;
        }
        return;
    case TextCharset::Utf8:
        while (i < n) {
            char32_t cp;
            const std::size_t len = Utf8Sequence(p + i, n - i, cp);
            // A byte that starts no well-formed sequence becomes one U+FFFD covering only that
            // byte, and decoding resumes at the next byte, so a cut sequence E3 81 gives two
            // replacements.
            if (len == 0) {
                emit(kReplacement, i, i + 1);
                ++i;
            } else {
                emit(cp, i, i + len);
                i += len;
            }
        }
        return;
    case TextCharset::Cp932:
        // Cp932 leaves the switch for the loop below, where every unit is emitted.
        break;
    }
    while (i < n) {
        const Unit u = Cp932Unit(p, n, i);
        emit(u.cp, i, i + u.len);
        i += u.len;
    }
}

}  // namespace

std::u16string DecodeLine(std::string_view bytes, TextCharset charset, Jis shift)
{
    // Every unit of the text comes from at least one byte of its own.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // Because no unit lacks a byte, n units is an upper bound, so o advances without bounds checks
    // and the resize at the end trims the rest.
    std::u16string out(n, u'\0');
    char16_t* o = out.data();
    // Bytes known to be below 0x80 equal their code points, so the eight are copied straight into
    // units.
    const auto ascii8 = [&](std::size_t i) {
        for (int k = 0; k < 8; ++k)
            o[k] = p[i + k];
        o += 8;
    };
    std::size_t i = 0;
    switch (charset) {
    case TextCharset::Cp932:
        while (i < n) {
            // The i + 8 <= n test keeps AsciiEight from reading past the end; shorter tails go one
            // character at a time.
            if (i + 8 <= n && AsciiEight(p + i)) {
                ascii8(i);
                i += 8;
                continue;
            }
            const Unit u = Cp932Unit(p, n, i);
            *o++ = static_cast<char16_t>(u.cp);
            i += u.len;
        }
        break;
    case TextCharset::Utf8:
        while (i < n) {
            if (i + 8 <= n && AsciiEight(p + i)) {
                ascii8(i);
                i += 8;
                continue;
            }
            char32_t cp;
            // Code points above U+FFFF become a surrogate pair: U+1F600 (F0 9F 98 80) gives
            // 0xF600, so 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            const std::size_t len = Utf8Sequence(p + i, n - i, cp);
            if (len == 0) {
                *o++ = static_cast<char16_t>(kReplacement);
                ++i;
            } else if (cp >= 0x10000) {
                *o++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
                *o++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
                i += len;
            } else {
                *o++ = static_cast<char16_t>(cp);
                i += len;
            }
        }
        break;
    case TextCharset::Iso2022Jp:
        while (i < n) {
            // The shortcut applies only when both bytes pass IsJisByte; anything else, an ESC
            // included, goes to JisUnit.
            if (shift == Jis::X0208 && i + 1 < n && IsJisByte(p[i]) && IsJisByte(p[i + 1])) {
                *o++ = static_cast<char16_t>(JisX0208Pair(p[i], p[i + 1]));
                i += 2;
                continue;
            }
            // Only printable bytes map to themselves here; ESC and other controls below 0x20 are
            // left to JisUnit.
            if (shift == Jis::Ascii && p[i] >= 0x20 && p[i] < 0x80) {
                *o++ = p[i++];
                continue;
            }
            const Unit u = JisUnit(p, n, i, shift);
            if (u.cp != kNothing)
                *o++ = static_cast<char16_t>(u.cp);
            i += u.len;
        }
        break;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

LineText DecodeLineWithBytes(std::string_view bytes, TextCharset charset, Jis shift)
{
    LineText out;
    out.text.reserve(bytes.size());
    out.byteBegin.reserve(bytes.size());
    out.byteEnd.reserve(bytes.size());
    ForEachChar(bytes, charset, shift, [&](char32_t cp, std::size_t begin, std::size_t end) {
        const std::size_t before = out.text.size();
        AppendUtf16(out.text, cp);
        // The range is repeated once per unit appended, once for a BMP character and twice for a
        // surrogate pair, so byteBegin and byteEnd stay index-aligned with text.
        out.byteBegin.insert(out.byteBegin.end(), out.text.size() - before, static_cast<std::uint32_t>(begin));
        out.byteEnd.insert(out.byteEnd.end(), out.text.size() - before, static_cast<std::uint32_t>(end));
    });
    return out;
}

LineUtf8 DecodeLineUtf8WithBytes(std::string_view bytes, TextCharset charset, Jis shift)
{
    LineUtf8 out;
    out.text.reserve(bytes.size());
    ForEachChar(bytes, charset, shift, [&](char32_t cp, std::size_t begin, std::size_t end) {
        const std::size_t before = out.text.size();
        AppendUtf8(out.text, cp);
        // Here there is one entry per UTF-8 byte: a U+FFFD for a bad byte at i adds three text
        // bytes, each mapped to [i, i+1).
        out.byteBegin.insert(out.byteBegin.end(), out.text.size() - before, static_cast<std::uint32_t>(begin));
        out.byteEnd.insert(out.byteEnd.end(), out.text.size() - before, static_cast<std::uint32_t>(end));
    });
    return out;
}

}  // namespace mailtext
