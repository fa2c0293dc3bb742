// Large hostile files (label "large": left out of the sanitizer pass): one
// line of 100 MB without a line feed, a mail whose body is such a line, and
// a settings file of 50 MB.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/IniFile.h"
#include "readers/LogType.h"
#include "readers/becky.h"
#include "readers/note.h"
#include "tests/Utils/CliRunner.h"
#include "tests/Utils/TempFolder.h"

namespace {

constexpr std::size_t kLine = 100u << 20;

TEST(LargeFiles, OneLineOfHundredMegabytesWithoutLineFeed)
{
    testutils::TempFolder dir("tavix-hostile");
    std::string line(kLine, 'x');
    // Marker bytes inside the line never make a pair: they stand inside
    // pieces, not at the start of a line.
    for (std::size_t i = 4096; i < kLine; i += 1 << 20)
        line.replace(i, 12, ".From \f$Addit");
    const std::string path = dir.Put("one-line.log", line);
    line.clear();
    line.shrink_to_fit();

    EXPECT_EQ(serch_log_type(path.c_str()), no_log_type);
    becky b;
    ASSERT_TRUE(b.Read(path));
    EXPECT_TRUE(b.Mails.empty());
    note n;
    ASSERT_TRUE(n.Read(path));
    EXPECT_TRUE(n.Mails.empty());
    EXPECT_EQ(testutils::RunCli({"tree", path}).exitCode, 3);
}

TEST(LargeFiles, MailWhoseBodyIsOneLineOfHundredMegabytes)
{
    testutils::TempFolder dir("tavix-hostile");
    std::string text = "From: a\nDate: Mon, 03 Feb 2003 10:00:00 +0900\nMessage-Id: <big@x>\nSubject: big\n\n";
    text.append(kLine, 'y');
    text += "\n.\nFrom: b\nDate: Mon, 03 Feb 2003 11:00:00 +0900\nMessage-Id: <small@x>\nIn-Reply-To: <big@x>\n\nz\n.\n";
    const std::string path = dir.Put("big-body.log", text);
    text.clear();
    text.shrink_to_fit();

    ASSERT_EQ(serch_log_type(path.c_str()), becky_log_type);
    becky log;
    ASSERT_TRUE(log.Read(path));
    ASSERT_EQ(log.Mails.size(), 2u);
    // The pieces of the line join up again in the body.
    EXPECT_EQ(log.Mails.front().Body.size(), 1 + kLine + 1);
    log.MakeThread();
    EXPECT_EQ(log.Mails.back().Depth, 1);
    char word[] = "YYYY";
    EXPECT_EQ(log.Serch(word, SerchNew), 1);
    const testutils::CliResult r = testutils::RunCli({"search", "--new", "zz", path});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "0 Group HIT\n");
}

TEST(LargeFiles, SettingsFileOfFiftyMegabytes)
{
    testutils::TempFolder dir("tavix-hostile");
    std::string text = "[ThredFont]\nName=Courier\nSize=12\n[FileNames]\n";
    for (int i = 0; text.size() < (50u << 20); ++i)
        text += "FileName" + std::to_string(i) + "=/very/long/path/to/some/log/file/number/" + std::to_string(i) +
                std::string(400, 'p') + ".log\n";
    text += "[ViewerFont]\nName=Mincho\n";
    text += std::string(2u << 20, 'L') + "\n";  // one long line without "="
    const std::string path = dir.Put("Tavix.ini", text);

    platform::IniFile ini(path);
    EXPECT_EQ(ini.ReadString("ViewerFont", "Name", "-"), "Mincho");
    const auto files = ini.ReadSection("FileNames");
    EXPECT_GT(files.size(), 100000u);
    ini.ReplaceSection("FileNames", {{"FileName0", "/logs/a.log"}});
    ini.WriteInteger("WindowSate", "TavixTop", 3);
    EXPECT_EQ(ini.ReadString("ThredFont", "Name", "-"), "Courier");
    EXPECT_EQ(ini.ReadString("ViewerFont", "Name", "-"), "Mincho");
    EXPECT_EQ(ini.ReadSection("FileNames").size(), 1u);
    EXPECT_EQ(ini.ReadInteger("WindowSate", "TavixTop", 0), 3);
    EXPECT_NE(testutils::FileBytes(path).find(std::string(2u << 20, 'L')), std::string::npos);
}

}  // namespace
