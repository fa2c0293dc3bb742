#pragma once
// Mail text as UTF-8: bytes in a display charset (TextCharset) or by the
// display rule. Nothing here fails: a byte that is no character becomes
// U+FFFD, and what comes out is always well-formed UTF-8.
//
// Code page 932 decodes by one table of the system converter's own
// answers (tools/make_text_tables.py): a pair the table holds is its
// character, any other byte that is no character on its own is one U+FFFD
// and the decoder reads on at the next byte. ISO-2022-JP reads JIS X 0208
// through the code page 932 rows (so NEC row 13, ①, and the forms Windows
// gives 〜 and ― are those of code page 932), JIS X 0212 as EUC-JP's
// Microsoft form does, half-width katakana by ESC ( I or by SO and SI, JIS
// X 0201 Roman as ASCII, and an 8-bit byte among JIS text as code page 932;
// escape sequences show nothing, a stray ESC shows U+FFFD. UTF-8 keeps every
// well-formed character (a byte-order mark too); each byte that starts
// none becomes U+FFFD.
#include <cstddef>
#include <string>
#include <string_view>

#include "text/TextCharset.h"

namespace mailtext {

// Appends the UTF-8 of code page 932 bytes to out; returns how many bytes
// were no character (each became U+FFFD).
std::size_t AppendCp932(std::string_view bytes, std::string& out);

// Appends bytes in a display charset as UTF-8. For ISO-2022-JP, shift is the
// shift at the first byte (a piece cut from the middle of a line).
void AppendDisplay(std::string_view bytes, TextCharset charset, std::string& out, Jis shift = Jis::Ascii);
std::string DecodeDisplay(std::string_view bytes, TextCharset charset, Jis shift = Jis::Ascii);

// The display rule (ClassifyText) and the decoding in one: the UTF-8 check
// is the scan that classifies, and code page 932 starts where the text
// stops being ASCII.
std::string DisplayToUtf8(std::string_view bytes);
void AppendDisplayRule(std::string_view bytes, std::string& out);

}  // namespace mailtext
