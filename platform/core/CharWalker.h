#pragma once
// Walks a text one unit at a time in its display charset (see TextCharset):
// a unit is one character, one ISO-2022-JP escape sequence, or one byte
// that forms no character. So a byte that belongs to a double-byte
// character (a code page 932 trail byte such as the 0x5C of 表, the two
// printable bytes of a JIS character) is never taken for ASCII punctuation,
// and a long line can be cut between characters.
//
// ISO-2022-JP: the shift (the set the escape sequences have designated)
// starts as ASCII at the start of every line, as mail requires every line
// to end in ASCII; a line feed sets it back to ASCII, as the decoder does.
// A piece cut from the middle of a line starts with the shift in effect
// there (Shift()), which its decoding must be given.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/TextCharset.h"

namespace platform {

class CharWalker {
public:
    enum class Jis : std::uint8_t { Ascii, Roman, Katakana, X0208, X0212 };

    explicit CharWalker(TextCharset charset, Jis shift = Jis::Ascii) : charset_(charset), shift_(shift) {}

    // Length of the unit at text[i] (i < text.size()), at least 1 and never
    // past the end of text; the shift follows an escape sequence.
    std::size_t Step(std::string_view text, std::size_t i);

    // Whether the unit last stepped over was one ASCII byte shown as ASCII
    // (not part of a double-byte character, not in a JIS double-byte shift).
    bool LastWasAscii() const { return lastAscii_; }

    // The end of the longest run of whole units from `from` that holds at
    // most maxBytes bytes (at least one unit, at most text.size()).
    std::size_t Advance(std::string_view text, std::size_t from, std::size_t maxBytes);

    Jis Shift() const { return shift_; }
    TextCharset Charset() const { return charset_; }

private:
    std::size_t StepJis(std::string_view text, std::size_t i);

    TextCharset charset_;
    Jis shift_;
    bool lastAscii_ = false;
};

}  // namespace platform
