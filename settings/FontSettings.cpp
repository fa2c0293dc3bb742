/*
 * Reads, writes and applies the three program fonts, each kept in its own section of the settings
 * file. LoadFont starts from a given font and overwrites only what the file holds, while SaveFont
 * writes all four keys together. RunFontCommand joins these steps: the menu tag picks the section,
 * the loaded font seeds the dialog, and the choice is saved before applyFonts runs.
 */
#include "settings/FontSettings.h"

#include <QFontInfo>
#include <QPalette>
#include <QWidget>

#include "platform/core/IniFile.h"

namespace settings {
namespace {

// Used as a default that no stored value is expected to equal, so a missing key can be told apart
// from a present one, even an empty one.
const std::string kNotFound = "NotFound";

int PointSizeOf(const QFont& font)
{
    // pointSize() is -1 for a font set in pixels; QFontInfo then gives the point size of the font
    // that was actually matched.
    if (font.pointSize() > 0)
        return font.pointSize();
    return QFontInfo(font).pointSize();  // a font given in pixels
}

}  // namespace

const char* FontSection(FontKind kind)
{
    switch (kind) {
    case FontKind::FileList:
        return "FileFont";
    case FontKind::Tree:
        return "ThredFont";
    case FontKind::Text:
        return "ViewerFont";
    }
    // Reached only for a value outside the three enumerators.
    return "FileFont";
}

std::optional<FontKind> FontKindOfTag(int tag)
{
    switch (tag) {
    case 0:
        return FontKind::FileList;
    case 1:
        return FontKind::Tree;
    case 2:
        return FontKind::Text;
    default:
        return std::nullopt;
    }
}

std::string StyleText(const QFont& font)
{
    std::string text;
    if (font.bold())
        text += "Bold ";
    if (font.italic())
        text += "Italic ";
    if (font.underline())
        text += "Underline ";
    if (font.strikeOut())
        text += "StrikeOut";
    // Removes the blank left after the last word; e.g. bold and italic give "Bold Italic " before
    // this step and "Bold Italic" after it.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

void ApplyStyleText(QFont& font, const std::string& text)
{
    // Each flag is set or cleared, so a word missing from the text turns that style off, and an
    // empty text gives a plain font.
    auto has = [&text](const char* word) { return text.find(word) != std::string::npos; };
    font.setBold(has("Bold"));
    font.setItalic(has("Italic"));
    font.setUnderline(has("Underline"));
    font.setStrikeOut(has("StrikeOut"));
}

void SaveFont(const std::string& iniPath, const std::string& section, const FontSetting& font)
{
    platform::IniFile(iniPath).WriteStrings(
        section, {{"Name", font.font.family().toStdString()},
                  {"Size", std::to_string(PointSizeOf(font.font))},
                  {"Color", ColorToText(font.color)},
                  {"Style", StyleText(font.font)}});
}

void LoadFont(const std::string& iniPath, const std::string& section, FontSetting& font)
{
    const platform::IniFile ini(iniPath);
    const std::string family = font.font.family().toStdString();
    const std::string name = ini.ReadString(section, "Name", family);
    // The default is the current family, so a missing key changes nothing; an empty name also
    // keeps the current family.
    if (!name.empty() && name != family)
        font.font.setFamily(QString::fromStdString(name));

    // A missing key reads back as the current size; zero and negative sizes are ignored.
    const int size = ini.ReadInteger(section, "Size", PointSizeOf(font.font));
    if (size > 0)
        font.font.setPointSize(size);

    const std::string color = ini.ReadString(section, "Color", kNotFound);
    if (color != kNotFound) {
        if (std::optional<ColorValue> value = TextToColor(color))
            font.color = *value;
    }

    const std::string style = ini.ReadString(section, "Style", kNotFound);
    if (style != kNotFound)
        ApplyStyleText(font.font, style);
}

void ApplyFont(QWidget* widget, const FontSetting& font)
{
    if (!widget)
        return;
    widget->setFont(font.font);
    const QColor color = ScreenColor(font.color, QApplication::palette(widget));
    QPalette palette = widget->palette();
    // Only the Active and Inactive groups are set; the Disabled group keeps its colours.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Text, color);
        palette.setColor(group, QPalette::WindowText, color);
    }
    widget->setPalette(palette);
}

void SetFonts(const std::string& iniPath, const std::vector<FontTarget>& targets)
{
    // Indexed by FontKind's values 0 to 2; each font is read once and shared by every target of
    // its kind.
    FontSetting fonts[3] = {FontSetting::Default(), FontSetting::Default(), FontSetting::Default()};
    for (FontKind kind : {FontKind::FileList, FontKind::Tree, FontKind::Text})
        LoadFont(iniPath, FontSection(kind), fonts[int(kind)]);
    for (const FontTarget& target : targets)
        ApplyFont(target.widget, fonts[int(target.kind)]);
}

bool RunFontCommand(const std::string& iniPath, int tag, const FontDialogHook& dialog,
                    const std::function<void()>& applyFonts)
{
    const std::optional<FontKind> kind = FontKindOfTag(tag);
    if (!kind)
        return false;
    const std::string section = FontSection(*kind);
    FontSetting font = FontSetting::Default();
    LoadFont(iniPath, section, font);
    // With no hook given, the real dialog runs without a parent window.
    const std::optional<FontSetting> chosen = dialog ? dialog(font) : RunFontDialog(nullptr, font);
    if (!chosen)
        return false;
    // The font is saved before applyFonts runs, so anything that reads the file sees the new font.
    SaveFont(iniPath, section, *chosen);
    if (applyFonts)
        applyFonts();
    return true;
}

}  // namespace settings
