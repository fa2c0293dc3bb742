// The POSIX form of LogFile: open(2) without blocking, fstat(2), read(2).
#include "platform/core/LogFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/core/LogFileFaults.h"

namespace platform {
namespace {
// Turns an errno value into its message through the generic category; error_ holds this text after
// every failure.
std::string SystemText(int error) { return std::error_code(error, std::generic_category()).message(); }
}  // namespace

LogFile::~LogFile() { Close(); }

bool LogFile::Open(const char* path)
{
    Close();
    error_.clear();
    if (path == nullptr) {
        error_ = SystemText(EINVAL);
        return false;
    }
    // O_NONBLOCK keeps open(2) from waiting for a writer on a FIFO; the
    // descriptor is then checked before a single byte is read.
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor out of child processes; the loop retries an open
        // interrupted by a signal.
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error_ = SystemText(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        error_ = SystemText(errno);
        ::close(fd);
        return false;
    }
    // Only regular files are read: a folder reports EISDIR's text, anything else a plain sentence,
    // and the descriptor is closed before returning.
    if (!S_ISREG(st.st_mode)) {
        error_ = S_ISDIR(st.st_mode) ? SystemText(EISDIR) : std::string("not a regular file");
        ::close(fd);
        return false;
    }
    // Blocking mode is restored once the file is known to be regular; a failed F_GETFL leaves the
    // flags as they are.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    handle_ = fd;
    offset_ = 0;
    // The size seen at opening bounds every later read; the modification time is kept in
    // nanoseconds, e.g. 2 s and 5 ns give 2000000005.
    size_ = static_cast<std::uint64_t>(st.st_size);
    modified_ = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    identity_ = FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    failAt_ = InjectedReadFailure(path);
    watch_ = ReadWatcher(path);
    return true;
}

// Calling it again does nothing, since handle_ -1 marks a closed file.
void LogFile::Close()
{
    if (handle_ != -1)
        ::close(static_cast<int>(handle_));
    handle_ = -1;
}

bool LogFile::Seek(std::uint64_t offset)
{
    if (handle_ == -1) {
        error_ = SystemText(EBADF);
        return false;
    }
    if (::lseek(static_cast<int>(handle_), static_cast<off_t>(offset), SEEK_SET) < 0) {
        error_ = SystemText(errno);
        return false;
    }
    offset_ = offset;
    return true;
}

std::ptrdiff_t LogFile::Read(char* buf, std::size_t size)
{
    if (handle_ == -1) {
        error_ = SystemText(EBADF);
        return -1;
    }
    // UINT64_MAX means no injected failure; otherwise reads are cut short at failAt_, and a read
    // starting there fails with EIO, e.g. offset 100, failAt_ 150, size 80 reads 50 bytes.
    if (failAt_ != UINT64_MAX) {
        if (offset_ >= failAt_) {
            error_ = SystemText(EIO);
            return -1;
        }
        if (size > failAt_ - offset_)
            size = static_cast<std::size_t>(failAt_ - offset_);
    }
    if (offset_ >= size_) {
        // A file the system calls empty may still refuse to be read (the
        // pseudo-files of /proc): one byte tried tells it from an empty file.
        if (size_ == 0 && offset_ == 0 && size > 0) {
            ssize_t n;
            do {
                n = ::read(static_cast<int>(handle_), buf, 1);
            } while (n < 0 && errno == EINTR);
            if (n < 0) {
                error_ = SystemText(errno);
                return -1;
            }
        }
        return 0;
    }
    // Reads never pass the size recorded at opening, so data appended later stays unread.
    if (size > size_ - offset_)
        size = static_cast<std::size_t>(size_ - offset_);
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(handle_), buf, size);
        if (n > 0) {
            Took(static_cast<std::size_t>(n));
            return n;
        }
        // End of file before the recorded size means the file shrank since it was opened.
        if (n == 0) {
            error_ = kFileShrankText;
            return -1;
        }
        if (errno != EINTR) {
            error_ = SystemText(errno);
            return -1;
        }
    }
}

}  // namespace platform
