// Lines of a body decoded for the text pane, with the bytes of every unit.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/text/TextCases.h"
#include "text/CharWalker.h"
#include "text/Decode.h"
#include "text/LineText.h"

namespace {

using namespace mailtext;
using text_cases::Shown;

std::string Utf8Of(const std::u16string& units)
{
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST(DecodeLineWithBytes, ShowsTheTextAndWhereEachCharacterComesFrom)
{
    const struct {
        std::string bytes;
        TextCharset charset;
    } inputs[] = {
        {"plain ASCII \\ ~ line\n", TextCharset::Cp932},
        {"\x95\x5c\x8e\xa6 \xb1\xdd \x87\x40\x81\x60 a\x82", TextCharset::Cp932},
        {"\x80 a\xa0 b\xfd\xfe\xff \x82\x7f x\x85\x40", TextCharset::Cp932},
        {"caf\xc3\xa9 \xf0\x9f\x93\xa7 \xe6\x9c\xac\xe6\x96\x87 a\xe6\x9c", TextCharset::Utf8},
        {"\xef\xbb\xbfx\xc3", TextCharset::Utf8},
        {"\x1b$BK\\J8$G$9\x1b(B ok\n\x1b$BFs\x1b(B", TextCharset::Iso2022Jp},
        {"\x1b$B$\"\n$\" \x1b(J\\~\x1b(I12\x1b(B \x1b[0m \x1b$B$\"$", TextCharset::Iso2022Jp},
        {"\x1b$(D\"/\x1b(B \x0e" "12\x0f \x82\xa0", TextCharset::Iso2022Jp},
    };
    for (const auto& in : inputs) {
        const LineText d = DecodeLineWithBytes(in.bytes, in.charset);
        EXPECT_EQ(d.text, DecodeLine(in.bytes, in.charset)) << Shown(in.bytes);
        EXPECT_EQ(Utf8Of(d.text), DecodeDisplay(in.bytes, in.charset)) << Shown(in.bytes);
        ASSERT_EQ(d.byteBegin.size(), d.text.size());
        ASSERT_EQ(d.byteEnd.size(), d.text.size());
        for (std::size_t k = 0; k < d.byteBegin.size(); ++k) {
            EXPECT_LT(d.byteBegin[k], d.byteEnd[k]);
            EXPECT_LE(d.byteEnd[k], in.bytes.size());
            // In order; two units share a range only as the halves of one character.
            if (k > 0 && d.byteBegin[k] != d.byteBegin[k - 1]) {
                EXPECT_GE(d.byteBegin[k], d.byteEnd[k - 1]);
            }
        }
        const LineUtf8 u = DecodeLineUtf8WithBytes(in.bytes, in.charset);
        EXPECT_EQ(u.text, DecodeDisplay(in.bytes, in.charset)) << Shown(in.bytes);
        ASSERT_EQ(u.byteBegin.size(), u.text.size());
    }

    // Where: あ (ESC $ B then $") is bytes 3..5; the escapes belong to nothing.
    const LineText jis = DecodeLineWithBytes("x\x1b$B$\"\x1b(By", TextCharset::Iso2022Jp);
    EXPECT_EQ(jis.text, u"xあy");
    EXPECT_EQ(jis.byteBegin, (std::vector<std::uint32_t>{0, 4, 9}));
    EXPECT_EQ(jis.byteEnd, (std::vector<std::uint32_t>{1, 6, 10}));
    // A character outside the BMP: both of its UTF-16 units share its bytes.
    const LineText utf8 = DecodeLineWithBytes("a\xf0\x9f\x93\xa7", TextCharset::Utf8);
    EXPECT_EQ(utf8.byteBegin, (std::vector<std::uint32_t>{0, 1, 1}));
    EXPECT_EQ(utf8.byteEnd, (std::vector<std::uint32_t>{1, 5, 5}));
    // The same in UTF-8: every byte of a character carries its range.
    const LineUtf8 u8 = DecodeLineUtf8WithBytes("\x82\xa0z", TextCharset::Cp932);
    EXPECT_EQ(u8.text, "あz");
    EXPECT_EQ(u8.byteBegin, (std::vector<std::uint32_t>{0, 0, 0, 2}));
    EXPECT_EQ(u8.byteEnd, (std::vector<std::uint32_t>{2, 2, 2, 3}));
    // A piece that starts inside a JIS run.
    const LineText piece = DecodeLineWithBytes("$K$A", TextCharset::Iso2022Jp, Jis::X0208);
    EXPECT_EQ(piece.text, u"にち");
    EXPECT_EQ(piece.byteBegin, (std::vector<std::uint32_t>{0, 2}));
}

// Random lines of the bytes that matter (escapes, lead bytes, quotes, cut
// characters): the pane's UTF-16, the UTF-8 of the search and the header
// block, and the walk that cuts long lines all see the same characters, so
// a line cut anywhere the walk allows decodes to the whole line's text.
TEST(DecodeLine, AgreesWithDecodeDisplayAndTheWalkOnRandomLines)
{
    const std::string pieces[] = {"\x1b$B", "\x1b(B", "\x1b(J", "\x1b(I", "\x1b$(D", "\x1b$@", "\x1b", "$", "\"", "!",
                                  "~", " ", "\n", "a", "\\", "\x7f", "\x0e", "\x0f", "\x82", "\xa0", "\x81", "\x40",
                                  "\xe3", "\x81\x82", "\xc3", "\xbd", "\xff", "\x80", "\xf0\x9f\x93\xa7", "\xe0",
                                  "\xfc", std::string(1, '\0')};
    std::mt19937 random(5);
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        for (int k = static_cast<int>(random() % 12); k > 0; --k)
            line += pieces[random() % std::size(pieces)];
        for (const TextCharset cs : {TextCharset::Cp932, TextCharset::Utf8, TextCharset::Iso2022Jp}) {
            const std::string whole = DecodeDisplay(line, cs);
            ASSERT_EQ(Utf8Of(DecodeLine(line, cs)), whole) << static_cast<int>(cs) << " " << Shown(line);
            std::string cut;
            CharWalker walker(cs);
            for (std::size_t at = 0; at < line.size();) {
                const Jis shift = walker.Shift();
                const std::size_t end = walker.Advance(line, at, 1 + random() % 5);
                cut += DecodeDisplay(line.substr(at, end - at), cs, shift);
                at = end;
            }
            ASSERT_EQ(cut, whole) << static_cast<int>(cs) << " " << Shown(line);
        }
    }
}

}  // namespace
