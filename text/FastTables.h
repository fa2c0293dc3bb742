#pragma once
// The Japanese tables as ready UTF-8, for the decoders' hot loops (not for
// use outside the module): every entry is up to three UTF-8 bytes in its
// low bytes and their count in its top byte (0: no character), so a
// character is written as one four-byte store. Built once per process
// from text/CharsetTables.inc.
#include <cstdint>

namespace mailtext {

struct Utf8Tables {
    std::uint32_t cp932Single[256];       // bytes 0x80..0xFF (below: ASCII)
    std::uint32_t cp932Pair[128 * 256];   // lead 0x80..0xFF by trail
    std::uint32_t jisX0208[94 * 94];      // through the code page 932 rows; U+FFFD where none
};

const Utf8Tables& FastTables();

inline std::uint32_t PackUtf8(char32_t c)
{
    if (c == 0)
        return 0;
    std::uint32_t b;
    std::uint32_t n;
    if (c < 0x80) {
        b = c;
        n = 1;
    } else if (c < 0x800) {
        b = (0xC0 | (c >> 6)) | ((0x80 | (c & 0x3F)) << 8);
        n = 2;
    } else {
        b = (0xE0 | (c >> 12)) | ((0x80 | ((c >> 6) & 0x3F)) << 8) | ((0x80 | (c & 0x3F)) << 16);
        n = 3;
    }
    return b | (n << 24);
}

}  // namespace mailtext
