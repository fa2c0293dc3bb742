// Shift-JIS (code page 932) decoding for display and search-word encoding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qt/Sjis.h"

namespace {

std::u16string Units(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

std::string Hex(const std::string& bytes)
{
    std::string out;
    char part[4];
    for (unsigned char b : bytes) {
        std::snprintf(part, sizeof part, "%02X ", b);
        out += part;
    }
    return out;
}

TEST(DecodeSjis, DecodesTextAndMarksEveryBadByte)
{
    const struct {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"", u""},
        {"abc\n", u"abc\n"},
        {"\x5C\x7E", u"\\~"},                         // ASCII, not yen sign and overline
        {"\x82\xA0\x95\x5C", u"あ表"},                  // second byte 0x5C stays in its character
        {"\xB1\xDD", u"ｱﾝ"},                           // half-width katakana
        {"\x81\x60\x81\x7C\x81\x5C", u"～－―"},        // code page 932's own forms
        {"\x87\x40\xED\x40\xFA\x40", u"①\u7E8Aⅰ"},     // NEC and IBM extensions
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"a\x82", u"a\uFFFD"},                         // lead byte cut off at the end
        {"\x82", u"\uFFFD"},
        {"\x82\n", u"\uFFFD\n"},                       // the line feed survives
        {"\x80" "a\xA0" "b\xFD\xFE\xFF", u"\uFFFDa\uFFFDb\uFFFD\uFFFD\uFFFD"},  // never valid bytes
        {"\x82\x7F" "a", u"\uFFFD\uFFFDa"},           // lead byte with a byte that is no trail byte
        {"\x85\x40" "a", u"\uFFFDa"},                  // a well-formed pair with no character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Units(platform::DecodeSjis(c.bytes)), c.text) << Hex(c.bytes);
    }
}

TEST(DecodeSjis, NeverYieldsTheSubstituteControl)
{
    // The codec reports some bad bytes as U+001A; display shows U+FFFD.
    std::string all;
    for (int b = 0x80; b <= 0xFF; ++b)
        all += static_cast<char>(b);
    for (int lead : {0x81, 0x9F, 0xE0, 0xFC}) {
        for (int trail = 0; trail <= 0xFF; trail += 7) {
            all += static_cast<char>(lead);
            all += static_cast<char>(trail == 0x1A ? 0x1B : trail);
        }
    }
    const QString text = platform::DecodeSjis(all);
    EXPECT_FALSE(text.contains(QChar(0x001A)));
    EXPECT_TRUE(text.contains(QChar(QChar::ReplacementCharacter)));
}

TEST(EncodeSearchWord, MapsTheUnicodeVariantsToTheirCodePage932Twins)
{
    const struct {
        char16_t variant;
        char16_t twin;
        const char* bytes;
    } table[] = {
        {u'\u301C', u'\uFF5E', "\x81\x60"},  // wave dash, fullwidth tilde
        {u'\u2212', u'\uFF0D', "\x81\x7C"},  // minus sign, fullwidth hyphen-minus
        {u'\u2014', u'\u2015', "\x81\x5C"},  // em dash, horizontal bar
        {u'\u2016', u'\u2225', "\x81\x61"},  // double vertical line, parallel to
        {u'\u00A2', u'\uFFE0', "\x81\x91"},  // cent sign
        {u'\u00A3', u'\uFFE1', "\x81\x92"},  // pound sign
        {u'\u00AC', u'\uFFE2', "\x81\xCA"},  // not sign
    };
    for (const auto& row : table) {
        const auto fromVariant = platform::EncodeSearchWord(QString(QChar(row.variant)));
        const auto fromTwin = platform::EncodeSearchWord(QString(QChar(row.twin)));
        ASSERT_TRUE(fromVariant.has_value()) << int(row.variant);
        ASSERT_TRUE(fromTwin.has_value()) << int(row.twin);
        EXPECT_EQ(*fromVariant, row.bytes) << int(row.variant);
        EXPECT_EQ(*fromTwin, row.bytes) << int(row.twin);
        // Decoding gives the code page 932 form back.
        EXPECT_EQ(platform::DecodeSjis(row.bytes), QString(QChar(row.twin)));
    }
}

TEST(EncodeSearchWord, EncodesAsCodePage932)
{
    const struct {
        const char* utf8;
        std::string bytes;
    } cases[] = {
        {"", ""},
        {"Word 42", "Word 42"},                     // ASCII unchanged, no folding here
        {"\\~", "\x5C\x7E"},
        {"表示", "\x95\x5C\x8E\xA6"},
        {"ｱﾝ", "\xB1\xDD"},
        {"①", "\x87\x40"},
        {"ⅰ", "\xFA\x40"},                          // IBM extension
        {"\xE7\xBA\x8A", "\xFA\x5C"},             // U+7E8A: IBM form FA 5C, not NEC-selected ED 40
        {"∵", "\x81\xE6"},
        {"～テスト〜", "\x81\x60\x83\x65\x83\x58\x83\x67\x81\x60"},
    };
    for (const auto& c : cases) {
        const auto bytes = platform::EncodeSearchWordUtf8(c.utf8);
        ASSERT_TRUE(bytes.has_value()) << c.utf8;
        EXPECT_EQ(Hex(*bytes), Hex(c.bytes)) << c.utf8;
        const auto viaQString = platform::EncodeSearchWord(QString::fromUtf8(c.utf8));
        ASSERT_TRUE(viaQString.has_value()) << c.utf8;
        EXPECT_EQ(*viaQString, *bytes);
    }
}

TEST(EncodeSearchWord, WordsCodePage932CannotHoldGiveNothing)
{
    const char* const words[] = {
        "\xF0\x9F\x98\x80",      // emoji (a surrogate pair in UTF-16)
        "a\xC2\xA5",             // yen sign
        "\xE2\x80\xBE",          // overline
        "\xE4\xB8\x82",          // a kanji outside the table
        "\xEF\xBF\xBD",          // the replacement character itself
        "\xC2\x80",              // a C1 control
        "ok\xE2\x82\xACok",      // euro sign in the middle
        "a\xEF\xBB\xBF",         // a byte order mark after "a"
    };
    for (const char* word : words) {
        EXPECT_FALSE(platform::EncodeSearchWordUtf8(word).has_value()) << word;
        EXPECT_FALSE(platform::EncodeSearchWord(QString::fromUtf8(word)).has_value()) << word;
    }
    // A lone surrogate can come from a QString only.
    const QChar lone[] = {QChar(u'a'), QChar(char16_t(0xD800)), QChar(u'b')};
    EXPECT_FALSE(platform::EncodeSearchWord(QString(lone, 3)).has_value());
}

TEST(EncodeSearchWord, ALeadingByteOrderMarkIsPartOfTheWord)
{
    // From the command line: not dropped while decoding, so neither the
    // empty word nor "a" is searched for.
    EXPECT_FALSE(platform::EncodeSearchWordUtf8("\xEF\xBB\xBF").has_value());
    EXPECT_FALSE(platform::EncodeSearchWordUtf8("\xEF\xBB\xBF" "a").has_value());
    // The search box hands it over as it was typed.
    EXPECT_FALSE(platform::EncodeSearchWord(QString(QChar(0xFEFF))).has_value());
    EXPECT_FALSE(platform::EncodeSearchWord(QStringLiteral(u"\uFEFFa")).has_value());
    EXPECT_EQ(*platform::EncodeSearchWordUtf8("a"), "a");
}

TEST(EncodeSearchWordUtf8, InvalidUtf8GivesNothing)
{
    const std::string words[] = {
        "\xFF",
        "abc\x80",
        "\xE3\x81",          // cut off inside a character
        "\xC0\xAF",          // overlong "/"
        "\xED\xA0\x80",      // an encoded surrogate
        "\xF4\x90\x80\x80",  // beyond U+10FFFF
    };
    for (const std::string& word : words)
        EXPECT_FALSE(platform::EncodeSearchWordUtf8(word).has_value()) << Hex(word);
}

TEST(EncodeSearchWord, AFailedWordLeavesTheNextOneUntouched)
{
    // Each word gets a fresh encoder, so an error does not stick.
    const std::vector<std::string> words = {"\xF0\x9F\x98\x80", "abc", "\xFF", "表"};
    const std::vector<bool> expected = {false, true, false, true};
    for (std::size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(platform::EncodeSearchWordUtf8(words[i]).has_value(), expected[i]) << i;
    EXPECT_EQ(*platform::EncodeSearchWordUtf8("表"), "\x95\x5C");
}

}  // namespace
