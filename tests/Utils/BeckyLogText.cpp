/*
 * Builds Becky log mail text for tests. BeckyMail supplies a fixed sender, a date from BeckyDate
 * and a default body. BeckyMailText then adds the id headers, the blank line and the terminator.
 */
#include "tests/Utils/BeckyLogText.h"

#include <cstdio>

namespace testutils {

std::string BeckyDate(long second)
{
    // Example: second 90061 gives day 2 and rest 3661, so the line reads "Mon, 02 Feb 2003
    // 01:01:01".
    const long day = 1 + second / 86400;
    const long rest = second % 86400;
    char buf[64];
    std::snprintf(buf, sizeof buf, "Date: Mon, %02ld Feb 2003 %02ld:%02ld:%02ld +0900\n", day, rest / 3600,
                  rest / 60 % 60, rest % 60);
    return buf;
}

std::string BeckyMailText(const std::string& headers, const std::string& id, const std::string& inReplyTo,
                          const std::string& body)
{
    std::string m = headers + "Message-Id: <" + id + ">\n";
    if (!inReplyTo.empty())
        m += "In-Reply-To: <" + inReplyTo + ">\n";
    m += "\n" + body + ".\n";
    return m;
}

std::string BeckyMail(long number, const std::string& id, const std::string& inReplyTo,
                      const std::string& subject, const std::string& body)
{
    return BeckyMailText("From: user@example.com\n" + BeckyDate(number) + "Subject:" + subject + "\n", id,
                         inReplyTo, body.empty() ? "body of " + id + "\n" : body);
}

}  // namespace testutils
