/*
 * Finds where a Becky log may be cut. It reads forward from the middle in 1 MiB blocks, at most
 * `window` bytes, and runs a three-state line scan across block borders. It returns the offset
 * just past the first "." line whose line feed before it lies in that range.
 */
#include "readers/LogSplit.h"

#include <algorithm>
#include <memory>

#include "platform/core/LogFile.h"

namespace readers {

std::optional<std::uint64_t> FindBeckySplit(const std::string& path, std::uint64_t size, std::uint64_t window)
{
    platform::LogFile file;
    const std::uint64_t middle = size / 2;
    if (!file.Open(path.c_str()) || !file.Seek(middle))
        return std::nullopt;
    constexpr std::size_t kBlock = std::size_t(1) << 20;
    const std::unique_ptr<char[]> block(new char[kBlock]);
    // 0: looking for a line feed; 1: after one (CRs may follow), 2: after
    // "." on such a line (CRs may follow, then the line feed ends it).
    int state = 0;
    std::uint64_t at = middle;
    // Ends at the file's size even when the window would reach past it.
    const std::uint64_t last = std::min(size, middle + window);
    while (at < last) {
        const std::ptrdiff_t n = file.Read(block.get(), static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, last - at)));
        // A short or failed read yields no cut, not a partial one.
        if (n <= 0)
            return std::nullopt;
        for (std::ptrdiff_t i = 0; i < n; ++i) {
            const char c = block[static_cast<std::size_t>(i)];
            if (c == '\r' && state != 0)
                continue;
            if (c == '\n') {
                if (state == 2)
                    return at + static_cast<std::uint64_t>(i) + 1;
                state = 1;
            } else if (c == '.' && state == 1) {
                state = 2;
            } else {
                state = 0;
            }
        }
        at += static_cast<std::uint64_t>(n);
    }
    return std::nullopt;
}

}  // namespace readers
