/*
 * Copies the fuzzer's bytes into a memfd, retrying partial writes, and aborts if either step
 * fails. The /proc path names the descriptor, so it opens only until the destructor closes it.
 */
#include "fuzz/FuzzInput.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/Message.h"

FuzzInput::FuzzInput(const std::uint8_t* data, std::size_t size)
{
    fd_ = ::memfd_create("tavix-fuzz", MFD_CLOEXEC);
    if (fd_ < 0)
        std::abort();
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += static_cast<std::size_t>(n);
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
}

FuzzInput::~FuzzInput()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void QuietMessages()
{
    platform::SetMessageHandler([](const std::string&) {});
}
