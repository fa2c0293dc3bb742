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

}  // namespace
}  // namespace clitest
