// Code page 932 by the module's one table: every byte and every byte pair
// as the message layer's table of the system converter's answers decodes
// them (and so as iconv does), U+FFFD rule included; the same characters in
// UTF-16 for the text pane.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/Decode.h"
#include "text/LineText.h"
#include "text/TextCharset.h"
#ifdef TAVIX_HAVE_MESSAGE
#include "message/Cp932Decoder.h"
#include "message/Iconv.h"
#endif

namespace {

using namespace mailtext;

std::string Module(const std::string& bytes, std::size_t* bad = nullptr)
{
    std::string out;
    const std::size_t refused = AppendCp932(bytes, out);
    if (bad)
        *bad = refused;
    return out;
}

// The UTF-16 text pane's form, as UTF-8.
std::string ModuleLine(const std::string& bytes)
{
    const std::u16string units = DecodeLine(bytes, TextCharset::Cp932);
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
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST(Cp932Table, KnownCharactersAndTheReplacementRule)
{
    EXPECT_EQ(Module("\x93\xfa\x96\x7b\x8c\xea"), "日本語");
    EXPECT_EQ(Module("\xed\x40\xfa\x5c"), "纊纊") << "both spellings of one character";
    EXPECT_EQ(Module("\x5c\x7e\xb1\xdd"), "\\~ｱﾝ");
    EXPECT_EQ(Module("\x81\x60\x81\x7c\x81\x5c\x87\x40"), "～－―①");
    EXPECT_EQ(Module("\xf0\x40"), "\uE000") << "user-defined area";
    EXPECT_EQ(Module("\x82\xa0\x95\x5c"), "あ表") << "a second byte 0x5C stays in its character";
    EXPECT_EQ(Module(std::string("a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(Module("\x82\n"), "\uFFFD\n") << "the line feed survives";
    std::size_t bad = 0;
    // A lead byte without its trail byte, bytes that are never characters,
    // a lead byte before a byte that is no trail byte (that byte reads on).
    EXPECT_EQ(Module("a\x82", &bad), "a\uFFFD");
    EXPECT_EQ(bad, 1u);
    EXPECT_EQ(Module("\x80" "a\xa0" "b\xfd\xfe\xff", &bad), "\uFFFDa\uFFFDb\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(bad, 5u);
    EXPECT_EQ(Module("\x82\x7f" "a", &bad), "\uFFFD\x7f" "a");
    EXPECT_EQ(Module("\x85\x40" "a", &bad), "\uFFFD@a") << "a well-formed pair with no character";
    EXPECT_EQ(bad, 1u);
}

#ifdef TAVIX_HAVE_MESSAGE
std::string Reference(const std::string& bytes, std::size_t* bad = nullptr)
{
    std::string out;
    const std::size_t refused = message::Cp932Decoder::Get().Decode(bytes, out);
    if (bad)
        *bad = refused;
    return out;
}

TEST(Cp932Table, EveryByteAndPairAsTheMessageLayersTable)
{
    for (int a = 0; a < 256; ++a) {
        const std::string one(1, static_cast<char>(a));
        ASSERT_EQ(Module(one), Reference(one)) << "byte " << a;
        for (int b = 0; b < 256; ++b) {
            const std::string pair = one + static_cast<char>(b);
            // The pair alone, and between ASCII.
            std::size_t badModule = 0, badReference = 0;
            ASSERT_EQ(Module(pair, &badModule), Reference(pair, &badReference)) << a << " " << b;
            ASSERT_EQ(badModule, badReference) << a << " " << b;
            const std::string text = "a" + pair + "z";
            ASSERT_EQ(Module(text), Reference(text)) << a << " " << b;
            ASSERT_EQ(ModuleLine(text), Reference(text)) << a << " " << b;
        }
    }
}

TEST(Cp932Table, RandomTextAsTheMessageLayersTableAndIconv)
{
    std::mt19937 random(932);
    for (int round = 0; round < 3000; ++round) {
        std::string text(random() % 80, '\0');
        for (char& c : text)
            c = static_cast<char>(random() % 3 ? 0x80 + random() % 128 : random() % 256);
        std::size_t badModule = 0, badReference = 0, badIconv = 0;
        const std::string module = Module(text, &badModule);
        ASSERT_EQ(module, Reference(text, &badReference)) << round;
        ASSERT_EQ(badModule, badReference) << round;
        std::string iconv;
        ASSERT_TRUE(message::IconvToUtf8(text, "CP932", iconv, &badIconv));
        ASSERT_EQ(module, iconv) << round;
        ASSERT_EQ(badModule, badIconv) << round;
    }
}
#endif

}  // namespace
