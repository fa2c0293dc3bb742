#pragma once
// A new file written piece by piece under a temporary name in its target's
// folder and put in place only at the end (Commit), so a file too large to
// build in memory is still either absent (or the old one) or complete: an
// export cancelled or failed half-way leaves nothing behind.
// The replacement faults of AtomicFile.h hold here too: the writes of one
// file fail after SetReplaceFaultAfterBytes bytes, as on a full disk, and
// the step hook is called when the file is closed (TempWritten, before the
// flush; TempFlushed, after it). POSIX only (the builds that export mails).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/FilePlace.h"

namespace platform {

class StreamedFile {
public:
    // When the written bytes are flushed to disk.
    enum class Sync {
        Each,   // when the file is closed
        Later,  // by the caller, for a batch of files at once (SyncFilesIn), before they are committed
    };

    StreamedFile() = default;
    ~StreamedFile();  // removes the temporary file unless committed
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;
    StreamedFile(StreamedFile&& other) noexcept;
    StreamedFile& operator=(StreamedFile&&) = delete;

    // What the file is meant to do to its target.
    enum class Target {
        Replace,  // replace a regular file there (Commit)
        New,      // take a free name (CommitAsNew); the target is not looked at
    };

    // Creates the temporary file for target; the reason when it cannot be
    // made (a missing or unwritable folder). For Target::Replace also when
    // something other than a regular file stands under target; a regular
    // file there gives the new one its permission bits (and, where this
    // process may, its owner and group).
    std::optional<std::string> Open(const std::string& target, Target intent = Target::Replace,
                                    Sync sync = Sync::Each);
    std::optional<std::string> Write(std::string_view bytes);
    // Closes the temporary file (flushed for Sync::Each); it stays under
    // its temporary name.
    std::optional<std::string> Close();
    // Closes (when still open) and puts the file under its target: a
    // regular file there is replaced, a free name taken; anything else
    // standing there by now (a symbolic link, a folder, a device, a FIFO) is
    // refused and left as it is.
    std::optional<std::string> Commit();
    // Closes (when still open) and puts the file under target without
    // replacing anything (PlaceWithoutReplacing); on NameTaken or Failed it
    // stays under its temporary name, for another name or Abandon.
    Placed CommitAsNew(const std::string& target, std::string* error = nullptr);
    // Removes the temporary file; nothing when it is gone already.
    void Abandon();

    const std::string& TempPath() const { return temp_; }
    std::uint64_t Written() const { return written_; }

private:
    int fd_ = -1;
    Sync sync_ = Sync::Each;
    std::string target_;
    std::string temp_;
    std::uint64_t written_ = 0;
    bool committed_ = false;
};

// The text Open and Commit give for a target that is no regular file.
std::string NotRegularFileText(PathKind kind);

// Flushes to disk every file written so far on the file system that holds
// folder (syncfs on Linux; sync elsewhere): one flush for a batch of files
// written with StreamedFile::Sync::Later, before any of them is committed,
// so that a crash never leaves a half-written file under a final name.
std::optional<std::string> SyncFilesIn(const std::string& folder);

// Flushes the names made or renamed in folder to disk.
std::optional<std::string> SyncFolder(const std::string& folder);

}  // namespace platform
