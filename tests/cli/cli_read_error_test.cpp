// Files that open but cannot be read to their end, and messages that must
// stay one line whatever the path holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "tests/cli/CliLogText.h"
#include "platform/core/LogFile.h"

namespace clitest {
namespace {

const std::string kIoError = std::error_code(EIO, std::generic_category()).message();

// About 5 MB of mails.
std::string LargeLog()
{
    std::string log;
    const std::string body(200, 'b');
    for (int i = 0; i < 20000; ++i)
        log += BeckyMail("m" + std::to_string(i) + "@x", i % 60, "Subject " + std::to_string(i), "", body + "\n");
    return log;
}

bool OneLine(const std::string& text)
{
    return !text.empty() && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') == 1;
}

// The message names the file and ends with the system's text after a last ": ".
void ExpectCannotBeRead(const CliResult& r, const std::string& path, const std::string& systemText)
{
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(OneLine(r.err)) << r.err;
    EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    const std::size_t last = r.err.rfind(": ");
    ASSERT_NE(last, std::string::npos) << r.err;
    EXPECT_EQ(r.err.substr(last + 2), systemText + "\n");
}

TEST(CliReadError, AFailedReadIsAFileThatCannotBeRead)
{
    testutils::TempFolder dir;
    const std::string log = dir.Put("large.log", LargeLog());
    ASSERT_GT(LargeLog().size(), std::size_t(4) << 20);
    // Failing at once (as detection reads) and after 4 MB (while reading).
    for (const std::uint64_t after : {std::uint64_t(0), std::uint64_t(4) << 20}) {
        auto failing = [&] { platform::FailLogFileReads(log, after); };
        for (const char* command : {"tree", "mails"}) {
            SCOPED_TRACE(std::string(command) + " failing after " + std::to_string(after));
            ExpectCannotBeRead(RunCliInChild({command, log}, failing), log, kIoError);
        }
        // search reports the file and goes on with the others.
        const std::string other =
            dir.Put("other.log", BeckyMail("o@x", 0, "Other", "", "needle\n") + BeckyMail("p@x", 1, "Second"));
        const CliResult r = RunCliInChild({"search", "--new", "needle", log, other}, failing);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, "Other\n1 Group HIT\n");
        EXPECT_TRUE(OneLine(r.err)) << r.err;
        EXPECT_NE(r.err.find(log), std::string::npos) << r.err;
        EXPECT_EQ(r.err.substr(r.err.rfind(": ") + 2), kIoError + "\n");
    }
    // type: -1, as for a file that cannot be opened.
    const CliResult type = RunCliInChild({"type", log}, [&] { platform::FailLogFileReads(log, 0); });
    EXPECT_EQ(type.exitCode, 0);
    EXPECT_EQ(type.out, "-1\n");
    // Without the failure the same file reads whole.
    const CliResult whole = RunCliInChild({"tree", log}, [] {});
    EXPECT_EQ(whole.exitCode, 0);
    EXPECT_EQ(std::count(whole.out.begin(), whole.out.end(), '\n'), 20000);
}

TEST(CliReadError, ALogCutWhileReadTellsSo)
{
    testutils::TempFolder dir;
    const std::string log = dir.Put("large.log", LargeLog());
    // The writer cuts the log to half once 2 MB of it are in (past what
    // the detection reads).
    auto cutting = [log] {
        platform::WatchLogFileReads(log, [log](std::uint64_t read) {
            static bool cut = false;
            if (!cut && read >= (std::uint64_t(2) << 20))
                std::filesystem::resize_file(log, std::filesystem::file_size(log) / 2);
            cut = cut || read >= (std::uint64_t(2) << 20);
        });
    };
    ExpectCannotBeRead(RunCliInChild({"tree", log}, cutting), log, "読み込み中にファイルが短くなりました");
}

TEST(CliReadError, FilesThatCannotBeOpenedTellTheSystemsText)
{
    testutils::TempFolder dir;
    ExpectCannotBeRead(RunCli({"tree", dir.Path().string() + "/missing.log"}), dir.Path().string() + "/missing.log",
                       std::error_code(ENOENT, std::generic_category()).message());
    ExpectCannotBeRead(RunCli({"mails", dir.Path().string()}), dir.Path().string(),
                       std::error_code(EISDIR, std::generic_category()).message());
#ifdef __linux__
    // Opens as a regular file, but its first read fails: unreadable, not
    // "neither format".
    const CliResult mem = RunCli({"tree", "/proc/self/mem"});
    EXPECT_EQ(mem.exitCode, 1);
    EXPECT_TRUE(OneLine(mem.err)) << mem.err;
    EXPECT_NE(mem.err.find("/proc/self/mem: cannot be read: "), std::string::npos) << mem.err;
    EXPECT_EQ(RunCli({"type", "/proc/self/mem"}).out, "-1\n");
#endif
}

TEST(CliMessages, PathsAreEscapedIntoOneLine)
{
    testutils::TempFolder dir;
    const std::string odd = dir.Path().string() + "/a\nb\tc\\d\re.log";
    const std::string shown = dir.Path().string() + "/a\\nb\\tc\\\\d\\re.log";
    const CliResult missing = RunCli({"tree", odd});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(OneLine(missing.err)) << missing.err;
    EXPECT_NE(missing.err.find(shown), std::string::npos) << missing.err;

    dir.Put("a\nb\tc\\d\re.log", "no log here\n");
    const CliResult plain = RunCli({"mails", odd});
    EXPECT_EQ(plain.exitCode, 3);
    EXPECT_TRUE(OneLine(plain.err)) << plain.err;
    EXPECT_NE(plain.err.find(shown), std::string::npos) << plain.err;

    const CliResult search = RunCli({"search", "--new", "x", odd, odd});
    EXPECT_EQ(search.exitCode, 0);
    EXPECT_EQ(std::count(search.err.begin(), search.err.end(), '\n'), 2) << search.err;

    const CliResult option = RunCli({"tree", "--x\ny", odd});
    EXPECT_EQ(option.exitCode, 2);
    EXPECT_TRUE(OneLine(option.err)) << option.err;
}

TEST(CliMessages, AFailedWriteOfTheHelpExitsOne)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"tree", "--help"}, {"search", "--help"}}) {
        const CliResult r = RunCli(args, "", "/dev/full");
        EXPECT_EQ(r.exitCode, 1) << args[0];
        EXPECT_TRUE(OneLine(r.err)) << r.err;
    }
}

}  // namespace
}  // namespace clitest
