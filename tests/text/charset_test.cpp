// The display rule, bodies decoded in their display charset, and bytes
// decoded as a charset label says.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/text/TextCases.h"
#include "text/Decode.h"
#include "text/Labels.h"
#include "text/TextCharset.h"

namespace {

using namespace mailtext;
using text_cases::Shown;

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
        // Long texts: the sixteen-byte ASCII steps and the tail.
        {std::string(1000, 'a') + "\xe3\x81\x82" + std::string(13, 'b'), TextCharset::Utf8, "long UTF-8"},
        {std::string(1000, 'a') + "\x82\xa0", TextCharset::Cp932, "long cp932"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(Name(ClassifyText(c.bytes)), Name(c.want)) << c.why;
}

TEST(Utf8, IsUtf8AndValidUtf8)
{
    EXPECT_TRUE(IsUtf8(""));
    EXPECT_TRUE(IsUtf8("abc \xc2\x80 \xe6\x97\xa5"));  // a C1 control is a character here
    EXPECT_FALSE(IsUtf8("\xe6\x97"));
    EXPECT_FALSE(IsUtf8("\xed\xa0\x80"));
    EXPECT_EQ(ValidUtf8("a\xe6\x97z"), "a\xEF\xBF\xBD\xEF\xBF\xBDz");  // one U+FFFD per byte
    EXPECT_EQ(ValidUtf8("\xff\xe6\x97\xa5\xc0"), "\xEF\xBF\xBD\xe6\x97\xa5\xEF\xBF\xBD");
    EXPECT_EQ(ValidUtf8(std::string(40, 'x') + "\x80"), std::string(40, 'x') + "\xEF\xBF\xBD");
}

TEST(DecodeDisplay, ShowsABodyInItsDisplayCharset)
{
    const struct {
        std::string bytes;
        TextCharset charset;
        Jis shift;
        std::string want;
    } cases[] = {
        // ISO-2022-JP, two lines; each line starts in ASCII.
        {"\x1b$BK\\J8$G$9\x1b(B\n\x1b$BFs9TL\\\x1b(B\n", TextCharset::Iso2022Jp, Jis::Ascii, "本文です\n二行目\n"},
        // A line that forgets its ESC ( B does not carry JIS into the next.
        {"\x1b$B$\"\n$\"", TextCharset::Iso2022Jp, Jis::Ascii, "あ\n$\""},
        // A piece cut from the middle of a double-byte run, with its shift.
        {"$K$A\x1b(Bx", TextCharset::Iso2022Jp, Jis::X0208, "にちx"},
        {"1", TextCharset::Iso2022Jp, Jis::Katakana, "ｱ"},
        // The code page 932 rows: NEC row 13, the forms Windows gives.
        {"\x1b$B-!-j!A!=!]\x1b(B", TextCharset::Iso2022Jp, Jis::Ascii, "①㈱～―－"},
        // JIS X 0212, half-width katakana by ESC ( I and by SO/SI, JIS Roman as ASCII.
        {"\x1b$(D0!\x1b(B \x1b(I12\x1b(B \x0e" "12\x0f \x1b(J\\~\x1b(B", TextCharset::Iso2022Jp, Jis::Ascii,
         "丂 ｱｲ ｱｲ \\~"},
        // Blanks and controls in a double-byte shift stand for themselves.
        {"\x1b$B$\" $\"\t$\"\x1b(B", TextCharset::Iso2022Jp, Jis::Ascii, "あ あ\tあ"},
        // 8-bit bytes among JIS text read as code page 932.
        {"\x1b$B$\"\x1b(B \x82\xa0", TextCharset::Iso2022Jp, Jis::Ascii, "あ あ"},
        // A pair of an empty row, half a pair, a stray ESC: one U+FFFD each.
        {"\x1b$B)!$\x1b(B", TextCharset::Iso2022Jp, Jis::Ascii, "\uFFFD\uFFFD"},
        {"\x1b$B$\"\x1b(B \x1b[0m", TextCharset::Iso2022Jp, Jis::Ascii, "あ \uFFFD[0m"},
        // UTF-8 and code page 932.
        {"\xe6\x9c\xac\xe6\x96\x87\n", TextCharset::Utf8, Jis::Ascii, "本文\n"},
        {"\xef\xbb\xbfx", TextCharset::Utf8, Jis::Ascii, "\uFEFFx"},  // a byte-order mark shows
        {"\x96{\x95\xb6\n", TextCharset::Cp932, Jis::Ascii, "本文\n"},
        // Cut-off characters at the end show as U+FFFD in every charset.
        {"a\xe6\x9c", TextCharset::Utf8, Jis::Ascii, "a\uFFFD\uFFFD"},
        {"a\x96", TextCharset::Cp932, Jis::Ascii, "a\uFFFD"},
        {"\x1b$B$\"$", TextCharset::Iso2022Jp, Jis::Ascii, "あ\uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeDisplay(c.bytes, c.charset, c.shift), c.want) << Shown(c.bytes);
}

TEST(DecodeDisplay, TheDisplayRuleInOnePassIsClassifyThenDecode)
{
    const std::string pieces[] = {"\x1b$B", "\x1b(B", "\x1b(I", "\x1b", "$\"", "a", " ", "\n", "\x82\xa0", "\x82",
                                  "\xe3\x81\x82", "\xe3", "\xc2\x81", "\xc3\xa9", "\x80", "\xff", "0123456789abcdef"};
    std::mt19937 random(8);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int k = static_cast<int>(random() % 10); k > 0; --k)
            text += pieces[random() % std::size(pieces)];
        ASSERT_EQ(DisplayToUtf8(text), DecodeDisplay(text, ClassifyText(text))) << Shown(text);
    }
}

TEST(Labels, KnowsTheCharsetsMailUses)
{
    for (const char* name : {"ISO-2022-JP", "iso-2022-jp", "ISO-2022-JP-2", "Shift_JIS", "shift-jis", "CP932",
                             "Windows-31J", "EUC-JP", "UTF-8", "utf8", "ISO-8859-1", "ISO-8859-2", "ISO-8859-15",
                             "windows-1252", "windows-1250", "windows-1258", "US-ASCII", "KOI8-R", "GB2312", "GBK",
                             "Big5", "EUC-KR", "ks_c_5601-1987", "UTF-7", "UTF-16", "UTF-16LE", "utf-16be",
                             "\"utf-8\"", " Latin1 "})
        EXPECT_TRUE(IsKnownCharset(name)) << name;
    for (const char* name : {"", "X-UNKNOWN", "ISO-2022-JPN", "unknown-8bit", "ISO_2022,locale=ja", "x-user-defined",
                             "utf-8 utf-8 utf-8 utf-8 utf-8 utf-8 utf-8 utf-8 utf-8"})
        EXPECT_FALSE(IsKnownCharset(name)) << name;
    EXPECT_TRUE(IsJapaneseCharset("iso-2022-jp"));
    EXPECT_TRUE(IsJapaneseCharset("x-sjis"));
    EXPECT_TRUE(IsJapaneseCharset("EUC-JP"));
    EXPECT_FALSE(IsJapaneseCharset("utf-8"));
    EXPECT_FALSE(IsJapaneseCharset("iso-8859-1"));
}

TEST(Labels, DecodeAsTheLabelSaysOrByTheDisplayRule)
{
    const struct {
        std::string bytes, label, want;
    } cases[] = {
        // Japanese labels as the Windows supersets.
        {"\x87\x40\x81\x60\xed\x40", "Shift_JIS", "①～纊"},
        {"\xad\xa1\xa1\xc1\x8f\xb0\xa1\x8e\xb1", "EUC-JP", "①～丂ｱ"},
        {"\x1b$B-!!A\x1b(B", "iso-2022-jp", "①～"},
        {"\x1b$B$\"\x1b(B", "ISO-2022-JP-2", "あ"},
        // What does not fit its label goes by the display rule.
        {"\x95\x5c\x8e\xa6", "iso-2022-jp", "表示"},         // code page 932 named ISO-2022-JP
        {"\xe8\xa1\xa8\xe7\xa4\xba", "iso-2022-jp", "表示"}, // UTF-8 named ISO-2022-JP
        {"\xef\xbd\x9e\xe3\x81\x82", "Shift_JIS", "～あ"},  // UTF-8 named Shift_JIS: no code page 932 text
        {"\x1b$B$\"\x1b(B", "Shift_JIS", "あ"},             // JIS named Shift_JIS
        {"\x1b$B$\"\x1b(B", "utf-8", "あ"},
        {"\x95\x5c\x8e\xa6", "utf-8", "表示"},               // broken UTF-8
        {"\x95\x5c\x8e\xa6", "us-ascii", "表示"},
        {"\x95\x5c\x8e\xa6", "", "表示"},
        {"\x95\x5c\x8e\xa6", "x-unknown", "表示"},
        {"\x1b$B$\"\x1b(B", "iso-8859-1", "あ"},            // JIS named Latin-1
        // Other labels through ICU; Latin-1 as windows-1252.
        {"caf\xe9 \x80", "iso-8859-1", "café €"},
        {"\xa4", "ISO-8859-15", "€"},
        {"\xcf\xf0\xe8\xe2\xe5\xf2", "windows-1251", "Привет"},
        {"\xf0\xd2\xc9\xd7\xc5\xd4", "KOI8-R", "Привет"},
        {"\xc4\xe3\xba\xc3", "gb2312", "你好"},
        {"\x81\x40", "gb2312", "丂"},                         // GBK beyond GB2312
        {"\xbe\xc8\xb3\xe7", "euc-kr", "안녕"},
        {"\xa7\xef", "big5", "改"},
        {"plain", "windows-1252", "plain"},
        // UTF-7 and UTF-16, with and without a byte-order mark.
        {"+ZeVnLA- test", "utf-7", "日本 test"},
        {"\xff\xfe\xe5\x65\x2c\x67", "utf-16", "日本"},
        {"\xfe\xff\x65\xe5\x67\x2c", "utf-16", "日本"},
        {"\x65\xe5\x67\x2c", "utf-16be", "日本"},
        {"\xe5\x65\x2c\x67", "utf-16le", "日本"},
        {"\xff\xfe\xe5\x65\x2c\x67", "utf-16le", "日本"},
        {std::string("R\0\xe9\0s\0u\0m\0\xe9\0", 12), "utf-16", "Résumé"},  // no mark: the zero bytes tell the order
        {std::string("\0R\0\xe9\0s", 6), "utf-16", "Rés"},
        {"\x65\xe5\x67", "utf-16be", "日\uFFFD"},             // half a unit at the end
        {std::string("\xd8\x3d\xde\x00\xd8\x3d", 6), "utf-16be", "😀\uFFFD"},  // a pair, then a lone surrogate
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToUtf8(c.bytes, c.label), c.want) << c.label << " " << Shown(c.bytes);
    EXPECT_FALSE(DecodeLabelled("abc", "x-unknown").has_value());
    EXPECT_EQ(DecodeLabelled("abc", "utf-8").value_or(""), "abc");
}

TEST(Labels, AnythingGivesWellFormedUtf8)
{
    std::mt19937 random(16);
    for (const char* label : {"iso-2022-jp", "shift_jis", "euc-jp", "utf-8", "utf-7", "utf-16", "utf-16le",
                              "windows-1252", "big5", "gb2312", "iso-2022-kr", "utf-32", "", "x-unknown"}) {
        for (int round = 0; round < 500; ++round) {
            std::string bytes(random() % 40, '\0');
            for (char& c : bytes)
                c = static_cast<char>(random() % 3 ? random() % 256 : "+-=\x1b$B(@"[random() % 9]);
            ASSERT_TRUE(IsUtf8(ToUtf8(bytes, label))) << label << " " << Shown(bytes);
        }
    }
}

}  // namespace
