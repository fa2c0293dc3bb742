#include <gtest/gtest.h>

#include <string>

#include "platform/core/FileName.h"

namespace {

struct Case {
    const char* name;
    std::string path;
    std::string expected;
};

// 表 is 0x95 0x5C and ソ is 0x83 0x5C in code page 932: their trail byte is
// a backslash that must not cut the name.
const std::string kHyo = "\x95\x5C";
const std::string kSo = "\x83\x5C";

TEST(FileNameWindows, TakesTheTextAfterTheLastSeparator)
{
    const Case cases[] = {
        {"folder", "C:\\logs\\inbox.txt", "inbox.txt"},
        {"drive only", "C:inbox.txt", "inbox.txt"},
        {"no separator", "inbox.txt", "inbox.txt"},
        {"empty", "", ""},
        {"trailing backslash", "C:\\logs\\", ""},
        {"UNC", "\\\\server\\share\\a.log", "a.log"},
        {"slash is no separator", "C:\\logs/x\\a/b.log", "a/b.log"},
        {"kanji trail byte in name", "C:\\logs\\" + kHyo + ".log", kHyo + ".log"},
        {"katakana trail byte in name", "C:\\" + kSo + kSo + "\\" + kSo + "x.txt", kSo + "x.txt"},
        {"trail byte in folder only", "C:\\" + kHyo + "\\a.log", "a.log"},
        {"name is one kanji", kHyo, kHyo},
        // A lead byte cut off at the end is no character: the byte before
        // it still separates.
        {"cut-off lead byte", "C:\\a\\\x95", "\x95"},
        // A half-width katakana (single byte 0xA0-0xDF) is no lead byte, so
        // a backslash after it is a separator.
        {"half-width katakana", "C:\\\xB1\\b.log", "b.log"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ExtractFileNameWindows(c.path), c.expected) << c.name;
}

TEST(FileNamePosix, TakesTheTextAfterTheLastSlashOnly)
{
    const Case cases[] = {
        {"folder", "/home/u/logs/inbox.txt", "inbox.txt"},
        {"no separator", "inbox.txt", "inbox.txt"},
        {"trailing slash", "/tmp/", ""},
        {"backslash is a name byte", "/tmp/a\\b.log", "a\\b.log"},
        {"colon is a name byte", "/tmp/c:d.log", "c:d.log"},
        // UTF-8 of 表 is E8 A1 A8: E8 looks like a Shift-JIS lead byte but no
        // double-byte rule applies here.
        {"UTF-8 name", "/tmp/\xE8\xA1\xA8/\xE3\x82\xBD.log", "\xE3\x82\xBD.log"},
        {"UTF-8 byte before a slash", "/tmp/\xE8/x", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ExtractFileNamePosix(c.path), c.expected) << c.name;
}

TEST(FileNameWindowsUtf8, TakesTheTextAfterTheLastBackslashSlashOrColon)
{
    const Case cases[] = {
        {"folder", "C:\\logs\\inbox.txt", "inbox.txt"},
        {"slash", "C:/logs/inbox.txt", "inbox.txt"},
        {"mixed", "C:\\logs/x\\a/b.log", "b.log"},
        {"drive only", "C:inbox.txt", "inbox.txt"},
        {"no separator", "inbox.txt", "inbox.txt"},
        {"empty", "", ""},
        {"trailing backslash", "C:\\logs\\", ""},
        {"UNC", "\\\\server\\share\\a.log", "a.log"},
        // UTF-8 of 表 is E8 A1 A8, of ソ E3 82 BD: no byte of a character is
        // a separator, and no code page 932 lead-byte rule applies.
        {"Japanese folder and name", "C:\\\xE8\xA1\xA8\\\xE3\x82\xBD.log", "\xE3\x82\xBD.log"},
        {"byte that would be a lead byte", "C:\\\x95\\a.log", "a.log"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ExtractFileNameWindowsUtf8(c.path), c.expected) << c.name;
}

TEST(FileName, UsesTheRuleOfThisSystem)
{
#ifdef _WIN32
    // Core paths are UTF-8 on Windows.
    EXPECT_EQ(platform::ExtractFileName("C:\\logs\\\xE8\xA1\xA8"), "\xE8\xA1\xA8");
    EXPECT_EQ(platform::ExtractFileName("C:\\logs/a"), "a");
#else
    EXPECT_EQ(platform::ExtractFileName("/x/C:\\logs\\a"), "C:\\logs\\a");
#endif
}

}  // namespace
