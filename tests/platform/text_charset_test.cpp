// The display charset of a mail text, the walk over its characters, and the
// sender's name as a list shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/CharWalker.h"
#include "platform/core/SenderName.h"
#include "platform/core/TextCharset.h"

namespace {

using namespace platform;

const char* Name(TextCharset c)
{
    switch (c) {
    case TextCharset::Cp932: return "cp932";
    case TextCharset::Utf8: return "utf8";
    case TextCharset::Iso2022Jp: return "jis";
    }
    return "?";
}

TEST(ClassifyText, PicksTheDisplayCharset)
{
    const struct {
        std::string bytes;
        TextCharset want;
        const char* why;
    } cases[] = {
        {"", TextCharset::Cp932, "empty"},
        {"plain ASCII only\n", TextCharset::Cp932, "no multi-byte sequence"},
        {"\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd", TextCharset::Cp932, "code page 932 kana"},
        {"\xe3\x81\x93\xe3\x82\x93\xe3\x81\xab\xe3\x81\xa1\xe3\x81\xaf", TextCharset::Utf8, "UTF-8 kana"},
        {"caf\xc3\xa9 \xf0\x9f\x93\xa7", TextCharset::Utf8, "two- and four-byte sequences"},
        {"\x1b$B$3$s$K$A$O\x1b(B", TextCharset::Iso2022Jp, "ESC $ B"},
        {"\x1b$@$3\x1b(J", TextCharset::Iso2022Jp, "ESC $ @"},
        {"abc\x1b$(D\x22\x2f\x1b(B", TextCharset::Iso2022Jp, "ESC $ ( D"},
        {"\x1b(I12\x1b(B", TextCharset::Iso2022Jp, "ESC ( I"},
        // An escape sequence wins over UTF-8 and over code page 932 bytes.
        {"\xe3\x81\x82 \x1b$B$\"\x1b(B", TextCharset::Iso2022Jp, "JIS after UTF-8"},
        {"\x82\xa0\x1b$B$\"\x1b(B", TextCharset::Iso2022Jp, "JIS after cp932"},
        // Escapes that designate no Japanese set are not ISO-2022-JP.
        {"\x1b[31mred\x1b[0m \x1b(B", TextCharset::Cp932, "terminal colours"},
        {"\x1b$", TextCharset::Cp932, "cut-off escape"},
        // Not well-formed UTF-8.
        {"\xe3\x81", TextCharset::Cp932, "cut-off sequence"},
        {"\xc0\xaf", TextCharset::Cp932, "overlong"},
        {"\xed\xa0\x80", TextCharset::Cp932, "surrogate"},
        {"\xf4\x90\x80\x80", TextCharset::Cp932, "above U+10FFFF"},
        {"\xe3\x81\x82\x82\xa0", TextCharset::Cp932, "UTF-8 then cp932"},
        // Code page 932 that is UTF-8 only through a C1 control: half-width
        // katakana TSU (0xC2) before the lead byte of an ideographic comma.
        {"\xc2\x81\x41", TextCharset::Cp932, "C1 control"},
        // Long texts: the eight-byte ASCII steps and the tail.
        {std::string(1000, 'a') + "\xe3\x81\x82" + std::string(13, 'b'), TextCharset::Utf8, "long UTF-8"},
        {std::string(1000, 'a') + "\x82\xa0", TextCharset::Cp932, "long cp932"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(Name(ClassifyText(c.bytes)), Name(c.want)) << c.why;
}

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
    EXPECT_EQ(Units(TextCharset::Utf8, "\xe3\x81\x82\"\xe3\x81"), (U{{3, false}, {1, true}, {1, false}, {1, false}}));
    // The JIS bytes of あい ($" $$) hold a quote; escapes are one unit each.
    EXPECT_EQ(Units(TextCharset::Iso2022Jp, "\x1b$B$\"$$\x1b(B\""),
              (U{{3, false}, {2, false}, {2, false}, {3, false}, {1, true}}));
    // A line feed ends the double-byte shift.
    EXPECT_EQ(Units(TextCharset::Iso2022Jp, "\x1b$B$\"\n$\""),
              (U{{3, false}, {2, false}, {1, true}, {1, true}, {1, true}}));
}

TEST(CharWalker, CutsLongLinesBetweenCharactersAndKeepsTheShift)
{
    // Five JIS characters after the escape; pieces of at most 6 bytes.
    const std::string line = "\x1b$B$\"$$$&$($*\x1b(Bxy";
    CharWalker w(TextCharset::Iso2022Jp);
    std::vector<std::pair<std::size_t, CharWalker::Jis>> pieces;  // start and the shift there
    for (std::size_t at = 0; at < line.size();) {
        pieces.push_back({at, w.Shift()});
        at = w.Advance(line, at, 6);
    }
    using J = CharWalker::Jis;
    EXPECT_EQ(pieces,
              (std::vector<std::pair<std::size_t, J>>{{0, J::Ascii}, {5, J::X0208}, {11, J::X0208}, {17, J::Ascii}}));

    // A unit longer than the limit still makes progress.
    CharWalker u(TextCharset::Utf8);
    EXPECT_EQ(u.Advance("\xf0\x9f\x93\xa7z", 0, 2), 4u);
    CharWalker s(TextCharset::Cp932);
    EXPECT_EQ(s.Advance("a\x82\xa0", 0, 2), 1u);  // never splits the pair
}

TEST(SenderName, ShowsThePhraseTheCommentOrTheValue)
{
    const struct {
        std::string from, want;
    } cases[] = {
        {" \"Yamada Taro\" <yamada@example.co.jp>", "Yamada Taro"},
        {"Yamada Taro <yamada@example.co.jp>", "Yamada Taro"},
        {"\"Yamada, Taro\" <yamada@example.co.jp>", "Yamada, Taro"},
        {"\"Say \\\"hi\\\"\" <a@example.com>", "Say \"hi\""},
        {"<yamada@example.co.jp>", "yamada@example.co.jp"},
        {"\"\" <yamada@example.co.jp>", "yamada@example.co.jp"},
        {"yamada@example.co.jp (Yamada Taro)", "Yamada Taro"},
        {"yamada@example.co.jp (Taro (Sales))", "Taro (Sales)"},
        {"yamada@example.co.jp ()", "yamada@example.co.jp"},
        {" yamada@example.co.jp ", "yamada@example.co.jp"},
        {"Taro Yamada/Sales/Example@Example", "Taro Yamada/Sales/Example@Example"},
        {"CN=Taro Yamada/OU=Sales/O=Example", "CN=Taro Yamada/OU=Sales/O=Example"},
        {"\"<odd>\" <a@example.com>", "<odd>"},
        {"a@example.com (unclosed", "a@example.com (unclosed"},
        {"\"Taro\" <unclosed@example.com", "\"Taro\" <unclosed@example.com"},
        {"", ""},
        // Encoded words stay for the decoder.
        {"\"=?ISO-2022-JP?B?GyRCOzNFRBsoQg==?=\" <yamada@example.co.jp>", "=?ISO-2022-JP?B?GyRCOzNFRBsoQg==?="},
        {"=?UTF-8?B?5bGx55Sw?= <yamada@example.co.jp>", "=?UTF-8?B?5bGx55Sw?="},
        // Code page 932: 表 (95 5C) inside quotes is no quoted pair.
        {"\"\x95\x5c\x8e\xa6\" <a@example.co.jp>", "\x95\x5c\x8e\xa6"},
        // ISO-2022-JP: the JIS bytes of あ ($") hold a quote, of 「 (!V)
        // nothing special, of ＜ (!c) nothing either; only real ASCII counts.
        {"\"\x1b$B$\"!V\x1b(B\" <a@example.co.jp>", "\x1b$B$\"!V\x1b(B"},
        {"\x1b$B$\"\x1b(B <a@example.co.jp>", "\x1b$B$\"\x1b(B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SenderName(c.from), c.want) << c.from;
}

}  // namespace
