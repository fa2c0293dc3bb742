#pragma once
// What a log file was when its mails were read: its size and modification
// stamp. A mail's range in the file is only good while both are the same.
#include <cstdint>

struct LogStamp {
    std::uint64_t Size = 0;
    std::int64_t Modified = 0;  // the system's units; compared, never shown
    bool operator==(const LogStamp&) const = default;
};
