// The Notes export reader on arbitrary bytes, followed by threading and searches.
#include "fuzz/FuzzInput.h"
#include "fuzz/LogChecks.h"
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
    CheckThreadedLog(log, data, size);
    return 0;
}
