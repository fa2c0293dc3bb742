#pragma once
// The Becky mails of the tavix-cli tests: dated 1998-09-08 10:<minute>:00,
// from sender@example.com, with the headers in the order "From:",
// "Subject:", "Date:".
#include <cstdio>
#include <string>

#include "tests/Utils/BeckyLogText.h"
#include "tests/Utils/CliRunner.h"
#include "tests/Utils/TempFolder.h"

namespace clitest {

using testutils::CliResult;
using testutils::RunCli;
using testutils::RunCliInChild;

inline std::string BeckyMail(const std::string& id, int minute, const std::string& subject,
                             const std::string& inReplyTo = "", const std::string& body = "text\n")
{
    char date[64];
    std::snprintf(date, sizeof date, "Date:Tue, 08 Sep 1998 10:%02d:00 +0900\n", minute);
    return testutils::BeckyMailText("From:sender@example.com\nSubject:" + subject + "\n" + date, id, inReplyTo,
                                    body);
}

}  // namespace clitest
