#pragma once
// A list of mails written as tab-indented tree text, one line per mail: one
// tab per level of Depth, the Subject as stored, with threadNumbers " #" and
// the mail's ThreadNo, a line feed. Tests compare whole trees written this way.
#include "model/MailList.h"
#include <string>
#include <vector>

#include "model/MailLoginfo.h"

namespace testutils {

std::string TreeText(const std::vector<const MailLoginfo*>& mails, bool threadNumbers = false);
std::string TreeText(const MailList& mails, bool threadNumbers = false);

}  // namespace testutils
