// Format detection on arbitrary bytes: must end, and give one of the three values.
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "readers/LogType.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const int type = serch_log_type(in.Path().c_str());
    if (type != no_log_type && type != becky_log_type && type != note_log_type)
        std::abort();
    if (serch_log_type(in.Path().c_str()) != type)  // no state between calls
        std::abort();
    return 0;
}
