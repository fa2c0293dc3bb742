#pragma once
// The one way the viewer and tavix-cli get a mail as a reader sees it:
// its stored bytes read from the log by its range, then parsed (MIME for a
// Becky log, the items of a Notes document). When the log cannot be read
// or is no longer what was loaded, the record's stored fields are shown
// instead, and the status tells why.
#include <string>

#include "message/ShownMail.h"
#include "message/StoredMail.h"
#include "model/LogStamp.h"
#include "model/MailLoginfo.h"

namespace message {

struct MailShowing {
    ShownMail mail;
    StoredStatus status = StoredStatus::Ok;
    std::string error;  // the system's text when the file cannot be read
};

MailShowing ShowMail(const std::string& path, const LogStamp& stamp, const MailLoginfo& record, bool becky);
// The same through a log opened once for many mails.
MailShowing ShowMail(StoredMailFile& file, const MailLoginfo& record, bool becky);

// What the record itself holds, decoded by the display rule: subject,
// sender, date key and body.
ShownMail FromStoredFields(const MailLoginfo& record);

}  // namespace message
