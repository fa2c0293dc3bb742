// The table of characters code page 932 spells in more than one way, checked
// against the system's own decoder of that code page: every double-byte pair
// decoded on its own, the pairs that give one character grouped.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Cp932Variants.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

// The one character (UTF-16 or UTF-32 value) the pair decodes to, if any.
std::optional<std::uint32_t> Decode(std::uint16_t code)
{
    char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
#ifdef _WIN32
    wchar_t out[4];
    const int n = ::MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, in, 2, out, 4);
    if (n != 1)
        return std::nullopt;
    return static_cast<std::uint32_t>(out[0]);
#else
    static const iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char* inp = in;
    char* outp = out;
    std::size_t inLeft = 2, outLeft = sizeof out;
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
        sizeof out - outLeft != 4)
        return std::nullopt;
    return static_cast<std::uint32_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8 |
                                      static_cast<unsigned char>(out[2]) << 16);
#endif
}

std::vector<std::uint16_t> Of(std::span<const std::uint16_t> s) { return {s.begin(), s.end()}; }

}  // namespace

TEST(Cp932Spellings, ExamplesOfEachKind)
{
    struct Case {
        std::uint16_t code;
        std::vector<std::uint16_t> spellings;
    };
    const std::vector<Case> cases = {
        {0xED40, {0xED40, 0xFA5C}},          // U+7E8A: NEC selection and IBM extension
        {0xFA5C, {0xED40, 0xFA5C}},
        {0x81BE, {0x81BE, 0x879C}},          // U+222A: row 2 and NEC row 13
        {0x879C, {0x81BE, 0x879C}},
        {0xEEF9, {0x81CA, 0xEEF9, 0xFA54}},  // U+FFE2: three ways
        {0x8754, {0x8754, 0xFA4A}},          // Roman numeral one: NEC row 13 and IBM
        {0x88A0, {}},                        // one spelling only
        {0x8140, {}},
        {0x0041, {}},                        // no double-byte pair at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(Of(platform::Cp932Spellings(c.code)), c.spellings) << std::hex << c.code;
}

TEST(Cp932Spellings, AgreeWithTheSystemsDecoder)
{
    std::map<std::uint32_t, std::vector<std::uint16_t>> byCharacter;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead < 0xE0)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const auto code = static_cast<std::uint16_t>(lead << 8 | trail);
            if (const std::optional<std::uint32_t> ch = Decode(code))
                byCharacter[*ch].push_back(code);
        }
    }
    ASSERT_GT(byCharacter.size(), 7000u);  // the decoder knows code page 932
    std::size_t several = 0;
    for (const auto& [ch, codes] : byCharacter) {
        const std::vector<std::uint16_t> want = codes.size() > 1 ? codes : std::vector<std::uint16_t>{};
        several += codes.size() > 1;
        for (const std::uint16_t code : codes)
            EXPECT_EQ(Of(platform::Cp932Spellings(code)), want) << std::hex << code << " U+" << ch;
    }
    EXPECT_EQ(several, 396u);
}
