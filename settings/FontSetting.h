#pragma once
// A font as the settings keep it: the Qt font (face name, size, style) and
// its colour, which a QFont does not carry.
#include <QApplication>
#include <QFont>

#include "settings/ColorText.h"

namespace settings {

struct FontSetting {
    QFont font;
    ColorValue color = clWindowText;

    // The library's default font: the application's font in clWindowText.
    static FontSetting Default() { return FontSetting{QApplication::font(), clWindowText}; }
};

}  // namespace settings
