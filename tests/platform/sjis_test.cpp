// Search-word encoding to Shift-JIS (code page 932); the decoding of what
// it gives is the mail-text module's (tests/text).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qt/Sjis.h"
#include "tests/platform/SearchWordCases.h"
#include "text/Decode.h"

namespace {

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
        EXPECT_EQ(QString::fromStdString(mailtext::DecodeDisplay(row.bytes, mailtext::TextCharset::Cp932)),
                  QString(QChar(row.twin)));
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
