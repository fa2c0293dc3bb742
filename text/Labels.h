#pragma once
// Charset labels as mail names them ("iso-2022-jp", "Shift_JIS", "UTF-8",
// "windows-1252", "ks_c_5601-1987", ...) and bytes decoded as a label says.
//
// Japanese labels decode as the Windows supersets, each by this module's
// own tables: Shift_JIS and its aliases as code page 932, EUC-JP as its
// Microsoft form, ISO-2022-JP (and -1, -2, -3, the Microsoft names) with
// the code page 932 rows. UTF-8 and US-ASCII are checked, not converted.
// UTF-16 is read here too: a byte-order mark decides, else the label's
// order (UTF-16LE, UTF-16BE), else, for plain UTF-16, the order the zero
// bytes of Latin text show (big-endian when they tell nothing, as RFC 2781
// says). Every other label goes through ICU's converters (UTF-7, UTF-32,
// the ISO-8859 family, windows-125x, KOI8, Big5, ...), where Latin-1 is
// read as windows-1252, GB2312 as GBK and EUC-KR as code page 949, the
// supersets mailers that write those labels use; a sequence the converter
// cannot read becomes one U+FFFD.
#include <optional>
#include <string>
#include <string_view>

namespace mailtext {

// Whether a label names a charset known here.
bool IsKnownCharset(std::string_view label);

// Whether a label names one of the Japanese charsets (ISO-2022-JP,
// Shift_JIS, EUC-JP and their aliases).
bool IsJapaneseCharset(std::string_view label);

// bytes as the label says; a missing or unknown label, or Japanese, ASCII
// or UTF-8 text that its label does not fit (8-bit bytes under
// ISO-2022-JP, a byte that is no code page 932 character under Shift_JIS,
// broken UTF-8, a JIS escape under Shift_JIS or UTF-8, ...), falls back to
// the display rule (text/Decode.h DisplayToUtf8). Always well-formed UTF-8.
std::string ToUtf8(std::string_view bytes, std::string_view label);

// The same, but std::nullopt when the label names no charset known here
// (what an RFC 2047 word with such a label needs: it is shown as written).
std::optional<std::string> DecodeLabelled(std::string_view bytes, std::string_view label);

}  // namespace mailtext
