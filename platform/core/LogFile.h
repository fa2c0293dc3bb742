#pragma once
// A log file opened for reading in large blocks. Only regular files open,
// and opening never blocks: a FIFO, a device, a pipe or a directory is
// refused before a byte is read. The writer of the log (the mail program)
// may keep the file open and go on writing while we read it. Paths are
// UTF-8 on Windows (converted to the wide API) and the system's bytes
// elsewhere.
#include <cstddef>
#include <cstdint>

namespace platform {

class LogFile {
public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens path; false for a missing file, a directory, a FIFO, a device,
    // a path that is not valid UTF-8 on Windows, ...
    bool Open(const char* path);
    void Close();
    bool IsOpen() const { return handle_ != kClosed; }

    // Reads up to size bytes; the number read, 0 at the end of the file,
    // -1 on a read error.
    std::ptrdiff_t Read(char* buf, std::size_t size);

private:
    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t handle_ = kClosed;  // file descriptor, or HANDLE on Windows
};

}  // namespace platform
