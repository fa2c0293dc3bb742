// Code page 932 decoded by table gives what the system converter gives,
// refusals included, for every byte, every byte pair and mixed text.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "message/Cp932Decoder.h"
#include "message/Iconv.h"

namespace {

std::string ByTable(const std::string& bytes, std::size_t* bad = nullptr)
{
    std::string out;
    const std::size_t refused = message::Cp932Decoder::Get().Decode(bytes, out);
    if (bad)
        *bad = refused;
    return out;
}

std::string ByIconv(const std::string& bytes, std::size_t* bad = nullptr)
{
    std::string out;
    EXPECT_TRUE(message::IconvToUtf8(bytes, "CP932", out, bad));
    return out;
}

TEST(Cp932Decoder, EveryByteAndPairAsTheSystemConverter)
{
    for (int a = 0; a < 256; ++a) {
        const std::string one(1, static_cast<char>(a));
        ASSERT_EQ(ByTable(one), ByIconv(one)) << "byte " << a;
        for (int b = 0; b < 256; ++b) {
            // The pair between ASCII, and a pair cut off at the end.
            const std::string text = "a" + one + static_cast<char>(b) + "z";
            std::size_t badTable = 0, badIconv = 0;
            ASSERT_EQ(ByTable(text, &badTable), ByIconv(text, &badIconv)) << a << " " << b;
            ASSERT_EQ(badTable, badIconv) << a << " " << b;
        }
    }
    EXPECT_EQ(ByTable("\x93\xfa\x96\x7b\x8c\xea"), "日本語");
    EXPECT_EQ(ByTable("\xed\x40\xfa\x5c"), "纊纊") << "both spellings of one character";
}

TEST(Cp932Decoder, RandomTextAsTheSystemConverter)
{
    std::mt19937 random(932);
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 64, '\0');
        for (char& c : text)
            c = static_cast<char>(random() % 3 ? 0x80 + random() % 128 : random() % 256);
        std::size_t badTable = 0, badIconv = 0;
        ASSERT_EQ(ByTable(text, &badTable), ByIconv(text, &badIconv)) << round;
        ASSERT_EQ(badTable, badIconv) << round;
    }
}

}  // namespace
