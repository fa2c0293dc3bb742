/*
 * Turns bytes in a display charset into UTF-8. It writes through a moving pointer into an
 * oversized slot of out (Grow) and, at the end, trims out to the bytes actually written. The JIS
 * and code page 932 loops copy runs of eight ASCII bytes at once and write each character as one
 * four-byte store from FastTables; rarer cases go through JisUnit or the UTF-8 scanner.
 * AppendDisplay dispatches on the charset, while AppendDisplayRule picks the charset from the
 * bytes themselves.
 */
#include "text/Decode.h"

#include <bit>
#include <cstring>

#include "text/FastTables.h"
#include "text/Japanese.h"
#include "text/Utf8.h"

namespace mailtext {
namespace {

// Eight bytes at p that are all printable ASCII or the space (0x20..0x7F).
inline bool PlainEight(const unsigned char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    // A byte of 0x80 or above already has its high bit set in w, so it fails the test through the
    // OR.
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    // A byte below 0x20 borrows into its high bit.
    return ((w | (w - 0x2020202020202020ull)) & kHigh) == 0;
}

// Room for the longest outcome: three UTF-8 bytes for every byte, and one
// more for the four-byte store of the last character.
char* Grow(std::string& out, std::size_t start, std::size_t bytes)
{
    // For example, 4 input bytes make room for 13: at most 12 UTF-8 bytes, plus the spare byte
    // that Put may write past the last character.
    out.resize(start + 3 * bytes + 1);
    return out.data() + start;
}

static_assert(std::endian::native == std::endian::little, "the packed UTF-8 tables are stored little-endian");

// Writes a packed character (text/FastTables.h); returns the end.
inline char* Put(char* o, std::uint32_t packed)
{
    std::memcpy(o, &packed, 4);  // little-endian: the bytes in order
    // The top byte holds the count, so o moves on by 1 to 3. The extra bytes of the store are
    // overwritten by the next store or cut off by the final resize.
    return o + (packed >> 24);
}

const std::uint32_t kPackedReplacement = PackUtf8(kReplacement);

void AppendJis(std::string_view bytes, std::string& out, Jis shift)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    const std::size_t start = out.size();
    char* const base = Grow(out, start, n);
    char* o = base;
    const std::uint32_t* const x0208 = FastTables().jisX0208;
    std::size_t i = 0;
    while (i < n) {
        // Controls, ESC and 8-bit bytes in ASCII shift, and everything in the other shifts, fall
        // through to JisUnit below, which also updates shift.
        if (shift == Jis::Ascii) {
            if (i + 8 <= n && PlainEight(p + i)) {
                std::memcpy(o, p + i, 8);
                o += 8;
                i += 8;
                continue;
            }
            if (p[i] >= 0x20 && p[i] < 0x80) {
                *o++ = static_cast<char>(p[i++]);
                continue;
            }
        } else if (shift == Jis::X0208 && i + 1 < n && IsJisByte(p[i]) && IsJisByte(p[i + 1])) {
            o = Put(o, x0208[(p[i] - 0x21) * 94 + (p[i + 1] - 0x21)]);
            i += 2;
            continue;
        }
        const Unit u = JisUnit(p, n, i, shift);
        // A unit that shows nothing, such as an escape sequence, gives kNothing but still moves i
        // on by its length.
        if (u.cp != kNothing)
            o = PutBmpUtf8(o, u.cp);
        i += u.len;
    }
    out.resize(start + static_cast<std::size_t>(o - base));
}

void AppendUtf8Text(std::string_view bytes, std::string& out)
{
    Utf8Scan scan = ScanUtf8(bytes);
    // Well-formed input is appended in one piece. Otherwise each valid prefix is copied, one
    // U+FFFD replaces the single byte where the scan stopped, and scanning restarts just after
    // that byte. For example, "a\xFFb" gives "a", U+FFFD, "b".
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
    const Utf8Tables& t = FastTables();
    std::size_t bad = 0;
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            if (i + 8 <= n && AsciiEight(p + i)) {
                std::memcpy(o, p + i, 8);
                o += 8;
                i += 8;
            } else {
                *o++ = static_cast<char>(b);
                ++i;
            }
            continue;
        }
        // A lead byte first tries the pair table with the next byte. A zero entry means the pair
        // is no character; the byte is then read alone, so the following byte is read again on its
        // own.
        if (i + 1 < n) {
            if (const std::uint32_t c = t.cp932Pair[(b - 0x80) * 256 + p[i + 1]]) {
                o = Put(o, c);
                i += 2;
                continue;
            }
        }
        // A single byte with no entry becomes U+FFFD and is counted in the returned total.
        std::uint32_t c = t.cp932Single[b];
        if (!c) {
            c = kPackedReplacement;
            ++bad;
        }
        o = Put(o, c);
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
        // Cp932, and any value not listed above, decodes as code page 932.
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
    // Any JIS designation makes the whole text ISO-2022-JP, starting in ASCII shift.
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
    // Text that is all below 0x80 is appended unchanged.
    if (ascii == n) {
        out.append(bytes);
        return;
    }
    // Only the part after the ASCII prefix is scanned. If it is all well-formed UTF-8 and the scan
    // reports no c1, the whole text is kept as it is; otherwise the prefix is copied and the rest
    // is read as code page 932.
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
