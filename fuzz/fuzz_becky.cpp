// The Becky reader on arbitrary bytes, followed by threading and searches;
// the same bytes read in two halves on two threads give the same mails.
#include "fuzz/FuzzInput.h"
#include "fuzz/LogChecks.h"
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
    CheckThreadedLog(log, data, size);
    return 0;
}
