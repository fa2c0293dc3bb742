#pragma once
// Walks a text one unit at a time in its display charset (see TextCharset):
// a unit is one character as the decoders show it, one ISO-2022-JP escape
// sequence, or one byte that forms no character (shown as U+FFFD). So a
// byte that belongs to a double-byte character (a code page 932 trail byte
// such as the 0x5C of 表, the two printable bytes of a JIS character) is
// never taken for ASCII punctuation, and a long line can be cut between
// characters. The walk and the decoders (text/LineText.h, text/Decode.h)
// share their units, so a cut never splits what is shown as one character.
//
// ISO-2022-JP: the shift (the set the escape sequences have designated)
// starts as ASCII at the start of every line, as mail requires every line
// to end in ASCII; a line feed sets it back to ASCII, as the decoder does.
// A piece cut from the middle of a line starts with the shift in effect
// there (Shift()), which its decoding must be given.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/TextCharset.h"

namespace mailtext {

class CharWalker {
public:
    using Jis = mailtext::Jis;

    explicit CharWalker(TextCharset charset, Jis shift = Jis::Ascii) : charset_(charset), shift_(shift) {}

    // Length of the unit at text[i] (i < text.size()), at least 1 and never
    // past the end of text; the shift follows an escape sequence.
    std::size_t Step(std::string_view text, std::size_t i);

    // Whether the unit last stepped over was one ASCII byte shown as itself
    // (not part of a double-byte character, not in a JIS double-byte or
    // katakana shift; controls and the space are in every shift).
    bool LastWasAscii() const { return lastAscii_; }

    // The end of the longest run of whole units from `from` that holds at
    // most maxBytes bytes (at least one unit, at most text.size()).
    std::size_t Advance(std::string_view text, std::size_t from, std::size_t maxBytes);

    Jis Shift() const { return shift_; }
    TextCharset Charset() const { return charset_; }

private:
    TextCharset charset_;
    Jis shift_;
    bool lastAscii_ = false;
};

}  // namespace mailtext
