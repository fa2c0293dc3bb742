// A settings file grown to 50 MB of junk around the user's own settings: it
// is read without trouble and the next write keeps every byte of it.
#include "platform/core/IniFile.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "tests/Utils/TempFolder.h"

using platform::IniFile;

TEST(IniFileLarge, FiftyMegabytesAreReadAndKeptOnTheNextWrite)
{
    testutils::TempFolder dir;
    const std::string path = dir.File("Tavix.ini");
    std::mt19937 rng(7);
    std::string text = "[Mine]\r\nfirst=1\r\n";
    const std::size_t size = std::size_t(50) << 20;
    text.reserve(size + 100);
    while (text.size() < size) {
        // Lines of random bytes and lengths, some without line end bytes.
        std::size_t len = rng() % 4000;
        for (std::size_t i = 0; i < len; ++i)
            text.push_back(char(rng() & 0xFF));
        text += "\r\n";
    }
    text += "[WindowSate]\r\nfrmFileTop=33\r\n[Mine]\r\nsecond=2\r\n";
    testutils::PutFile(path, text);

    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Mine", "first", ""), "1");
    EXPECT_EQ(ini.ReadInteger("WindowSate", "frmFileTop", 10), 33);
    EXPECT_EQ(ini.ReadString("FileNames", "FileName0", "none"), "none");

    ini.ReplaceSection("FileNames", {{"FileName0", "/a"}, {"FileName1", "/b"}});
    const std::string after = testutils::FileBytes(path);
    const std::string added = "[FileNames]\r\nFileName0=/a\r\nFileName1=/b\r\n";
    ASSERT_EQ(after.size(), text.size() + added.size());
    EXPECT_TRUE(after.compare(0, text.size(), text) == 0) << "the user's settings were changed";
    EXPECT_EQ(after.substr(text.size()), added);
    EXPECT_EQ(ini.ReadSection("FileNames"), (std::vector<std::string>{"FileName0", "FileName1"}));
    EXPECT_EQ(ini.ReadString("Mine", "first", ""), "1");
}
