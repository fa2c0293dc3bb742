// The Becky reader on arbitrary bytes, followed by threading and searches.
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
    CheckThreadedLog(log, data, size);
    return 0;
}
