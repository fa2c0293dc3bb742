/*
 * Converts mail bytes to UTF-8. ToUtf8 lower-cases the label, maps it to a family and tries that
 * family's strict conversion. When that fails, and for empty or ASCII labels, it falls back to
 * DisplayRuleToUtf8, which picks a decoder from ClassifyText's guess at the bytes. ISO-2022-JP is
 * never decoded directly: JisToCp932 rewrites it as code page 932 bytes, which the shared
 * Cp932Decoder then decodes.
 */
#include "message/Charset.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmime/gmime.h>

#include "message/Cp932Decoder.h"
#include "message/GMimeLibrary.h"
#include "message/Iconv.h"
#include "platform/core/TextCharset.h"

namespace message {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Lowers ASCII letters only, so labels compare without regard to case against the lower-case
// table; bytes of 0x80 and up pass unchanged.
std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Converts with iconv from the named charset; every sequence the converter
// refuses is one U+FFFD for its first byte. invalid counts those. False
// when the charset is unknown to the system.
std::string Cp932ToUtf8(std::string_view bytes)
{
    std::string out;
    Cp932Decoder::Get().Decode(bytes, out);
    return out;
}

bool IsAscii(std::string_view bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

enum class Family { None, Jis, Sjis, Euc, Utf8, Ascii, Other };

// Exact match after Lower: an empty label is None, a listed name gives its family, and anything
// else is Other, including a listed name with blanks around it.
Family FamilyOf(const std::string& label)
{
    static const std::array<std::pair<const char*, Family>, 20> kNames = {{
        {"iso-2022-jp", Family::Jis},     {"csiso2022jp", Family::Jis},  {"iso-2022-jp-ms", Family::Jis},
        {"shift_jis", Family::Sjis},      {"shift-jis", Family::Sjis},   {"sjis", Family::Sjis},
        {"x-sjis", Family::Sjis},         {"ms_kanji", Family::Sjis},    {"csshiftjis", Family::Sjis},
        {"windows-31j", Family::Sjis},    {"cp932", Family::Sjis},       {"ms932", Family::Sjis},
        {"x-ms-cp932", Family::Sjis},     {"euc-jp", Family::Euc},       {"x-euc-jp", Family::Euc},
        {"cseucpkdfmtjapanese", Family::Euc}, {"utf-8", Family::Utf8},   {"utf8", Family::Utf8},
        {"us-ascii", Family::Ascii},      {"ascii", Family::Ascii},
    }};
    if (label.empty())
        return Family::None;
    for (const auto& [name, family] : kNames)
        if (label == name)
            return family;
    return Family::Other;
}

}  // namespace

bool IsUtf8(std::string_view s)
{
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        // Eight ASCII bytes at a time.
        while (i + 8 <= n) {
            std::uint64_t eight;
            std::memcpy(&eight, s.data() + i, 8);
            // A set high bit in any of the eight bytes ends the fast loop, and the bytes from
            // there are checked one at a time.
            if (eight & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        // lo and hi bound the second byte: after E0 it must be A0 or more and after F0 it must be
        // 90 or more, so overlong forms fail. After ED it stops at 9F, which keeps out surrogates
        // (ED A0 80 would be U+D800), and after F4 it stops at 8F, which keeps below U+10FFFF. C0,
        // C1 and F5 and up fail as lead bytes.
        unsigned lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
            len = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0;
            if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            if (c == 0xF4)
                hi = 0x8F;
        } else
            return false;
        if (i + len > n)
            return false;
        const unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
        if (c1 < lo || c1 > hi)
            return false;
        for (std::size_t k = 2; k < len; ++k) {
            const unsigned char ck = static_cast<unsigned char>(s[i + k]);
            if (ck < 0x80 || ck > 0xBF)
                return false;
        }
        i += len;
    }
    return true;
}

std::string ValidUtf8(std::string_view bytes)
{
    // Valid input comes back as a plain copy, skipping the byte-by-byte pass.
    if (IsUtf8(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        // The longest well-formed prefix of what is left, one character at a time.
        std::size_t len = 1;
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0xC2 && c <= 0xDF)
            len = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            len = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            len = 4;
        if (i + len <= bytes.size() && IsUtf8(bytes.substr(i, len))) {
            out.append(bytes.substr(i, len));
            i += len;
        } else {
            out.append(kReplacement);
            ++i;
        }
    }
    return out;
}

bool JisToCp932(std::string_view b, std::string& out)
{
    // Returns false at the first byte of 0x80 or more, with out then partly filled. mode follows
    // the last designation escape and shiftOut the last SO/SI, and the kana rule applies when
    // either one selects it.
    out.clear();
    out.reserve(b.size());
    enum Mode { Ascii, Kanji, Kana, Supplementary } mode = Ascii;
    bool shiftOut = false;  // SO: half-width katakana until SI
    const std::size_t n = b.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        if (c >= 0x80)
            return false;
        if (c == 0x1B) {
            const std::string_view rest = b.substr(i + 1);
            auto starts = [&](std::string_view s) { return rest.substr(0, s.size()) == s; };
            // An escape is consumed only when its whole sequence is present, since starts compares
            // against what is left; ESC $ ( D is four bytes and the others are three.
            if (starts("$B") || starts("$@")) {
                mode = Kanji;
                i += 3;
            } else if (starts("$(D")) {
                mode = Supplementary;
                i += 4;
            } else if (starts("(I")) {
                mode = Kana;
                i += 3;
            } else if (starts("(B") || starts("(J") || starts("(H")) {
                mode = Ascii;
                i += 3;
            } else {
                out += '\x1B';  // an escape of no set we know: kept as a control
                ++i;
            }
            continue;
        }
        // SO and SI only switch shiftOut and write nothing.
        if (c == 0x0E || c == 0x0F) {
            shiftOut = c == 0x0E;
            ++i;
            continue;
        }
        if (c < 0x21 || c == 0x7F) {
            // Controls and spaces stand for themselves; a line end returns
            // to ASCII, as every line of such text must.
            out += static_cast<char>(c);
            if (c == '\n' || c == '\r') {
                mode = Ascii;
                shiftOut = false;
            }
            ++i;
            continue;
        }
        if (shiftOut || mode == Kana) {
            // 0x21..0x5F become the single half-width katakana bytes 0xA1..0xDF.
            if (c <= 0x5F)
                out += static_cast<char>(c + 0x80);
            else
                out += '?';
            ++i;
            continue;
        }
        if (mode == Ascii) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A two-byte set: a pair of 0x21..0x7E.
        if (i + 1 >= n || static_cast<unsigned char>(b[i + 1]) < 0x21 ||
            static_cast<unsigned char>(b[i + 1]) > 0x7E) {
            // Only the first byte of a bad pair becomes '?'; the following byte is read again on
            // its own.
            out += '?';
            ++i;
            continue;
        }
        const unsigned c2 = static_cast<unsigned char>(b[i + 1]);
        i += 2;
        if (mode == Supplementary) {
            out += '?';
            continue;
        }
        // Two JIS rows share one lead byte. Odd rows take the low trail range, which skips 0x7F,
        // and even rows take the high one. Examples: 0x21 0x21 gives 0x81 0x40, 0x21 0x60 gives
        // 0x81 0x80, and 0x30 0x21 gives 0x88 0x9F.
        const unsigned s1 = ((c + 1) >> 1) + (c <= 0x5E ? 0x70 : 0xB0);
        const unsigned s2 = c2 + ((c & 1) ? (c2 >= 0x60 ? 0x20 : 0x1F) : 0x7E);
        out += static_cast<char>(s1);
        out += static_cast<char>(s2);
    }
    return true;
}

std::string DisplayRuleToUtf8(std::string_view bytes)
{
    switch (platform::ClassifyText(bytes)) {
    case platform::TextCharset::Iso2022Jp: {
        std::string sjis;
        if (JisToCp932(bytes, sjis))
            return Cp932ToUtf8(sjis);
        // JIS escapes among 8-bit bytes: the 8-bit bytes as code page 932,
        // the escapes then have no meaning and are dropped with their runs.
        return Cp932ToUtf8(bytes);
    }
    case platform::TextCharset::Utf8:
        return std::string(bytes);
    case platform::TextCharset::Cp932:
        break;
    }
    return Cp932ToUtf8(bytes);
}

std::string ToUtf8(std::string_view bytes, std::string_view labelText)
{
    const std::string label = Lower(labelText);
    switch (FamilyOf(label)) {
    case Family::Jis: {
        std::string sjis;
        if (JisToCp932(bytes, sjis))
            return Cp932ToUtf8(sjis);
        break;
    }
    case Family::Sjis: {
        // JIS escapes in "Shift_JIS" text are a wrong label.
        if (platform::ClassifyText(bytes) == platform::TextCharset::Iso2022Jp)
            break;
        std::string out;
        // Only a decoder result of 0 is taken; any other result falls through to the byte-guessing
        // rule.
        if (Cp932Decoder::Get().Decode(bytes, out) == 0)
            return out;
        break;
    }
    case Family::Euc: {
        std::string out;
        std::size_t invalid = 0;
        // The result is accepted only when iconv knew EUC-JP-MS and refused no sequence.
        if (IconvToUtf8(bytes, "EUC-JP-MS", out, &invalid) && invalid == 0)
            return out;
        break;
    }
    case Family::Utf8:
        // Valid UTF-8 that ClassifyText reads as JIS escapes goes to the guessing rule rather than
        // being returned as is.
        if (IsUtf8(bytes) && platform::ClassifyText(bytes) != platform::TextCharset::Iso2022Jp)
            return std::string(bytes);
        break;
    case Family::Ascii:
    // ASCII and empty labels go straight to the guessing rule, so text labelled us-ascii that
    // holds 8-bit bytes still decodes.
    case Family::None:
        break;
    case Family::Other: {
        EnsureGMime();  // its charset table
        // Latin-1 as mailers mean it: windows-1252.
        const char* name = g_mime_charset_iconv_name(label.c_str());
        if (label == "iso-8859-1" || label == "latin1" || label == "iso_8859-1")
            name = "CP1252";
        std::string out;
        // With a charset name, ASCII-only bytes are returned unconverted unless they hold JIS
        // escapes. When name is null, both this step and the iconv step are skipped.
        if (name && IsAscii(bytes) && platform::ClassifyText(bytes) != platform::TextCharset::Iso2022Jp)
            return std::string(bytes);
        if (name && IconvToUtf8(bytes, name, out))
            return out;
        break;
    }
    }
    return DisplayRuleToUtf8(bytes);
}

}  // namespace message
