/*
 * Tests conversion of stored colour values to and from their text form, and to and from on-screen
 * QColors. A table of identifiers and values drives a both-way check. Further cases cover the hex
 * fallback for values that have no identifier and which texts TextToColor accepts or rejects. They
 * also check how system values take colours from a palette and the byte order of plain colours.
 */
#include "settings/ColorText.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace settings;

namespace {

// One row of kTable. The round-trip test and the palette test both walk the same rows.
struct Named {
    const char* text;
    ColorValue value;
};

// Every identifier with the value that files of the Windows program hold.
const Named kTable[] = {
    {"clBlack", 0x000000},       {"clMaroon", 0x000080},          {"clGreen", 0x008000},
    {"clOlive", 0x008080},       {"clNavy", 0x800000},            {"clPurple", 0x800080},
    {"clTeal", 0x808000},        {"clGray", 0x808080},            {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},         {"clLime", 0x00FF00},            {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},        {"clFuchsia", 0xFF00FF},         {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},       {"clMoneyGreen", 0xC0DCC0},      {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},       {"clMedGray", 0xA4A0A0},         {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},   {"clScrollBar", 0x80000000},     {"clBackground", 0x80000001},
    {"clActiveCaption", 0x80000002}, {"clInactiveCaption", 0x80000003}, {"clMenu", 0x80000004},
    {"clWindow", 0x80000005},    {"clWindowFrame", 0x80000006},   {"clMenuText", 0x80000007},
    {"clWindowText", 0x80000008}, {"clCaptionText", 0x80000009},  {"clActiveBorder", 0x8000000A},
    {"clInactiveBorder", 0x8000000B}, {"clAppWorkSpace", 0x8000000C}, {"clHighlight", 0x8000000D},
    {"clHighlightText", 0x8000000E}, {"clBtnFace", 0x8000000F},   {"clBtnShadow", 0x80000010},
    {"clGrayText", 0x80000011},  {"clBtnText", 0x80000012},       {"clInactiveCaptionText", 0x80000013},
    {"clBtnHighlight", 0x80000014}, {"cl3DDkShadow", 0x80000015}, {"cl3DLight", 0x80000016},
    {"clInfoText", 0x80000017},  {"clInfoBk", 0x80000018},
};

TEST(ColorText, EveryIdentifierBothWays)
{
    // Each row must convert both ways: the value gives exactly this spelling, and the spelling
    // gives back the value.
    for (const Named& n : kTable) {
        EXPECT_EQ(ColorToText(n.value), n.text);
        EXPECT_EQ(TextToColor(n.text), n.value) << n.text;
    }
    // Pins the row count, so a row that is dropped or added by mistake shows up here.
    EXPECT_EQ(std::size(kTable), 47u);
}

// A value with no identifier becomes "$" plus eight upper-case, zero-padded hex digits. For
// example, 0x00000001 gives "$00000001". 0x80000019 lies one past clInfoBk (0x80000018), the last
// system entry, so it also gets the hex form.
TEST(ColorText, ColoursWithoutIdentifierAreEightUpperCaseHexDigits)
{
    EXPECT_EQ(ColorToText(0x00123456), "$00123456");
    EXPECT_EQ(ColorToText(0x00ABCDEF), "$00ABCDEF");
    EXPECT_EQ(ColorToText(0x80000019), "$80000019");
    EXPECT_EQ(ColorToText(0x00000001), "$00000001");
    EXPECT_EQ(TextToColor("$00ABCDEF"), 0x00ABCDEFu);
}

struct Parsed {
    const char* text;
    std::optional<ColorValue> value;
};

TEST(ColorText, TextsThatAreReadAsColours)
{
    // The accepted forms are identifiers in any letter case, "$" hex of one to eight digits, "0x"
    // hex, and signed decimal that fits 32 bits. Negative decimals wrap: -2147483640 becomes
    // 4294967296 - 2147483640 = 0x80000008. Nine hex digits, 4294967296, -2147483649, near-miss
    // names such as "clRedd" and empty prefixes give nullopt.
    const Parsed cases[] = {
        {"clred", 0x0000FF},      {"CLWINDOWTEXT", 0x80000008}, {"$FF", 0xFF},
        {"$000000ff", 0xFF},      {"$FFFFFFFF", 0xFFFFFFFF},    {"0x00FF00", 0x00FF00},
        {"255", 0xFF},            {"+16711680", 0xFF0000},      {"-2147483640", 0x80000008},
        {"4294967295", 0xFFFFFFFF},
        {"banana", std::nullopt}, {"", std::nullopt},           {"$", std::nullopt},
        {"$123456789", std::nullopt}, {"$12G", std::nullopt},   {"clRedd", std::nullopt},
        {"cl", std::nullopt},     {"12 34", std::nullopt},      {"4294967296", std::nullopt},
        {"-2147483649", std::nullopt}, {"0x", std::nullopt},    {"Red", std::nullopt},
    };
    for (const Parsed& c : cases)
        EXPECT_EQ(TextToColor(c.text), c.value) << c.text;
}

// System values pick the Active role of the given palette. Each role gets a distinct colour so a
// wrong mapping is caught. clNone and clDefault fall back to the Text colour, (1,2,3).
TEST(ColorText, SystemColoursTakeThePaletteOnScreen)
{
    QPalette pal;
    pal.setColor(QPalette::Active, QPalette::Text, QColor(1, 2, 3));
    pal.setColor(QPalette::Active, QPalette::Base, QColor(4, 5, 6));
    pal.setColor(QPalette::Active, QPalette::Highlight, QColor(7, 8, 9));
    pal.setColor(QPalette::Active, QPalette::HighlightedText, QColor(10, 11, 12));
    pal.setColor(QPalette::Active, QPalette::Button, QColor(13, 14, 15));
    pal.setColor(QPalette::Active, QPalette::ButtonText, QColor(16, 17, 18));
    pal.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(19, 20, 21));
    pal.setColor(QPalette::Active, QPalette::ToolTipText, QColor(22, 23, 24));
    EXPECT_EQ(ScreenColor(clWindowText, pal), QColor(1, 2, 3));
    EXPECT_EQ(ScreenColor(*TextToColor("clWindow"), pal), QColor(4, 5, 6));
    EXPECT_EQ(ScreenColor(*TextToColor("clHighlight"), pal), QColor(7, 8, 9));
    EXPECT_EQ(ScreenColor(*TextToColor("clHighlightText"), pal), QColor(10, 11, 12));
    EXPECT_EQ(ScreenColor(*TextToColor("clBtnFace"), pal), QColor(13, 14, 15));
    EXPECT_EQ(ScreenColor(*TextToColor("clBtnText"), pal), QColor(16, 17, 18));
    EXPECT_EQ(ScreenColor(*TextToColor("clInfoBk"), pal), QColor(19, 20, 21));
    EXPECT_EQ(ScreenColor(*TextToColor("clInfoText"), pal), QColor(22, 23, 24));
    EXPECT_EQ(ScreenColor(clNone, pal), QColor(1, 2, 3));
    EXPECT_EQ(ScreenColor(clDefault, pal), QColor(1, 2, 3));
    // Every table value, system or plain, must give a valid QColor with this palette.
    for (const Named& n : kTable)
        EXPECT_TRUE(ScreenColor(n.value, pal).isValid()) << n.text;
}

// The low byte is red: 0x00123456 gives red 0x56, green 0x34, blue 0x12. ColorOf reverses this, so
// pure blue comes back as the clBlue identifier.
TEST(ColorText, PlainColoursAreBlueGreenRedFromTheHighByte)
{
    QPalette pal;
    EXPECT_EQ(ScreenColor(clRed, pal), QColor(255, 0, 0));
    EXPECT_EQ(ScreenColor(0x00123456, pal), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(ColorOf(QColor(255, 0, 0)), clRed);
    EXPECT_EQ(ColorOf(QColor(0x56, 0x34, 0x12)), 0x00123456u);
    EXPECT_EQ(ColorToText(ColorOf(QColor(Qt::blue))), "clBlue");
}

}  // namespace
