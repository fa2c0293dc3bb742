// Shift-JIS (code page 932) decoding for display and search-word encoding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qt/Sjis.h"
#include "tests/platform/SearchWordCases.h"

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

TEST(EncodeSearchWord, AQStringGivesWhatTheUtf8WordGives)
{
    for (const auto& c : search_word_cases::EncodableWords()) {
        const auto viaQString = platform::EncodeSearchWord(QString::fromUtf8(c.utf8));
        ASSERT_TRUE(viaQString.has_value()) << c.utf8;
        EXPECT_EQ(Hex(*viaQString), Hex(c.bytes)) << c.utf8;
    }
    for (const char* word : search_word_cases::UnencodableWords())
        EXPECT_FALSE(platform::EncodeSearchWord(QString::fromUtf8(word)).has_value()) << word;
    // A lone surrogate can come from a QString only.
    const QChar lone[] = {QChar(u'a'), QChar(char16_t(0xD800)), QChar(u'b')};
    EXPECT_FALSE(platform::EncodeSearchWord(QString(lone, 3)).has_value());
}

TEST(EncodeSearchWord, ALeadingByteOrderMarkIsPartOfTheWord)
{
    // The search box hands it over as it was typed (the command line's
    // UTF-8 word: search_word_test.cpp).
    EXPECT_FALSE(platform::EncodeSearchWord(QString(QChar(0xFEFF))).has_value());
    EXPECT_FALSE(platform::EncodeSearchWord(QStringLiteral(u"\uFEFFa")).has_value());
}

TEST(EncodeSearchWordUtf8, QtsTableHoldsNoC1Control)
{
    // Windows' own code page 932 table maps 0x80 to U+0080 and back; ICU's
    // has no such character.
    EXPECT_FALSE(platform::EncodeSearchWordUtf8("\xC2\x80").has_value());
}

}  // namespace
