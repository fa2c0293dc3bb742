#pragma once
// Small Becky logs written by the tests: one mail per call, with a date that
// grows with the mail's number (one second apart), so the file order is the
// date order.
#include <cstdio>
#include <string>

inline std::string BeckyDate(long second)
{
    const long day = 1 + second / 86400;
    const long rest = second % 86400;
    char buf[64];
    std::snprintf(buf, sizeof buf, "Date: Mon, %02ld Feb 2003 %02ld:%02ld:%02ld +0900\n", day, rest / 3600,
                  rest / 60 % 60, rest % 60);
    return buf;
}

// One mail; an empty inReplyTo leaves the header out.
inline std::string BeckyMail(long number, const std::string& id, const std::string& inReplyTo,
                             const std::string& subject = "mail")
{
    std::string m = "From: user@example.com\n" + BeckyDate(number) + "Subject: " + subject + "\n";
    m += "Message-Id: <" + id + ">\n";
    if (!inReplyTo.empty())
        m += "In-Reply-To: <" + inReplyTo + ">\n";
    m += "\nbody of " + id + "\n.\n";
    return m;
}
