#pragma once
// A log file opened for reading: the one way the readers and the format
// detection reach a file's bytes. Only a regular file is opened, and opening
// never waits (a FIFO or a device could block for ever or never end). A
// failure keeps the system's own text for it, for messages.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// Which file a path names, whatever the path: two paths (a link, "./x",
// "a//b") name the same file when their identities are equal. The device
// and inode number here, the volume serial number and file index on Windows.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity&) const = default;
};

// What a read of a file that has become shorter than it was when it was
// opened fails with: the log was cut while it was read.
extern const char* const kFileShrankText;

class LogFile {
public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens the file at path (symbolic links followed) for reading from its
    // start. False, with ErrorText set, when it cannot be opened or is not a
    // regular file (a folder, a FIFO, a device, ...).
    bool Open(const char* path);
    void Close();
    bool IsOpen() const { return handle_ != -1; }
    // The file's size in bytes when it was opened. Reads end there: what a
    // writer appends while the file is read is left for the next read, so a
    // log that grows without pause is still read to an end.
    std::uint64_t Size() const { return size_; }
    // The file opened, as the system names it.
    const FileIdentity& Identity() const { return identity_; }
    // The file's last modification when it was opened, in the system's
    // units (nanoseconds since 1970 here, 100 ns since 1601 on Windows):
    // only ever compared with another stamp of the same file.
    std::int64_t ModifiedTime() const { return modified_; }

    // Moves the read position to offset bytes from the file's start.
    // False, with ErrorText set, when the system refuses.
    bool Seek(std::uint64_t offset);

    // Reads up to size bytes at the current position into buf, never past
    // Size(). Returns the number of bytes read, 0 at Size() (the end of the
    // file as it was opened), or -1 when the read failed (ErrorText set);
    // the file's end coming before Size() is such a failure, with
    // kFileShrankText.
    std::ptrdiff_t Read(char* buf, std::size_t size);

    // The system's text for the last failure, such as "No such file or
    // directory" or "Input/output error".
    const std::string& ErrorText() const { return error_; }

private:
    std::intptr_t handle_ = -1;  // the system's handle of the open file
    std::uint64_t offset_ = 0;   // bytes read so far
    std::uint64_t size_ = 0;     // at opening
    std::int64_t modified_ = 0;  // at opening
    std::uint64_t failAt_ = UINT64_MAX;  // see FailLogFileReads
    std::function<void(std::uint64_t)> watch_;  // see WatchLogFileReads
    FileIdentity identity_;
    std::string error_;

    // What a read of n bytes (n > 0) leaves: the offset moved on and the
    // test's watcher told.
    void Took(std::size_t n);
};

// Test hook: a file opened at exactly this path after the call reads
// normally up to afterBytes bytes and then fails every read with the
// system's input/output error, as on a broken disk. An empty path ends it.
void FailLogFileReads(const std::string& path, std::uint64_t afterBytes);

// Test hook: after every read of a file opened at exactly this path after
// the call, watch is called with the bytes read so far (a test grows or cuts
// the file there, as its writer would). An empty path or watch ends it.
void WatchLogFileReads(const std::string& path, std::function<void(std::uint64_t bytesRead)> watch);

// The identity of the regular file at path, as LogFile opens it; nothing
// when it cannot be opened.
std::optional<FileIdentity> IdentifyLogFile(const char* path);

}  // namespace platform
