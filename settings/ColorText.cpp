/*
 * Converts colour values between their stored text, their QColor on screen and a name for a colour
 * list. ColorToText and TextToColor both search kNamedColors first, so a value with an identifier
 * is written and read by that name; any other value is written as hex and read as hex or decimal.
 * ScreenColor maps system-colour values through kSystemRoles into the given palette and swaps the
 * red and blue bytes of plain values. ColorOf packs a QColor back in the same byte order.
 * ColorDisplayName tries kShownNames before falling back to ScreenColor's hex name.
 */
#include "settings/ColorText.h"
#include "platform/core/ByteRules.h"

#include <array>
#include <cstdio>

namespace settings {
namespace {

struct NamedColor {
    const char* name;
    ColorValue value;
};

// Searched in order both ways: by exact value in ColorToText, where the first match wins, and by
// name, ignoring case, in TextToColor. System colours sit at kSystemColor plus their index, in the
// same order as kSystemRoles.
constexpr std::array<NamedColor, 47> kNamedColors = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", kSystemColor + 0},
    {"clBackground", kSystemColor + 1},
    {"clActiveCaption", kSystemColor + 2},
    {"clInactiveCaption", kSystemColor + 3},
    {"clMenu", kSystemColor + 4},
    {"clWindow", kSystemColor + 5},
    {"clWindowFrame", kSystemColor + 6},
    {"clMenuText", kSystemColor + 7},
    {"clWindowText", kSystemColor + 8},
    {"clCaptionText", kSystemColor + 9},
    {"clActiveBorder", kSystemColor + 10},
    {"clInactiveBorder", kSystemColor + 11},
    {"clAppWorkSpace", kSystemColor + 12},
    {"clHighlight", kSystemColor + 13},
    {"clHighlightText", kSystemColor + 14},
    {"clBtnFace", kSystemColor + 15},
    {"clBtnShadow", kSystemColor + 16},
    {"clGrayText", kSystemColor + 17},
    {"clBtnText", kSystemColor + 18},
    {"clInactiveCaptionText", kSystemColor + 19},
    {"clBtnHighlight", kSystemColor + 20},
    {"cl3DDkShadow", kSystemColor + 21},
    {"cl3DLight", kSystemColor + 22},
    {"clInfoText", kSystemColor + 23},
    {"clInfoBk", kSystemColor + 24},
}};

// The names of the font dialog of Japanese Windows.
struct ShownName {
    ColorValue value;
    const char* name;  // UTF-8
};

// Looked up only by exact value in ColorDisplayName; a colour not listed here is shown as its hex
// name instead.
constexpr std::array<ShownName, 17> kShownNames = {{
    {0x000000, "黒"},
    {0x000080, "茶"},
    {0x008000, "緑"},
    {0x008080, "オリーブ"},
    {0x800000, "紺"},
    {0x800080, "紫"},
    {0x808000, "青緑"},
    {0x808080, "灰色"},
    {0xC0C0C0, "銀色"},
    {0x0000FF, "赤"},
    {0x00FF00, "黄緑"},
    {0x00FFFF, "黄"},
    {0xFF0000, "青"},
    {0xFF00FF, "赤紫"},
    {0xFFFF00, "水色"},
    {0xFFFFFF, "白"},
    {clWindowText, "既定の色"},
}};

// The palette colour that stands for each system colour index.
struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Indexed by the low byte of a system colour value: clWindowText (kSystemColor + 8) picks entry 8,
// the Active Text role. ScreenColor gives an index of 25 or more the Active Text colour.
constexpr std::array<SystemRole, 25> kSystemRoles = {{
    {QPalette::Active, QPalette::Button},            // scroll bar
    {QPalette::Active, QPalette::Dark},              // desktop background
    {QPalette::Active, QPalette::Highlight},         // active caption
    {QPalette::Inactive, QPalette::Mid},             // inactive caption
    {QPalette::Active, QPalette::Window},            // menu
    {QPalette::Active, QPalette::Base},              // window
    {QPalette::Active, QPalette::Shadow},            // window frame
    {QPalette::Active, QPalette::WindowText},        // menu text
    {QPalette::Active, QPalette::Text},              // window text
    {QPalette::Active, QPalette::HighlightedText},   // caption text
    {QPalette::Active, QPalette::Window},            // active border
    {QPalette::Inactive, QPalette::Window},          // inactive border
    {QPalette::Active, QPalette::Dark},              // MDI workspace
    {QPalette::Active, QPalette::Highlight},         // highlight
    {QPalette::Active, QPalette::HighlightedText},   // highlighted text
    {QPalette::Active, QPalette::Button},            // button face
    {QPalette::Active, QPalette::Dark},              // button shadow
    {QPalette::Disabled, QPalette::Text},            // grey text
    {QPalette::Active, QPalette::ButtonText},        // button text
    {QPalette::Disabled, QPalette::WindowText},      // inactive caption text
    {QPalette::Active, QPalette::Light},             // button highlight
    {QPalette::Active, QPalette::Shadow},            // 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},          // 3-D light
    {QPalette::Active, QPalette::ToolTipText},       // tool tip text
    {QPalette::Active, QPalette::ToolTipBase},       // tool tip background
}};

bool SameIdentifier(const std::string& a, const char* b)
{
    return platform::EqualNoCase(a, b);
}

// Returns -1 for any character that is not a hex digit, so ParseHex rejects the whole text.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<ColorValue> ParseHex(const std::string& digits)
{
    // Eight digits fill 32 bits, and more would shift bits out; text with no digits, such as "$"
    // alone, is rejected.
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    ColorValue v = 0;
    for (char c : digits) {
        int d = HexDigit(c);
        if (d < 0)
            return std::nullopt;
        // Each digit shifts in four bits: "1F" gives 0x1, then 0x1F.
        v = (v << 4) | ColorValue(d);
    }
    return v;
}

std::optional<ColorValue> ParseDecimal(const std::string& text)
{
    // Up to 32 bits as unsigned, down to the least 32-bit signed value.
    const std::optional<long long> v = platform::ParseDecimal(text, 0xFFFFFFFFLL);
    // The cap 0xFFFFFFFF is passed to platform::ParseDecimal; a negative value keeps its 32-bit
    // pattern, so -1 becomes 0xFFFFFFFF, and anything below -2^31 is rejected.
    if (!v || *v < -0x80000000LL)
        return std::nullopt;
    return ColorValue(static_cast<std::uint32_t>(*v));
}

}  // namespace

std::string ColorToText(ColorValue color)
{
    for (const NamedColor& c : kNamedColors)
        if (c.value == color)
            return c.name;
    char buf[16];
    // Eight upper-case digits, zero-padded: 0x123456 becomes "$00123456".
    std::snprintf(buf, sizeof buf, "$%08X", unsigned(color));
    return buf;
}

std::optional<ColorValue> TextToColor(const std::string& text)
{
    for (const NamedColor& c : kNamedColors)
        if (SameIdentifier(text, c.name))
            return c.value;
    // Names are tried first, so an identifier never reaches the number parsers.
    if (!text.empty() && text[0] == '$')
        return ParseHex(text.substr(1));
    // More than two characters are needed here; "0x" alone falls through to ParseDecimal.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return ParseHex(text.substr(2));
    return ParseDecimal(text);
}

QColor ScreenColor(ColorValue color, const QPalette& palette)
{
    // The high byte alone decides a system colour; clNone and clDefault have other high bytes and
    // are handled below.
    if ((color & 0xFF000000u) == kSystemColor) {
        ColorValue index = color & 0xFFu;
        if (index < kSystemRoles.size())
            return palette.color(kSystemRoles[index].group, kSystemRoles[index].role);
        return palette.color(QPalette::Active, QPalette::Text);
    }
    if (color == clNone || color == clDefault)
        return palette.color(QPalette::Active, QPalette::Text);
    // Stored values keep red in the low byte: 0x0000FF (clRed) gives QColor(255, 0, 0).
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

ColorValue ColorOf(const QColor& color)
{
    QColor rgb = color.toRgb();
    // The inverse of ScreenColor's byte order; the high byte is always zero, so the result is
    // never a system colour, clNone or clDefault.
    return ColorValue(rgb.red()) | (ColorValue(rgb.green()) << 8) | (ColorValue(rgb.blue()) << 16);
}

QString ColorDisplayName(ColorValue color, const QPalette& palette)
{
    for (const ShownName& shown : kShownNames)
        if (shown.value == color)
            return QString::fromUtf8(shown.name);
    // QColor::name gives "#rrggbb" in lower case; upper-casing it gives "#RRGGBB".
    return ScreenColor(color, palette).name(QColor::HexRgb).toUpper();
}

}  // namespace settings
