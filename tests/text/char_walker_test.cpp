// The walk over the characters of a mail text: the units the decoders show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/CharWalker.h"

namespace {

using namespace mailtext;

// Units of a text as (length, ascii) pairs.
std::vector<std::pair<std::size_t, bool>> Units(TextCharset cs, std::string_view text)
{
    std::vector<std::pair<std::size_t, bool>> out;
    CharWalker w(cs);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = w.Step(text, i);
        out.push_back({len, w.LastWasAscii()});
        i += len;
    }
    return out;
}

TEST(CharWalker, StepsOverWholeCharacters)
{
    using U = std::vector<std::pair<std::size_t, bool>>;
    // 表 ends in 0x5C, which is no backslash there.
    EXPECT_EQ(Units(TextCharset::Cp932, "\x95\x5c\\a\x82"), (U{{2, false}, {1, true}, {1, true}, {1, false}}));
    // A pair the table does not hold is a U+FFFD and a byte of its own, as shown.
    EXPECT_EQ(Units(TextCharset::Cp932, "\x85\x5c"), (U{{1, false}, {1, true}}));
    EXPECT_EQ(Units(TextCharset::Utf8, "\xe3\x81\x82\"\xe3\x81"), (U{{3, false}, {1, true}, {1, false}, {1, false}}));
    EXPECT_EQ(Units(TextCharset::Utf8, "\xed\xa0\x80"), (U{{1, false}, {1, false}, {1, false}})) << "a surrogate";
    // The JIS bytes of あい ($" $$) hold a quote; escapes are one unit each.
    EXPECT_EQ(Units(TextCharset::Iso2022Jp, "\x1b$B$\"$$\x1b(B\""),
              (U{{3, false}, {2, false}, {2, false}, {3, false}, {1, true}}));
    // A line feed ends the double-byte shift; a blank in it is a blank.
    EXPECT_EQ(Units(TextCharset::Iso2022Jp, "\x1b$B$\"\n$\""),
              (U{{3, false}, {2, false}, {1, true}, {1, true}, {1, true}}));
    EXPECT_EQ(Units(TextCharset::Iso2022Jp, "\x1b$B$\" $\""), (U{{3, false}, {2, false}, {1, true}, {2, false}}));
    // Half-width katakana are no ASCII; an 8-bit byte is a code page 932 unit.
    EXPECT_EQ(Units(TextCharset::Iso2022Jp, "\x1b(I1\x1b(B1"), (U{{3, false}, {1, false}, {3, false}, {1, true}}));
    EXPECT_EQ(Units(TextCharset::Iso2022Jp, "\x82\xa0"), (U{{2, false}}));
}

TEST(CharWalker, CutsLongLinesBetweenCharactersAndKeepsTheShift)
{
    // Five JIS characters after the escape; pieces of at most 6 bytes.
    const std::string line = "\x1b$B$\"$$$&$($*\x1b(Bxy";
    CharWalker w(TextCharset::Iso2022Jp);
    std::vector<std::pair<std::size_t, Jis>> pieces;  // start and the shift there
    for (std::size_t at = 0; at < line.size();) {
        pieces.push_back({at, w.Shift()});
        at = w.Advance(line, at, 6);
    }
    using J = Jis;
    EXPECT_EQ(pieces,
              (std::vector<std::pair<std::size_t, J>>{{0, J::Ascii}, {5, J::X0208}, {11, J::X0208}, {17, J::Ascii}}));

    // A unit longer than the limit still makes progress.
    CharWalker u(TextCharset::Utf8);
    EXPECT_EQ(u.Advance("\xf0\x9f\x93\xa7z", 0, 2), 4u);
    CharWalker s(TextCharset::Cp932);
    EXPECT_EQ(s.Advance("a\x82\xa0", 0, 2), 1u);  // never splits the pair
}

}  // namespace
