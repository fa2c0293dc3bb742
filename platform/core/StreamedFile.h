#pragma once
// A new file written piece by piece under a temporary name in its target's
// folder and put in place only at the end (Commit), so a file too large to
// build in memory is still either absent (or the old one) or complete: an
// export cancelled or failed half-way leaves nothing behind.
// The replacement fault of AtomicFile.h (SetReplaceFaultAfterBytes) holds
// here too: the writes of one file fail after that many bytes, as on a full
// disk. POSIX only (the builds that export mails).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class StreamedFile {
public:
    StreamedFile() = default;
    ~StreamedFile();  // removes the temporary file unless committed
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;
    StreamedFile(StreamedFile&& other) noexcept;
    StreamedFile& operator=(StreamedFile&&) = delete;

    // Creates the temporary file for target; the reason when it cannot be
    // made (a missing or unwritable folder).
    std::optional<std::string> Open(const std::string& target);
    std::optional<std::string> Write(std::string_view bytes);
    // Flushes and closes the temporary file; it stays under its temporary name.
    std::optional<std::string> Close();
    // Closes (when still open) and renames the temporary file to the target.
    std::optional<std::string> Commit();
    // Removes the temporary file; nothing when it is gone already.
    void Abandon();

    const std::string& TempPath() const { return temp_; }
    std::uint64_t Written() const { return written_; }

private:
    int fd_ = -1;
    std::string target_;
    std::string temp_;
    std::uint64_t written_ = 0;
    bool committed_ = false;
};

}  // namespace platform
