/*
 * Writes a file through a hidden temporary in the target's folder and puts it in place only on
 * success. Open makes the temporary and gives it the replaced file's owner and mode, or the umask
 * default. Write appends, Close flushes (per Sync) and closes it, and Commit or CommitAsNew
 * renames it onto the target. Abandon, run by the destructor and by each Open, deletes an
 * uncommitted temporary. fd_ -1 with a non-empty temp_ means written and closed but not yet
 * placed.
 */
#include "platform/core/StreamedFile.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/AtomicFile.h"
#include "platform/core/posix/TempName.h"

namespace platform {
namespace {

std::string Reason(int err)
{
    return std::strerror(err);
}

// Refused targets: anything but a regular file or a free name. A name the
// system cannot look at is left to the writes, which say why.
bool Refused(PathKind kind)
{
    return kind == PathKind::Folder || kind == PathKind::SymbolicLink || kind == PathKind::Other;
}

}  // namespace

std::string NotRegularFileText(PathKind kind)
{
    switch (kind) {
    case PathKind::SymbolicLink:
        return "is a symbolic link (not followed: name the file it points to)";
    case PathKind::Folder:
        return "is a folder";
    default:
        break;
    }
    return "is no regular file (a device, a FIFO or a socket): not replaced";
}

StreamedFile::~StreamedFile()
{
    Abandon();
}

StreamedFile::StreamedFile(StreamedFile&& other) noexcept
    : fd_(other.fd_), sync_(other.sync_), target_(std::move(other.target_)), temp_(std::move(other.temp_)),
      written_(other.written_), committed_(other.committed_)
{
    // The moved-from object keeps no descriptor and no temporary name, so its destructor's Abandon
    // neither closes nor deletes what this one now owns.
    other.fd_ = -1;
    other.temp_.clear();
}

std::optional<std::string> StreamedFile::Open(const std::string& target, Target intent, Sync sync)
{
    Abandon();
    target_ = target;
    sync_ = sync;
    committed_ = false;
    written_ = 0;
    struct stat old;
    // lstat does not follow links, so a symbolic link at the target is refused rather than written
    // through; a failed lstat counts as a new file.
    const bool replacing = intent == Target::Replace && ::lstat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode))
        return NotRegularFileText(S_ISLNK(old.st_mode) ? PathKind::SymbolicLink
                                  : S_ISDIR(old.st_mode) ? PathKind::Folder
                                                         : PathKind::Other);
    std::string pattern = posix::TempPattern(target);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return Reason(errno);
    if (replacing) {
        // The new file keeps the old one's owner where we may give it (the
        // superuser may), else its group where we belong to it, and its
        // permission bits; where neither owner nor group can be given, it
        // is ours.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // left as made
        }
        ::fchmod(fd, old.st_mode & 0777);
    } else {
        // umask can only be read by setting it, so it is set to zero and put straight back; e.g.
        // mask 022 gives mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    fd_ = fd;
    temp_ = name.data();
    return std::nullopt;
}

std::optional<std::string> StreamedFile::Write(std::string_view bytes)
{
    if (fd_ < 0)
        return Reason(EBADF);
    std::size_t limit = bytes.size();
    const std::optional<std::size_t> fault = detail::ReplaceFaultAfterBytes();
    bool full = false;
    // A configured fault byte count caps the total written: e.g. fault 1000, written_ 900, 300
    // bytes offered writes 100 and then reports ENOSPC.
    if (fault && written_ + bytes.size() > *fault) {
        limit = *fault > written_ ? static_cast<std::size_t>(*fault - written_) : 0;
        full = true;
    }
    std::size_t done = 0;
    while (done < limit) {
        const ssize_t n = ::write(fd_, bytes.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Reason(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    written_ += done;
    if (full)
        return Reason(ENOSPC);
    return std::nullopt;
}

std::optional<std::string> StreamedFile::Close()
{
    if (fd_ < 0)
        return temp_.empty() ? std::optional<std::string>(Reason(EBADF)) : std::nullopt;
    const int fd = fd_;
    fd_ = -1;
    if (detail::FailAtStep(ReplaceStep::TempWritten)) {
        ::close(fd);
        return std::string("injected fault");
    }
    // With Sync::Each the data reaches the disk before the rename can publish it; fsync's errno is
    // saved because close may change it.
    if (sync_ == Sync::Each && ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return Reason(err);
    }
    if (::close(fd) != 0)
        return Reason(errno);
    if (detail::FailAtStep(ReplaceStep::TempFlushed))
        return std::string("injected fault");
    return std::nullopt;
}

std::optional<std::string> StreamedFile::Commit()
{
    if (std::optional<std::string> reason = Close())
        return reason;
    std::string error;
    // Two looks at the target: a name taken between KindOfPath and the placing is looked at once
    // more, and if that races again the result is EEXIST.
    for (int tries = 0; tries < 2; ++tries) {
        const PathKind kind = KindOfPath(target_);
        if (Refused(kind))
            return NotRegularFileText(kind);
        if (kind == PathKind::Missing) {
            switch (PlaceWithoutReplacing(temp_, target_, &error)) {
            case Placed::Done:
                committed_ = true;
                temp_.clear();
                return std::nullopt;
            case Placed::Failed:
                return error;
            case Placed::NameTaken:
                continue;  // something came meanwhile: look at it again
            }
        }
        // An existing regular file, or a name that could not be looked at, is replaced by rename,
        // which swaps it atomically.
        if (::rename(temp_.c_str(), target_.c_str()) != 0)
            return Reason(errno);
        committed_ = true;
        temp_.clear();
        return std::nullopt;
    }
    return Reason(EEXIST);
}

Placed StreamedFile::CommitAsNew(const std::string& target, std::string* error)
{
    if (fd_ >= 0) {
        if (std::optional<std::string> reason = Close()) {
            if (error)
                *error = *reason;
            return Placed::Failed;
        }
    }
    if (temp_.empty()) {
        if (error)
            *error = Reason(EBADF);
        return Placed::Failed;
    }
    // Unlike Commit, never replaces: a taken name comes back as NameTaken and the temporary stays
    // for another try.
    const Placed placed = PlaceWithoutReplacing(temp_, target, error);
    if (placed == Placed::Done) {
        target_ = target;
        committed_ = true;
        temp_.clear();
    }
    return placed;
}

void StreamedFile::Abandon()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty() && !committed_)
        ::unlink(temp_.c_str());
    temp_.clear();
}

std::optional<std::string> SyncFilesIn(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Reason(errno);
#ifdef __linux__
    // syncfs flushes the whole file system holding the folder, and errno is saved before close can
    // change it; elsewhere sync() flushes everything and reports nothing.
    const int rc = ::syncfs(fd);
    const int err = errno;
    ::close(fd);
    if (rc != 0)
        return Reason(err);
#else
    ::close(fd);
    ::sync();
#endif
    return std::nullopt;
}

std::optional<std::string> SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Reason(errno);
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (rc != 0 && err != EINVAL)  // some file systems cannot flush a folder
        return Reason(err);
    return std::nullopt;
}

}  // namespace platform
