// show and source of tavix-cli: a mail as a reader sees it, and its stored bytes.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/cli/CliLogText.h"

namespace clitest {
namespace {

// Two mails in thread order: a multipart Japanese mail with an attachment,
// dated first, and a plain reply to it.
const std::string kFirst =
    "From: =?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= <yamada@example.jp>\r\n"
    "To: a@example.jp, \"B, C\" <b@example.jp>\r\nCc: c@example.jp\r\n"
    "Subject: =?UTF-8?B?6LOH5paZ?=\r\nDate: Mon, 3 Feb 2003 09:12:34 +0900\r\nMessage-Id: <1@x>\r\n"
    "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"m\"\r\n\r\n"
    "--m\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n\r\n\x1b$B$h$m$7$/\x1b(B\r\n"
    "--m\r\nContent-Type: application/pdf; name=\"a.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
    "JVBERi0=\r\n--m--\r\n.\r\n";
const std::string kSecond =
    "From: b@example.jp\nSubject: Re: x\nDate: Tue, 4 Feb 2003 09:12:34 +0900\nMessage-Id: <2@x>\n"
    "In-Reply-To: <1@x>\n\nreply\n.\n";

TEST(CliShow, MailAsAReaderSeesIt)
{
    testutils::TempFolder dir;
    const std::string path = dir.Put("becky.log", kSecond + kFirst);
    CliResult r = RunCli({"show", path, "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "From: 山田 <yamada@example.jp>\n"
              "To: a@example.jp, B, C <b@example.jp>\n"
              "Cc: c@example.jp\n"
              "Date: Mon, 3 Feb 2003 09:12:34 +0900\n"
              "Subject: 資料\n"
              "Attachment: a.pdf (application/pdf, 5 bytes)\n"
              "\n"
              "よろしく\n");
    r = RunCli({"show", "--", path, "2"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "From: b@example.jp\nDate: Tue, 4 Feb 2003 09:12:34 +0900\nSubject: Re: x\n\nreply\n");
}

TEST(CliSource, StoredBytesUnchanged)
{
    testutils::TempFolder dir;
    const std::string path = dir.Put("becky.log", kSecond + kFirst);
    EXPECT_EQ(RunCli({"source", path, "1"}).out, kFirst);
    EXPECT_EQ(RunCli({"source", path, "2"}).out, kSecond);
}

TEST(CliShow, ErrorsAndExitCodes)
{
    testutils::TempFolder dir;
    const std::string path = dir.Put("becky.log", kSecond + kFirst);
    const std::string other = dir.Put("other.txt", "neither format\n");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* err;  // a part of standard error
    };
    const std::vector<Case> cases = {
        {{"show", path, "0"}, 2, "not a mail"},
        {{"show", path, "3"}, 2, "not a mail"},
        {{"source", path, "x1"}, 2, "not a mail"},
        {{"show", path}, 2, "FILE and N expected"},
        {{"show", dir.File("missing.log"), "1"}, 1, "cannot be read"},
        {{"source", other, "1"}, 3, "neither"},
    };
    for (const Case& c : cases) {
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << " " << c.args.back();
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

// What a decoded subject or text holds reaches no terminal raw: ESC, BEL, DEL
// and C1 controls escaped in every line, TAB and line feeds of the text kept.
TEST(CliShow, ControlCharactersEscaped)
{
    testutils::TempFolder dir;
    // Subject: "a" ESC "[31mred" BEL "\t" U+009B "x", as one encoded word.
    const std::string mail = "From: a@example.jp\nSubject: =?UTF-8?B?YRtbMzFtcmVkBwnCm3g=?=\n"
                             "Date: Mon, 3 Feb 2003 09:12:34 +0900\nMessage-Id: <1@x>\n"
                             "MIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\n"
                             "Content-Transfer-Encoding: base64\n\nGyNdMDt0aXRsZQcJdGFiCmxpbmUgwp8gf2VuZAo=\n.\n";
    const std::string path = dir.Put("becky.log", kSecond + mail);
    const CliResult r = RunCli({"show", path, "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "From: a@example.jp\nDate: Mon, 3 Feb 2003 09:12:34 +0900\n"
              "Subject: a\\x1B[31mred\\x07\t\\u009Bx\n\n"
              "\\x1B#]0;title\\x07\ttab\nline \\u009F \\x7Fend\n");
}

// A body line of 4,095 x k bytes and then ".": the reader's piece "." ends the
// mail, and show and source read it back as unchanged.
TEST(CliShow, MailEndedInsideALongLine)
{
    testutils::TempFolder dir;
    for (const std::size_t k : {1, 2, 3}) {
        const std::string mail = "From: a@example.jp\nSubject: long\nDate: Mon, 3 Feb 2003 09:12:34 +0900\n"
                                 "Message-Id: <1@x>\n\n" + std::string(4095 * k, 'x') + ".\n";
        const std::string path = dir.Put("long.log", kSecond + mail);
        const CliResult shown = RunCli({"show", path, "1"});
        EXPECT_EQ(shown.exitCode, 0) << shown.err;
        EXPECT_NE(shown.out.find("Subject: long\n\n" + std::string(4095 * k, 'x') + "\n"), std::string::npos);
        const CliResult source = RunCli({"source", path, "1"});
        EXPECT_EQ(source.exitCode, 0) << source.err;
        EXPECT_EQ(source.out, mail);
    }
}

}  // namespace
}  // namespace clitest
