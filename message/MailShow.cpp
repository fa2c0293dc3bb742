/*
 * Gets a stored mail as a reader sees it. Its byte range is read from the log through
 * StoredMailFile, then parsed as MIME when becky is set and as a Notes document otherwise. When
 * the read status is not Ok, the record's own fields are shown instead, and the status and error
 * are passed on with them.
 */
#include "message/MailShow.h"

#include "message/Charset.h"
#include "message/HeaderText.h"
#include "message/MimeMail.h"
#include "message/NotesDocument.h"

namespace message {

ShownMail FromStoredFields(const MailLoginfo& record)
{
    ShownMail mail;
    mail.subject = DecodeHeaderText(record.Subject);
    const std::string from = DecodeHeaderText(record.From);
    if (!from.empty())
        mail.from.push_back({from, {}});
    mail.date = ValidUtf8(record.Date);
    std::string text = DisplayRuleToUtf8(record.Body);
    std::string lf;
    lf.reserve(text.size());
    // Every CR is dropped, not only those before an LF, so "a\r\nb\rc" becomes "a\nbc".
    for (char c : text)
        if (c != '\r')
            lf += c;
    mail.text = std::move(lf);
    // Set false, as ReadMimeMailByGMime does when GMime cannot read a mail.
    mail.parsed = false;
    return mail;
}

MailShowing ShowMail(const std::string& path, const LogStamp& stamp, const MailLoginfo& record, bool becky)
{
    StoredMailFile file(path, stamp);
    return ShowMail(file, record, becky);
}

MailShowing ShowMail(StoredMailFile& file, const MailLoginfo& record, bool becky)
{
    MailShowing out;
    StoredMail stored = file.Read(record.RangeStart, record.RangeEnd, becky);
    out.status = stored.status;
    out.error = std::move(stored.error);
    // Status and error are copied before this test, so a caller gets them with the fallback mail
    // as well.
    if (stored.status != StoredStatus::Ok) {
        out.mail = FromStoredFields(record);
        return out;
    }
    const std::string_view mail = WithoutTerminator(stored.bytes, becky);
    out.mail = becky ? ReadMimeMail(mail) : ReadNotesDocument(mail, record.Body);
    return out;
}

}  // namespace message
