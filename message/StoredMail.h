#pragma once
// A mail's stored bytes read back from its log by the range the reader
// recorded, and only while the log is what the reader saw: the same size
// and modification stamp, and the range still ending at its terminator.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/LogStamp.h"

namespace message {

enum class StoredStatus {
    Ok,
    CannotRead,  // the file cannot be opened or read (error: the system's text)
    Changed,     // the file is no longer what was loaded
};

struct StoredMail {
    StoredStatus status = StoredStatus::Ok;
    std::string bytes;  // the range's bytes, unchanged, when Ok
    std::string error;
};

// becky: the range must end with a "." line; otherwise (a Notes export)
// with a form-feed line or at the end of the file.
StoredMail ReadStoredMail(const std::string& path, const LogStamp& stamp, std::uint64_t start, std::uint64_t end,
                          bool becky);

// The mail without its terminator line (the "." line of a Becky log, the
// form-feed line of a Notes export).
std::string_view WithoutTerminator(std::string_view bytes, bool becky);

}  // namespace message
