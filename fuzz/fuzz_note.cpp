// The Notes export reader on arbitrary bytes, followed by threading and searches.
#include "fuzz/FuzzInput.h"
#include "fuzz/LogChecks.h"
#include "message/StoredMail.h"
#include "readers/note.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    note log;
    FuzzCheck(log.Read(in.Path()));
    const std::size_t once = log.Mails.size();
    FuzzCheck(log.Read(in.Path()));  // the start marker makes the second read start clean
    FuzzCheck(log.Mails.size() == 2 * once);
    for (const MailLoginfo& m : log.Mails)
        FuzzCheck(m.References.empty());
    // Every document's range reads back as unchanged, whole and streamed:
    // the check cuts lines as the reader did (a form-feed piece of a long
    // line, a byte 26 after the last document).
    message::StoredMailFile file(in.Path(), log.Stamp);
    std::size_t checked = 0;
    for (const MailLoginfo& m : log.Mails) {
        if (checked++ == once)
            break;
        const message::StoredMail stored = file.Read(m.RangeStart, m.RangeEnd, false);
        FuzzCheck(stored.status == message::StoredStatus::Ok);
        std::string streamed, error;
        FuzzCheck(file.Stream(m.RangeStart, m.RangeEnd, false, [&](std::string_view p) { streamed.append(p); },
                              error) == message::StoredStatus::Ok);
        FuzzCheck(streamed == stored.bytes);
    }
    CheckThreadedLog(log, data, size);
    return 0;
}
