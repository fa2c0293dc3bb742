#pragma once
// A line, or a piece of one, of a mail text in its display charset, decoded
// for the text pane: as UTF-16 (what the widgets draw) or UTF-8, and with
// the bytes every unit of the text comes from. Unit k of text stands for
// bytes [byteBegin[k], byteEnd[k]) of the input: the whole character, so
// the units of one character (a surrogate pair, the bytes of a UTF-8
// sequence) share one range. Escape sequences show nothing and belong to no
// unit. This is what marks the characters that any byte of a search word's
// occurrence belongs to, and maps a byte to where it shows.
//
// The characters are those of text/Decode.h (the same units as CharWalker):
// DecodeLine gives the text of DecodeDisplay, in UTF-16.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/TextCharset.h"

namespace mailtext {

std::u16string DecodeLine(std::string_view bytes, TextCharset charset, Jis shift = Jis::Ascii);

struct LineText {
    std::u16string text;
    std::vector<std::uint32_t> byteBegin, byteEnd;
};
LineText DecodeLineWithBytes(std::string_view bytes, TextCharset charset, Jis shift = Jis::Ascii);

struct LineUtf8 {
    std::string text;
    std::vector<std::uint32_t> byteBegin, byteEnd;  // per byte of text
};
LineUtf8 DecodeLineUtf8WithBytes(std::string_view bytes, TextCharset charset, Jis shift = Jis::Ascii);

}  // namespace mailtext
