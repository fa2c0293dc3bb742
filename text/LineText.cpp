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
            if (u.cp != kNothing)
                emit(u.cp, i, i + u.len);
            i += u.len;
        }
        return;
    case TextCharset::Utf8:
        while (i < n) {
            char32_t cp;
            const std::size_t len = Utf8Sequence(p + i, n - i, cp);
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
    std::u16string out;
    out.reserve(bytes.size());
    ForEachChar(bytes, charset, shift, [&](char32_t cp, std::size_t, std::size_t) { AppendUtf16(out, cp); });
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
        out.byteBegin.insert(out.byteBegin.end(), out.text.size() - before, static_cast<std::uint32_t>(begin));
        out.byteEnd.insert(out.byteEnd.end(), out.text.size() - before, static_cast<std::uint32_t>(end));
    });
    return out;
}

}  // namespace mailtext
