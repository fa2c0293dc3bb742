#pragma once
// Colours as the settings files hold them: a 32-bit value $00BBGGRR (blue in
// the high byte of the low three), written as its colour identifier when it
// has one ("clRed", "clWindowText", ...) and otherwise as "$" and eight
// upper-case hexadecimal digits. Values $80000000 + n stand for the system
// colour n (clWindowText is $80000008); on screen they take the matching
// colour of Qt's palette. clNone ($1FFFFFFF) and clDefault ($20000000) mean
// "no colour of its own": on screen they take the palette's text colour.
#include <cstdint>
#include <optional>
#include <string>

#include <QColor>
#include <QPalette>
#include <QString>

namespace settings {

using ColorValue = std::uint32_t;

constexpr ColorValue clBlack = 0x000000;
constexpr ColorValue clRed = 0x0000FF;
constexpr ColorValue clNone = 0x1FFFFFFF;
constexpr ColorValue clDefault = 0x20000000;
constexpr ColorValue kSystemColor = 0x80000000;
constexpr ColorValue clWindowText = kSystemColor + 8;

// The identifier of a colour, or "$" and eight upper-case hex digits.
std::string ColorToText(ColorValue color);

// The colour of an identifier (letter case does not matter), of "$" and up
// to eight hex digits, of "0x" and hex digits, or of a decimal number with
// an optional sign (taken as 32 bits). std::nullopt for any other text.
std::optional<ColorValue> TextToColor(const std::string& text);

// The colour on screen; system colours are taken from palette.
QColor ScreenColor(ColorValue color, const QPalette& palette);

// The stored value of a colour on screen (alpha is dropped).
ColorValue ColorOf(const QColor& color);

// The name a colour list shows for a colour, as the font dialog of Japanese
// Windows names them: the sixteen basic colours by their names ("黒" ...
// "白"), the system text colour clWindowText as "既定の色", any other colour
// as "#RRGGBB" of its colour on screen (system colours taken from palette).
QString ColorDisplayName(ColorValue color, const QPalette& palette);

}  // namespace settings
