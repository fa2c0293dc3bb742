// Damaged settings files: binary garbage, a section listed twice, keys
// without "=". Reading copes with them, and the writes the program makes
// (the open-file list, the window placement, a font) never lose the user's
// other settings.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/core/IniFile.h"
#include "tests/Utils/TempFolder.h"

namespace {

// The user's settings that must survive every write below.
const char kFonts[] =
    "[ThredFont]\nName=Courier\nSize=12\nColor=clRed\nStyle=Bold Italic\n"
    "[ViewerFont]\nName=Mincho\nSize=9\n";

void ExpectFontsKept(const platform::IniFile& ini)
{
    EXPECT_EQ(ini.ReadString("ThredFont", "Name", "-"), "Courier");
    EXPECT_EQ(ini.ReadInteger("ThredFont", "Size", 0), 12);
    EXPECT_EQ(ini.ReadString("ThredFont", "Color", "-"), "clRed");
    EXPECT_EQ(ini.ReadString("ThredFont", "Style", "-"), "Bold Italic");
    EXPECT_EQ(ini.ReadString("ViewerFont", "Name", "-"), "Mincho");
    EXPECT_EQ(ini.ReadInteger("ViewerFont", "Size", 0), 9);
}

// What the program writes when it closes, and when a font is chosen.
void WriteAsTheProgramDoes(platform::IniFile& ini)
{
    ini.ReplaceSection("FileNames", {{"FileName0", "/logs/a.log"}, {"FileName1", "/logs/b.log"}});
    ini.EraseSection("WindowSate");
    for (const char* key : {"TavixTop", "TavixLeft", "TavixHeight", "TavixWidth"})
        ini.WriteInteger("WindowSate", key, 100);
    ini.WriteStrings("FileFont", {{"Name", "Gothic"}, {"Size", "10"}, {"Color", "clBlack"}, {"Style", ""}});
}

void ExpectProgramWritesRead(const platform::IniFile& ini)
{
    EXPECT_EQ(ini.ReadSection("FileNames"), (std::vector<std::string>{"FileName0", "FileName1"}));
    EXPECT_EQ(ini.ReadString("FileNames", "FileName1", "-"), "/logs/b.log");
    EXPECT_EQ(ini.ReadInteger("WindowSate", "TavixWidth", 0), 100);
    EXPECT_EQ(ini.ReadString("FileFont", "Name", "-"), "Gothic");
}

std::string Garbage(std::size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string g(size, '\0');
    for (char& c : g) {
        c = static_cast<char>(rng());
        if (c == '[')  // no stray section headers in the garbage itself
            c = '{';
    }
    return g;
}

TEST(DamagedSettings, BinaryGarbageAroundTheSettings)
{
    testutils::TempFolder dir("tavix-hostile");
    const std::string g1 = Garbage(64 * 1024, 1), g2 = Garbage(16 * 1024, 2);
    const std::string path = dir.Put("Tavix.ini", g1 + "\n" + kFonts + g2);
    platform::IniFile ini(path);
    ExpectFontsKept(ini);
    EXPECT_EQ(ini.ReadInteger("WindowSate", "TavixTop", 10), 10);
    WriteAsTheProgramDoes(ini);
    ExpectFontsKept(ini);
    ExpectProgramWritesRead(ini);
    // The garbage is the user's too: kept byte for byte.
    const std::string after = testutils::FileBytes(path);
    EXPECT_NE(after.find(g1), std::string::npos);
    EXPECT_NE(after.find(g2), std::string::npos);
}

TEST(DamagedSettings, NothingButGarbage)
{
    testutils::TempFolder dir("tavix-hostile");
    const std::string g = Garbage(256 * 1024, 3) + std::string("\0\0\r\r\n\x1a", 6);
    const std::string path = dir.Put("Tavix.ini", g);
    platform::IniFile ini(path);
    EXPECT_TRUE(ini.ReadSection("FileNames").empty());
    EXPECT_EQ(ini.ReadString("FileFont", "Name", "default"), "default");
    WriteAsTheProgramDoes(ini);
    ExpectProgramWritesRead(ini);
    EXPECT_EQ(testutils::FileBytes(path).compare(0, g.size(), g), 0);
}

TEST(DamagedSettings, SectionListedTwice)
{
    testutils::TempFolder dir("tavix-hostile");
    const std::string path = dir.Put("Tavix.ini",
        "[WindowSate]\nTavixTop=5\n[ThredFont]\nName=Courier\nSize=12\nColor=clRed\nStyle=Bold Italic\n"
        "[FileNames]\nFileName0=/old/first.log\n[WindowSate]\nTavixTop=77\nfrmFileTop=3\n"
        "[ViewerFont]\nName=Mincho\nSize=9\n[ThredFont]\nName=Second\n[FileNames]\nFileName0=/old/second.log\n");
    platform::IniFile ini(path);
    // The first copy is the one read.
    EXPECT_EQ(ini.ReadInteger("WindowSate", "TavixTop", 0), 5);
    EXPECT_EQ(ini.ReadString("FileNames", "FileName0", "-"), "/old/first.log");
    ExpectFontsKept(ini);
    WriteAsTheProgramDoes(ini);
    ExpectFontsKept(ini);
    ExpectProgramWritesRead(ini);
    // The later copies are left as they were.
    const std::string after = testutils::FileBytes(path);
    EXPECT_NE(after.find("[WindowSate]\nTavixTop=77\nfrmFileTop=3\n"), std::string::npos) << after;
    EXPECT_NE(after.find("[ThredFont]\nName=Second\n"), std::string::npos) << after;
    EXPECT_NE(after.find("FileName0=/old/second.log\n"), std::string::npos) << after;
}

TEST(DamagedSettings, KeysWithoutEqualsSign)
{
    testutils::TempFolder dir("tavix-hostile");
    const std::string path = dir.Put("Tavix.ini",
        "[ThredFont]\r\nName\r\nName=Courier\r\nSize 14\r\nSize=12\r\nColor=clRed\r\njust words\r\n"
        "Style=Bold Italic\r\n=no name\r\n[ViewerFont]\r\nName=Mincho\r\nSize=9\r\n[FileNames]\r\nFileName0\r\n");
    platform::IniFile ini(path);
    ExpectFontsKept(ini);
    EXPECT_TRUE(ini.ReadSection("FileNames").empty());
    EXPECT_FALSE(ini.ValueExists("ThredFont", "just words"));
    WriteAsTheProgramDoes(ini);
    ExpectFontsKept(ini);
    ExpectProgramWritesRead(ini);
    const std::string after = testutils::FileBytes(path);
    EXPECT_NE(after.find("Name\r\nName=Courier\r\nSize 14\r\n"), std::string::npos) << after;
    EXPECT_NE(after.find("just words\r\n"), std::string::npos);
    EXPECT_EQ(after.find("\n\n"), std::string::npos);  // new lines take the file's CR LF
}

}  // namespace
