#include "readers/TextLineReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TextLineReader::TextLineReader(std::size_t blockSize)
    : block_(new char[std::max<std::size_t>(blockSize, 64)]),
      blockSize_(std::max<std::size_t>(blockSize, 64))
{
}

TextLineReader::~TextLineReader() { Close(); }

bool TextLineReader::Open(const char* path)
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
    fd_ = fd;
    pos_ = end_ = 0;
    eof_ = false;
    return true;
}

void TextLineReader::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    pos_ = end_ = 0;
    eof_ = true;
}

bool TextLineReader::Fill()
{
    pos_ = end_ = 0;
    if (eof_ || fd_ < 0)
        return false;
    for (;;) {
        const ssize_t n = ::read(fd_, block_.get(), blockSize_);
        if (n > 0) {
            end_ = static_cast<std::size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // End of file, or a read error (a vanished network share, a bad
        // sector): either way nothing more can be had from this file.
        eof_ = true;
        return false;
    }
}

bool TextLineReader::ReadLine(char* buf, std::size_t bufSize, std::size_t& len)
{
    len = 0;
    if (bufSize < 2) {
        if (bufSize == 1)
            buf[0] = '\0';
        return false;
    }
    const std::size_t room = bufSize - 1;
    while (len < room) {
        if (pos_ == end_ && !Fill())
            break;
        const char* p = block_.get() + pos_;
        const std::size_t avail = end_ - pos_;
        // Bytes we may consume: CRs do not count against the room, so a span
        // with CRs in it may take fewer bytes than `room - len`; the loop then
        // simply comes round again.
        std::size_t span = std::min(avail, room - len);
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', span));
        if (lf)
            span = static_cast<std::size_t>(lf - p) + 1;
        bool stop = lf != nullptr;
        if (const char* z = static_cast<const char*>(std::memchr(p, 26, span))) {
            span = static_cast<std::size_t>(z - p);
            stop = true;
            eof_ = true;  // nothing after a Ctrl-Z byte is ever read
            end_ = pos_ + span;
        }
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', span));
        if (cr == nullptr) {
            std::memcpy(buf + len, p, span);
            len += span;
        } else {
            const char* q = p;
            const char* const e = p + span;
            while (q < e) {
                const char* c = static_cast<const char*>(std::memchr(q, '\r', static_cast<std::size_t>(e - q)));
                const char* segEnd = c ? c : e;
                const std::size_t n = static_cast<std::size_t>(segEnd - q);
                std::memcpy(buf + len, q, n);
                len += n;
                q = c ? c + 1 : e;
            }
        }
        pos_ += span;
        if (stop)
            break;
    }
    buf[len] = '\0';
    return len > 0;
}
