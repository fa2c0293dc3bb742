/*
 * Tests the storage of a font setting in a named ini section. The stored parts are family name,
 * point size, colour and style words. Further tests cover hand-edited values, giving each widget
 * the font of its kind, and the font command. That command offers the stored font to a dialog,
 * saves the choice, and only then calls an apply callback. The fixture gives each test an own
 * folder and ini path. Marked gives a start font that differs from the default in every stored
 * part, so a test can tell a loaded field from a kept one.
 */
#include "settings/FontSettings.h"

#include <QListWidget>
#include <QTextEdit>
#include <QTreeView>

#include <gtest/gtest.h>

#include "platform/core/IniFile.h"
#include "tests/Utils/TempFolder.h"

using namespace settings;

namespace {

class FontSettingsTest : public ::testing::Test {
protected:
    testutils::TempFolder dir;
    // This initializer uses dir, which works only because dir is declared first; members are built
    // in declaration order.
    std::string ini = dir.File("Tavix.ini");

    // A font that differs from the default in every stored part.
    static FontSetting Marked()
    {
        // Family, size, underline and colour all differ from the default. A load that skips a
        // field therefore leaves a value that no file in these tests would produce.
        FontSetting f = FontSetting::Default();
        f.font.setFamily("Marked Face");
        f.font.setPointSize(f.font.pointSize() + 7);
        f.font.setUnderline(true);
        f.color = 0x00123456;
        return f;
    }
    // Writes the bytes as the whole ini file, then loads the section over a copy of start. The
    // copy shows which fields LoadFont replaced and which it left alone.
    FontSetting LoadedFrom(const std::string& section, const std::string& bytes, FontSetting start = Marked())
    {
        testutils::PutFile(ini, bytes);
        LoadFont(ini, section, start);
        return start;
    }
};

TEST_F(FontSettingsTest, BoldItalicRedTwelvePointRoundTrip)
{
    FontSetting chosen = FontSetting::Default();
    chosen.font.setFamily("Some Face");
    chosen.font.setPointSize(12);
    chosen.font.setBold(true);
    chosen.font.setItalic(true);
    chosen.color = clRed;
    SaveFont(ini, "ThredFont", chosen);
    // Keys are written in the order Name, Size, Color, Style. A colour that has an identifier is
    // written as that identifier, and style words are joined by single spaces.
    EXPECT_EQ(testutils::FileBytes(ini), "[ThredFont]\nName=Some Face\nSize=12\nColor=clRed\nStyle=Bold Italic\n");

    FontSetting back = FontSetting::Default();
    LoadFont(ini, "ThredFont", back);
    EXPECT_EQ(back.font.family(), "Some Face");
    EXPECT_EQ(back.font.pointSize(), 12);
    EXPECT_TRUE(back.font.bold());
    EXPECT_TRUE(back.font.italic());
    EXPECT_FALSE(back.font.underline());
    EXPECT_FALSE(back.font.strikeOut());
    EXPECT_EQ(back.color, clRed);
}

TEST_F(FontSettingsTest, StyleWordsAsWritten)
{
    struct Case {
        bool bold, italic, underline, strikeOut;
        const char* words;
    };
    // Words always come in the order Bold Italic Underline StrikeOut, whatever was set. No style
    // gives an empty string.
    const Case cases[] = {
        {false, false, false, false, ""},
        {true, false, false, false, "Bold"},
        {false, false, true, false, "Underline"},
        {false, false, false, true, "StrikeOut"},
        {true, true, false, false, "Bold Italic"},
        {false, true, false, true, "Italic StrikeOut"},
        {true, true, true, true, "Bold Italic Underline StrikeOut"},
    };
    for (const Case& c : cases) {
        QFont f;
        f.setBold(c.bold);
        f.setItalic(c.italic);
        f.setUnderline(c.underline);
        f.setStrikeOut(c.strikeOut);
        EXPECT_EQ(StyleText(f), c.words);
    }
}

TEST_F(FontSettingsTest, HandEditedStyleWords)
{
    struct Case {
        const char* stored;
        bool bold, italic, underline, strikeOut;
    };
    // Matching is case-sensitive: "bold italic" sets nothing. The words are still found inside
    // other text, such as "Italic,Bold", "BoldItalic" and "Underlined". Outer blanks and quotes
    // are removed first. An empty Style clears every style, while NotFound or no Style key keeps
    // the start style with its underline.
    const Case cases[] = {
        {"Style=", false, false, false, false},
        {"Style=bold italic", false, false, false, false},
        {"Style=Italic,Bold", true, true, false, false},
        {"Style=BoldItalic", true, true, false, false},
        {"Style= StrikeOut ", false, false, false, true},
        {"Style=\"Bold\"", true, false, false, false},
        {"Style=Underlined", false, false, true, false},
        {"Style=NotFound", false, false, true, false},  // counts as missing
        {"Other=1", false, false, true, false},         // missing
    };
    for (const Case& c : cases) {
        FontSetting f = LoadedFrom("ViewerFont", std::string("[ViewerFont]\n") + c.stored + "\n");
        EXPECT_EQ(f.font.bold(), c.bold) << c.stored;
        EXPECT_EQ(f.font.italic(), c.italic) << c.stored;
        EXPECT_EQ(f.font.underline(), c.underline) << c.stored;
        EXPECT_EQ(f.font.strikeOut(), c.strikeOut) << c.stored;
    }
}

TEST_F(FontSettingsTest, HandEditedColours)
{
    struct Case {
        const char* stored;
        ColorValue color;
    };
    // Colour text follows TextToColor. Unreadable text, empty text or the wrong key "Colour" leave
    // Marked's 0x00123456.
    const Case cases[] = {
        {"Color=clRed", clRed},
        {"Color=clinfobk", 0x80000018},
        {"Color=$00FF0000", 0xFF0000},
        {"Color=$ff", 0xFF},
        {"Color=65280", 0x00FF00},
        {"Color=NotFound", 0x00123456},
        {"Color=banana", 0x00123456},
        {"Color=", 0x00123456},
        {"Colour=clRed", 0x00123456},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadedFrom("FileFont", std::string("[FileFont]\n") + c.stored + "\n").color, c.color)
            << c.stored;
}

TEST_F(FontSettingsTest, HandEditedNameAndSize)
{
    const FontSetting start = Marked();
    // Section and key names match in any letter case, with blanks around "=" ignored. Absent keys
    // keep the start colour and underline.
    FontSetting f = LoadedFrom("FileFont", "[filefont]\nname = Other Face\nSIZE=14\n");
    EXPECT_EQ(f.font.family(), "Other Face");
    EXPECT_EQ(f.font.pointSize(), 14);
    EXPECT_EQ(f.color, start.color);
    EXPECT_TRUE(f.font.underline());

    // An unreadable Size is ignored, and so are Size=0 and an empty Name; each such field keeps
    // its start value.
    f = LoadedFrom("FileFont", "[FileFont]\nSize=twelve\n");
    EXPECT_EQ(f.font.family(), start.font.family());
    EXPECT_EQ(f.font.pointSize(), start.font.pointSize());
    f = LoadedFrom("FileFont", "[FileFont]\nSize=0\nName=\n");
    EXPECT_EQ(f.font.pointSize(), start.font.pointSize());
    EXPECT_EQ(f.font.family(), start.font.family());
}

TEST_F(FontSettingsTest, MissingFileOrSectionLeavesTheFontAsItWas)
{
    const FontSetting start = Marked();
    FontSetting f = start;
    // The file does not exist yet here, so loading has nothing to read.
    LoadFont(ini, "FileFont", f);
    EXPECT_EQ(f.font, start.font);
    EXPECT_EQ(f.color, start.color);
    // The file has only another section, so none of its values may reach FileFont.
    f = LoadedFrom("FileFont", "[ThredFont]\nName=X\nSize=30\nColor=clRed\nStyle=Bold\n");
    EXPECT_EQ(f.font, start.font);
    EXPECT_EQ(f.color, start.color);
}

TEST_F(FontSettingsTest, SaveKeepsTheRestOfTheFile)
{
    testutils::PutFile(ini, "[FileNames]\r\nFileName0=/logs/a.log\r\n[FileFont]\r\nStyle=Bold\r\nName=Old\r\nExtra=keep\r\n");
    FontSetting f = FontSetting::Default();
    f.font.setFamily("New Face");
    f.font.setPointSize(9);
    f.color = 0x00ABCDEF;
    SaveFont(ini, "FileFont", f);
    // Existing keys are rewritten in place. Style becomes empty because the default font has no
    // style. The unknown key Extra and the other section stay as they were. Missing Size and Color
    // are added at the end of the section, and CRLF line ends are kept. 0x00ABCDEF has no
    // identifier, so it is written as hex.
    EXPECT_EQ(testutils::FileBytes(ini),
              "[FileNames]\r\nFileName0=/logs/a.log\r\n[FileFont]\r\nStyle=\r\nName=New Face\r\n"
              "Extra=keep\r\nSize=9\r\nColor=$00ABCDEF\r\n");
}

TEST_F(FontSettingsTest, SetFontsGivesEachWidgetItsFont)
{
    testutils::PutFile(ini,
            "[FileFont]\nName=File Face\nSize=11\nColor=clBlue\nStyle=Bold\n"
            "[ThredFont]\nName=Tree Face\nSize=12\nColor=clRed\nStyle=Bold Italic\n"
            "[ViewerFont]\nName=Text Face\nSize=13\nColor=$00008000\nStyle=Underline\n");
    QListWidget list;
    QTreeView tree1, tree2;
    QTextEdit text1, text2;
    // FileList reads FileFont, Tree reads ThredFont and Text reads ViewerFont. Several widgets may
    // share a kind, and the entry with a null widget must be passed over without harm.
    SetFonts(ini, {{FontKind::Text, &text1},
                   {FontKind::Tree, &tree1},
                   {FontKind::FileList, &list},
                   {FontKind::Text, nullptr},
                   {FontKind::Text, &text2},
                   {FontKind::Tree, &tree2}});
    EXPECT_EQ(list.font().family(), "File Face");
    EXPECT_EQ(list.font().pointSize(), 11);
    EXPECT_TRUE(list.font().bold());
    // The colour goes into the palette's Text role: clBlue gives (0,0,255), and $00008000 later
    // gives (0,128,0).
    EXPECT_EQ(list.palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 255));
    for (QTreeView* tree : {&tree1, &tree2}) {
        EXPECT_EQ(tree->font().family(), "Tree Face");
        EXPECT_EQ(tree->font().pointSize(), 12);
        EXPECT_TRUE(tree->font().bold() && tree->font().italic());
        EXPECT_EQ(tree->palette().color(QPalette::Active, QPalette::Text), QColor(255, 0, 0));
    }
    for (QTextEdit* text : {&text1, &text2}) {
        EXPECT_EQ(text->font().family(), "Text Face");
        EXPECT_EQ(text->font().pointSize(), 13);
        EXPECT_TRUE(text->font().underline());
        EXPECT_FALSE(text->font().bold());
        // For text edits the colour also holds in the Inactive group, and the document's default
        // font follows the widget font.
        EXPECT_EQ(text->palette().color(QPalette::Inactive, QPalette::Text), QColor(0, 128, 0));
        EXPECT_EQ(text->document()->defaultFont().family(), "Text Face");
    }
}

// With no settings file, the font set in design is replaced by the application font and the
// palette's text colour. Reading must not create the file.
TEST_F(FontSettingsTest, WithoutSettingsFileSetFontsGivesTheDefaultFont)
{
    QListWidget list;
    QFont design("Design Face", 20);
    design.setItalic(true);
    list.setFont(design);
    SetFonts(ini, {{FontKind::FileList, &list}});
    EXPECT_EQ(list.font(), QApplication::font());
    EXPECT_EQ(list.palette().color(QPalette::Active, QPalette::Text),
              QApplication::palette(&list).color(QPalette::Active, QPalette::Text));
    EXPECT_FALSE(std::filesystem::exists(ini));
}

TEST_F(FontSettingsTest, FontCommandStoresTheChosenFontAndAppliesIt)
{
    testutils::PutFile(ini, "[ThredFont]\nName=Stored Face\nSize=15\nColor=clGreen\nStyle=Italic\n");
    std::optional<FontSetting> offered;
    int applied = 0;
    auto dialog = [&](const FontSetting& initial) -> std::optional<FontSetting> {
        offered = initial;
        FontSetting chosen = initial;
        chosen.font.setFamily("Chosen Face");
        chosen.font.setPointSize(12);
        chosen.font.setBold(true);
        chosen.color = clRed;
        return chosen;
    };
    // Tag 1 picks ThredFont. The dialog gets the stored font, with clGreen read as 0x008000.
    // Because the choice starts from that font, its Italic stays and Bold is added, giving "Bold
    // Italic". The call returns true and the apply callback runs once.
    EXPECT_TRUE(RunFontCommand(ini, 1, dialog, [&] { ++applied; }));
    ASSERT_TRUE(offered.has_value());
    EXPECT_EQ(offered->font.family(), "Stored Face");
    EXPECT_EQ(offered->font.pointSize(), 15);
    EXPECT_TRUE(offered->font.italic());
    EXPECT_EQ(offered->color, 0x008000u);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(testutils::FileBytes(ini), "[ThredFont]\nName=Chosen Face\nSize=12\nColor=clRed\nStyle=Bold Italic\n");
}

TEST_F(FontSettingsTest, FontCommandTagsChooseTheSection)
{
    // This dialog hands back exactly what it was offered.
    auto dialog = [](const FontSetting& initial) -> std::optional<FontSetting> { return initial; };
    const char* sections[] = {"FileFont", "ThredFont", "ViewerFont"};
    for (int tag = 0; tag < 3; ++tag) {
        std::filesystem::remove(ini);
        // With no file, the dialog is offered the default, so the written Color is clWindowText.
        // The four keys appear in the order Name, Size, Color, Style. An empty apply callback is
        // accepted.
        EXPECT_TRUE(RunFontCommand(ini, tag, dialog, {}));
        platform::IniFile file(ini);
        EXPECT_EQ(file.ReadSection(sections[tag]),
                  (std::vector<std::string>{"Name", "Size", "Color", "Style"}));
        EXPECT_EQ(file.ReadString(sections[tag], "Color", ""), "clWindowText");
    }
    bool asked = false;
    // Tag 3 has no section; the command returns false without ever asking the dialog.
    EXPECT_FALSE(RunFontCommand(ini, 3, [&](const FontSetting&) {
        asked = true;
        return std::optional<FontSetting>();
    }, {}));
    EXPECT_FALSE(asked);
}

TEST_F(FontSettingsTest, CancellingTheDialogChangesNothing)
{
    const std::string before = "[ViewerFont]\nName=Keep\n";
    testutils::PutFile(ini, before);
    int applied = 0;
    // A dialog that returns nullopt means cancel: the result is false, apply is not called and the
    // file bytes stay the same.
    EXPECT_FALSE(RunFontCommand(ini, 2, [](const FontSetting&) { return std::optional<FontSetting>(); },
                                [&] { ++applied; }));
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(testutils::FileBytes(ini), before);
}

TEST_F(FontSettingsTest, FontCommandThatCannotWriteRaisesAndAppliesNothing)
{
    testutils::PutFile(dir.File("file"), "x");
    const std::string bad = dir.File("file") + "/Tavix.ini";
    int applied = 0;
    try {
        // The write fails because the folder is a plain file. IniWriteError carries the path, and
        // apply never runs, which shows the save comes before apply.
        RunFontCommand(bad, 0, [](const FontSetting& f) { return std::optional<FontSetting>(f); },
                       [&] { ++applied; });
        FAIL() << "the write should fail";
    } catch (const platform::IniWriteError& e) {
        EXPECT_NE(std::string(e.what()).find(bad), std::string::npos);
    }
    EXPECT_EQ(applied, 0);
}

TEST_F(FontSettingsTest, InstalledDialogHookAnswersRunFontDialog)
{
    // SetFontDialogHook returns the hook it replaces, and the test puts it back at the end.
    // FontDialogFor(nullptr) then answers through this hook, so no real dialog is opened.
    auto previous = SetFontDialogHook([](const FontSetting& initial) {
        FontSetting f = initial;
        f.font.setPointSize(33);
        return std::optional<FontSetting>(f);
    });
    EXPECT_TRUE(RunFontCommand(ini, 0, FontDialogFor(nullptr), {}));
    EXPECT_EQ(platform::IniFile(ini).ReadInteger("FileFont", "Size", 0), 33);
    SetFontDialogHook(previous);
}

}  // namespace
