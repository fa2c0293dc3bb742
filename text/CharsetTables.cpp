// The tables of text/CharsetTables.inc, declared in text/Japanese.h.
#include "text/Japanese.h"

namespace mailtext {
#include "text/CharsetTables.inc"
}  // namespace mailtext

#include "text/FastTables.h"

namespace mailtext {

// Builds the packed tables on the first call, under the once-only initialisation of a
// function-local static, and never frees them. Every later call returns the same tables.
const Utf8Tables& FastTables()
{
    static const Utf8Tables* const tables = [] {
        auto* t = new Utf8Tables{};
        // Only bytes 0x80 and up are filled. Lower entries stay zero because the decoders handle
        // ASCII before they look in the table.
        for (int b = 0x80; b < 0x100; ++b)
            t->cp932Single[b] = PackUtf8(kCp932Single[b]);
        for (int lead = 0x80; lead < 0x100; ++lead)
            for (int trail = 0; trail < 0x100; ++trail)
                t->cp932Pair[(lead - 0x80) * 256 + trail] =
                    PackUtf8(Cp932Pair(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)));
        // Both JIS bytes run 0x21..0x7E, 94 values each, so the index is row-major. For example,
        // 0x30,0x21 lands at (0x30-0x21)*94 = 15*94 = 1410.
        for (int c1 = 0x21; c1 < 0x7F; ++c1)
            for (int c2 = 0x21; c2 < 0x7F; ++c2)
                t->jisX0208[(c1 - 0x21) * 94 + (c2 - 0x21)] =
                    PackUtf8(JisX0208Pair(static_cast<unsigned char>(c1), static_cast<unsigned char>(c2)));
        return t;
    }();
    return *tables;
}

}  // namespace mailtext
