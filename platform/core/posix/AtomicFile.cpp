/*
 * Writes whole files so that the target holds either its old content or the complete new one. The
 * text goes to a temporary file in the target's folder. It is written, flushed and closed, then
 * renamed over the target or placed under the first free numbered name. The folder is then flushed
 * so the new name survives a crash. On each failure the temporary file is closed and unlinked, and
 * strerror's text or the injected-fault text is returned. The test faults from AtomicFile.h cut
 * writes short and fail after the TempWritten and TempFlushed steps.
 */
#include "platform/core/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/FilePlace.h"
#include "platform/core/posix/TempName.h"

namespace platform {
namespace {

std::string Reason(int err)
{
    return std::strerror(err);
}

// Writes all of data to fd, honouring the test fault; the reason on failure.
std::optional<std::string> WriteAll(int fd, const std::string& data)
{
    // When a fault below the text's size is set, only that many bytes are written and ENOSPC is
    // reported. For example, a 10-byte text with a fault of 4 writes 4 bytes and then fails.
    std::size_t limit = data.size();
    const std::optional<std::size_t> fault = detail::ReplaceFaultAfterBytes();
    if (fault && *fault < limit)
        limit = *fault;
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from done; EINTR repeats the same
    // call.
    while (done < limit) {
        ssize_t n = ::write(fd, data.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Reason(errno);
        }
        done += std::size_t(n);
    }
    if (fault && *fault < data.size())
        return Reason(ENOSPC);
    return std::nullopt;
}

// The file a write goes to: the target of a symbolic link, so that the
// rename replaces the file and not the link.
std::string WriteTarget(const std::string& fileName)
{
    struct stat st;
    // If realpath fails, for a dangling link, the link's own path is returned and the rename
    // replaces the link.
    if (::lstat(fileName.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(fileName.c_str(), nullptr)) {
            std::string target(real);
            std::free(real);
            return target;
        }
    }
    return fileName;
}

mode_t NewFileMode(const std::string& target)
{
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    // The umask can only be read by setting it, so it is set to 0 and restored at once. A new file
    // gets 0666 minus the mask, for example 0644 for a mask of 022.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string ReadWholeFile(const std::string& path)
{
    std::string text;
    // Non-blocking open, so a FIFO under this name cannot hang us; only a
    // regular file counts.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return text;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return text;
    }
    // The reserve is only a hint: the loop reads until end of file or a read error and returns
    // whatever it got.
    if (st.st_size > 0)
        text.reserve(std::size_t(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buf, std::size_t(n));
    }
    ::close(fd);
    return text;
}

std::optional<std::string> ReplaceFileContent(const std::string& path, const std::string& text)
{
    const std::string target = WriteTarget(path);
    const std::string dir = posix::FolderOf(target);
    std::string tmp = posix::TempPattern(target);

    // The mode is taken from the file being replaced before anything is written, so its permission
    // bits carry over.
    const mode_t mode = NewFileMode(target);
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return Reason(errno);
    tmp = name.data();
    auto fail = [&](std::string reason) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tmp.c_str());
        return std::optional<std::string>(std::move(reason));
    };
    ::fchmod(fd, mode);
    if (std::optional<std::string> reason = WriteAll(fd, text))
        return fail(*reason);
    if (detail::FailAtStep(ReplaceStep::TempWritten))
        return fail("injected fault");
    // The data is flushed before the rename, so after a crash the name never points at data that
    // never reached the disk.
    if (::fsync(fd) != 0)
        return fail(Reason(errno));
    int rc = ::close(fd);
    // fd is cleared before the check, so fail does not close it a second time.
    fd = -1;
    if (rc != 0)
        return fail(Reason(errno));
    if (detail::FailAtStep(ReplaceStep::TempFlushed))
        return fail("injected fault");
    if (::rename(tmp.c_str(), target.c_str()) != 0)
        return fail(Reason(errno));
    // Make the rename itself durable; a failure here loses nothing.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return std::nullopt;
}

NewFileResult WriteNewFile(const std::string& path, const std::string& text)
{
    NewFileResult result;
    const std::string dir = posix::FolderOf(path);
    std::string pattern = posix::TempPattern(path);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        result.error = Reason(errno);
        return result;
    }
    const std::string tmp = name.data();
    auto fail = [&](std::string reason) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tmp.c_str());
        result.error = std::move(reason);
        return result;
    };
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (std::optional<std::string> reason = WriteAll(fd, text))
        return fail(*reason);
    if (detail::FailAtStep(ReplaceStep::TempWritten))
        return fail("injected fault");
    if (::fsync(fd) != 0)
        return fail(Reason(errno));
    const int rc = ::close(fd);
    fd = -1;
    if (rc != 0)
        return fail(Reason(errno));
    if (detail::FailAtStep(ReplaceStep::TempFlushed))
        return fail("injected fault");
    // A bound, so that a file system answering "taken" to every name
    // cannot keep us here.
    constexpr unsigned kMostNames = 100000;
    // Names are tried with n = 1, 2 and so on. NameTaken moves on to the next number, and Failed
    // removes the temporary file and stops.
    for (unsigned n = 1; n <= kMostNames; ++n) {
        const std::string candidate = NumberedFileName(path, n);
        std::string error;
        switch (PlaceWithoutReplacing(tmp, candidate, &error)) {
        case Placed::Done:
            if (const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
                ::fsync(dirFd);
                ::close(dirFd);
            }
            result.path = candidate;
            return result;
        case Placed::Failed:
            return fail(error);
        case Placed::NameTaken:
            break;
        }
    }
    // Once every numbered name has been taken, EEXIST's text is the reason given.
    return fail(Reason(EEXIST));
}

}  // namespace platform
