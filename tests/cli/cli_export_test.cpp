// tavix-cli export: its options (shared with search), what it exports with
// and without search options, and its exit codes.
#include <gtest/gtest.h>

#include "platform/core/AtomicFile.h"
#include "tests/cli/CliLogText.h"

namespace clitest {
namespace {

TEST(CliExport, AllMailsOrTheHitThreads)
{
    testutils::TempFolder dir;
    const std::string path =
        dir.Put("a.log", BeckyMail("1@x", 1, "apple") + BeckyMail("2@x", 2, "Re: apple", "1@x") +
                             BeckyMail("3@x", 3, "pear"));
    const std::string box = dir.File("out.mbox");
    CliResult r = RunCli({"export", "--mbox", box, path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "3 mails exported\n");
    r = RunCli({"export", "--mbox=" + box, "--new", "pear", "--or", "apple", path});
    EXPECT_EQ(r.out, "3 mails exported\n");
    r = RunCli({"export", "--new", "Re: apple", "--mbox", box, "--", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "2 mails exported\n");  // the whole hit thread
    const std::string bytes = testutils::FileBytes(box);
    EXPECT_EQ(bytes.substr(0, 49), "From sender@example.com Tue Sep  8 10:01:00 1998\n");
    EXPECT_EQ(bytes.find("pear"), std::string::npos);
}

TEST(CliExport, UsageErrorsAndFailures)
{
    testutils::TempFolder dir;
    const std::string path = dir.Put("a.log", BeckyMail("1@x", 1, "apple") + BeckyMail("2@x", 2, "pear"));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* err;
    };
    const std::vector<Case> cases = {
        {{"export", path}, 2, "give one of"},
        {{"export", "--mbox", "a", "--csv", "b", path}, 2, "give one of"},
        {{"export", "--mbox", dir.File("o")}, 2, "export: no FILE given"},
        {{"export", "--mbox=", path}, 2, "empty value"},
        {{"export", "--new=", "--mbox", dir.File("o"), path}, 2, "empty search word"},
        {{"export", "--pdf", "x", path}, 2, "unknown option"},
        {{"export", "--mbox", dir.File("missing") + "/o", path}, 1, "No such file"},
        {{"export", "--eml", path, path}, 1, "is no folder"},
    };
    for (const Case& c : cases) {
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[1];
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // A full disk: reported, nothing left, the log as it was.
    const CliResult full = RunCliInChild({"export", "--mbox", dir.File("full.mbox"), path},
                                         [] { platform::SetReplaceFaultAfterBytes(10); });
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("No space left"), std::string::npos) << full.err;
    EXPECT_EQ(testutils::CountEntries(dir.Path()), 1);
}

}  // namespace
}  // namespace clitest
