// The search word from the command line (UTF-8) encoded to code page 932:
// the same answers from Qt's encoder on Linux and the system's on Windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Cp932Variants.h"
#include "platform/core/SearchWord.h"
#include "tests/platform/SearchWordCases.h"

namespace {

using search_word_cases::Hex;

TEST(EncodeSearchWordUtf8, EncodesAsCodePage932AfterTheVariantMapping)
{
    for (const auto& c : search_word_cases::EncodableWords()) {
        const auto bytes = platform::EncodeSearchWordUtf8(c.utf8);
        ASSERT_TRUE(bytes.has_value()) << c.utf8;
        EXPECT_EQ(Hex(*bytes), Hex(c.bytes)) << c.utf8;
    }
}

TEST(EncodeSearchWordUtf8, WordsCodePage932CannotHoldGiveNothing)
{
    for (const char* word : search_word_cases::UnencodableWords())
        EXPECT_FALSE(platform::EncodeSearchWordUtf8(word).has_value()) << Hex(word);
}

TEST(EncodeSearchWordUtf8, ALeadingByteOrderMarkIsPartOfTheWord)
{
    // Not dropped while decoding, so neither the empty word nor "a" is
    // searched for.
    EXPECT_FALSE(platform::EncodeSearchWordUtf8("\xEF\xBB\xBF").has_value());
    EXPECT_FALSE(platform::EncodeSearchWordUtf8("\xEF\xBB\xBF" "a").has_value());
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

TEST(EncodeSearchWordUtf8, AFailedWordLeavesTheNextOneUntouched)
{
    // Each word gets a fresh conversion, so an error does not stick.
    const std::vector<std::string> words = {"\xF0\x9F\x98\x80", "abc", "\xFF", "表"};
    const std::vector<bool> expected = {false, true, false, true};
    for (std::size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(platform::EncodeSearchWordUtf8(words[i]).has_value(), expected[i]) << i;
    EXPECT_EQ(*platform::EncodeSearchWordUtf8("表"), "\x95\x5C");
}

TEST(Cp932Twin, MapsOnlyTheVariants)
{
    EXPECT_EQ(platform::Cp932Twin(0x301C), 0xFF5E);
    EXPECT_EQ(platform::Cp932Twin(0xFF5E), 0xFF5E);
    EXPECT_EQ(platform::Cp932Twin(u'a'), u'a');
    EXPECT_EQ(platform::Cp932Twin(0x8868), 0x8868);  // 表
}

}  // namespace
