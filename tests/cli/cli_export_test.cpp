// tavix-cli export: its options (shared with search), what it exports with
// and without search options, and its exit codes.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <future>
#include <map>

#include <sys/stat.h>

#include "platform/core/AtomicFile.h"
#include "platform/core/LogFile.h"
#include "tests/cli/CliLogText.h"

namespace clitest {
namespace {

TEST(CliExport, AllMailsOrTheHitThreads)
{
    testutils::TempFolder dir;
    // Three mails in one log; the second names 1@x as the mail it answers, so mails 1 and 2 form
    // one thread and mail 3 ("pear") another. Every run below writes to the same mbox path.
    const std::string path =
        dir.Put("a.log", BeckyMail("1@x", 1, "apple") + BeckyMail("2@x", 2, "Re: apple", "1@x") +
                             BeckyMail("3@x", 3, "pear"));
    const std::string box = dir.File("out.mbox");
    // With no search option, every mail of the FILE is exported, which gives 3.
    CliResult r = RunCli({"export", "--mbox", box, path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "3 mails exported\n");
    // This run uses the --mbox=VALUE spelling. "pear" hits thread 3 and "apple" hits thread 1, so
    // all three mails go out, each counted once.
    r = RunCli({"export", "--mbox=" + box, "--new", "pear", "--or", "apple", path});
    EXPECT_EQ(r.out, "3 mails exported\n");
    // Options come in another order here, and "--" ends them before the FILE. "Re: apple" hits
    // only mail 2, but its whole thread (mails 1 and 2) is written, which gives 2.
    r = RunCli({"export", "--new", "Re: apple", "--mbox", box, "--", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "2 mails exported\n");  // the whole hit thread
    // 49 is the length of the expected From line, so the box must open with exactly that line.
    const std::string bytes = testutils::FileBytes(box);
    EXPECT_EQ(bytes.substr(0, 49), "From sender@example.com Tue Sep  8 10:01:00 1998\n");
    // The first two runs wrote "pear" to this path, so its absence shows the target was replaced,
    // not appended to.
    EXPECT_EQ(bytes.find("pear"), std::string::npos);
}

TEST(CliExport, UsageErrorsAndFailures)
{
    testutils::TempFolder dir;
    const std::string path = dir.Put("a.log", BeckyMail("1@x", 1, "apple") + BeckyMail("2@x", 2, "pear"));
    // Each case holds the arguments, the expected exit code (2 for wrong usage, 1 for a failure on
    // a file) and a piece of standard error.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* err;
    };
    // Exit 2 covers no format or two formats, no FILE, an empty option value or search word, and
    // an unknown option. Exit 1 covers a target in a missing folder, --eml at the log (a file, not
    // a folder), --csv at a FIFO and --mbox at a link to the log.
    const std::vector<Case> cases = {
        {{"export", path}, 2, "give one of"},
        {{"export", "--mbox", "a", "--csv", "b", path}, 2, "give one of"},
        {{"export", "--mbox", dir.File("o")}, 2, "export: no FILE given"},
        {{"export", "--mbox=", path}, 2, "empty value"},
        {{"export", "--new=", "--mbox", dir.File("o"), path}, 2, "empty search word"},
        {{"export", "--pdf", "x", path}, 2, "unknown option"},
        {{"export", "--mbox", dir.File("missing") + "/o", path}, 1, "No such file"},
        {{"export", "--eml", path, path}, 1, "is no folder"},
        {{"export", "--csv", dir.File("fifo"), path}, 1, "is no regular file"},
        {{"export", "--mbox", dir.File("link"), path}, 1, "is a symbolic link (not followed"},
    };
    // The FIFO and the link are made after the case list, which only holds their names, but before
    // any run. The link points at the log itself.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(path, dir.File("link"));
    for (const Case& c : cases) {
        const CliResult r = RunCli(c.args);
        // args[1] tells the cases apart in a failure message; in the first case it is the log
        // path.
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[1];
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // A full disk: reported, nothing left, the log as it was.
    const CliResult full = RunCliInChild({"export", "--mbox", dir.File("full.mbox"), path},
                                         [] { platform::SetReplaceFaultAfterBytes(10); });
    // In the child, replace writes fail after 10 bytes, and the export must report the system's
    // "No space left" text.
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("No space left"), std::string::npos) << full.err;
    // Three entries must remain: a.log, fifo and link. Neither full.mbox nor a temporary file may
    // be left.
    EXPECT_EQ(testutils::CountEntries(dir.Path()), 3);
    // None of the refused cases replaced the FIFO or the link.
    EXPECT_TRUE(std::filesystem::is_fifo(dir.File("fifo")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link")));
}

// A FILE that is refused (missing, of neither format, named twice, a
// folder) fails the whole export: exit 1, nothing written, an old target
// left as it was.
TEST(CliExport, RefusedLogWritesNothing)
{
    testutils::TempFolder dir;
    const std::string log = dir.Put("a.log", BeckyMail("1@x", 1, "apple") + BeckyMail("2@x", 2, "pear"));
    const std::string text = dir.Put("notes.txt", "no log at all\n");
    // This CSV target has old content, which a refused export must leave as it is.
    const std::string csv = dir.Put("out.csv", "old");
    const std::string eml = dir.File("eml");
    std::filesystem::create_directory(eml);
    // Each list holds at least one refused FILE: a missing one alone or after a good log, a text
    // of neither format before the log, the log named twice, or the temporary folder itself.
    const std::vector<std::vector<std::string>> files = {
        {dir.File("missing.log")},
        {log, dir.File("missing.log")},
        {text, log},
        {log, log},
        {log, dir.Path().string()},
    };
    for (const std::vector<std::string>& named : files) {
        // Every list is tried against a one-file target and against a folder target.
        for (const std::vector<std::string>& option : {std::vector<std::string>{"--csv", csv},
                                                      std::vector<std::string>{"--eml", eml}}) {
            std::vector<std::string> args = {"export", option[0], option[1], "--"};
            args.insert(args.end(), named.begin(), named.end());
            const CliResult r = RunCli(args);
            EXPECT_EQ(r.exitCode, 1) << named.back() << " " << option[0];
            // Even when good logs are among the FILEs, not even the count line is printed.
            EXPECT_EQ(r.out, "") << named.back();
            EXPECT_NE(r.err.find("not written: a FILE was refused"), std::string::npos) << r.err;
        }
    }
    // After all ten runs the folder holds exactly a.log, notes.txt, out.csv and eml, so no
    // temporary file was left.
    EXPECT_EQ(testutils::FileBytes(csv), "old");
    EXPECT_EQ(testutils::CountEntries(eml), 0);
    EXPECT_EQ(testutils::CountEntries(dir.Path()), 4);
}

// SIGINT and SIGTERM while the export writes cancel it: its temporary files
// are removed, an old target stays, and the exit code is 128 + the signal.
TEST(CliExport, SignalCancelsAndRemovesTemporaryFiles)
{
    testutils::TempFolder dir;
    std::string mails;
    // Twenty mails give the export many reads of the log, and each read is a chance for the
    // watcher below to fire.
    for (int i = 0; i < 20; ++i)
        mails += BeckyMail(std::to_string(i) + "@x", i, "mail " + std::to_string(i));
    const std::string log = dir.Put("a.log", mails);
    const std::string box = dir.Put("out.mbox", "old");
    const std::string eml = dir.File("eml");
    std::filesystem::create_directory(eml);
    // signal is raised in the child. folder is where a temporary file is looked for: the eml
    // folder itself, or the folder beside an mbox or CSV target.
    struct Case {
        int signal;
        std::string option, target, folder;
    } cases[] = {
        {SIGTERM, "--eml", eml, eml},
        {SIGINT, "--mbox", box, dir.Path().string()},
        {SIGTERM, "--csv", dir.File("new.csv"), dir.Path().string()},
    };
    for (const Case& c : cases) {
        // The log is read again for every mail written: once a temporary
        // file stands in the output folder, the signal comes.
        const CliResult r = RunCliInChild({"export", c.option, c.target, log}, [&] {
            // This runs on each read of the log and ignores the byte count. rfind(".", 0) == 0 is
            // a starts-with test, so the signal comes once any name beginning with a dot stands in
            // the folder.
            platform::WatchLogFileReads(log, [folder = c.folder, signal = c.signal](std::uint64_t) {
                for (const auto& e : std::filesystem::directory_iterator(folder))
                    if (e.path().filename().string().rfind(".", 0) == 0) {
                        std::raise(signal);
                        // This stops the scan should the process go on after the raise.
                        return;
                    }
            });
        });
        // For example, SIGTERM (15) gives 143 and SIGINT (2) gives 130.
        EXPECT_EQ(r.exitCode, 128 + c.signal) << c.option;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("not written: cancelled by signal " + std::to_string(c.signal)), std::string::npos)
            << r.err;
        EXPECT_EQ(testutils::CountEntries(eml), 0) << c.option;
        // Three entries remain: a.log, out.mbox and eml. new.csv was never created, and no
        // temporary file is left.
        EXPECT_EQ(testutils::CountEntries(dir.Path()), 3) << c.option;
    }
    EXPECT_EQ(testutils::FileBytes(box), "old");
}

// Two exports into one folder at once, of mails of one subject and date:
// every mail of both is there, none replaced by the other's.
TEST(CliExport, TwoEmlExportsAtOnceKeepEveryMail)
{
    testutils::TempFolder dir;
    // All 600 mails share date index 1 and the subject "same", so every one gets the same base
    // .eml name and both runs must number their way through the same names. Only the body differs.
    constexpr int kMails = 600;
    std::string mails;
    for (int i = 0; i < kMails; ++i)
        mails += BeckyMail(std::to_string(i) + "@x", 1, "same", "", "body " + std::to_string(i) + "\n");
    const std::string first = dir.Put("a.log", mails);
    const std::string second = dir.Put("b.log", mails);
    const std::string eml = dir.File("eml");
    std::filesystem::create_directory(eml);
    // Both exports run at the same time on separate threads, into the one folder.
    auto a = std::async(std::launch::async, [&] { return RunCli({"export", "--eml", eml, first}); });
    auto b = std::async(std::launch::async, [&] { return RunCli({"export", "--eml", eml, second}); });
    for (const CliResult& r : {a.get(), b.get()}) {
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, std::to_string(kMails) + " mails exported\n");
    }
    // For each body text, from "body " to the file's end, this counts how many files hold it.
    std::map<std::string, int> bodies;
    for (const auto& e : std::filesystem::directory_iterator(eml)) {
        const std::string bytes = testutils::FileBytes(e.path().string());
        const std::size_t at = bytes.find("body ");
        ASSERT_NE(at, std::string::npos) << e.path();
        ++bodies[bytes.substr(at)];
    }
    // 600 distinct bodies, each found twice, mean all 1,200 mails got their own file. A name
    // written by both runs would leave a body counted once.
    EXPECT_EQ(bodies.size(), static_cast<std::size_t>(kMails));
    for (const auto& [body, count] : bodies)
        EXPECT_EQ(count, 2) << body;
}

}  // namespace
}  // namespace clitest
