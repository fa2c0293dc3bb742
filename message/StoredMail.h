#pragma once
// A mail's stored bytes read back from its log by the range the reader
// recorded, and only while the log is what the reader saw: the same size
// and modification stamp, and the range still ending at its terminator as
// the reader cut it (readers/LinePieces.h: a line longer than the reader's
// buffer comes in pieces, and a piece "." ends a Becky mail wherever the
// line was cut).
#include <cstdint>
#include <functional>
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

    // The same range handed to sink in parts of at most 1 MiB, never whole
    // in memory. Its end is checked before any byte is handed on; the bytes
    // handed on are cut again as they go, and a log changed meanwhile gives
    // Changed after some of them went (never Ok). error: the system's text
    // for CannotRead.
    StoredStatus Stream(std::uint64_t start, std::uint64_t end, bool becky,
                        const std::function<void(std::string_view)>& sink, std::string& error);

private:
    StoredStatus Check(std::uint64_t start, std::uint64_t end, std::string& error);
    StoredStatus AtTextEnd(std::uint64_t end, bool& atEnd, std::string& error);
    // False with an empty error when the file ends before offset + size.
    bool ReadAt(std::uint64_t offset, char* buf, std::size_t size, std::string& error);

    platform::LogFile file_;
    LogStamp stamp_;
    StoredStatus status_ = StoredStatus::Ok;  // of the opening
    std::string error_;
};

// One range read with a file of its own (see StoredMailFile::Read).
StoredMail ReadStoredMail(const std::string& path, const LogStamp& stamp, std::uint64_t start, std::uint64_t end,
                          bool becky);

// One range streamed with a file of its own (see StoredMailFile::Stream).
StoredStatus StreamStoredMail(const std::string& path, const LogStamp& stamp, std::uint64_t start,
                              std::uint64_t end, bool becky, const std::function<void(std::string_view)>& sink,
                              std::string& error);

// The mail without its terminator (the "." piece of a Becky log, the
// form-feed piece of a Notes export), cut as the reader cuts lines.
std::string_view WithoutTerminator(std::string_view bytes, bool becky);

}  // namespace message
