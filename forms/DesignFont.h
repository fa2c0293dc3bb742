#pragma once
// The font the windows carry until the stored font settings are applied:
// "ＭＳ Ｐゴシック", 12 pixels high (9 points at 96 pixels per inch). Where
// that font is missing, the system's font matching picks a Japanese one.
#include <QFont>

inline QFont DesignFont()
{
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    return font;
}
