// The Becky reader on arbitrary bytes, followed by threading and searches;
// the same bytes read in two halves on two threads give the same mails.
#include "fuzz/FuzzInput.h"
#include "fuzz/LogChecks.h"
#include "message/StoredMail.h"
#include "readers/becky.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool quiet = (QuietMessages(), true);
    (void)quiet;
    FuzzInput in(data, size);
    becky log;
    FuzzCheck(log.Read(in.Path()));
    // Every stored mail had both a Message-Id and a Date line.
    const std::size_t once = log.Mails.size();
    FuzzCheck(log.Read(in.Path()));  // a second read appends the same mails again
    FuzzCheck(log.Mails.size() == 2 * once);
    becky halves;
    halves.TwoCoresFrom = 0;
    FuzzCheck(halves.Read(in.Path()));
    FuzzCheck(halves.Mails.size() == once);
    auto it = log.Mails.begin();
    for (const MailLoginfo& m : halves.Mails) {
        const MailLoginfo& w = *it++;
        FuzzCheck(m.Subject == w.Subject && m.Date == w.Date && m.From == w.From && m.Body == w.Body &&
                  m.MessageId == w.MessageId && m.InReplyTo == w.InReplyTo && m.References == w.References &&
                  m.RangeStart == w.RangeStart && m.RangeEnd == w.RangeEnd);
    }
    // Every mail's range reads back as unchanged, whole and streamed: the
    // check cuts lines as the reader did (a "." piece of a long line).
    message::StoredMailFile file(in.Path(), log.Stamp);
    std::size_t checked = 0;
    for (const MailLoginfo& m : log.Mails) {
        if (checked++ == once)
            break;
        const message::StoredMail stored = file.Read(m.RangeStart, m.RangeEnd, true);
        FuzzCheck(stored.status == message::StoredStatus::Ok);
        std::string streamed, error;
        FuzzCheck(file.Stream(m.RangeStart, m.RangeEnd, true, [&](std::string_view p) { streamed.append(p); },
                              error) == message::StoredStatus::Ok);
        FuzzCheck(streamed == stored.bytes);
    }
    CheckThreadedLog(log, data, size);
    return 0;
}
