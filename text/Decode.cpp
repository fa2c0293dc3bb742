#include "text/Decode.h"

#include <cstring>

#include "text/Japanese.h"
#include "text/Utf8.h"

namespace mailtext {
namespace {

// Eight bytes at p that are all printable ASCII or the space (0x20..0x7F).
inline bool PlainEight(const unsigned char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    // A byte below 0x20 borrows into its high bit.
    return ((w | (w - 0x2020202020202020ull)) & kHigh) == 0;
}

// Room for the longest outcome: three UTF-8 bytes for every byte.
char* Grow(std::string& out, std::size_t start, std::size_t bytes)
{
    out.resize(start + 3 * bytes);
    return out.data() + start;
}

void AppendJis(std::string_view bytes, std::string& out, Jis shift)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    const std::size_t start = out.size();
    char* const base = Grow(out, start, n);
    char* o = base;
    std::size_t i = 0;
    while (i < n) {
        if (shift == Jis::Ascii && i + 8 <= n && PlainEight(p + i)) {
            std::memcpy(o, p + i, 8);
            o += 8;
            i += 8;
            continue;
        }
        const Unit u = JisUnit(p, n, i, shift);
        if (u.cp != kNothing)
            o = PutBmpUtf8(o, u.cp);
        i += u.len;
    }
    out.resize(start + static_cast<std::size_t>(o - base));
}

void AppendUtf8Text(std::string_view bytes, std::string& out)
{
    Utf8Scan scan = ScanUtf8(bytes);
    if (scan.valid == bytes.size()) {
        out.append(bytes);
        return;
    }
    std::size_t at = 0;
    for (;;) {
        out.append(bytes.substr(at, scan.valid));
        at += scan.valid;
        if (at >= bytes.size())
            return;
        AppendUtf8(out, kReplacement);
        ++at;
        scan = ScanUtf8(bytes.substr(at));
    }
}

}  // namespace

std::size_t AppendCp932(std::string_view bytes, std::string& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    const std::size_t start = out.size();
    char* const base = Grow(out, start, n);
    char* o = base;
    std::size_t bad = 0;
    std::size_t i = 0;
    while (i < n) {
        if (i + 8 <= n && AsciiEight(p + i)) {
            std::memcpy(o, p + i, 8);
            o += 8;
            i += 8;
            continue;
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            *o++ = static_cast<char>(b);
            ++i;
            continue;
        }
        const unsigned row = kCp932LeadRow[b];
        if (row != 0xFF && i + 1 < n && p[i + 1] >= 0x40) {
            if (const char32_t c = kCp932Pairs[row * 192 + (p[i + 1] - 0x40)]) {
                o = PutBmpUtf8(o, c);
                i += 2;
                continue;
            }
        }
        char32_t c = kCp932Single[b];
        if (!c) {
            c = kReplacement;
            ++bad;
        }
        o = PutBmpUtf8(o, c);
        ++i;
    }
    out.resize(start + static_cast<std::size_t>(o - base));
    return bad;
}

void AppendDisplay(std::string_view bytes, TextCharset charset, std::string& out, Jis shift)
{
    switch (charset) {
    case TextCharset::Iso2022Jp:
        AppendJis(bytes, out, shift);
        return;
    case TextCharset::Utf8:
        AppendUtf8Text(bytes, out);
        return;
    case TextCharset::Cp932:
        break;
    }
    AppendCp932(bytes, out);
}

std::string DecodeDisplay(std::string_view bytes, TextCharset charset, Jis shift)
{
    std::string out;
    AppendDisplay(bytes, charset, out, shift);
    return out;
}

void AppendDisplayRule(std::string_view bytes, std::string& out)
{
    if (HasJisDesignation(bytes)) {
        AppendJis(bytes, out, Jis::Ascii);
        return;
    }
    // ASCII to the first 8-bit byte is the same text in either charset.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t ascii = 0;
    while (ascii + 8 <= n && AsciiEight(p + ascii))
        ascii += 8;
    while (ascii < n && p[ascii] < 0x80)
        ++ascii;
    if (ascii == n) {
        out.append(bytes);
        return;
    }
    const Utf8Scan scan = ScanUtf8(bytes.substr(ascii));
    if (scan.valid == n - ascii && !scan.c1) {
        out.append(bytes);
        return;
    }
    out.append(bytes.substr(0, ascii));
    AppendCp932(bytes.substr(ascii), out);
}

std::string DisplayToUtf8(std::string_view bytes)
{
    std::string out;
    AppendDisplayRule(bytes, out);
    return out;
}

}  // namespace mailtext
