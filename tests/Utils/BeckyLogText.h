#pragma once
// Small Becky logs written by the tests: one mail per call, with a date that
// grows with the mail's number (one second apart), so the file order is the
// date order unless a test says otherwise.
#include <string>

namespace testutils {

// The "Date:" line (with its line feed) of the mail dated second seconds
// after 2003/02/01 00:00:00.
std::string BeckyDate(long second);

// One mail from its first header lines (each with its line feed), then
// "Message-Id:", "In-Reply-To:" unless inReplyTo is empty, a blank line, the
// body and the "." terminator line.
std::string BeckyMailText(const std::string& headers, const std::string& id, const std::string& inReplyTo,
                          const std::string& body);

// One mail, terminator line included; an empty inReplyTo leaves the header out.
std::string BeckyMail(long number, const std::string& id, const std::string& inReplyTo,
                      const std::string& subject = "mail", const std::string& body = "");

}  // namespace testutils
