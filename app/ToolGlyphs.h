#pragma once
// The eight 16 x 16 tool-bar glyphs, drawn here:
// 0 open file, 1 close file, 2 font, 3 OR search, 4 AND search,
// 5 new search, 6 help, 7 thread tree (the window icon).
#include <QPixmap>

constexpr int kToolGlyphCount = 8;

QPixmap ToolGlyph(int index);
