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
            // Nothing after a Ctrl-Z byte is ever read: cut the block there.
            if (const void* z = std::memchr(block_.get(), 26, end_)) {
                end_ = static_cast<std::size_t>(static_cast<const char*>(z) - block_.get());
                eof_ = true;
            }
            nextCr_ = FindCr(0);
            return end_ > 0;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // End of file, or a read error (a vanished network share, a bad
        // sector): either way nothing more can be had from this file.
        eof_ = true;
        return false;
    }
}

std::size_t TextLineReader::FindCr(std::size_t from) const
{
    const void* cr = std::memchr(block_.get() + from, '\r', end_ - from);
    return cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - block_.get()) : end_;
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
        const bool stop = lf != nullptr;
        if (nextCr_ >= pos_ + span) {
            std::memcpy(buf + len, p, span);
            len += span;
        } else {
            // Copy around every CR of the span; nextCr_ is the first of them.
            std::size_t q = pos_;
            const std::size_t e = pos_ + span;
            while (q < e) {
                const std::size_t segEnd = std::min(nextCr_, e);
                std::memcpy(buf + len, block_.get() + q, segEnd - q);
                len += segEnd - q;
                if (segEnd == e)
                    break;
                q = segEnd + 1;
                nextCr_ = FindCr(q);
            }
        }
        pos_ += span;
        if (stop)
            break;
    }
    buf[len] = '\0';
    return len > 0;
}
