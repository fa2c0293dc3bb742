#include "platform/core/StreamedFile.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/AtomicFile.h"

namespace platform {
namespace {

std::string Reason(int err)
{
    return std::strerror(err);
}

}  // namespace

StreamedFile::~StreamedFile()
{
    Abandon();
}

StreamedFile::StreamedFile(StreamedFile&& other) noexcept
    : fd_(other.fd_), target_(std::move(other.target_)), temp_(std::move(other.temp_)),
      written_(other.written_), committed_(other.committed_)
{
    other.fd_ = -1;
    other.temp_.clear();
}

std::optional<std::string> StreamedFile::Open(const std::string& target)
{
    Abandon();
    target_ = target;
    committed_ = false;
    written_ = 0;
    const std::size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    if (dir.empty())
        dir = "/";
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string tmp = (dir == "/" ? std::string() : dir) + "/." + base + ".tmp-XXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return Reason(errno);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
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
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return Reason(err);
    }
    if (::close(fd) != 0)
        return Reason(errno);
    return std::nullopt;
}

std::optional<std::string> StreamedFile::Commit()
{
    if (std::optional<std::string> reason = Close())
        return reason;
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        return Reason(errno);
    committed_ = true;
    temp_.clear();
    return std::nullopt;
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

}  // namespace platform
