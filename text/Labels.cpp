/*
 * Turns bytes under a charset label into UTF-8. Resolve brings a label to one spelling, finds its
 * family in the table or by asking ICU, and keeps the answer per thread at two levels: the last
 * eight labels as written, then up to 256 normalized ones. AppendLabelled then picks a decoder by
 * family: the Japanese decoders, UTF-8 and ASCII passed through, UTF-16 read by hand, ICU for the
 * rest. When the bytes do not fit the label, nothing of them stays in the output and the caller's
 * fallback reads them. ICU converters are opened lazily and kept per thread.
 */
#include "text/Labels.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "text/Charsets.h"
#include "text/Decode.h"
#include "text/Japanese.h"
#include "text/Utf8.h"

namespace mailtext {
namespace detail {
namespace {

// One table entry: the label spelled as Normal gives it (lower case, no quotes or blanks at its
// ends), since Look compares the two exactly; a non-null icu also sets the Resolved's ASCII flag
// in Look.
struct Name {
    const char* label;
    Family family;
    const char* icu;  // for Family::Icu: the converter to use instead of the label
};

// The labels read by this module's own decoders, and the supersets used
// for some others.
constexpr Name kNames[] = {
    {"iso-2022-jp", Family::Jis, nullptr},        {"csiso2022jp", Family::Jis, nullptr},
    {"iso-2022-jp-ms", Family::Jis, nullptr},     {"iso-2022-jp-1", Family::Jis, nullptr},
    {"iso-2022-jp-2", Family::Jis, nullptr},      {"csiso2022jp2", Family::Jis, nullptr},
    {"iso-2022-jp-3", Family::Jis, nullptr},      {"x-windows-iso2022jp", Family::Jis, nullptr},
    {"cp50220", Family::Jis, nullptr},            {"cp50221", Family::Jis, nullptr},
    {"cp50222", Family::Jis, nullptr},            {"jis", Family::Jis, nullptr},
    {"shift_jis", Family::Sjis, nullptr},         {"shift-jis", Family::Sjis, nullptr},
    {"sjis", Family::Sjis, nullptr},              {"x-sjis", Family::Sjis, nullptr},
    {"ms_kanji", Family::Sjis, nullptr},          {"csshiftjis", Family::Sjis, nullptr},
    {"windows-31j", Family::Sjis, nullptr},       {"cswindows31j", Family::Sjis, nullptr},
    {"cp932", Family::Sjis, nullptr},             {"ms932", Family::Sjis, nullptr},
    {"x-ms-cp932", Family::Sjis, nullptr},        {"windows-932", Family::Sjis, nullptr},
    {"shift_jisx0213", Family::Sjis, nullptr},    {"shift_jis-2004", Family::Sjis, nullptr},
    {"euc-jp", Family::Euc, nullptr},             {"x-euc-jp", Family::Euc, nullptr},
    {"eucjp", Family::Euc, nullptr},              {"x-eucjp", Family::Euc, nullptr},
    {"cseucpkdfmtjapanese", Family::Euc, nullptr}, {"ujis", Family::Euc, nullptr},
    {"euc-jp-ms", Family::Euc, nullptr},          {"eucjp-ms", Family::Euc, nullptr},
    {"eucjp-win", Family::Euc, nullptr},          {"euc-jis-2004", Family::Euc, nullptr},
    {"utf-8", Family::Utf8, nullptr},             {"utf8", Family::Utf8, nullptr},
    {"unicode-1-1-utf-8", Family::Utf8, nullptr}, {"x-unicode20utf8", Family::Utf8, nullptr},
    {"us-ascii", Family::Ascii, nullptr},         {"ascii", Family::Ascii, nullptr},
    {"ansi_x3.4-1968", Family::Ascii, nullptr},   {"iso646-us", Family::Ascii, nullptr},
    {"csascii", Family::Ascii, nullptr},          {"us", Family::Ascii, nullptr},
    {"utf-16", Family::Utf16, nullptr},           {"utf16", Family::Utf16, nullptr},
    {"ucs-2", Family::Utf16, nullptr},            {"iso-10646-ucs-2", Family::Utf16, nullptr},
    {"csunicode", Family::Utf16, nullptr},        {"unicode", Family::Utf16, nullptr},
    {"utf-16le", Family::Utf16Le, nullptr},       {"ucs-2le", Family::Utf16Le, nullptr},
    {"utf-16be", Family::Utf16Be, nullptr},       {"ucs-2be", Family::Utf16Be, nullptr},
    // Latin-1 as mailers mean it.
    {"iso-8859-1", Family::Icu, "windows-1252"},  {"iso8859-1", Family::Icu, "windows-1252"},
    {"iso_8859-1", Family::Icu, "windows-1252"},  {"latin1", Family::Icu, "windows-1252"},
    {"l1", Family::Icu, "windows-1252"},          {"iso_8859-1:1987", Family::Icu, "windows-1252"},
    {"cp819", Family::Icu, "windows-1252"},       {"csisolatin1", Family::Icu, "windows-1252"},
    // GB2312 and EUC-KR as the Windows supersets that mailers meant.
    {"gb2312", Family::Icu, "GBK"},               {"csgb2312", Family::Icu, "GBK"},
    {"euc-cn", Family::Icu, "GBK"},               {"x-gbk", Family::Icu, "GBK"},
    {"euc-kr", Family::Icu, "windows-949"},       {"cseuckr", Family::Icu, "windows-949"},
    {"ks_c_5601-1987", Family::Icu, "windows-949"}, {"ks_c_5601", Family::Icu, "windows-949"},
};

// Drops blanks and double quotes at both ends and lowers ASCII letters only; inner blanks stay. So
// ` "UTF-8" ` becomes `utf-8`.
std::string Normal(std::string_view label)
{
    while (!label.empty() && (label.front() == ' ' || label.front() == '\t' || label.front() == '"'))
        label.remove_prefix(1);
    while (!label.empty() && (label.back() == ' ' || label.back() == '\t' || label.back() == '"'))
        label.remove_suffix(1);
    std::string out(label);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Converters opened once per thread and name (opening one costs more than
// converting a subject), the last few kept, closed when the thread ends.
class Converters {
public:
    // The only instance is thread_local, so this runs when its thread ends and closes each
    // converter still cached.
    ~Converters()
    {
        for (auto& [name, conv] : open_)
            ucnv_close(conv);
    }
    // A linear search over at most kMost entries. A hit is reset so that no state of an earlier
    // conversion, such as a half-read sequence or an ISO-2022 shift, reaches the next one. Returns
    // nullptr when ICU cannot open the name.
    UConverter* Get(const std::string& name)
    {
        for (auto& [n, conv] : open_) {
            if (n == name) {
                ucnv_resetToUnicode(conv);
                return conv;
            }
        }
        UErrorCode status = U_ZERO_ERROR;
        UConverter* conv = ucnv_open(name.c_str(), &status);
        if (U_FAILURE(status) || !conv)
            return nullptr;
        // Every sequence the converter cannot read is one U+FFFD (some
        // converters would give their own substitute, U+001A).
        status = U_ZERO_ERROR;
        ucnv_setToUCallBack(conv, Replace, nullptr, nullptr, nullptr, &status);
        // The first entry is the one opened longest ago, whatever its use. Closing it invalidates
        // any pointer handed out for it, so a caller must not hold a converter across another Get.
        if (open_.size() >= kMost) {
            ucnv_close(open_.front().second);
            open_.erase(open_.begin());
        }
        open_.emplace_back(name, conv);
        return conv;
    }

private:
    // ICU calls this for illegal, unassigned and irregular input, and for reset, close and clone,
    // which are the reasons above UCNV_IRREGULAR. Clearing the error before writing lets the
    // conversion go on past the bad bytes.
    static void Replace(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                        UConverterCallbackReason reason, UErrorCode* error)
    {
        if (reason > UCNV_IRREGULAR)
            return;  // reset, close, clone: nothing to write
        static const UChar kFffd = 0xFFFD;
        *error = U_ZERO_ERROR;
        ucnv_cbToUWriteUChars(args, &kFffd, 1, 0, error);
    }
    static constexpr std::size_t kMost = 8;
    std::vector<std::pair<std::string, UConverter*>> open_;
};

// One cache per thread, so a converter is only ever used by the thread that opened it.
Converters& ThreadConverters()
{
    thread_local Converters converters;
    return converters;
}

// Expects a label from Normal. The order is: empty gives None; then the table; then names ICU
// would read as options are refused; then an ICU open. A converter ICU opens under an alias of a
// family handled here resolves as that family, and any other is marked by whether it reads ASCII
// as itself.
Resolved Look(const std::string& label)
{
    if (label.empty())
        return {Family::None, {}};
    for (const Name& n : kNames)
        if (label == n.label)
            return {n.family, n.icu ? n.icu : "", n.icu != nullptr};
    // Names ICU takes for something else than a charset label.
    if (label.size() > 40 || label.find_first_of(",=") != std::string::npos)
        return {Family::Unknown, {}};
    UConverter* conv = ThreadConverters().Get(label);
    if (!conv)
        return {Family::Unknown, {}};
    // Aliases of the labels above that only ICU knows.
    UErrorCode status = U_ZERO_ERROR;
    const char* internal = ucnv_getName(conv, &status);
    // When ucnv_getName fails, in is empty and none of the tests below match.
    const std::string_view in = U_SUCCESS(status) && internal ? internal : "";
    if (in == "ISO-8859-1")
        return {Family::Icu, "windows-1252", true};
    if (in == "US-ASCII")
        return {Family::Ascii, {}};
    if (in == "UTF-8")
        return {Family::Utf8, {}};
    if (in == "UTF-16")
        return {Family::Utf16, {}};
    if (in == "UTF-16BE")
        return {Family::Utf16Be, {}};
    if (in == "UTF-16LE")
        return {Family::Utf16Le, {}};
    // Whether ASCII stands for itself (not in UTF-7, HZ, ISO-2022-KR,
    // UTF-32, EBCDIC, ...): then ASCII text needs no converter.
    char ascii[128];
    // Decodes the bytes 0 to 127 and requires exactly 128 units, each equal to its byte. A
    // converter that gives more than one unit per byte still fits in the 260 units and fails the
    // count.
    for (int b = 0; b < 128; ++b)
        ascii[b] = static_cast<char>(b);
    UChar units[260];
    status = U_ZERO_ERROR;
    ucnv_resetToUnicode(conv);
    const int32_t got = ucnv_toUChars(conv, units, 260, ascii, 128, &status);
    bool same = U_SUCCESS(status) && got == 128;
    for (int b = 0; same && b < 128; ++b)
        same = units[b] == b;
    return {Family::Icu, label, same};
}

// True for an empty view.
bool IsAscii(std::string_view bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Counts only one-byte U+FFFD units, which are bytes that no table reads. A pair the table lacks
// falls back to its single byte, so it is counted there. AppendLabelled keeps the output only when
// the count is zero.
void AppendEuc(std::string_view bytes, std::string& out, std::size_t& bad)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        const Unit u = EucUnit(p, bytes.size(), i);
        if (u.cp == kReplacement && u.len == 1)
            ++bad;
        AppendUtf8(out, u.cp);
        i += u.len;
    }
}

// A byte order mark decides the order and is skipped, even under utf-16le or utf-16be. Without
// one, plain utf-16 is judged by its zero bytes in the first 512 bytes, with a tie meaning
// big-endian: "A" as 00 41 puts its zero at an even index. Otherwise only utf-16le is
// little-endian.
void AppendUtf16(std::string_view bytes, Family family, std::string& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    std::size_t i = 0;
    bool big = family != Family::Utf16Le;
    if (n >= 2 && ((p[0] == 0xFE && p[1] == 0xFF) || (p[0] == 0xFF && p[1] == 0xFE))) {
        big = p[0] == 0xFE;
        i = 2;
    } else if (family == Family::Utf16) {
        // Latin text shows its order in the zero bytes: first in big-endian.
        std::size_t evenZeros = 0, oddZeros = 0;
        for (std::size_t k = 0; k < std::min<std::size_t>(n, 512); ++k)
            (k % 2 ? oddZeros : evenZeros) += p[k] == 0;
        big = evenZeros >= oddZeros;
    }
    const auto unit = [&](std::size_t k) -> char32_t {
        return big ? (char32_t(p[k]) << 8) | p[k + 1] : (char32_t(p[k + 1]) << 8) | p[k];
    };
    // A surrogate pair is joined only when both units are whole. For example D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = U+1F600. A lone surrogate shows U+FFFD.
    for (; i + 1 < n; i += 2) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < n) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
    }
    if (i < n)
        AppendUtf8(out, kReplacement);  // half a unit at the end
}

// Every label asked for on this thread (a few hundred at most: a log full of
// invented names cannot make the list grow without end).
Resolved ResolveKnown(std::string_view label)
{
    // Keyed by the normalized label. Reaching 256 entries empties the whole map rather than
    // evicting one.
    thread_local std::unordered_map<std::string, Resolved> known;
    std::string key = Normal(label);
    if (const auto it = known.find(key); it != known.end())
        return it->second;
    if (known.size() >= 256)
        known.clear();
    Resolved r = Look(key);
    return known.emplace(std::move(key), std::move(r)).first->second;
}

}  // namespace

// The first level compares labels exactly as written, so " UTF-8" and "utf-8" take separate slots;
// slots are reused in turn through next. Empty slots never match, since an empty label returns
// before the search.
Resolved Resolve(std::string_view label)
{
    if (label.empty())
        return {Family::None, {}};
    // The last labels asked for, as written: a log names a few, again and
    // again, mostly in the same spelling.
    struct Recent {
        std::string label;
        Resolved resolved;
    };
    thread_local std::array<Recent, 8> recent;
    thread_local std::size_t next = 0;
    for (const Recent& r : recent)
        if (r.label == label)
            return r.resolved;
    Recent& slot = recent[next++ % recent.size()];
    slot.resolved = ResolveKnown(label);
    slot.label.assign(label);
    return slot.resolved;
}

// When no converter opens, the bytes go to AppendDisplayRule. Each ucnv_toUnicode call is given
// all the remaining input with flush set, and is called again while ICU reports a full chunk. A
// high surrogate is carried across chunks in high, and one left unpaired shows U+FFFD.
void AppendIcu(std::string_view bytes, const std::string& icuName, std::string& out)
{
    UConverter* conv = ThreadConverters().Get(icuName);
    if (!conv) {
        AppendDisplayRule(bytes, out);
        return;
    }
    std::array<UChar, 4096> chunk;
    const char* in = bytes.data();
    const char* const end = bytes.data() + bytes.size();
    char16_t high = 0;  // a high surrogate waiting for its low one
    for (;;) {
        UChar* o = chunk.data();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(conv, &o, chunk.data() + chunk.size(), &in, end, nullptr, true, &status);
        for (const UChar* u = chunk.data(); u < o; ++u) {
            const char16_t c = *u;
            if (high) {
                if (c >= 0xDC00 && c <= 0xDFFF) {
                    AppendUtf8(out, 0x10000 + ((char32_t(high) - 0xD800) << 10) + (c - 0xDC00));
                    high = 0;
                    continue;
                }
                AppendUtf8(out, kReplacement);
                high = 0;
            }
            if (c >= 0xD800 && c <= 0xDBFF)
                high = c;
            else
                AppendUtf8(out, c >= 0xDC00 && c <= 0xDFFF ? kReplacement : char32_t(c));
        }
        // With Replace installed, bad bytes raise no error, so any status except a full buffer
        // ends the loop.
        if (status != U_BUFFER_OVERFLOW_ERROR)
            break;
    }
    if (high)
        AppendUtf8(out, kReplacement);
}

// Each case either writes its result and returns, or breaks to the fallback with nothing of this
// call left in out. The ISO-2022-JP labels are decoded here only when the bytes are pure ASCII;
// 8-bit bytes go to the fallback. The UTF-16 families never fall back.
void AppendLabelled(std::string_view bytes, const Resolved& charset, Fallback fallback, std::string& out)
{
    switch (charset.family) {
    case Family::None:
    case Family::Unknown:
        break;
    case Family::Jis:
        if (IsAscii(bytes)) {
            AppendDisplay(bytes, TextCharset::Iso2022Jp, out);
            return;
        }
        break;
    case Family::Sjis: {
        if (HasJisDesignation(bytes))
            break;  // JIS escapes under Shift_JIS: a wrong label
        // Marks where this attempt began, so that a failed AppendCp932 can be cut away before the
        // fallback reads the same bytes again.
        const std::size_t start = out.size();
        if (AppendCp932(bytes, out) == 0)
            return;
        out.resize(start);
        break;
    }
    case Family::Euc: {
        if (HasJisDesignation(bytes))
            break;
        const std::size_t start = out.size();
        std::size_t bad = 0;
        AppendEuc(bytes, out, bad);
        if (bad == 0)
            return;
        out.resize(start);
        break;
    }
    case Family::Utf8:
        if (IsUtf8(bytes) && !HasJisDesignation(bytes)) {
            out.append(bytes);
            return;
        }
        break;
    case Family::Ascii:
        if (IsAscii(bytes) && !HasJisDesignation(bytes)) {
            out.append(bytes);
            return;
        }
        break;
    case Family::Utf16:
    case Family::Utf16Le:
    case Family::Utf16Be:
        AppendUtf16(bytes, charset.family, out);
        return;
    // A converter that does not read ASCII as itself gets every byte. Otherwise pure ASCII is
    // copied without opening a converter.
    case Family::Icu:
        if (!charset.asciiSafe) {
            AppendIcu(bytes, charset.icu, out);
            return;
        }
        // JIS escapes under a label of another charset: a wrong label.
        if (HasJisDesignation(bytes))
            break;
        if (IsAscii(bytes))
            out.append(bytes);
        else
            AppendIcu(bytes, charset.icu, out);
        return;
    }
    // Reached for None, Unknown, and any labelled reading that was refused; the fallback gets the
    // untouched bytes and its own context.
    fallback.append(bytes, out, fallback.context);
}

}  // namespace detail

// Any label ICU can open counts as known, not only the labels in the table.
bool IsKnownCharset(std::string_view label)
{
    const detail::Family f = detail::Resolve(label).family;
    return f != detail::Family::None && f != detail::Family::Unknown;
}

bool IsJapaneseCharset(std::string_view label)
{
    return detail::IsJapanese(detail::Resolve(label).family);
}

// Always gives a string: an empty or unknown label goes straight to the display-rule fallback.
std::string ToUtf8(std::string_view bytes, std::string_view label)
{
    std::string out;
    detail::AppendLabelled(bytes, detail::Resolve(label), detail::DisplayRuleFallback(), out);
    return out;
}

// nullopt only for an empty or unknown label, so the caller can show the word as written. A known
// label may still have its bytes read by the fallback.
std::optional<std::string> DecodeLabelled(std::string_view bytes, std::string_view label)
{
    const detail::Resolved& charset = detail::Resolve(label);
    if (charset.family == detail::Family::None || charset.family == detail::Family::Unknown)
        return std::nullopt;
    std::string out;
    detail::AppendLabelled(bytes, charset, detail::DisplayRuleFallback(), out);
    return out;
}

}  // namespace mailtext
