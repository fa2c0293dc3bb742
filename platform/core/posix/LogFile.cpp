#include "platform/core/LogFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

LogFile::~LogFile() { Close(); }

bool LogFile::Open(const char* path)
{
    Close();
    if (path == nullptr)
        return false;
    // O_NONBLOCK keeps open(2) from waiting for a writer on a FIFO; the
    // descriptor is then checked before a single byte is read.
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    handle_ = fd;
    return true;
}

void LogFile::Close()
{
    if (handle_ != kClosed)
        ::close(static_cast<int>(handle_));
    handle_ = kClosed;
}

std::ptrdiff_t LogFile::Read(char* buf, std::size_t size)
{
    if (handle_ == kClosed)
        return -1;
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(handle_), buf, size);
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 ? -1 : static_cast<std::ptrdiff_t>(n);
    }
}

}  // namespace platform
