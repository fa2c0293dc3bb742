#pragma once
// The three fonts of the program, kept in the settings file in the sections
// "FileFont" (the file list), "ThredFont" (the thread trees) and
// "ViewerFont" (the mail texts), each with the keys "Name", "Size" (points),
// "Color" and "Style".
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "settings/FontDialog.h"
#include "settings/FontSetting.h"

class QWidget;

namespace settings {

enum class FontKind { FileList = 0, Tree = 1, Text = 2 };

// "FileFont", "ThredFont" or "ViewerFont".
const char* FontSection(FontKind kind);
// The section chosen by a font menu item's tag (0, 1, 2); nullopt otherwise.
std::optional<FontKind> FontKindOfTag(int tag);

// "Bold", "Italic", "Underline", "StrikeOut" in this order, one blank
// between them; empty for a plain font.
std::string StyleText(const QFont& font);
// The style rebuilt from stored words: each word found anywhere in the text,
// letter case significant.
void ApplyStyleText(QFont& font, const std::string& text);

// Writes Name, Size, Color and Style of font into section of the settings
// file, in one rewrite of the file. Throws platform::IniWriteError.
void SaveFont(const std::string& iniPath, const std::string& section, const FontSetting& font);
// Reads the section into font; missing keys (and "NotFound", a Size that is
// not a number, a Color that is no colour) leave that part as it was.
void LoadFont(const std::string& iniPath, const std::string& section, FontSetting& font);

// Gives a widget the font and its colour (the palette's text colours).
void ApplyFont(QWidget* widget, const FontSetting& font);

// One widget that takes one of the three fonts.
struct FontTarget {
    FontKind kind;
    QWidget* widget;  // null entries are skipped
};

// Reads the three fonts, each starting from the library's default font, and
// gives them to the targets in the order given.
void SetFonts(const std::string& iniPath, const std::vector<FontTarget>& targets);

// The font command of the menu item with the given tag: reads the section's
// font, offers it in the dialog, and when the user chooses a font stores it
// and runs applyFonts (normally SetFonts over every open window). Returns
// false when the tag is unknown or the user cancels: then nothing is written
// or applied. A failing write throws platform::IniWriteError before
// applyFonts runs.
bool RunFontCommand(const std::string& iniPath, int tag, const FontDialogHook& dialog,
                    const std::function<void()>& applyFonts);

}  // namespace settings
