// type, tree and mails of tavix-cli, usage errors, --help and exit codes.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/cli/CliLogText.h"

namespace clitest {
namespace {

// A thread A <- B, A <- C (B dated before C), B <- D, and a root without
// subject: thread order A, C, B, D, then the root.
std::string ThreadedLog()
{
    // e@x has an empty subject and no In-Reply-To, so it forms its own root; the tree tests show
    // it as non-title.
    return BeckyMail("a@x", 0, "Alpha") + BeckyMail("b@x", 1, "Re: Alpha", "a@x") +
           BeckyMail("c@x", 2, "Re: Alpha (2)", "a@x") + BeckyMail("d@x", 3, "Re: Re: Alpha", "b@x") +
           BeckyMail("e@x", 4, "");
}

std::string NotesExport()
{
    // Records are separated by form-feed lines. Message-Id and In-Reply-To share the
    // $AdditionalHeaders line, split by a tab. The second record has no body.
    return "\f\n"
           "$AdditionalHeaders: Message-Id: <n1@x>\n"
           "Subject:  First note\n"
           "PostedDate:  98/09/08 10:00:00\n"
           "From:  Someone\n"
           "$Revisions: 1\n"
           "note body\n"
           "\f\n"
           "$AdditionalHeaders: Message-Id: <n2@x>\tIn-Reply-To: <n1@x>\n"
           "Subject:  Reply note\n"
           "PostedDate:  98/09/08 11:00:00\n"
           "From:  Other\n"
           "$Revisions: 1\n"
           "\f\n";
}

bool EndsInOneLine(const std::string& text)
{
    // True only for text holding exactly one line feed, at its end: "x\n" passes, while "x\ny\n"
    // and "x" fail.
    return !text.empty() && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') == 1;
}

TEST(CliType, WritesTheDetectionValueAndExitsZero)
{
    testutils::TempFolder dir;
    const struct {
        std::string path;
        const char* out;
    } cases[] = {
        {dir.Put("becky.log", ThreadedLog()), "1\n"},
        {dir.Put("notes.txt", NotesExport()), "2\n"},
        {dir.Put("plain.txt", "just\ntext\n"), "-1\n"},
        {dir.Put("empty.txt", ""), "-1\n"},
        {dir.Path().string() + "/missing.log", "-1\n"},
        {dir.Path().string(), "-1\n"},
    };
    for (const auto& c : cases) {
        // type reports detection only, 1 for the Becky log and 2 for the Notes export. A missing
        // file or a folder still answers -1, with exit code 0 and nothing on standard error.
        const CliResult r = RunCli({"type", c.path});
        EXPECT_EQ(r.exitCode, 0) << c.path;
        EXPECT_EQ(r.out, c.out) << c.path;
        EXPECT_EQ(r.err, "") << c.path;
    }
}

TEST(CliTree, WritesTheTreeTextInThreadOrder)
{
    testutils::TempFolder dir;
    const CliResult r = RunCli({"tree", dir.Put("becky.log", ThreadedLog())});
    EXPECT_EQ(r.exitCode, 0);
    // Depth-1 lines get one tab and depth-2 lines two; the empty subject of e@x shows as
    // non-title.
    EXPECT_EQ(r.out, "Alpha\n\tRe: Alpha (2)\n\tRe: Alpha\n\t\tRe: Re: Alpha\nnon-title\n");
    EXPECT_EQ(r.err, "");
}

TEST(CliTree, ReadsANotesExport)
{
    testutils::TempFolder dir;
    const CliResult r = RunCli({"tree", dir.Put("notes.txt", NotesExport())});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "First note\n\tReply note\n");
}

TEST(CliTree, CrLfLogGivesTheSameBytesAsLfLog)
{
    testutils::TempFolder dir;
    std::string crlf;
    // Turns each LF into CR LF, so the two runs differ only in their line ends.
    for (char ch : ThreadedLog()) {
        if (ch == '\n')
            crlf += '\r';
        crlf += ch;
    }
    const CliResult lf = RunCli({"mails", dir.Put("lf.log", ThreadedLog())});
    const CliResult cr = RunCli({"mails", dir.Put("crlf.log", crlf)});
    EXPECT_EQ(cr.exitCode, 0);
    EXPECT_EQ(cr.out, lf.out);
    // The CRs must be gone from the output, not merely matched between the runs.
    EXPECT_EQ(cr.out.find('\r'), std::string::npos);
}

TEST(CliMails, WritesEveryFieldTabJoinedInThreadOrder)
{
    testutils::TempFolder dir;
    const std::string log = BeckyMail("p@x", 5, "Parent", "", "one\ntwo\n") +
                            BeckyMail("c@x", 1, "Child", "p@x", "reply\n");
    const CliResult r = RunCli({"mails", dir.Put("becky.log", log)});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    // The reply dated 10:01 still follows its parent dated 10:05, because thread order puts a
    // child under its parent. In these Becky mails the body field begins with an escaped line
    // feed, the blank line after the headers; the Notes test below has none.
    EXPECT_EQ(r.out,
              "0\t1\t1998/09/08 10:05:00\tp@x\t\t\tsender@example.com\tParent\t\\none\\ntwo\\n\n"
              "1\t1\t1998/09/08 10:01:00\tc@x\tp@x\t\tsender@example.com\tChild\t\\nreply\\n\n");
}

TEST(CliMails, EscapesBackslashTabAndLineFeedByteByByte)
{
    testutils::TempFolder dir;
    // Subject: TAB, a plain backslash, and 表 (0x95 0x5C) whose second byte
    // is a backslash too; the body holds a TAB and CR LF line ends (the CRs
    // are dropped by the reader, so no \r can come out of a log).
    const std::string subject = "a\tb\\c\x95\x5C" "d";
    const std::string log = BeckyMail("s@x", 0, subject, "", "x\ty\r\n") + BeckyMail("t@x", 1, "plain");
    const CliResult r = RunCli({"mails", dir.Put("becky.log", log)});
    EXPECT_EQ(r.exitCode, 0);
    const std::string first = r.out.substr(0, r.out.find('\n') + 1);
    // Traced: "a" TAB "b" gives a\tb, and the lone backslash gives a doubled backslash. 0x95
    // passes unchanged, while its trailing 0x5C is doubled again. The body's CR is dropped and its
    // LF becomes \n.
    EXPECT_EQ(first, "0\t1\t1998/09/08 10:00:00\ts@x\t\t\tsender@example.com\t"
                     "a\\tb\\\\c\x95\\\\d\t\\nx\\ty\\n\n");
}

TEST(CliMails, ReferencesAndNotesFields)
{
    testutils::TempFolder dir;
    const CliResult r = RunCli({"mails", dir.Put("notes.txt", NotesExport())});
    EXPECT_EQ(r.exitCode, 0);
    // Of the two spaces after the Notes "From:", one stays in the sender field. The reply has no
    // body, so its line ends in an empty last field.
    EXPECT_EQ(r.out,
              "0\t1\t1998/09/08 10:00:00\tn1@x\t\t\t Someone\tFirst note\tnote body\\n\n"
              "1\t1\t1998/09/08 11:00:00\tn2@x\tn1@x\t\t Other\tReply note\t\n");
}

TEST(CliLoad, LogWithoutMailsWritesNothingAndTellsOnStandardError)
{
    testutils::TempFolder dir;
    // Detected as a Becky log, but its only mail lacks "Message-Id:".
    const std::string path = dir.Put("empty.log", ".\nFrom:x\nSubject:y\n\nbody\n.\n");
    for (const char* command : {"tree", "mails"}) {
        const CliResult r = RunCli({command, path});
        EXPECT_EQ(r.exitCode, 0) << command;
        EXPECT_EQ(r.out, "") << command;
        EXPECT_EQ(r.err, "データがありません\n") << command;
    }
}

TEST(CliLoad, BrokenIdShowsItsMessageOnStandardErrorAndKeepsTheMail)
{
    testutils::TempFolder dir;
    // The second mail's Message-Id lacks its closing ">". It is still listed, under its own
    // subject, as a second root, and the error text appears once on standard error.
    const std::string log = BeckyMail("ok@x", 0, "First") +
                            "From:x\nSubject:Second\nDate:Tue, 08 Sep 1998 10:01:00 +0900\n"
                            "Message-Id: <broken\n\nbody\n.\n";
    const CliResult r = RunCli({"tree", dir.Put("becky.log", log)});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "First\nSecond\n");
    EXPECT_EQ(r.err, "これはだめ\n");
}

TEST(CliLoad, UnreadableAndUnknownFilesExitOneAndThree)
{
    testutils::TempFolder dir;
    const struct {
        std::string path;
        int exitCode;
    } cases[] = {
        {dir.Path().string() + "/missing.log", 1},
        {dir.Path().string(), 1},  // a folder is no regular file
        {dir.Put("plain.txt", "From: nobody\nno dot line\n"), 3},
        {dir.Put("empty.txt", ""), 3},
    };
    // Exit 1 covers paths that cannot be read as a regular file. Exit 3 covers files that are read
    // but match no known type, e.g. the plain text has a From: line but no "." line.
    for (const auto& c : cases) {
        for (const char* command : {"tree", "mails"}) {
            const CliResult r = RunCli({command, c.path});
            EXPECT_EQ(r.exitCode, c.exitCode) << command << " " << c.path;
            EXPECT_EQ(r.out, "") << command << " " << c.path;
            EXPECT_TRUE(EndsInOneLine(r.err)) << command << " " << c.path << ": " << r.err;
            EXPECT_NE(r.err.find(c.path), std::string::npos) << r.err;
        }
    }
}

TEST(CliUsage, DoubleDashEndsTheOptions)
{
    testutils::TempFolder dir;
    // The file name starts with a dash; RunCli runs in dir, so the bare relative name resolves
    // there.
    dir.Put("-dash.log", ThreadedLog());
    // Without "--" an argument that begins with "-" is an option.
    const CliResult asOption = RunCli({"tree", "-dash.log"}, dir.Path().string());
    // 2 is the usage-error exit code that the next test checks.
    EXPECT_EQ(asOption.exitCode, 2);
    EXPECT_EQ(asOption.out, "");
    const CliResult withDashes = RunCli({"tree", "--", "-dash.log"}, dir.Path().string());
    EXPECT_EQ(withDashes.exitCode, 0);
    EXPECT_EQ(withDashes.out, "Alpha\n\tRe: Alpha (2)\n\tRe: Alpha\n\t\tRe: Re: Alpha\nnon-title\n");
    // After "--", "--help" is a file name; no such file exists in the working folder, so type
    // answers -1 and exits 0.
    const CliResult helpAsFile = RunCli({"type", "--", "--help"});
    EXPECT_EQ(helpAsFile.exitCode, 0);
    EXPECT_EQ(helpAsFile.out, "-1\n");
}

TEST(CliUsage, UsageErrorsWriteOneLineAndExitTwo)
{
    testutils::TempFolder dir;
    const std::string log = dir.Put("becky.log", ThreadedLog());
    // Covers missing or extra operands, unknown commands and options, and empty search terms in
    // both the "--new x" and "--new=x" forms. It also covers options placed after the file.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"-x"},
        {"--version"},
        {"type"},
        {"tree"},
        {"mails"},
        {"tree", log, log},
        {"mails", "--bogus", log},
        {"type", log, "-v"},
        {"search"},
        {"search", "--new", "x"},
        {"search", "--new"},
        {"search", "--new", "", log},
        {"search", "--new=", log},
        {"search", "--and=", log},
        {"search", "--or", "", log},
        {"search", "--new=x", "--or"},
        {"search", "--bogus", "x", log},
        {"search", "--newer=x", log},
        {"search", "-n", "x", log},
        {"search", log, "--new", "x"},
        {"search", "--new", "x", log, "--or=y"},
    };
    for (const auto& args : cases) {
        std::string shown;
        // Brackets make empty arguments visible in failure messages.
        for (const std::string& a : args)
            shown += "[" + a + "]";
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.exitCode, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_TRUE(EndsInOneLine(r.err)) << shown << ": " << r.err;
    }
}

TEST(CliUsage, HelpGoesToStandardOutputAndExitsZero)
{
    testutils::TempFolder dir;
    const std::string log = dir.Put("becky.log", ThreadedLog());
    const std::vector<std::vector<std::string>> cases = {
        {"--help"},
        {"type", "--help"},
        {"tree", "--help"},
        {"mails", "--help"},
        {"search", "--help"},
        {"tree", log, "--help"},
        {"search", "--new", "x", "--help", log},
    };
    for (const auto& args : cases) {
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.exitCode, 0) << args.size();
        EXPECT_EQ(r.err, "");
        ASSERT_FALSE(r.out.empty());
        // rfind at position 0 only tests whether out starts with the prefix.
        EXPECT_EQ(r.out.rfind("usage: tavix-cli", 0), 0u) << r.out;
        EXPECT_EQ(r.out.back(), '\n');
    }
    // Each command's help names that command.
    for (const char* command : {"type", "tree", "mails", "search"}) {
        const CliResult r = RunCli({command, "--help"});
        EXPECT_EQ(r.out.rfind(std::string("usage: tavix-cli ") + command, 0), 0u) << r.out;
    }
}

}  // namespace
}  // namespace clitest
