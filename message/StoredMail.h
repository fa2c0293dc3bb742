#pragma once
// A mail's stored bytes read back from its log by the range the reader
// recorded, and only while the log is what the reader saw: the same size
// and modification stamp, and the range still ending at its terminator.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/LogStamp.h"
#include "platform/core/LogFile.h"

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

// A log opened once for reading many mails' ranges (a search over every
// mail, an export): its size and stamp are checked at opening, each range's
// terminator at each read.
class StoredMailFile {
public:
    StoredMailFile(const std::string& path, const LogStamp& stamp);
    StoredMailFile(const StoredMailFile&) = delete;
    StoredMailFile& operator=(const StoredMailFile&) = delete;

    // becky: the range must end with a "." line; otherwise (a Notes export)
    // with a form-feed line or at the end of the file.
    StoredMail Read(std::uint64_t start, std::uint64_t end, bool becky);

private:
    platform::LogFile file_;
    LogStamp stamp_;
    StoredStatus status_ = StoredStatus::Ok;  // of the opening
    std::string error_;
};

// One range read with a file of its own (see StoredMailFile::Read).
StoredMail ReadStoredMail(const std::string& path, const LogStamp& stamp, std::uint64_t start, std::uint64_t end,
                          bool becky);

// The mail without its terminator line (the "." line of a Becky log, the
// form-feed line of a Notes export).
std::string_view WithoutTerminator(std::string_view bytes, bool becky);

}  // namespace message
